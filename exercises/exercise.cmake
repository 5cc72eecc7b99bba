# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# One exercise, as a learner does it by hand, and the one definition of its
# outcome: applies exercises/NAME/change.patch to a copy of main.cpp,
# compiles the copy with the page's command for each of its standards, and
# runs it, showing its output and "exit status N"; or, where the copy does
# not compile, the compiler's first error with its notes. Either is the
# outcome, and ends this script with success; a failure of the tools (the
# patch tool, the compiler's link, the disk) ends it with one line that
# names the cause, and a non-zero status. The target exercise-NAME runs
#   cmake -DNAME=STEM -DCOMPILER=g++ -DDIR=OUT [-DFRONTEND=MSVC|GNU]
#         [-DFLAGS="..."] [-DMAIN=FILE] -P exercises/exercise.cmake
# FRONTEND is the compiler's command-line style (MSVC for cl and clang-cl);
# FLAGS, the build's own (CMAKE_CXX_FLAGS, such as -stdlib=libc++); MAIN, the
# main.cpp to change, the clone's own unless given (the tests give the one
# that write-committed-main.cmake writes). The
# exercise's facts come from NAME/exercise.json and common.json. Each run
# works in a folder of its own under OUT, and then writes into OUT, for each
# standard NN: c++NN.txt (standard output, then "exit status N") and
# c++NN.stderr.txt, or c++NN.first-error.txt and c++NN.compiler.txt (all
# the compiler's messages); and main.cpp, the changed copy.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/facts.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/apply-patch.cmake")
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH top)

# A failure of the tools ends the run with one line that says why, unwrapped
# (CMake wraps a FATAL_ERROR's text), and an error status. CMake shows the
# call stack of a FATAL_ERROR raised in a macro or function, so the script
# runs itself as an include: fail() returns from it, and the error is raised
# here, at the top, where CMake adds only its own line.
if(NOT number_swap_exercise_running)
    set(number_swap_exercise_running TRUE)
    set(failure)
    include("${CMAKE_CURRENT_LIST_FILE}")
    if(failure)
        message(NOTICE "${failure}")
        message(FATAL_ERROR)
    endif()
    return()
endif()
set(who exercise.cmake)
set(work)
# The run's folder goes, and the include ends.
macro(fail text)
    if(work)
        file(REMOVE_RECURSE "${work}")
    endif()
    set(failure "${who}: ${text}")
    return()
endmacro()

foreach(variable IN ITEMS NAME COMPILER DIR)
    if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
        fail("-D${variable}=... is missing: run `cmake -DNAME=5-by-value -DCOMPILER=g++ \
-DDIR=build/5-by-value -P exercises/exercise.cmake` from the top of the clone, or build the \
target exercise-5-by-value")
    endif()
endforeach()
set(who exercise-${NAME})
if(NOT EXISTS "${top}/exercises/${NAME}/change.patch")
    fail("there is no exercise ${NAME} (no exercises/${NAME}/change.patch)")
endif()
number_swap_exercise_facts(facts "${top}" ${NAME})
if(number_swap_failure)
    fail("${number_swap_failure}")
endif()
separate_arguments(FLAGS NATIVE_COMMAND "${FLAGS}")
cmake_path(ABSOLUTE_PATH DIR NORMALIZE)

# On standard output, where the program's lines go, and so in their order
# even when the build tool's output is piped.
function(say text)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${text}")
endfunction()

# The compiler, which must be a program: a folder or a file that cannot be
# run is a fault of the tools, not a compile error.
if(IS_ABSOLUTE "${COMPILER}")
    if(IS_DIRECTORY "${COMPILER}" OR NOT EXISTS "${COMPILER}")
        fail("the compiler ${COMPILER} is not a program")
    endif()
    set(compiler "${COMPILER}")
else()
    find_program(compiler NAMES "${COMPILER}" NO_CACHE)
    if(NOT compiler)
        fail("the compiler ${COMPILER} is not installed (not found in PATH)")
    endif()
endif()

# The learner's own main.cpp, edits and all: the outcome shown is that of
# the file they have.
if(NOT DEFINED MAIN OR MAIN STREQUAL "")
    set(MAIN "${top}/main.cpp")
    number_swap_main_committed("${top}" committed)
    if(NOT committed)
        say("${who}: main.cpp differs from the committed one, and the exercise's change goes on \
top of yours")
    endif()
endif()
number_swap_fresh_folder(work "${DIR}")
if(number_swap_failure)
    fail("${number_swap_failure}")
endif()
number_swap_apply("${MAIN}" "${top}/exercises/${NAME}/change.patch" "${work}")
if(number_swap_failure)
    fail("${number_swap_failure}")
endif()

if(CMAKE_HOST_WIN32)
    set(program "${work}/number-swap.exe")
else()
    set(program "${work}/number-swap")
endif()
# The page's command, whose arguments facts.cmake puts together. cl has a
# spelling (common.json) for few of the exercises' g++ options: the rest
# are left out, and said so.
if(FRONTEND STREQUAL "MSVC")
    set(style MSVC)
    foreach(option IN LISTS facts_CL_LACKS)
        say("${who}: ${option} left out: cl has no such option")
    endforeach()
    set(error_line "(^|\n)main\\.cpp\\([0-9]+\\)[^\n]*: error ")
else()
    set(style GNU)
    set(error_line "(^|\n)main\\.cpp:[0-9]+:[0-9]+: (fatal )?error: ")
endif()

# What a compiler says when its machine, not the copy, stopped it.
set(environment_failure "No space left on device|Disk quota exceeded|Read-only file system|\
Input/output error|Cannot allocate memory|out of memory|virtual memory exhausted|\
Too many open files|error writing to |error closing |cannot create temporary file|\
Killed signal terminated program|internal compiler error")

list(LENGTH facts_STANDARDS count)
set(written)
foreach(standard IN LISTS facts_STANDARDS)
    set(outcome c++${standard})
    if(count GREATER 1)
        say("${who} as C++${standard}:")
    endif()
    file(REMOVE "${program}")
    if(FRONTEND STREQUAL "MSVC")
        set(output "/Fe:${program}")
    else()
        set(output -o "${program}")
    endif()
    set(compile "${compiler}" ${facts_${style}_${standard}} ${FLAGS} main.cpp ${output})
    execute_process(COMMAND ${compile} WORKING_DIRECTORY "${work}"
        OUTPUT_VARIABLE messages ERROR_VARIABLE messages RESULT_VARIABLE status)
    file(WRITE "${work}/${outcome}.compiler.txt" "${messages}")
    if(NOT status MATCHES "^[0-9]+$")
        fail("the compiler ${compiler} did not run to its end: ${status}")
    endif()
    if(NOT status EQUAL 0)
        # A compiler that stopped for want of room, memory or time, or at a
        # fault of its own, gave no verdict on the copy, though g++ puts its
        # line there ("main.cpp:263:1: fatal error: error writing to
        # /tmp/cc1.s: No space left on device").
        string(REGEX MATCH "[^\n]*(${environment_failure})[^\n]*" cause "${messages}")
        if(cause)
            fail("the compiler stopped for its environment (status ${status}), not for the \
changed copy: ${cause}")
        endif()
        if(NOT messages MATCHES "${error_line}")
            # No error in the copy, so the link or the disk failed: its
            # first message that is not only where the next one is.
            string(REGEX MATCHALL "[^\n]+" lines "${messages}")
            set(cause "no message")
            foreach(line IN LISTS lines)
                if(NOT line MATCHES ":$")
                    set(cause "${line}")
                    break()
                endif()
            endforeach()
            fail("the compiler failed (status ${status}) without an error in the changed copy: \
${cause}")
        endif()
        # The first error and the notes on it, up to the line of the next
        # error or of clang's count of them: the lines after that mostly
        # follow from it. Lines that only say where the next message is
        # (g++'s "main.cpp: At global scope:") belong to that one.
        string(REGEX MATCH "${error_line}" found "${messages}")
        string(FIND "${messages}" "${found}" at)
        if(found MATCHES "^\n")
            math(EXPR at "${at} + 1")
        endif()
        string(SUBSTRING "${messages}" ${at} -1 rest)
        string(FIND "${rest}" "\n" end)
        set(first "${messages}")
        if(end GREATER -1)
            math(EXPR from "${at} + ${end} + 1")
            string(SUBSTRING "${messages}" ${from} -1 after)
            set(stop -1)
            foreach(marker IN ITEMS ": error:" ": fatal error:" " error generated."
                    " errors generated." ": error C")
                string(FIND "${after}" "${marker}" found)
                if(found GREATER -1 AND (stop EQUAL -1 OR found LESS stop))
                    set(stop ${found})
                endif()
            endforeach()
            if(stop GREATER -1)
                string(SUBSTRING "${after}" 0 ${stop} before)
                string(FIND "${before}" "\n" last REVERSE)
                math(EXPR keep "${from} + ${last}")
                string(SUBSTRING "${messages}" 0 ${keep} first)
            endif()
        endif()
        string(REGEX REPLACE "\n+$" "" first "${first}")
        while(first MATCHES "\n[^ \n]+: (In [^\n]*|At global scope):$")
            string(REGEX REPLACE "\n[^\n]*$" "" first "${first}")
        endwhile()
        file(WRITE "${work}/${outcome}.first-error.txt" "${first}\n")
        say("${who}: the changed copy does not compile; its first error, with its notes:\n\
${first}\n(all the compiler's messages: ${DIR}/${outcome}.compiler.txt)")
        list(APPEND written ${outcome}.first-error.txt ${outcome}.compiler.txt)
        continue()
    endif()
    file(REMOVE "${work}/${outcome}.compiler.txt")
    if(NOT EXISTS "${program}")
        fail("the compiler reported success but wrote no ${program}")
    endif()
    if(CMAKE_HOST_WIN32)
        execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${facts_ENVIRONMENT} "${program}"
            WORKING_DIRECTORY "${work}" OUTPUT_VARIABLE output ERROR_VARIABLE errors
            RESULT_VARIABLE status)
        if(status MATCHES "^[0-9]+$")
            string(APPEND output "exit status ${status}\n")
        else()
            string(APPEND output "ended abnormally: ${status}\n")
        endif()
    else()
        # Through the shell, as the page's commands run it: a run that a
        # signal ends has the status 128 + N, and the shell says so on
        # standard error ("Aborted").
        execute_process(COMMAND sh -c "env \"$@\"; echo \"exit status $?\"" sh
                ${facts_ENVIRONMENT} "${program}"
            WORKING_DIRECTORY "${work}" OUTPUT_VARIABLE output ERROR_VARIABLE errors
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0 OR NOT output MATCHES "exit status [0-9]+\n$")
            fail("the shell could not run the program: ${status}")
        endif()
    endif()
    file(WRITE "${work}/${outcome}.txt" "${output}")
    file(WRITE "${work}/${outcome}.stderr.txt" "${errors}")
    list(APPEND written ${outcome}.txt ${outcome}.stderr.txt)
    if(errors)
        message(NOTICE "${errors}")
    endif()
    string(REGEX REPLACE "\n$" "" output "${output}")
    say("${output}")
endforeach()

# The outcome, in OUT for whoever reads it, replacing the last run's, which
# another run may be writing at the same time: one at a time. Each file is
# renamed from the run's folder, which is in OUT, so that it is whole; of the
# last run's, only the names this writes for the exercise's standards go.
file(LOCK "${DIR}" DIRECTORY RESULT_VARIABLE status TIMEOUT 60)
if(status)
    fail("cannot lock the folder ${DIR}: ${status}")
endif()
foreach(standard IN LISTS facts_STANDARDS)
    foreach(kind IN ITEMS "" .stderr .first-error .compiler)
        if(NOT c++${standard}${kind}.txt IN_LIST written)
            file(REMOVE "${DIR}/c++${standard}${kind}.txt")
        endif()
    endforeach()
endforeach()
foreach(file IN LISTS written ITEMS main.cpp)
    file(RENAME "${work}/${file}" "${DIR}/${file}" RESULT status)
    if(status)
        fail("cannot write ${DIR}/${file}: ${status}")
    endif()
endforeach()
file(LOCK "${DIR}" DIRECTORY RELEASE)
file(REMOVE_RECURSE "${work}")
