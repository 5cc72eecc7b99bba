# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Cross-build for 64-bit ARM (Debian's arm64) with Debian's aarch64-linux-gnu
# compiler; linux-cross.cmake says what each line is and does the rest.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(NUMBER_SWAP_DEBIAN_ARCH arm64)
set(NUMBER_SWAP_GNU_TYPE aarch64-linux-gnu)
set(NUMBER_SWAP_QEMU qemu-aarch64)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
