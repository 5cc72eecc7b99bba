# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# What `cmake --install` puts in place: the program, its manual page (not on
# Windows, which has no man), and its copyright file and changelog.
#
# Sets:  the install rules; number-swap.1, the version and the date filled in;
#        with gzip, the target number-swap-docs, which compresses the docs;
#        NUMBER_SWAP_MANUAL_PAGE, the manual page's installed file name, or
#        empty where none is installed; GZIP_EXECUTABLE, gzip or empty (a
#        cache variable), which the packages need.
# Needs: the number-swap target, GNUInstallDirs, NUMBER_SWAP_DATE
#        (cmake/version-from-changelog.cmake).

# The manual page and the changelog ship compressed, as distributions keep
# them; -n leaves out the name and time, so the bytes depend on the text alone.
# Without gzip they are installed as they are; the packages need it
# (packaging/cpack-refusals.cmake).
find_program(GZIP_EXECUTABLE gzip)
configure_file("${PROJECT_SOURCE_DIR}/man/number-swap.1.in" number-swap.1 @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/packaging/debian/changelog" changelog COPYONLY)
set(docs ${PROJECT_BINARY_DIR}/number-swap.1 ${PROJECT_BINARY_DIR}/changelog)
if(GZIP_EXECUTABLE)
    list(TRANSFORM docs APPEND .gz)
    foreach(compressed IN LISTS docs)
        cmake_path(REMOVE_EXTENSION compressed LAST_ONLY OUTPUT_VARIABLE plain)
        add_custom_command(OUTPUT ${compressed}
            COMMAND ${GZIP_EXECUTABLE} -9nkf ${plain}
            DEPENDS ${plain}
            VERBATIM)
    endforeach()
    add_custom_target(number-swap-docs ALL DEPENDS ${docs})
endif()
list(GET docs 0 manual_page)
list(GET docs 1 changelog)
cmake_path(GET manual_page FILENAME NUMBER_SWAP_MANUAL_PAGE)

set(notes)
if(WIN32)
    set(NUMBER_SWAP_MANUAL_PAGE "")
    list(APPEND notes "no manual page on Windows")
endif()
if(NOT GZIP_EXECUTABLE)
    list(APPEND notes "no gzip: the docs are installed uncompressed")
endif()
if(notes)
    list(JOIN notes "; " notes)
    message(STATUS "number-swap: ${notes}")
endif()

install(TARGETS number-swap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(NUMBER_SWAP_MANUAL_PAGE)
    install(FILES "${manual_page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES "${PROJECT_SOURCE_DIR}/packaging/debian/copyright" "${changelog}"
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
