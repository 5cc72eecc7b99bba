# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Whether number-swap links as a static PIE, and with packed relocations: on
# ELF systems (Linux) only.
#
# Nearly all of a run is process start-up; a static PIE skips loading and
# relocating the C++ runtime and keeps address-space randomisation. The
# sanitizer runtimes need the dynamic link.
#
# Sets:  the link options of the number-swap target;
#        NUMBER_SWAP_LINK: "static-pie" or "dynamic";
#        NUMBER_SWAP_LINK_NOTE: the status line that says what the link does
#        without, or empty.
# Needs: the number-swap target, number_swap_add_supported_flags()
#        (cmake/hardening.cmake), NUMBER_SWAP_STATIC, NUMBER_SWAP_SANITIZE,
#        and CMAKE_CROSSCOMPILING_EMULATOR to run the probe for another
#        architecture.

include(CheckCXXSourceCompiles)
include(CheckCXXSourceRuns)
include(CMakePushCheckState)

set(NUMBER_SWAP_LINK dynamic)
set(NUMBER_SWAP_LINK_NOTE "")
if(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    # Windows and macOS load their system libraries dynamically always; what
    # else is linked in is the toolchain's choice (the MinGW toolchain file's
    # -static).
    set(NUMBER_SWAP_LINK_NOTE
        "number-swap: a static PIE is for ELF systems only; linking as the toolchain does")
elseif(NUMBER_SWAP_STATIC AND NOT NUMBER_SWAP_SANITIZE)
    # Read as text: it must hold no backslash, which the check would unescape.
    file(READ "${CMAKE_CURRENT_LIST_DIR}/probes/packed-relocs.cpp" probe)
    cmake_push_check_state(RESET)
    set(CMAKE_REQUIRED_QUIET ON)
    set(CMAKE_REQUIRED_FLAGS -fPIE)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
    check_cxx_source_compiles("${probe}" NUMBER_SWAP_HAVE_STATIC_PIE)
    # A static PIE spends much of its start relocating itself; packed
    # relative relocations (DT_RELR) make that a fraction of the work. A C
    # library that cannot apply them crashes at start, so the probe runs:
    # natively, or under the emulator for another architecture.
    set(can_run_probe ON)
    if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
        set(can_run_probe OFF)
    endif()
    if(NUMBER_SWAP_HAVE_STATIC_PIE AND can_run_probe)
        list(APPEND CMAKE_REQUIRED_LINK_OPTIONS LINKER:-z,pack-relative-relocs)
        check_cxx_source_runs("${probe}" NUMBER_SWAP_HAVE_PACKED_RELOCS)
    endif()
    cmake_pop_check_state()
    if(NUMBER_SWAP_HAVE_STATIC_PIE)
        set(NUMBER_SWAP_LINK static-pie)
    else()
        set(NUMBER_SWAP_LINK_NOTE
            "number-swap: the toolchain cannot link a static PIE; linking dynamically")
    endif()
endif()

if(NUMBER_SWAP_LINK STREQUAL "static-pie")
    # Not the POSITION_INDEPENDENT_CODE property: the -pie it links with
    # would override -static-pie.
    target_compile_options(number-swap PRIVATE -fPIE)
    target_link_options(number-swap PRIVATE -static-pie)
    if(NUMBER_SWAP_HAVE_PACKED_RELOCS)
        target_link_options(number-swap PRIVATE LINKER:-z,pack-relative-relocs)
    elseif(NOT can_run_probe)
        string(CONCAT NUMBER_SWAP_LINK_NOTE "number-swap: packed relative relocations not "
            "checked: cross-compiling with no CMAKE_CROSSCOMPILING_EMULATOR; linking without them")
    else()
        string(CONCAT NUMBER_SWAP_LINK_NOTE "number-swap: the linker leaves out packed relative "
            "relocations, or the C library cannot apply them; linking without them")
    endif()
else()
    set_target_properties(number-swap PROPERTIES POSITION_INDEPENDENT_CODE ON)
    # Records only the shared libraries the program uses (ELF's DT_NEEDED).
    if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
        number_swap_add_supported_flags(number-swap PRIVATE link LINKER:--as-needed)
    endif()
endif()
if(NUMBER_SWAP_LINK_NOTE)
    message(STATUS "${NUMBER_SWAP_LINK_NOTE}")
elseif(NUMBER_SWAP_HAVE_PACKED_RELOCS)
    message(STATUS "number-swap: linking a static PIE with packed relative relocations")
else()
    message(STATUS "number-swap: linking dynamically")
endif()
