# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Cross-build for 32-bit ARMv7 with hardware floating point (Debian's armhf)
# with Debian's arm-linux-gnueabihf compiler. The target's libraries come from
# its multiarch packages (libgtest-dev:armhf, libc6:armhf, libstdc++6:armhf,
# libgcc-s1:armhf); its programs, the tests among them, run under user-mode
# qemu, no binfmt_misc needed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
# find_package() and find_library() look in /usr/lib/<this>, where the
# target's multiarch packages are; no find root is needed.
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
# The loader and C library under / are those of libc6:armhf, one package.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /)
