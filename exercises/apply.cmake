# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Writes OUTPUT, a copy of MAIN with PATCH applied, for an exercise's build:
#   cmake -DMAIN=... -DPATCH=... -DOUTPUT=... -P apply.cmake
# (exercise.cmake includes it with the same variables set).
# No fuzz: a patch whose context has changed must be refreshed and looked at.
# Nothing is left at OUTPUT when the patch fails, so the next build tries again.
# patch where there is one; else git apply, which a clone on Windows has, and
# which also takes a main.cpp with CR LF line endings.

include(${CMAKE_CURRENT_LIST_DIR}/main-changed.cmake)
cmake_path(GET OUTPUT PARENT_PATH dir)
cmake_path(GET PATCH FILENAME patch_name)
set(work ${dir}/apply)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
# With LF line endings, as the patches were made: a checkout on Windows may
# have CR LF in both, which neither tool takes.
foreach(file IN ITEMS MAIN PATCH)
    file(READ ${${file}} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE ${work}/${file} "${text}")
endforeach()
file(RENAME ${work}/MAIN ${work}/main.cpp)
find_program(PATCH_EXECUTABLE patch)
find_program(GIT_EXECUTABLE git)
if(PATCH_EXECUTABLE)
    set(apply ${PATCH_EXECUTABLE} -p1 --forward --fuzz=0 --no-backup-if-mismatch
        --reject-file=- -i PATCH)
elseif(GIT_EXECUTABLE)
    # Outside any repository: in one (the build tree may be inside the clone)
    # git apply would take the patch's paths from the top of the clone.
    set(apply ${CMAKE_COMMAND} -E env GIT_CEILING_DIRECTORIES=${dir} ${GIT_EXECUTABLE} apply PATCH)
else()
    message(FATAL_ERROR "${patch_name}: neither patch nor git is installed to apply it")
endif()
execute_process(COMMAND ${apply} WORKING_DIRECTORY ${work}
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE_RECURSE ${work})
    # A patch meets the committed main.cpp; one meant for it fails on a
    # changed one, and then it is main.cpp that needs restoring.
    cmake_path(GET MAIN PARENT_PATH source_dir)
    number_swap_main_changed(${source_dir} changed)
    if(changed)
        set(advice "main.cpp has local changes: `git restore main.cpp` restores it.")
    else()
        set(advice "Refresh it with exercises/refresh.sh (see exercises/README.md).")
    endif()
    message(FATAL_ERROR "${patch_name} does not apply to ${MAIN}:\n${out}${advice}")
endif()
file(RENAME ${work}/main.cpp ${OUTPUT})
file(REMOVE_RECURSE ${work})
