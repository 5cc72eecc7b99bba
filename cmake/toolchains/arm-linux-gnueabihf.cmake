# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Cross-build for 32-bit ARMv7 with hardware floating point (Debian's armhf)
# with Debian's arm-linux-gnueabihf compiler. The target's libraries and
# GoogleTest come from its multiarch packages; its programs, the tests among
# them, run under user-mode qemu, no binfmt_misc needed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
# .ci/install-tools installs the compiler and the emulator from these, and
# the target's multiarch packages for NUMBER_SWAP_DEBIAN_ARCH below.
# Debian packages: g++-arm-linux-gnueabihf qemu-user
# Debian's name of the architecture: the packages' Architecture, and that of
# the multiarch packages.
set(NUMBER_SWAP_DEBIAN_ARCH armhf)
# find_package() and find_library() look in /usr/lib/<this>, where the
# target's multiarch packages are; no find root is needed.
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
# The loader and C library under / are those of libc6:armhf, one package.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /)
