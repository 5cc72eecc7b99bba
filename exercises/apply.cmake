# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Writes OUTPUT, a copy of MAIN with PATCH applied, for an exercise's build:
#   cmake -DMAIN=... -DPATCH=... -DOUTPUT=... -P apply.cmake
# No fuzz: a patch whose context has changed must be refreshed and looked at.
# Nothing is left at OUTPUT when the patch fails, so the next build tries again.

find_program(PATCH_EXECUTABLE patch)
if(NOT PATCH_EXECUTABLE)
    message(FATAL_ERROR "patch is not installed")
endif()
cmake_path(GET OUTPUT PARENT_PATH dir)
file(MAKE_DIRECTORY ${dir})
file(COPY_FILE ${MAIN} ${OUTPUT}.new)
execute_process(COMMAND ${PATCH_EXECUTABLE} --forward --fuzz=0 --no-backup-if-mismatch
        --reject-file=- -i ${PATCH} ${OUTPUT}.new
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE ${OUTPUT}.new)
    cmake_path(GET PATCH FILENAME name)
    message(FATAL_ERROR "${name} no longer applies to ${MAIN}:\n${out}"
        "Refresh it with exercises/refresh.sh (see exercises/README.md).")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
