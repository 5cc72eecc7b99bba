# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Whether main.cpp differs from its committed version, as git sees it: an
# exercise still applied changes what every test and exercise builds.
# Included, it defines number_swap_main_changed(); run as
#   cmake -DSOURCE_DIR=... -P main-changed.cmake
# it prints one line if main.cpp differs (CTest's first test looks for it).

# number_swap_main_changed(SOURCE_DIR VAR): VAR is TRUE if SOURCE_DIR's
# main.cpp differs from the last commit, FALSE if not or if git cannot tell
# (no git, a source tarball).
function(number_swap_main_changed source_dir var)
    set(${var} FALSE PARENT_SCOPE)
    find_program(GIT_EXECUTABLE git)
    if(NOT GIT_EXECUTABLE)
        return()
    endif()
    # Outside a clone, git diff would compare two files instead.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${source_dir} rev-parse --verify -q HEAD
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        return()
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${source_dir} diff --quiet HEAD -- main.cpp
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 1)
        set(${var} TRUE PARENT_SCOPE)
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    number_swap_main_changed(${SOURCE_DIR} changed)
    if(changed)
        message(NOTICE "main.cpp has local changes, so the tests see a changed program: "
            "`git restore main.cpp` restores it (changed on purpose? then "
            "exercises/refresh.sh refreshes the exercises' patches)")
    endif()
endif()
