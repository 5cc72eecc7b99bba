# SPDX-FileCopyrightText: 2027 the number-swap authors
# SPDX-License-Identifier: MIT
# Cross-build for 64-bit RISC-V (Debian's riscv64) with Debian's riscv64-linux-gnu
# compiler; linux-cross.cmake says what each line is and does the rest. Tested
# only: its C library is the cross toolchain's own, not the multiarch libc6:riscv64.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(NUMBER_SWAP_DEBIAN_ARCH riscv64)
set(NUMBER_SWAP_GNU_TYPE riscv64-linux-gnu)
set(NUMBER_SWAP_QEMU qemu-riscv64)
set(NUMBER_SWAP_TARGET_ROOT /usr/riscv64-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
