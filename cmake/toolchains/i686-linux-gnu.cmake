# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Cross-build for 32-bit x86 (Debian's i386) with Debian's i686-linux-gnu
# compiler; linux-cross.cmake says what each line is and does the rest.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(NUMBER_SWAP_DEBIAN_ARCH i386)
set(NUMBER_SWAP_GNU_TYPE i686-linux-gnu)
set(NUMBER_SWAP_QEMU qemu-i386)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
