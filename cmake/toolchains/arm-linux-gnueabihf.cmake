# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Cross-build for 32-bit ARMv7 with hardware floating point (Debian's armhf)
# with Debian's arm-linux-gnueabihf compiler; linux-cross.cmake says what each
# line is and does the rest.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(NUMBER_SWAP_DEBIAN_ARCH armhf)
set(NUMBER_SWAP_GNU_TYPE arm-linux-gnueabihf)
set(NUMBER_SWAP_QEMU qemu-arm)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
