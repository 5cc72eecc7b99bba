# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Cross-build for 64-bit ARM (Debian's arm64) with Debian's aarch64-linux-gnu
# compiler. The target's libraries and GoogleTest come from its multiarch
# packages; its programs, the tests among them, run under user-mode qemu, no
# binfmt_misc needed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# .ci/install-tools installs the compiler and the emulator from these, and
# the target's multiarch packages for NUMBER_SWAP_DEBIAN_ARCH below.
# Debian packages: g++-aarch64-linux-gnu qemu-user
# Debian's name of the architecture: the packages' Architecture, and that of
# the multiarch packages.
set(NUMBER_SWAP_DEBIAN_ARCH arm64)
# find_package() and find_library() look in /usr/lib/<this>, where the
# target's multiarch packages are; no find root is needed.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# The loader and C library under / are those of libc6:arm64, one package.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)
