# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The test main-committed (main-committed.cmake): with an exercise left
# applied to main.cpp it fails, and every test of the program, which
# requires it as a fixture, shows as not run. CTest runs it first all the
# same; included at the end of tests/CMakeLists.txt, the last folder of the
# README's build with tests, it is the last line of CTest's list of failed
# tests, where a learner reads. In a clone only: a source tarball has no git
# to tell.
if(EXISTS "${PROJECT_SOURCE_DIR}/.git")
    add_test(NAME main-committed
        COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
            -P "${CMAKE_CURRENT_LIST_DIR}/main-committed.cmake")
    set_tests_properties(main-committed PROPERTIES LABELS "unit;exercises"
        FIXTURES_SETUP main-committed)
endif()
