# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The target page, in every build: build/page/index.html, the page of the
# main.cpp in the source tree as it is now, stepped under gdb from its own
# -O0 -g build, with every exercise that still holds for it
# (page/make-page.sh, page/generate.py). docs/index.html is this page of the
# committed main.cpp, which tools/update-copies writes. It builds nothing of
# this build's own, so it runs whatever the build's compiler.
if(CMAKE_HOST_WIN32)
    add_custom_target(page
        COMMAND "${CMAKE_COMMAND}" -E echo "page: the page is made on x86-64 Linux, with gdb"
        COMMAND "${CMAKE_COMMAND}" -E false
        VERBATIM)
    return()
endif()
add_custom_target(page
    COMMAND bash "${PROJECT_SOURCE_DIR}/page/make-page.sh" "${PROJECT_SOURCE_DIR}"
        "${PROJECT_BINARY_DIR}/page/index.html"
    COMMENT "Stepping main.cpp and its exercises under gdb for page/index.html"
    USES_TERMINAL VERBATIM)
