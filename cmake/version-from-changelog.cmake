# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# The version and the date of a release come from the first entry of the
# Debian changelog, so that a release is one new entry there. The date is the
# day its trailer gives, as written, and not the build's time.
#
# Sets:  NUMBER_SWAP_VERSION, the entry's version, for project(), and
#        NUMBER_SWAP_DATE, the entry's day as YYYY-MM-DD, for the manual page;
#        or number_swap_failure, the one line of what is wrong, on which
#        CMakeLists.txt stops, with no call stack.
# Needs: nothing; included before project(). Every path is quoted: the
#        clone's own may hold a space or a semicolon.

set(number_swap_failure "")
set(changelog "${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/changelog")
# A new entry configures the build again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${changelog}")

file(STRINGS "${changelog}" heading LIMIT_COUNT 1)
if(NOT heading MATCHES "^number-swap \\(([0-9]+(\\.[0-9]+)*)\\) ")
    string(CONCAT number_swap_failure "${changelog}: the first line is \"${heading}\", not "
        "\"number-swap (X.Y.Z) ...\", with a version that CMake can take")
    return()
endif()
set(NUMBER_SWAP_VERSION ${CMAKE_MATCH_1})

# The trailer: " -- Name <address>  Day, DD Mon YYYY HH:MM:SS +ZZZZ".
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(JOIN months | month_pattern)
file(STRINGS "${changelog}" trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT trailer MATCHES "^ -- [^<]+<[^>]+>  [A-Z][a-z][a-z], ([0-9][0-9]?) (${month_pattern}) \
([0-9][0-9][0-9][0-9]) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] [+-][0-9][0-9][0-9][0-9]$")
    string(CONCAT number_swap_failure "${changelog}: the first entry's trailer is \"${trailer}\", not "
        "\" -- Name <address>  Day, DD Mon YYYY HH:MM:SS +ZZZZ\"")
    return()
endif()
set(day ${CMAKE_MATCH_1})
list(FIND months ${CMAKE_MATCH_2} month)
set(year ${CMAKE_MATCH_3})
math(EXPR month "${month} + 1")
foreach(part IN ITEMS day month)
    string(LENGTH ${${part}} digits)
    if(digits EQUAL 1)
        string(PREPEND ${part} 0)
    endif()
endforeach()
set(NUMBER_SWAP_DATE ${year}-${month}-${day})
