# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The test exercises-build: builds each of TARGETS (space-separated) in
# BUILD_DIR, for CONFIG, one at a time, so that one that fails stops none of
# the others, and keeps each one's messages in LOGS/TARGET.txt and its exit
# status in LOGS/TARGET.status. It passes whatever they did: the exercises'
# tests judge, each from its own status and log.
#   cmake -DBUILD_DIR=... -DCONFIG=... -DTARGETS=... -DLOGS=... -P build-programs.cmake
cmake_minimum_required(VERSION 3.25)

file(MAKE_DIRECTORY "${LOGS}")
string(REPLACE " " ";" targets "${TARGETS}")
foreach(target IN LISTS targets)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --config "${CONFIG}"
            --target ${target}
        OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
    file(WRITE "${LOGS}/${target}.txt" "${out}")
    file(WRITE "${LOGS}/${target}.status" "${status}\n")
    message("${target}: ${status}")
endforeach()
