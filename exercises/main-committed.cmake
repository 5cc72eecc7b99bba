# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Whether main.cpp is as committed, as git sees it: an exercise still applied
# changes what every test and exercise builds. Included, it defines
# number_swap_main_committed(); run as the test main-committed,
#   cmake -DSOURCE_DIR=... -P main-committed.cmake
# it fails with one line if main.cpp differs. The other tests of the
# program require that test (a CTest fixture), so that with main.cpp changed
# they show as not run, and the summary names it.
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
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${source_dir} rev-parse --verify -q HEAD
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        return()
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${source_dir} diff --quiet HEAD -- main.cpp
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 1)
        set(${var} FALSE PARENT_SCOPE)
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    number_swap_main_committed(${SOURCE_DIR} committed)
    if(NOT committed)
        message(FATAL_ERROR "main-committed: main.cpp has local changes, so the tests would see "
            "a changed program and do not run: `git restore main.cpp` restores it (changed on "
            "purpose? then tools/update-copies brings the rest up to date)")
    endif()
endif()
