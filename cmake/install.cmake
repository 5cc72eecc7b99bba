# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# What `cmake --install` puts in place: the program, its manual page, and its
# copyright file and changelog.
#
# Sets:  the install rules; the target number-swap-docs, which builds
#        number-swap.1 (the version and the date filled in) and the
#        compressed docs.
# Needs: the number-swap target, GNUInstallDirs, NUMBER_SWAP_DATE
#        (cmake/changelog.cmake).

# The manual page and the changelog ship compressed, as distributions keep
# them; -n leaves out the name and time, so the bytes depend on the text alone.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/man/number-swap.1.in number-swap.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog changelog COPYONLY)
set(compressed_docs ${PROJECT_BINARY_DIR}/number-swap.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)
foreach(compressed IN LISTS compressed_docs)
    cmake_path(REMOVE_EXTENSION compressed LAST_ONLY OUTPUT_VARIABLE plain)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${GZIP_EXECUTABLE} -9nkf ${plain}
        DEPENDS ${plain}
        VERBATIM)
endforeach()
add_custom_target(number-swap-docs ALL DEPENDS ${compressed_docs})

install(TARGETS number-swap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/number-swap.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
