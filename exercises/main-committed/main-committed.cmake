# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Whether main.cpp is as committed, as git sees it, and whether it holds an
# exercise's patch, left applied, which every test and exercise would then
# build. Included, it defines number_swap_main_committed(); run as the test
# main-committed,
#   cmake -DSOURCE_DIR=... -P main-committed.cmake
# it fails with one line where an exercise is applied, and says so in one
# line where main.cpp has other local changes. The program's other tests
# require it (a CTest fixture), so that with an exercise applied they show as
# not run, and CTest's summary, its last lines, names main-committed.
cmake_minimum_required(VERSION 3.25)

# number_swap_main_committed(SOURCE_DIR VAR): VAR is FALSE if SOURCE_DIR's
# main.cpp differs from the last commit, TRUE if not or if git cannot tell
# (no git, a source tarball).
function(number_swap_main_committed source_dir var)
    set(${var} TRUE PARENT_SCOPE)
    find_program(GIT_EXECUTABLE git)
    if(NOT GIT_EXECUTABLE)
        return()
    endif()
    # Outside a clone, git diff would compare two files instead.
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${source_dir}" rev-parse --verify -q HEAD
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        return()
    endif()
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${source_dir}" diff --quiet HEAD -- main.cpp
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 1)
        set(${var} FALSE PARENT_SCOPE)
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    number_swap_main_committed("${SOURCE_DIR}" committed)
    if(committed)
        return()
    endif()
    # A change that one patch undoes exactly is that exercise, left applied.
    find_program(GIT_EXECUTABLE git)
    file(GLOB patches RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/exercises/*/change.patch")
    foreach(patch IN LISTS patches)
        execute_process(
            COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" apply --check --reverse "${patch}"
            RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
        if(status EQUAL 0)
            cmake_path(GET patch PARENT_PATH folder)
            cmake_path(GET folder FILENAME stem)
            message(NOTICE "main-committed: main.cpp holds exercise ${stem}, so the tests would "
                "test it and do not run: `git restore main.cpp` restores the program")
            message(FATAL_ERROR "main-committed: an exercise is applied to main.cpp")
        endif()
    endforeach()
    message(NOTICE "main-committed: main.cpp has local changes, and the tests test them; a change "
        "of its output needs tools/update-copies")
endif()
