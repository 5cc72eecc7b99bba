# SPDX-License-Identifier: MIT
# Packages of what install() puts in place: `cpack -G DEB` makes a Debian
# package, `cpack -G TGZ` a tarball, both in the build directory.

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the number-swap authors")
set(CPACK_PACKAGE_CONTACT "number-swap maintainers <number-swap@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "exchange two values through an address and show the order of destruction")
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
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Computed by dpkg-shlibdeps for the dynamic link; a static PIE needs none.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Settings for one generator alone, read when cpack runs.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-generator.cmake)

include(CPack)
