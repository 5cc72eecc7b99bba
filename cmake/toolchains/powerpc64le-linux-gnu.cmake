# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Cross-build for 64-bit little-endian POWER (Debian's ppc64el) with Debian's
# powerpc64le-linux-gnu compiler; linux-cross.cmake says what each line is and
# does the rest.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(NUMBER_SWAP_DEBIAN_ARCH ppc64el)
set(NUMBER_SWAP_GNU_TYPE powerpc64le-linux-gnu)
set(NUMBER_SWAP_QEMU qemu-ppc64le)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
