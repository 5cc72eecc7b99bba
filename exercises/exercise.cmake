# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# One exercise, as a learner does it by hand: applies its patch to a copy of
# main.cpp, compiles the copy with the page's command, and runs it, showing
# its output and "exit status N"; or, where it does not compile, the
# compiler's first error and its notes. What happens is the outcome, so a
# compile error still ends this script with success. The target
# exercise-NAME runs it:
#   cmake -DSOURCE_DIR=... -DNAME=... -DDIR=... -DCOMPILER=... -DFRONTEND=...
#         -DFLAGS=... -DWARNINGS=... -DSTANDARDS=... -DOPTIONS=...
#         -DENVIRONMENT=... -P exercise.cmake
# FRONTEND is the compiler's command-line style (MSVC for cl and clang-cl);
# FLAGS are the build's own (CMAKE_CXX_FLAGS, such as -stdlib=libc++);
# WARNINGS, those of the page's command for g++; STANDARDS, OPTIONS and
# ENVIRONMENT, as number_swap_exercise() has them. Each is a list separated
# by spaces.

include(${CMAKE_CURRENT_LIST_DIR}/main-changed.cmake)
# On standard output, where the program's lines go, and so in their order
# even when the build tool's output is piped.
function(say text)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${text}")
endfunction()
foreach(list IN ITEMS FLAGS WARNINGS STANDARDS OPTIONS ENVIRONMENT)
    separate_arguments(${list} NATIVE_COMMAND "${${list}}")
endforeach()

number_swap_main_changed(${SOURCE_DIR} changed)
if(changed)
    say("exercise-${NAME}: main.cpp has local changes, and ${NAME}.patch goes on \
top of them; `git restore main.cpp` restores it")
endif()
set(MAIN ${SOURCE_DIR}/main.cpp)
set(PATCH ${CMAKE_CURRENT_LIST_DIR}/${NAME}.patch)
set(OUTPUT ${DIR}/main.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/apply.cmake)

if(CMAKE_HOST_WIN32)
    set(program ${DIR}/number-swap.exe)
else()
    set(program ${DIR}/number-swap)
endif()
# The page's command. cl has no spelling for most of the exercises' g++
# options: -O0 is /Od, AddressSanitizer /fsanitize=address, the rest are left
# out, and said so.
set(options)
if(FRONTEND STREQUAL "MSVC")
    foreach(option IN LISTS OPTIONS)
        if(option STREQUAL "-O0")
            list(APPEND options /Od)
        elseif(option MATCHES "^-fsanitize=.*address")
            list(APPEND options /fsanitize=address)
        else()
            say("exercise-${NAME}: ${option} left out: cl has no such option")
        endif()
    endforeach()
else()
    set(options ${OPTIONS})
endif()

list(LENGTH STANDARDS count)
foreach(standard IN LISTS STANDARDS)
    if(count GREATER 1)
        say("exercise-${NAME} as C++${standard}:")
    endif()
    file(REMOVE ${program})
    if(FRONTEND STREQUAL "MSVC")
        set(compile ${COMPILER} /nologo /std:c++${standard} /EHsc /W4 /permissive- /WX ${FLAGS}
            ${options} main.cpp /Fe:${program})
    else()
        set(compile ${COMPILER} -std=c++${standard} ${WARNINGS} ${FLAGS}
            ${options} main.cpp -o ${program})
    endif()
    execute_process(COMMAND ${compile} WORKING_DIRECTORY ${DIR}
        OUTPUT_VARIABLE messages ERROR_VARIABLE messages RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        # The first error and the notes on it, up to the line of the next
        # error or of clang's count of them: the lines after that mostly
        # follow from it.
        file(WRITE ${DIR}/compiler.txt "${messages}")
        set(first "${messages}")
        string(FIND "${messages}" "error" at)
        if(at GREATER -1)
            string(SUBSTRING "${messages}" ${at} -1 rest)
            string(FIND "${rest}" "\n" end)
            if(end GREATER -1)
                math(EXPR from "${at} + ${end} + 1")
                string(SUBSTRING "${messages}" ${from} -1 after)
                set(stop -1)
                foreach(marker IN ITEMS ": error:" " error generated." " errors generated.")
                    string(FIND "${after}" "${marker}" found)
                    if(found GREATER -1 AND (stop EQUAL -1 OR found LESS stop))
                        set(stop ${found})
                    endif()
                endforeach()
                if(stop GREATER -1)
                    # Back to the end of the line before the marker's.
                    string(SUBSTRING "${after}" 0 ${stop} before)
                    string(FIND "${before}" "\n" last REVERSE)
                    math(EXPR keep "${from} + ${last}")
                    string(SUBSTRING "${messages}" 0 ${keep} first)
                endif()
            endif()
        endif()
        string(REGEX REPLACE "\n+$" "" first "${first}")
        say("exercise-${NAME}: main.cpp does not compile; the first error, with its notes:\n${first}\n\
(all the compiler's messages: ${DIR}/compiler.txt)")
        continue()
    endif()
    if(CMAKE_HOST_WIN32)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ENVIRONMENT} ${program}
            WORKING_DIRECTORY ${DIR} RESULT_VARIABLE status)
        if(status MATCHES "^[0-9]+$")
            say("exit status ${status}")
        else()
            say("ended abnormally: ${status}")
        endif()
    else()
        # Through the shell, which gives a run that a signal ends the status
        # 128 + N, as the page's commands show it.
        execute_process(COMMAND sh -c "env \"$@\"; echo \"exit status $?\"" sh ${ENVIRONMENT}
            ${program} WORKING_DIRECTORY ${DIR})
    endif()
endforeach()
