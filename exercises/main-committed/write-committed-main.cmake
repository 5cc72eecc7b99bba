# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# Writes OUTPUT, the main.cpp that the lesson's tests take: the committed one
# where a learner's edit of main.cpp is the clone's one change, else main.cpp
# itself (number_swap_committed_main() in main-committed.cmake says why).
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -P write-committed-main.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/main-committed.cmake")
foreach(variable IN ITEMS SOURCE_DIR OUTPUT)
    if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
        message(FATAL_ERROR "write-committed-main.cmake: -D${variable}=... is missing")
    endif()
endforeach()
cmake_path(GET OUTPUT PARENT_PATH folder)
file(MAKE_DIRECTORY "${folder}")
number_swap_committed_main("${SOURCE_DIR}" "${OUTPUT}")
