# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# End-to-end cases that run wherever CMake does, Windows included (under Wine
# in CI): the built number-swap, run once with its standard output
#   ToFile    to a file: exactly the four lines, nothing on standard error,
#             status 0;
#   DiskFull  to /dev/full: status 1, and the one error line on standard error;
#   Closed    closed (by sh, with exec >&-): status 1 and the one error line.
# Windows' C runtime writes in text mode, each newline as CR LF; with
# NEWLINE=CRLF the lines are expected so.
#
# usage: cmake -DCASE=ToFile|DiskFull|Closed "-DRUN=[EMULATOR...;]EXECUTABLE"
#            -DEXPECTED=EXPECTED_OUTPUT -DNEWLINE=LF|CRLF [-DSH=SH] -P end_to_end.cmake
# RUN is a list, as CMake passes one. (Arguments after the script's name
# are no place for it: cmake would take an emulator's options, such as
# qemu's -L, for its own.)
cmake_minimum_required(VERSION 3.20)

if(NOT RUN OR NOT EXISTS "${EXPECTED}" OR NOT NEWLINE MATCHES "^(LF|CRLF)$")
    message(FATAL_ERROR "usage: cmake -DCASE=ToFile|DiskFull|Closed "
        "\"-DRUN=[EMULATOR...;]EXECUTABLE\" -DEXPECTED=FILE -DNEWLINE=LF|CRLF [-DSH=SH] "
        "-P end_to_end.cmake")
endif()

# Outputs are compared byte for byte, as hex pairs each followed by a space:
# file(READ) and execute_process's variables drop carriage returns.
function(bytes_of text result)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "\\1 " hex "${hex}")
    if(NEWLINE STREQUAL "CRLF")
        string(REPLACE "0a " "0d 0a " hex "${hex}")
    endif()
    set(${result} "${hex}" PARENT_SCOPE)
endfunction()
function(bytes_of_file file result)
    file(READ "${file}" hex HEX)
    string(REGEX REPLACE "(..)" "\\1 " hex "${hex}")
    set(${result} "${hex}" PARENT_SCOPE)
endfunction()
# Adds to problems where the bytes of FILE, the stream NAME, are not TEXT's.
function(expect_bytes name file text)
    bytes_of_file("${file}" got)
    bytes_of("${text}" want)
    if(NOT got STREQUAL want)
        file(READ "${file}" shown)
        string(APPEND problems "${name}, as text without carriage returns:\n${shown}\n"
            "its bytes:\n${got}\nexpected:\n${want}\n")
        set(problems "${problems}" PARENT_SCOPE)
    endif()
endfunction()

file(READ "${EXPECTED}" expected)
set(error_line "number-swap: write error on standard output: ")
set(output "${CMAKE_CURRENT_BINARY_DIR}/end-to-end-${CASE}.out")
set(error "${CMAKE_CURRENT_BINARY_DIR}/end-to-end-${CASE}.err")
if(CASE STREQUAL "ToFile")
    set(want_status 0)
    set(want_error "")
    execute_process(COMMAND ${RUN} OUTPUT_FILE "${output}" ERROR_FILE "${error}"
        RESULT_VARIABLE status TIMEOUT 60)
elseif(CASE STREQUAL "DiskFull")
    set(want_status 1)
    set(want_error "${error_line}No space left on device\n")
    execute_process(COMMAND ${RUN} OUTPUT_FILE /dev/full ERROR_FILE "${error}"
        RESULT_VARIABLE status TIMEOUT 60)
elseif(CASE STREQUAL "Closed" AND SH)
    set(want_status 1)
    set(want_error "${error_line}Bad file descriptor\n")
    execute_process(COMMAND "${SH}" -c [[exec "$@" >&-]] sh ${RUN} ERROR_FILE "${error}"
        RESULT_VARIABLE status TIMEOUT 60)
else()
    message(FATAL_ERROR "unknown case \"${CASE}\", or Closed without -DSH")
endif()

set(problems "")
if(NOT status STREQUAL want_status)
    string(APPEND problems "status ${status}, expected ${want_status}\n")
endif()
expect_bytes("standard error" "${error}" "${want_error}")
if(CASE STREQUAL "ToFile")
    expect_bytes("standard output" "${output}" "${expected}")
endif()
if(problems)
    message(NOTICE "${problems}")
    message(FATAL_ERROR "${CASE}: not as expected")
endif()
message(STATUS "${CASE}: status ${status}, standard output and error as expected")
