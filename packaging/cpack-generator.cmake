# SPDX-License-Identifier: MIT
# Read by cpack once for each generator it runs.

# Debian Policy forbids linking the GNU C library statically into a package's
# executables: its fixes and security updates would never reach them.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_NUMBER_SWAP_STATIC_PIE)
    message(FATAL_ERROR "number-swap: the Debian package needs the dynamic link: configure "
        "with -DNUMBER_SWAP_STATIC=OFF in a build directory of its own, or use the package "
        "preset (cmake --workflow --preset package)")
endif()
