# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Cross-build for 64-bit Windows with Debian's MinGW-w64 compiler, the one
# with POSIX threads (g++-mingw-w64-x86-64-posix), as MSYS2 builds. Its
# programs, the tests among them, run under Wine (wine, wine64), started by
# name: no binfmt_misc needed. There is no GoogleTest for this target in
# Debian; the tests build it from the googletest source package.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
# GoogleTest's own build also enables C.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
# .ci/install-tools installs the compilers, Wine and GoogleTest's sources.

# Headers, libraries and packages from the target's tree alone: the build
# machine's GoogleTest is a Linux one. Programs are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime and winpthread linked into each program, so that it runs
# under Wine, or is copied to Windows, without the compiler's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Wine with no display to open windows on, its Windows installation (the
# prefix) in the build tree, no debugging notes on standard error, and no
# offer to install .NET or the HTML engine (mscoree, mshtml).
set(wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix)
set(wine_environment env -u DISPLAY WINEPREFIX=${wine_prefix} WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml=)
set(CMAKE_CROSSCOMPILING_EMULATOR ${wine_environment} wine)
# The prefix is made once, here: made on first use, it would take a test's
# time and write Wine's notes on that test's standard error. The checks that
# configure compiles run nothing under Wine. wineserver writes the prefix's
# registry only as it ends, and is waited for.
get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT in_try_compile AND NOT EXISTS ${wine_prefix}/system.reg)
    message(STATUS "number-swap: making the Wine prefix ${wine_prefix}")
    execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
        OUTPUT_VARIABLE wine_output ERROR_VARIABLE wine_output RESULT_VARIABLE wine_status)
    execute_process(COMMAND ${wine_environment} wineserver --wait)
    if(NOT wine_status EQUAL 0 OR NOT EXISTS ${wine_prefix}/system.reg)
        message(FATAL_ERROR "number-swap: wineboot failed (${wine_status}): ${wine_output}")
    endif()
endif()
