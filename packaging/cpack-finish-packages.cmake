# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Runs after cpack has made its packages. CPack's tarball lists its members
# in the order the file system returns them, which differs from one machine
# to the next; this packs the same staged tree again, sorted by name. Each
# package file is then 0644 whatever the builder's umask, so that whoever
# installs it can read it (apt reads a local .deb as its own sandbox user).

if(CPACK_GENERATOR STREQUAL "TGZ")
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
endif()
file(CHMOD ${CPACK_PACKAGE_FILES} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
