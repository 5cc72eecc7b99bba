# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Runs after cpack has made its packages. CPack's tarball lists its members
# in the order the file system returns them, which differs from one machine
# to the next; this packs the same staged tree again, sorted by name.

if(NOT CPACK_GENERATOR STREQUAL "TGZ")
    return()
endif()
set(clamp)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(clamp --mtime=@$ENV{SOURCE_DATE_EPOCH} --clamp-mtime)
endif()
cmake_path(GET CPACK_TEMPORARY_DIRECTORY PARENT_PATH staging)
execute_process(
    COMMAND ${CPACK_NUMBER_SWAP_TAR} --create --sort=name --format=gnu --owner=0 --group=0
        --numeric-owner ${clamp} --directory=${staging} ${CPACK_PACKAGE_FILE_NAME}
    COMMAND ${CPACK_NUMBER_SWAP_GZIP} -9n
    OUTPUT_FILE ${CPACK_PACKAGE_FILES}
    COMMAND_ERROR_IS_FATAL ANY)
