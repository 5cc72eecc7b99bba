# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# packaging/ holds what makes the packages: this file, CPack's settings, and
# the cpack-*.cmake scripts cpack runs as it packs; debian/ the changelog,
# the version's one home, and the copyright file, both shipped as they are.
# They read the build's variables and its installed files, nothing else.
#
# Packages of what install() puts in place: `cpack -G DEB` makes a Debian
# package, `cpack -G TGZ` a tarball, both in the build directory. The Debian
# package needs the dynamic link (-DNUMBER_SWAP_STATIC=OFF, as the package
# preset builds).
#
# Sets:  the CPack settings, and NUMBER_SWAP_DEB_FILE and NUMBER_SWAP_TARBALL,
#        the file names of the two packages.
# Needs: NUMBER_SWAP_CONTACT (CMakeLists.txt), NUMBER_SWAP_LINK
#        (cmake/static-pie.cmake), the install rules and GZIP_EXECUTABLE
#        (cmake/install.cmake), and for the Debian package dpkg-architecture
#        and, in a cross build, NUMBER_SWAP_DEBIAN_ARCH (its toolchain file).

if(NOT DEFINED NUMBER_SWAP_LINK)
    message(FATAL_ERROR
        "packaging/cpack.cmake needs NUMBER_SWAP_LINK: include cmake/static-pie.cmake first")
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the number-swap authors")
set(CPACK_PACKAGE_CONTACT "${NUMBER_SWAP_CONTACT}"
    CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian's extended description: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
"number-swap is a small C++ program that shows two things about objects:
how a member function changes another object when it is handed that
object's address, and in what order objects are destroyed when their
scope ends.

Two Number objects, A holding 1 and B holding 2, exchange their values
through the address of B; the program reports both values, and as the
objects are destroyed, B first and then A, each writes a goodbye line
with the value it then holds.")
# The tarball and its one top-level directory name the machine they run on.
set(CPACK_PACKAGE_FILE_NAME
    ${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(NUMBER_SWAP_TARBALL ${CPACK_PACKAGE_FILE_NAME}.tar.gz)

# The Debian architecture of the machine the program is built for: this
# machine's, or for a cross build the one its toolchain file names
# (cmake/toolchains/), which dpkg-architecture must know.
find_program(DPKG_ARCHITECTURE_EXECUTABLE dpkg-architecture)
if(DPKG_ARCHITECTURE_EXECUTABLE AND (NOT CMAKE_CROSSCOMPILING OR NUMBER_SWAP_DEBIAN_ARCH))
    set(host_arch)
    if(CMAKE_CROSSCOMPILING)
        set(host_arch -a${NUMBER_SWAP_DEBIAN_ARCH})
    endif()
    execute_process(
        COMMAND ${DPKG_ARCHITECTURE_EXECUTABLE} ${host_arch} -qDEB_HOST_ARCH
        OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(NUMBER_SWAP_DEB_FILE
        ${PROJECT_NAME}_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
    set(CPACK_DEBIAN_FILE_NAME ${NUMBER_SWAP_DEB_FILE})
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Computed by dpkg-shlibdeps from what the executable links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Read by the scripts below when cpack runs.
set(CPACK_NUMBER_SWAP_LINK ${NUMBER_SWAP_LINK})
set(CPACK_NUMBER_SWAP_STRIP ${CMAKE_STRIP})
set(CPACK_NUMBER_SWAP_EXECUTABLE ${CMAKE_INSTALL_BINDIR}/number-swap)
# cpack runs copies of its scripts in the build folder: it takes their paths
# as lists, which a ';' in the clone's path would split.
foreach(script IN ITEMS cpack-refusals cpack-strip-and-modes cpack-finish-packages)
    configure_file("${CMAKE_CURRENT_LIST_DIR}/${script}.cmake" ${script}.cmake COPYONLY)
endforeach()
# Settings for one generator alone, read before it runs.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack-refusals.cmake)
# Run on the staged files, before they are packed, and on the packages.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/cpack-strip-and-modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/cpack-finish-packages.cmake)
find_program(TAR_EXECUTABLE tar REQUIRED)
# Found by cmake/install.cmake; the build does without it, the packages not.
set(CPACK_NUMBER_SWAP_TAR ${TAR_EXECUTABLE})
set(CPACK_NUMBER_SWAP_GZIP ${GZIP_EXECUTABLE})

include(CPack)
