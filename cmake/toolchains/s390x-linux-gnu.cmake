# SPDX-FileCopyrightText: 2027 the number-swap authors
# SPDX-License-Identifier: MIT
# Cross-build for IBM Z (Debian's s390x), big-endian, with Debian's s390x-linux-gnu
# compiler; linux-cross.cmake says what each line is and does the rest. Tested
# only: its C library is the cross toolchain's own, not the multiarch libc6:s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(NUMBER_SWAP_DEBIAN_ARCH s390x)
set(NUMBER_SWAP_GNU_TYPE s390x-linux-gnu)
set(NUMBER_SWAP_QEMU qemu-s390x)
set(NUMBER_SWAP_TARGET_ROOT /usr/s390x-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
