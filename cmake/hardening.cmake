# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Warnings and hardening for every target of the project.
#
# Sets:  number_swap_options, an INTERFACE library that each target links;
#        number_swap_add_supported_flags(), which adds flags only where the
#        toolchain takes them, trying each on number_swap_flags_probe (also
#        set here: the text of cmake/probes/flags.cpp), as its callers see it.
# Needs: NUMBER_SWAP_WERROR (option); number_swap_common_*, the facts of
#        exercises/common.json, which CMakeLists.txt reads
#        (number_swap_common_facts(), exercises/facts.cmake).

include(CheckCXXSourceCompiles)
include(CMakePushCheckState)

# The warnings are the exercises' (exercises/common.json), the one list that
# both the build and the commands of the lesson take.
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/exercises/common.json")
add_library(number_swap_options INTERFACE)
if(MSVC)
    # Visual C++'s own warnings, and its strict conformance mode. Not built
    # here: CI has no Visual C++.
    target_compile_options(number_swap_options INTERFACE ${number_swap_common_CL_BUILD_WARNINGS}
        $<$<BOOL:${NUMBER_SWAP_WERROR}>:${number_swap_common_CL_WARNINGS_AS_ERRORS}>)
else()
    target_compile_options(number_swap_options INTERFACE ${number_swap_common_BUILD_WARNINGS}
        $<$<BOOL:${NUMBER_SWAP_WERROR}>:${number_swap_common_WARNINGS_AS_ERRORS}>)
endif()

# Adds each flag to TARGET's compile or link options (KIND: compile or link)
# where this toolchain takes it, so an older compiler or linker still builds
# with what it has. Each flag is tried together with those taken before it
# (g++ ignores -Werror=format-security without -Wformat), on a program that
# is compiled and linked as number-swap is (cmake/probes/flags.cpp): a stack
# protector whose guard the C library lacks (MinGW-w64 before version 11)
# compiles, and only the link refuses it. A flag that the compiler or linker
# only warns about counts as refused: clang++ takes another architecture's
# flags with a warning, which -Werror would then turn into a broken build,
# and some linkers ignore options they do not know. For g++ and clang++ and
# the GNU-style linkers.
# Read once, as text: it must hold no backslash, which the check would unescape.
file(READ "${CMAKE_CURRENT_LIST_DIR}/probes/flags.cpp" number_swap_flags_probe)
function(number_swap_add_supported_flags target scope kind)
    set(taken)
    set(left_out)
    foreach(flag IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "NUMBER_SWAP_HAVE_${flag}" have)
        cmake_push_check_state(RESET)
        set(CMAKE_REQUIRED_QUIET ON)
        if(kind STREQUAL "compile")
            # On the compile line alone, as target_compile_options puts them:
            # CMAKE_REQUIRED_FLAGS would reach the link too, where g++ adds
            # what the flag needs (-lssp) and the real link does not.
            set(CMAKE_REQUIRED_DEFINITIONS ${taken} -Werror ${flag})
        else()
            set(CMAKE_REQUIRED_LINK_OPTIONS LINKER:--fatal-warnings ${taken} ${flag})
        endif()
        check_cxx_source_compiles("${number_swap_flags_probe}" ${have})
        if(${have})
            list(APPEND taken ${flag})
        else()
            number_swap_why_refused(${have})
            list(APPEND left_out "${flag} (${${have}_WHY})")
        endif()
        cmake_pop_check_state()
    endforeach()
    cmake_language(CALL target_${kind}_options ${target} ${scope} ${taken})
    # One line for all the flags, not a pair of lines for each check, and
    # one for those left out, each with the toolchain's own words.
    list(LENGTH ARGN tried)
    list(LENGTH taken count)
    list(JOIN taken " " shown)
    message(STATUS "number-swap: ${kind} flags, ${count} of ${tried} taken: ${shown}")
    if(left_out)
        list(JOIN left_out ", " shown)
        message(STATUS "number-swap: ${kind} flags left out: ${shown}")
    endif()
endfunction()

# Sets ${have}_WHY, once for the cache, to the first error or warning that
# the toolchain gave for the probe with the flags of the check in progress:
# check_cxx_source_compiles keeps only the verdict.
function(number_swap_why_refused have)
    if(DEFINED ${have}_WHY)
        return()
    endif()
    try_compile(compiled "${CMAKE_BINARY_DIR}/number-swap-flags-probe"
        "${PROJECT_SOURCE_DIR}/cmake/probes/flags.cpp"
        COMPILE_DEFINITIONS ${CMAKE_REQUIRED_DEFINITIONS}
        LINK_OPTIONS ${CMAKE_REQUIRED_LINK_OPTIONS}
        OUTPUT_VARIABLE output)
    set(why "refused")
    if(output MATCHES "(error|warning): ([^\n]*)")
        # The flag's own words, without the compiler's hint at another.
        string(REGEX REPLACE "; did you mean .*" "" why "${CMAKE_MATCH_2}")
        string(STRIP "${why}" why)
    endif()
    set(${have}_WHY "${why}" CACHE INTERNAL "why the toolchain refused the flag")
endfunction()

# Visual C++ protects the stack (/GS) and links for address-space
# randomisation and data execution prevention (/DYNAMICBASE, /NXCOMPAT) by
# default; the flags below are those of g++ and clang++.
if(MSVC)
    return()
endif()

# Hardening as the distributions build with it (Debian's hardening=+all, the
# OpenSSF compiler options guide), and the warnings that guide asks for.
# Control-flow protection has one flag per architecture: -fcf-protection on
# x86 (IBT and shadow stacks), -mbranch-protection on AArch64 (BTI and
# pointer authentication); the check keeps the one the target has.
number_swap_add_supported_flags(number_swap_options INTERFACE compile -fstack-protector-strong
    -fstack-clash-protection -fcf-protection=full -mbranch-protection=standard
    -Wformat=2 -Werror=format-security -Wconversion -Wimplicit-fallthrough)
number_swap_add_supported_flags(number_swap_options INTERFACE link LINKER:-z,relro LINKER:-z,now
    LINKER:-z,noexecstack LINKER:-z,nodlopen)
# Bounds checks in libstdc++'s containers and strings (libc++ has a switch of
# its own, not set here).
target_compile_definitions(number_swap_options INTERFACE _GLIBCXX_ASSERTIONS)

# The C library's checked functions work from what the optimiser knows, and
# warn at -O0; a level the compiler sets by itself is replaced, not redefined.
# Level 3 needs a compiler that knows object sizes at run time (g++ 12 and
# newer, clang++); elsewhere the C library warns and uses level 2.
cmake_push_check_state(RESET)
set(CMAKE_REQUIRED_QUIET ON)
set(CMAKE_REQUIRED_FLAGS "-O2 -Werror -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3")
check_cxx_source_compiles("${number_swap_flags_probe}" NUMBER_SWAP_HAVE_FORTIFY_SOURCE_3)
cmake_pop_check_state()
if(NUMBER_SWAP_HAVE_FORTIFY_SOURCE_3)
    set(fortify_level 3)
else()
    set(fortify_level 2)
endif()
message(STATUS "number-swap: _FORTIFY_SOURCE=${fortify_level} in optimised builds")
target_compile_options(number_swap_options INTERFACE
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${fortify_level}>")
