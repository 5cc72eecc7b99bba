# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# cmake/toolchains/ holds a toolchain file for each cross build, which CMake
# reads before anything else: they name tools and read no other file but
# this one.
#
# What every cross build for Linux shares, included by its toolchain file
# here (not a toolchain file itself), which first sets the architecture's
# facts:
#   CMAKE_SYSTEM_PROCESSOR   its name as uname -m gives it (and the tarball's)
#   NUMBER_SWAP_DEBIAN_ARCH  Debian's name: the packages' Architecture, and
#                            that of the target's multiarch packages
#   NUMBER_SWAP_GNU_TYPE     the GNU type that prefixes Debian's cross compiler
#   NUMBER_SWAP_QEMU         qemu's user-mode emulator for it
#   NUMBER_SWAP_TARGET_ROOT  only where the build is tested but not packaged:
#                            the cross toolchain's own root, whose C library
#                            (libc6-ARCH-cross) the programs run with, where
#                            Debian has no multiarch libc6:ARCH to match the
#                            host's
# .ci/install-tools reads those set() lines to install the compilers
# (g++-TYPE and gcc-TYPE), the emulator (qemu-user) and, but for a target
# root, the target's multiarch libraries and GoogleTest. Sets CMAKE_SYSTEM_NAME, CMAKE_CXX_COMPILER, CMAKE_C_COMPILER
# and CMAKE_CROSSCOMPILING_EMULATOR.
#
# The compiler tells CMake its multiarch folder, /usr/lib/<multiarch>, where
# find_package() and find_library() find the target's libraries and
# GoogleTest: no find root is needed. Its programs, the tests among them,
# run under user-mode qemu, no binfmt_misc needed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${NUMBER_SWAP_GNU_TYPE}-g++)
# GoogleTest built from its sources also enables C, whose checks would
# otherwise compile with the build machine's cc.
set(CMAKE_C_COMPILER ${NUMBER_SWAP_GNU_TYPE}-gcc)
# The loader and C library under / are those of the target's libc6, one
# package; or those of the cross toolchain's own root. There the compiler
# finds no GoogleTest for the target, which is built from its sources.
if(NOT NUMBER_SWAP_TARGET_ROOT)
    set(NUMBER_SWAP_TARGET_ROOT /)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${NUMBER_SWAP_QEMU} -L ${NUMBER_SWAP_TARGET_ROOT})
