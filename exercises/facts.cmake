# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The one reader of the exercises' JSON files (common.json, STEM/exercise.json):
# included by CMakeLists.txt, whose common facts cmake/hardening.cmake and
# sanitizers.cmake take, by exercises/CMakeLists.txt and exercise.cmake, and
# run as
#   cmake -DTOP=... -P exercises/facts.cmake
# it prints every fact as one JSON object, which page/exercises.py reads, so
# that the Python tools take what CMake takes. Reading is strict: a file that
# does not parse, a key that is not one of its own or a value of the wrong
# type stops it, with one line that names the file and the key.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

# Each function here that reads sets number_swap_failure in its caller's scope
# to that line (empty when all is well), as apply-patch.cmake's do; the
# caller stops.
# The line is in the variable fault, not an argument: a macro would read the
# escapes of its arguments' text (a backslash in a file's value) again.
macro(number_swap_fault)
    set(number_swap_failure "${fault}" PARENT_SCOPE)
    return()
endmacro()
macro(number_swap_pass_fault)
    if(number_swap_failure)
        set(fault "${number_swap_failure}")
        number_swap_fault()
    endif()
endmacro()

# number_swap_literal_glob(VAR FOLDER PATTERN [CONFIGURE_DEPENDS]): the names
# under FOLDER that PATTERN matches, relative to it. file(GLOB) reads the
# whole expression as a pattern; FOLDER is taken literally, whatever it holds
# ("C++ Kurs [2027]"), each of its pattern characters in a bracket of its own.
function(number_swap_literal_glob var folder pattern)
    string(REPLACE "[" "[[]" literal "${folder}")
    string(REPLACE "*" "[*]" literal "${literal}")
    string(REPLACE "?" "[?]" literal "${literal}")
    file(GLOB found RELATIVE "${folder}" ${ARGN} "${literal}/${pattern}")
    set(${var} "${found}" PARENT_SCOPE)
endfunction()

# number_swap_exercise_stems(VAR TOP): every folder of TOP/exercises with a
# change.patch, in the order of their numbers.
function(number_swap_exercise_stems var top)
    number_swap_literal_glob(patches "${top}/exercises" "*/change.patch" ${ARGN})
    list(SORT patches COMPARE NATURAL)
    set(stems)
    foreach(patch IN LISTS patches)
        cmake_path(GET patch PARENT_PATH stem)
        list(APPEND stems "${stem}")
    endforeach()
    set(${var} "${stems}" PARENT_SCOPE)
endfunction()

# number_swap_json_object(VAR FILE SHOWN KEY...): VAR is the text of FILE
# (SHOWN in messages), which must be one JSON object with no keys but KEY...
function(number_swap_json_object var file shown)
    if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
        set(fault "${shown}: there is no such file")
        number_swap_fault()
    endif()
    file(READ "${file}" text)
    string(JSON type ERROR_VARIABLE error TYPE "${text}")
    if(error)
        string(REGEX REPLACE "^failed parsing json string: \\* " "" error "${error}")
        string(REGEX REPLACE "[ \n]+" " " error "${error}")
        string(STRIP "${error}" error)
        set(fault "${shown}: not JSON: ${error}")
        number_swap_fault()
    endif()
    if(NOT type STREQUAL "OBJECT")
        number_swap_json_type_named(type)
        set(fault "${shown}: not a JSON object but ${type}")
        number_swap_fault()
    endif()
    number_swap_json_object_keys("${text}" "${shown}" ${ARGN})
    number_swap_pass_fault()
    set(${var} "${text}" PARENT_SCOPE)
    set(number_swap_failure "" PARENT_SCOPE)
endfunction()

# number_swap_json_indices(VAR JSON KEY...): VAR is the list of the indices,
# 0 to its length less one, of the array or object at KEY... of JSON; empty
# for an empty one.
function(number_swap_json_indices var json)
    string(JSON count LENGTH "${json}" ${ARGN})
    set(indices)
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            list(APPEND indices ${i})
        endforeach()
    endif()
    set(${var} "${indices}" PARENT_SCOPE)
endfunction()

# number_swap_json_value(VAR JSON SHOWN KIND KEY...): VAR is the value at
# KEY... of JSON, of KIND:
#   word     a string that CMake can keep in a list (not empty, no ; [ ] \)
#   words    an array of words, as a CMake list
#   standard a word of digits, such as 17
#   standards a non-empty array of standards
#   object   an object whose keys are words: VAR is its keys
# A key that is absent leaves VAR empty and sets VAR_FOUND to FALSE; where
# REQUIRED is the first KEY, it is a fault.
function(number_swap_json_value var json shown kind)
    set(keys ${ARGN})
    set(required FALSE)
    if(keys MATCHES "^REQUIRED(;|$)")
        list(POP_FRONT keys)
        set(required TRUE)
    endif()
    list(JOIN keys "." named)
    set(named "\"${named}\"")
    set(${var} "" PARENT_SCOPE)
    set(${var}_FOUND FALSE PARENT_SCOPE)
    set(number_swap_failure "" PARENT_SCOPE)
    string(JSON type ERROR_VARIABLE missing TYPE "${json}" ${keys})
    number_swap_json_type_named(type)
    if(missing)
        if(required)
            set(fault "${shown}: ${named} is missing")
            number_swap_fault()
        endif()
        return()
    endif()
    set(item_kind word)
    if(kind STREQUAL "standards")
        set(item_kind standard)
    endif()
    set(values)
    if(kind MATCHES "^(words|standards)$")
        if(NOT type STREQUAL "an array")
            set(fault "${shown}: ${named} is ${type}, not an array of strings")
            number_swap_fault()
        endif()
        number_swap_json_indices(items "${json}" ${keys})
        if(items STREQUAL "" AND kind STREQUAL "standards")
            set(fault "${shown}: ${named} is empty: it needs one standard at least")
            number_swap_fault()
        endif()
    elseif(kind STREQUAL "object")
        if(NOT type STREQUAL "an object")
            set(fault "${shown}: ${named} is ${type}, not an object of strings")
            number_swap_fault()
        endif()
        number_swap_json_indices(members "${json}" ${keys})
        set(items)
        foreach(i IN LISTS members)
            string(JSON member MEMBER "${json}" ${keys} ${i})
            number_swap_json_word(member "${member}" "${shown}" "a key of ${named}" word)
            number_swap_pass_fault()
            list(APPEND values "${member}")
        endforeach()
    else()
        if(NOT type STREQUAL "a string")
            set(fault "${shown}: ${named} is ${type}, not a string")
            number_swap_fault()
        endif()
        string(JSON value GET "${json}" ${keys})
        number_swap_json_word(value "${value}" "${shown}" "${named}" ${kind})
        number_swap_pass_fault()
        set(values "${value}")
    endif()
    foreach(item IN LISTS items)
        string(JSON item_type TYPE "${json}" ${keys} ${item})
        number_swap_json_type_named(item_type)
        if(NOT item_type STREQUAL "a string")
            set(fault "${shown}: ${named} holds ${item_type}, not only strings")
            number_swap_fault()
        endif()
        string(JSON value GET "${json}" ${keys} ${item})
        number_swap_json_word(value "${value}" "${shown}" "${named}" ${item_kind})
        number_swap_pass_fault()
        list(APPEND values "${value}")
    endforeach()
    set(${var} "${values}" PARENT_SCOPE)
    set(${var}_FOUND TRUE PARENT_SCOPE)
endfunction()

# A JSON type (string(JSON TYPE)) as its messages name it.
macro(number_swap_json_type_named var)
    string(TOLOWER "${${var}}" ${var})
    if(${var} MATCHES "^(array|object)$")
        set(${var} "an ${${var}}")
    elseif(${var} MATCHES "^(string|number)$")
        set(${var} "a ${${var}}")
    elseif(${var} STREQUAL "boolean")
        set(${var} "true or false")
    endif()
endmacro()

# A string that a CMake list keeps whole.
function(number_swap_json_word var value shown named kind)
    set(number_swap_failure "" PARENT_SCOPE)
    if(value STREQUAL "" OR value MATCHES "[][;\\\\]")
        set(fault "${shown}: ${named} holds \"${value}\", which is empty or holds a \
semicolon, a bracket or a backslash")
        number_swap_fault()
    endif()
    if(kind STREQUAL "standard" AND NOT value MATCHES "^[0-9]+$")
        set(fault "${shown}: ${named} holds \"${value}\", which is not a standard's \
number, such as \"17\"")
        number_swap_fault()
    endif()
endfunction()

# number_swap_common_facts(PREFIX TOP): reads TOP/exercises/common.json and
# sets PREFIX_STANDARD; PREFIX_BUILD_WARNINGS, the warnings of every build of
# the project, and PREFIX_WARNINGS_AS_ERRORS, the option that makes them
# errors; PREFIX_WARNINGS, those of the exercises' commands, which are errors
# there; PREFIX_COMPILERS; PREFIX_SANITIZERS, their names, and for each NAME
# PREFIX_SANITIZER_NAME, its flags; and the same for Visual Studio's cl:
# PREFIX_CL_BUILD_WARNINGS, PREFIX_CL_WARNINGS_AS_ERRORS, PREFIX_CL_WARNINGS
# (after cl's options of every command, /nologo /EHsc) and PREFIX_CL_SPELLED,
# the g++ options that cl has, each with its spelling PREFIX_CL_SPELLING_OPTION.
function(number_swap_common_facts prefix top)
    set(shown exercises/common.json)
    number_swap_json_object(json "${top}/${shown}" ${shown}
        standard warnings warnings-as-errors compilers sanitizers cl)
    number_swap_pass_fault()
    set(facts)
    foreach(fact IN ITEMS "standard;standard;standard" "build_warnings;words;warnings"
            "warnings_as_errors;word;warnings-as-errors" "compilers;words;compilers"
            "sanitizers;object;sanitizers" "cl_options;words;cl;options"
            "cl_build_warnings;words;cl;warnings"
            "cl_warnings_as_errors;word;cl;warnings-as-errors" "cl_spelled;object;cl;spellings")
        list(POP_FRONT fact name kind)
        number_swap_json_value(${name} "${json}" ${shown} ${kind} REQUIRED ${fact})
        number_swap_pass_fault()
        list(APPEND facts ${name})
    endforeach()
    string(JSON cl GET "${json}" cl)
    number_swap_json_object_keys("${cl}" "${shown}: \"cl\"" options warnings
        warnings-as-errors spellings)
    number_swap_pass_fault()
    set(warnings ${build_warnings} ${warnings_as_errors})
    set(cl_warnings ${cl_options} ${cl_build_warnings} ${cl_warnings_as_errors})
    list(APPEND facts warnings cl_warnings)
    foreach(name IN LISTS sanitizers)
        number_swap_json_value(flags "${json}" ${shown} words sanitizers "${name}")
        number_swap_pass_fault()
        set(sanitizer_${name} ${flags})
        list(APPEND facts sanitizer_${name})
    endforeach()
    foreach(option IN LISTS cl_spelled)
        number_swap_json_value(spelling "${json}" ${shown} word cl spellings "${option}")
        number_swap_pass_fault()
        set(cl_spelling_${option} "${spelling}")
        list(APPEND facts cl_spelling_${option})
    endforeach()
    foreach(fact IN LISTS facts)
        string(TOUPPER "${fact}" upper)
        # A sanitizer's or option's own name is kept as it is.
        string(REGEX REPLACE "^(SANITIZER|CL_SPELLING)_.*" "\\1" kind "${upper}")
        if(NOT kind STREQUAL upper)
            string(LENGTH "${kind}_" length)
            string(SUBSTRING "${fact}" ${length} -1 own)
            set(upper "${kind}_${own}")
        endif()
        set(${prefix}_${upper} "${${fact}}" PARENT_SCOPE)
    endforeach()
    set(number_swap_failure "" PARENT_SCOPE)
endfunction()

# number_swap_json_object_keys(JSON SHOWN KEY...): the keys of the object
# JSON (SHOWN in messages) are among KEY...
function(number_swap_json_object_keys json shown)
    set(number_swap_failure "" PARENT_SCOPE)
    number_swap_json_indices(members "${json}")
    foreach(i IN LISTS members)
        string(JSON key MEMBER "${json}" ${i})
        if(NOT key IN_LIST ARGN)
            list(JOIN ARGN ", " keys)
            set(fault "${shown}: \"${key}\" is not one of its keys (${keys})")
            number_swap_fault()
        endif()
    endforeach()
endfunction()

# number_swap_exercise_facts(PREFIX TOP STEM [COMMON]): reads common.json and
# STEM/exercise.json under TOP/exercises and sets, in the caller's scope,
# PREFIX_WARNINGS, PREFIX_COMPILERS, PREFIX_STANDARDS (common.json's
# "standard" by default), PREFIX_FAILS, PREFIX_OPTIONS (the sanitizer's flags
# after the exercise's own), PREFIX_SANITIZER, PREFIX_ENVIRONMENT (VAR=VALUE
# items), and for Visual Studio's cl PREFIX_CL_WARNINGS, PREFIX_CL_OPTIONS
# (cl's spelling of the options it has) and PREFIX_CL_LACKS (those it has
# not); and for each standard NN the compile command's arguments between the
# compiler and the source, the one place they are put together:
# PREFIX_GNU_NN for g++ and clang++, PREFIX_MSVC_NN for cl; or
# number_swap_failure. With COMMON, the prefix of number_swap_common_facts()
# that the caller has read, common.json is not read again.
function(number_swap_exercise_facts prefix top stem)
    if(ARGC GREATER 3)
        set(common ${ARGV3})
    else()
        number_swap_common_facts(read "${top}")
        number_swap_pass_fault()
        set(common read)
    endif()
    set(shown exercises/${stem}/exercise.json)
    number_swap_json_object(json "${top}/${shown}" ${shown}
        standards fails options sanitizer environment)
    number_swap_pass_fault()
    number_swap_json_value(standards "${json}" ${shown} standards standards)
    number_swap_pass_fault()
    if(NOT standards_FOUND)
        set(standards ${${common}_STANDARD})
    endif()
    number_swap_json_value(fails "${json}" ${shown} words fails)
    number_swap_pass_fault()
    foreach(standard IN LISTS fails)
        if(NOT standard IN_LIST standards)
            set(fault "${shown}: \"fails\" names ${standard}, which is not one of its \
\"standards\"")
            number_swap_fault()
        endif()
    endforeach()
    number_swap_json_value(options "${json}" ${shown} words options)
    number_swap_pass_fault()
    number_swap_json_value(sanitizer "${json}" ${shown} word sanitizer)
    number_swap_pass_fault()
    if(sanitizer_FOUND)
        if(NOT sanitizer IN_LIST ${common}_SANITIZERS)
            set(fault "${shown}: \"sanitizer\" names ${sanitizer}, which is not one of \
exercises/common.json's \"sanitizers\"")
            number_swap_fault()
        endif()
        list(APPEND options ${${common}_SANITIZER_${sanitizer}})
    endif()
    number_swap_json_value(variables "${json}" ${shown} object environment)
    number_swap_pass_fault()
    set(environment)
    foreach(variable IN LISTS variables)
        number_swap_json_value(value "${json}" ${shown} word environment "${variable}")
        number_swap_pass_fault()
        list(APPEND environment "${variable}=${value}")
    endforeach()
    set(cl_options)
    set(cl_lacks)
    foreach(option IN LISTS options)
        if(option IN_LIST ${common}_CL_SPELLED)
            list(APPEND cl_options "${${common}_CL_SPELLING_${option}}")
        else()
            list(APPEND cl_lacks "${option}")
        endif()
    endforeach()
    set(warnings ${${common}_WARNINGS})
    set(compilers ${${common}_COMPILERS})
    set(cl_warnings ${${common}_CL_WARNINGS})
    foreach(fact IN ITEMS warnings compilers standards fails options sanitizer environment
            cl_warnings cl_options cl_lacks)
        string(TOUPPER ${fact} upper)
        set(${prefix}_${upper} "${${fact}}" PARENT_SCOPE)
    endforeach()
    foreach(standard IN LISTS standards)
        set(${prefix}_GNU_${standard} -std=c++${standard} ${warnings} ${options} PARENT_SCOPE)
        set(${prefix}_MSVC_${standard} /std:c++${standard} ${cl_warnings} ${cl_options}
            PARENT_SCOPE)
    endforeach()
    set(number_swap_failure "" PARENT_SCOPE)
endfunction()

# The text as a JSON string.
function(number_swap_json_quote var text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    set(${var} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The items as a JSON array of strings.
function(number_swap_json_array var)
    set(quoted)
    foreach(item IN LISTS ARGN)
        number_swap_json_quote(item "${item}")
        list(APPEND quoted "${item}")
    endforeach()
    list(JOIN quoted ", " quoted)
    set(${var} "[${quoted}]" PARENT_SCOPE)
endfunction()

# Every fact, as one JSON object: what the Python tools read.
function(number_swap_facts_json var top)
    number_swap_common_facts(common "${top}")
    number_swap_pass_fault()
    number_swap_json_array(warnings ${common_WARNINGS})
    number_swap_json_array(compilers ${common_COMPILERS})
    number_swap_json_array(cl_warnings ${common_CL_WARNINGS})
    set(spellings)
    foreach(option IN LISTS common_CL_SPELLED)
        number_swap_json_quote(key "${option}")
        number_swap_json_quote(value "${common_CL_SPELLING_${option}}")
        list(APPEND spellings "${key}: ${value}")
    endforeach()
    list(JOIN spellings ", " spellings)
    number_swap_exercise_stems(stems "${top}")
    set(exercises)
    foreach(stem IN LISTS stems)
        number_swap_exercise_facts(facts "${top}" "${stem}" common)
        number_swap_pass_fault()
        number_swap_json_quote(name "${stem}")
        set(entry "\"stem\": ${name}")
        foreach(fact IN ITEMS standards fails options cl_lacks)
            string(TOUPPER ${fact} upper)
            number_swap_json_array(list ${facts_${upper}})
            string(APPEND entry ", \"${fact}\": ${list}")
        endforeach()
        set(commands)
        foreach(standard IN LISTS facts_STANDARDS)
            number_swap_json_array(gnu ${facts_GNU_${standard}})
            number_swap_json_array(msvc ${facts_MSVC_${standard}})
            list(APPEND commands "\"${standard}\": {\"g++\": ${gnu}, \"cl\": ${msvc}}")
        endforeach()
        list(JOIN commands ", " commands)
        string(APPEND entry ", \"arguments\": {${commands}}")
        set(sanitizer null)
        if(facts_SANITIZER)
            number_swap_json_quote(sanitizer "${facts_SANITIZER}")
        endif()
        set(environment)
        foreach(item IN LISTS facts_ENVIRONMENT)
            string(FIND "${item}" "=" at)
            string(SUBSTRING "${item}" 0 ${at} key)
            math(EXPR at "${at} + 1")
            string(SUBSTRING "${item}" ${at} -1 value)
            number_swap_json_quote(key "${key}")
            number_swap_json_quote(value "${value}")
            list(APPEND environment "${key}: ${value}")
        endforeach()
        list(JOIN environment ", " environment)
        list(APPEND exercises "{${entry}, \"sanitizer\": ${sanitizer}, \"environment\": {${environment}}}")
    endforeach()
    list(JOIN exercises ",\n " exercises)
    set(${var} "{\"warnings\": ${warnings}, \"compilers\": ${compilers},
 \"cl\": {\"warnings\": ${cl_warnings}, \"spellings\": {${spellings}}},
 \"exercises\": [${exercises}]}" PARENT_SCOPE)
    set(number_swap_failure "" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_path(ABSOLUTE_PATH TOP NORMALIZE)
    number_swap_facts_json(json "${TOP}")
    if(number_swap_failure)
        # One line, and CMake's own at the top level: no call stack.
        message(NOTICE "facts.cmake: ${number_swap_failure}")
        message(FATAL_ERROR)
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${json}")
endif()
