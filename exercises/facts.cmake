# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Reads the exercises' JSON files (common.json, STEM/exercise.json) for CMake:
# included by CMakeLists.txt, exercise.cmake and cmake/sanitizers.cmake.

# number_swap_json_list(VAR JSON KEY...): VAR is the array at KEY... of the
# text JSON as a CMake list; empty where there is none.
function(number_swap_json_list var json)
    set(items)
    string(JSON count ERROR_VARIABLE missing LENGTH "${json}" ${ARGN})
    if(NOT missing AND count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON item GET "${json}" ${ARGN} ${i})
            list(APPEND items "${item}")
        endforeach()
    endif()
    set(${var} "${items}" PARENT_SCOPE)
endfunction()

# number_swap_json_string(VAR JSON KEY...): VAR is the string at KEY..., or
# empty.
function(number_swap_json_string var json)
    string(JSON value ERROR_VARIABLE missing GET "${json}" ${ARGN})
    if(missing)
        set(value "")
    endif()
    set(${var} "${value}" PARENT_SCOPE)
endfunction()

# number_swap_exercise_facts(PREFIX TOP STEM): reads common.json and
# STEM/exercise.json under TOP/exercises and sets, in the caller's scope,
# PREFIX_WARNINGS, PREFIX_COMPILERS, PREFIX_STANDARDS (common.json's
# "standard" by default),
# PREFIX_FAILS, PREFIX_OPTIONS (the sanitizer's flags after the exercise's
# own), PREFIX_SANITIZER, PREFIX_ENVIRONMENT (VAR=VALUE items), and for
# Visual Studio's cl PREFIX_CL_WARNINGS, PREFIX_CL_OPTIONS (cl's spelling of
# the options it has) and PREFIX_CL_LACKS (those it has not). Fails naming
# the file where a fact is not as the exercises' README says.
function(number_swap_exercise_facts prefix top stem)
    set(common_file "${top}/exercises/common.json")
    set(facts_file "${top}/exercises/${stem}/exercise.json")
    file(READ "${common_file}" common)
    file(READ "${facts_file}" facts)
    number_swap_json_list(warnings "${common}" warnings)
    number_swap_json_list(compilers "${common}" compilers)
    number_swap_json_list(standards "${facts}" standards)
    if(NOT standards)
        number_swap_json_string(standards "${common}" standard)
    endif()
    number_swap_json_list(fails "${facts}" fails)
    foreach(standard IN LISTS fails)
        if(NOT standard IN_LIST standards)
            message(FATAL_ERROR "exercises/${stem}/exercise.json: \"fails\" names ${standard}, "
                "which is not one of its \"standards\"")
        endif()
    endforeach()
    number_swap_json_list(options "${facts}" options)
    number_swap_json_string(sanitizer "${facts}" sanitizer)
    if(sanitizer)
        string(JSON type ERROR_VARIABLE missing TYPE "${common}" sanitizers ${sanitizer})
        if(missing)
            message(FATAL_ERROR "exercises/${stem}/exercise.json: the sanitizer ${sanitizer} "
                "is not one of exercises/common.json's")
        endif()
        number_swap_json_list(flags "${common}" sanitizers ${sanitizer})
        list(APPEND options ${flags})
    endif()
    set(environment)
    string(JSON count ERROR_VARIABLE missing LENGTH "${facts}" environment)
    if(NOT missing AND count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON variable MEMBER "${facts}" environment ${i})
            string(JSON value GET "${facts}" environment ${variable})
            list(APPEND environment "${variable}=${value}")
        endforeach()
    endif()
    number_swap_json_list(cl_warnings "${common}" cl warnings)
    set(cl_options)
    set(cl_lacks)
    foreach(option IN LISTS options)
        string(JSON spelled ERROR_VARIABLE missing GET "${common}" cl spellings "${option}")
        if(missing)
            list(APPEND cl_lacks "${option}")
        else()
            list(APPEND cl_options "${spelled}")
        endif()
    endforeach()
    foreach(fact IN ITEMS warnings compilers standards fails options sanitizer environment
            cl_warnings cl_options cl_lacks)
        string(TOUPPER ${fact} upper)
        set(${prefix}_${upper} "${${fact}}" PARENT_SCOPE)
    endforeach()
endfunction()
