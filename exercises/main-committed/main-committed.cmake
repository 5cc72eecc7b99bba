# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Whether main.cpp is as committed, as git sees it, and whether it holds an
# exercise's patch, left applied, which every test and exercise would then
# build. Included, it defines number_swap_main_committed() and
# number_swap_committed_main(), the main.cpp that the lesson's tests take
# (write-committed-main.cmake writes it); run as the test main-committed,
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

# number_swap_main_alone_changed(SOURCE_DIR VAR): VAR is TRUE if main.cpp is
# the one file of SOURCE_DIR that git sees differ from the last commit, as a
# learner's own edit leaves the clone; FALSE if main.cpp is as committed, if
# other files differ too, as a maintainer changes the program with its
# copies, or if git cannot tell.
function(number_swap_main_alone_changed source_dir var)
    set(${var} FALSE PARENT_SCOPE)
    number_swap_main_committed("${source_dir}" committed)
    if(committed)
        return()
    endif()
    find_program(GIT_EXECUTABLE git)
    # Relative to SOURCE_DIR, which may be a folder of a larger clone; M, for
    # a main.cpp that the last commit has.
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${source_dir}" diff --name-status --relative
            --no-renames HEAD
        OUTPUT_VARIABLE changed RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0 AND changed STREQUAL "M\tmain.cpp\n")
        set(${var} TRUE PARENT_SCOPE)
    endif()
endfunction()

# number_swap_committed_main(SOURCE_DIR OUTPUT): writes OUTPUT, the main.cpp
# that the lesson's tests take (the exercises', their tools' and the
# copies'): the committed one where a learner's edit of main.cpp is the
# clone's one change, since they test the lesson and not the edit; else
# main.cpp as it is. Rewritten only where it would change, so that a build
# that depends on it does not redo its work, and whole, through a file
# beside it.
function(number_swap_committed_main source_dir output)
    set(taken "${source_dir}/main.cpp")
    set(beside "${output}.new")
    number_swap_main_alone_changed("${source_dir}" alone)
    if(alone)
        find_program(GIT_EXECUTABLE git)
        set(taken "${beside}")
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${source_dir}" show HEAD:./main.cpp
            OUTPUT_FILE "${taken}" RESULT_VARIABLE status ERROR_VARIABLE error)
        if(NOT status EQUAL 0)
            file(REMOVE "${taken}")
            message(FATAL_ERROR "cannot read the committed main.cpp: ${error}")
        endif()
    endif()
    file(SHA256 "${taken}" wanted)
    set(held)
    if(EXISTS "${output}")
        file(SHA256 "${output}" held)
    endif()
    if(held STREQUAL wanted)
        file(REMOVE "${beside}")
        return()
    endif()
    if(NOT alone)
        file(COPY_FILE "${taken}" "${beside}")
    endif()
    file(RENAME "${beside}" "${output}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    number_swap_main_committed("${SOURCE_DIR}" committed)
    if(committed)
        return()
    endif()
    # A change that one patch undoes exactly is that exercise, left applied.
    include("${CMAKE_CURRENT_LIST_DIR}/../facts.cmake")
    find_program(GIT_EXECUTABLE git)
    number_swap_exercise_stems(stems "${SOURCE_DIR}")
    foreach(stem IN LISTS stems)
        execute_process(
            COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" apply --check --reverse
                "exercises/${stem}/change.patch"
            RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
        if(status EQUAL 0)
            message(NOTICE "main-committed: main.cpp holds exercise ${stem}, so the tests would "
                "test it and do not run: `git restore main.cpp` restores the program")
            message(FATAL_ERROR "main-committed: an exercise is applied to main.cpp")
        endif()
    endforeach()
    number_swap_main_alone_changed("${SOURCE_DIR}" alone)
    if(alone)
        message(NOTICE "main-committed: main.cpp differs from the committed one, and no other file "
            "does: the program's own tests test your main.cpp, and the exercises', their tools' and "
            "the copies' tests the committed one")
    else()
        message(NOTICE "main-committed: main.cpp and other files differ from the committed ones, "
            "and every test tests them as they are; a change of the output needs "
            "tools/update-copies")
    endif()
endif()
