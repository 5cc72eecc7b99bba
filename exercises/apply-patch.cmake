# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Applying an exercise's patch, the one way every tool does it. Included, it
# defines number_swap_fresh_folder() and number_swap_apply(); exercise.cmake
# uses both. Run as
#   cmake -DMAIN=... -DPATCH=... -DOUTPUT=... -P apply-patch.cmake
# it writes OUTPUT, a copy of MAIN with PATCH applied, for the build's copy.
# No fuzz: a patch whose context has changed must be refreshed and looked at.
# patch where there is one; else git apply, which a clone on Windows has.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/main-committed/main-committed.cmake")

# Each function here that can fail sets number_swap_failure in its caller's
# scope to the one line that says why (empty when it did its work), for the
# script to end with: a script's message(FATAL_ERROR) at its top level shows
# no call stack.

# number_swap_fresh_folder(VAR PARENT): makes a new empty folder in PARENT,
# one that no other run has, and sets VAR to it; two runs at once each get
# their own. Only that folder is ever removed, by its maker.
function(number_swap_fresh_folder var parent)
    file(MAKE_DIRECTORY "${parent}" RESULT status)
    if(status)
        set(number_swap_failure "cannot make the folder ${parent}: ${status}" PARENT_SCOPE)
        return()
    endif()
    file(LOCK "${parent}" DIRECTORY GUARD FUNCTION RESULT_VARIABLE status TIMEOUT 60)
    if(status)
        set(number_swap_failure "cannot lock the folder ${parent}: ${status}" PARENT_SCOPE)
        return()
    endif()
    while(TRUE)
        string(RANDOM LENGTH 8 ALPHABET 0123456789abcdefghijklmnopqrstuvwxyz id)
        if(NOT EXISTS "${parent}/run-${id}")
            break()
        endif()
    endwhile()
    file(MAKE_DIRECTORY "${parent}/run-${id}" RESULT status)
    if(status)
        set(number_swap_failure "cannot make the folder ${parent}/run-${id}: ${status}"
            PARENT_SCOPE)
        return()
    endif()
    set(${var} "${parent}/run-${id}" PARENT_SCOPE)
    set(number_swap_failure "" PARENT_SCOPE)
endfunction()

# number_swap_apply(MAIN PATCH WORK): writes WORK/main.cpp, MAIN with PATCH
# applied, in WORK, an empty folder of the caller's.
function(number_swap_apply main patch work)
    cmake_path(GET patch PARENT_PATH folder)
    cmake_path(GET folder FILENAME stem)
    set(shown exercises/${stem}/change.patch)
    # With LF line endings, as the patches were made: a checkout on Windows
    # may have CR LF in both, which patch refuses.
    foreach(file IN ITEMS main patch)
        file(READ "${${file}}" text)
        string(REPLACE "\r\n" "\n" text "${text}")
        file(WRITE "${work}/${file}.txt" "${text}")
    endforeach()
    file(RENAME "${work}/main.txt" "${work}/main.cpp")
    file(SHA256 "${work}/main.cpp" before)
    find_program(PATCH_EXECUTABLE patch)
    find_program(GIT_EXECUTABLE git)
    if(PATCH_EXECUTABLE)
        set(tool "${PATCH_EXECUTABLE}")
        set(apply "${PATCH_EXECUTABLE}" -p1 --forward --fuzz=0 --no-backup-if-mismatch
            --reject-file=- -i patch.txt)
    elseif(GIT_EXECUTABLE)
        set(tool "${GIT_EXECUTABLE}")
        # Outside any repository: in one (the build tree may be inside the
        # clone) git apply would take the patch's paths from its top.
        cmake_path(GET work PARENT_PATH ceiling)
        set(apply "${CMAKE_COMMAND}" -E env "GIT_CEILING_DIRECTORIES=${ceiling}" "${GIT_EXECUTABLE}"
            apply patch.txt)
    else()
        set(number_swap_failure "neither patch nor git is installed to apply ${shown}" PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND ${apply} WORKING_DIRECTORY "${work}"
        OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
    # The tool's last line says why it stopped.
    string(REGEX REPLACE "\n+$" "" last "${out}")
    string(REGEX REPLACE ".*\n" "" last "${last}")
    string(REGEX MATCH "[^\n]*(FAILED|does not apply|patch failed|Reversed)[^\n]*" failed "${out}")
    if(NOT status MATCHES "^[0-9]+$")
        set(cause "${tool} could not be run: ${status}")
    elseif(status EQUAL 1 AND failed)
        # A patch is made for the committed main.cpp; on a changed one it is
        # main.cpp that needs restoring, not the patch.
        cmake_path(GET main PARENT_PATH source_dir)
        number_swap_main_committed("${source_dir}" committed)
        if(committed)
            set(cause "${shown} does not apply to main.cpp (${failed}): tools/update-copies \
refreshes the patches after a change of main.cpp")
        else()
            set(cause "${shown} does not apply to your main.cpp, which differs from the committed \
one the exercise changes (${failed}): `git stash` puts your change aside (`git stash pop` brings it \
back), `git restore main.cpp` undoes it")
        endif()
    elseif(NOT status EQUAL 0)
        set(cause "${tool} failed with status ${status}: ${last}")
    else()
        file(SHA256 "${work}/main.cpp" after)
        if(after STREQUAL before)
            set(cause "${tool} exited 0 but left main.cpp unchanged: not a working patch tool")
        endif()
    endif()
    file(REMOVE "${work}/patch.txt")
    set(number_swap_failure "${cause}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_path(GET OUTPUT PARENT_PATH dir)
    number_swap_fresh_folder(work "${dir}")
    if(NOT number_swap_failure)
        number_swap_apply("${MAIN}" "${PATCH}" "${work}")
        if(NOT number_swap_failure)
            file(RENAME "${work}/main.cpp" "${OUTPUT}")
        endif()
        file(REMOVE_RECURSE "${work}")
    endif()
    if(number_swap_failure)
        message(NOTICE "apply-patch.cmake: ${number_swap_failure}")
        message(FATAL_ERROR)
    endif()
endif()
