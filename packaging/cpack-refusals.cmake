# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Read by cpack once for each generator it runs, before it makes anything.

# Debian Policy forbids linking the GNU C library statically into a package's
# executables: its fixes and security updates would never reach them.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_NUMBER_SWAP_LINK STREQUAL "static-pie")
    message(FATAL_ERROR "number-swap: the Debian package needs the dynamic link: configure "
        "with -DNUMBER_SWAP_STATIC=OFF in a build directory of its own, or use the package "
        "preset (cmake --workflow --preset package)")
endif()

# The packages' file times come from SOURCE_DATE_EPOCH where it is set; an
# empty or malformed value would date every file to a nonsense time.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "number-swap: SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\", not "
        "a whole number of seconds since 1970: set it to one, such as the last commit's "
        "time (git log -1 --format=%ct), or unset it")
endif()

# Both packages hold the manual page and the changelog compressed, as Debian
# Policy asks, and the tarball is itself compressed: unlike the build, the
# packages need gzip.
if(NOT CPACK_NUMBER_SWAP_GZIP)
    message(FATAL_ERROR "number-swap: the packages need gzip, which configure did not find: "
        "install it and configure again")
endif()
