# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Warnings and hardening for every target of the project.
#
# Sets:  number_swap_options, an INTERFACE library that each target links;
#        number_swap_add_supported(), which adds flags only where the
#        toolchain takes them.
# Needs: NUMBER_SWAP_WERROR (option).

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CMakePushCheckState)

add_library(number_swap_options INTERFACE)
target_compile_options(number_swap_options INTERFACE -Wall -Wextra -Wpedantic
    $<$<BOOL:${NUMBER_SWAP_WERROR}>:-Werror>)

# Adds each flag to TARGET's compile or link options (KIND: compile or link)
# where this toolchain takes it, so an older compiler or linker still builds
# with what it has. Each flag is tried together with those taken before it
# (g++ ignores -Werror=format-security without -Wformat), and a flag that the
# compiler or linker only warns about counts as refused: clang++ takes another
# architecture's flags with a warning, which -Werror would then turn into a
# broken build, and some linkers ignore options they do not know.
function(number_swap_add_supported target scope kind)
    set(taken)
    foreach(flag IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "NUMBER_SWAP_HAVE_${flag}" have)
        cmake_push_check_state(RESET)
        set(CMAKE_REQUIRED_QUIET ON)
        if(kind STREQUAL "compile")
            list(JOIN taken " " CMAKE_REQUIRED_FLAGS)
            string(APPEND CMAKE_REQUIRED_FLAGS " -Werror")
            check_cxx_compiler_flag(${flag} ${have})
        else()
            check_linker_flag(CXX "LINKER:--fatal-warnings;${taken};${flag}" ${have})
        endif()
        cmake_pop_check_state()
        if(${have})
            list(APPEND taken ${flag})
        endif()
    endforeach()
    cmake_language(CALL target_${kind}_options ${target} ${scope} ${taken})
    # One line for all the flags, not a pair of lines for each check.
    list(LENGTH ARGN tried)
    list(LENGTH taken count)
    list(JOIN taken " " shown)
    message(STATUS "number-swap: ${kind} flags, ${count} of ${tried} taken: ${shown}")
endfunction()

# Hardening as the distributions build with it (Debian's hardening=+all, the
# OpenSSF compiler options guide), and the warnings that guide asks for.
# Control-flow protection has one flag per architecture: -fcf-protection on
# x86 (IBT and shadow stacks), -mbranch-protection on AArch64 (BTI and
# pointer authentication); the check keeps the one the target has.
number_swap_add_supported(number_swap_options INTERFACE compile -fstack-protector-strong
    -fstack-clash-protection -fcf-protection=full -mbranch-protection=standard
    -Wformat=2 -Werror=format-security -Wconversion -Wimplicit-fallthrough)
number_swap_add_supported(number_swap_options INTERFACE link LINKER:-z,relro LINKER:-z,now
    LINKER:-z,noexecstack LINKER:-z,nodlopen)
# Bounds checks in the standard library's containers and strings.
target_compile_definitions(number_swap_options INTERFACE _GLIBCXX_ASSERTIONS)

# The C library's checked functions work from what the optimiser knows, and
# warn at -O0; a level the compiler sets by itself is replaced, not redefined.
# Level 3 needs a compiler that knows object sizes at run time (g++ 12 and
# newer, clang++); elsewhere the C library warns and uses level 2.
cmake_push_check_state(RESET)
set(CMAKE_REQUIRED_QUIET ON)
set(CMAKE_REQUIRED_FLAGS "-O2 -Werror -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3")
check_cxx_source_compiles("#include <cstdio>\nint main() { std::puts(\"\"); }"
    NUMBER_SWAP_HAVE_FORTIFY_SOURCE_3)
cmake_pop_check_state()
if(NUMBER_SWAP_HAVE_FORTIFY_SOURCE_3)
    set(fortify_level 3)
else()
    set(fortify_level 2)
endif()
message(STATUS "number-swap: _FORTIFY_SOURCE=${fortify_level} in optimised builds")
target_compile_options(number_swap_options INTERFACE
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${fortify_level}>")
