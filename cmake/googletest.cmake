# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# GoogleTest for the tests: the system's, where a test links with it; else
# built here, with this build's compiler and flags, from Debian's googletest
# source package; never downloaded. A cross build for Windows finds none for
# its target, and Debian's own is built against libstdc++, which a build with
# clang++ -stdlib=libc++ cannot link: a test program linked with it tells.
#
# Sets:  NUMBER_SWAP_GTEST_MAIN, the target the tests link: the system's
#        GTest::gtest_main, or gtest_main built here (the name of the other
#        stays taken by the system's, found but unusable), or nothing where
#        there is neither; one status line naming the GoogleTest used, or
#        saying that the tests that need it are left out; or, where there is
#        none and the environment has NUMBER_SWAP_STRICT_CHECKS=1,
#        number_swap_failure, on which tests/CMakeLists.txt stops configure.
# Needs: for the build from source, a C compiler too: GoogleTest's project
#        enables C.

include(CheckCXXSourceCompiles)
include(CMakePushCheckState)

set(googletest_source /usr/src/googletest)
find_package(GTest QUIET)
if(GTest_FOUND)
    cmake_push_check_state(RESET)
    set(CMAKE_REQUIRED_QUIET ON)
    set(CMAKE_REQUIRED_LIBRARIES GTest::gtest_main)
    check_cxx_source_compiles("#include <gtest/gtest.h>
TEST(GoogleTest, Links) { EXPECT_EQ(1, 1); }" NUMBER_SWAP_SYSTEM_GTEST_LINKS)
    cmake_pop_check_state()
endif()

if(NUMBER_SWAP_SYSTEM_GTEST_LINKS)
    set(NUMBER_SWAP_GTEST_MAIN GTest::gtest_main)
    message(STATUS "number-swap: GoogleTest ${GTest_VERSION}, the system's")
elseif(EXISTS ${googletest_source}/CMakeLists.txt)
    if(GTest_FOUND)
        set(why "the system's does not link with this build's compiler and flags")
    else()
        set(why "none found for this build's target")
    endif()
    message(STATUS "number-swap: GoogleTest built from ${googletest_source}: ${why}")
    # GoogleTest alone, built only as the tests need it: without GoogleMock,
    # its install rules and the Python that its own tests use; its checks for
    # threads quietly.
    set(BUILD_GMOCK OFF)
    set(INSTALL_GTEST OFF)
    set(CMAKE_DISABLE_FIND_PACKAGE_Python ON)
    cmake_push_check_state(RESET)
    set(CMAKE_REQUIRED_QUIET ON)
    add_subdirectory(${googletest_source} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    cmake_pop_check_state()
    set(NUMBER_SWAP_GTEST_MAIN gtest_main)
elseif("$ENV{NUMBER_SWAP_STRICT_CHECKS}" STREQUAL "1")
    set(number_swap_failure
        "GoogleTest was not found, and NUMBER_SWAP_STRICT_CHECKS=1 leaves out no test")
else()
    # An IDE that opens the folder configures with tests: the program and
    # the tests that need no GoogleTest still build.
    message(STATUS "number-swap: GoogleTest not found: the tests that need it are left out "
        "(Debian/Ubuntu package: libgtest-dev; for a cross build or -stdlib=libc++, the "
        "source package googletest)")
endif()
