# SPDX-License-Identifier: MIT
# Read by cpack once for each generator it runs.

# The Debian package alone adds the install component "debian" (its lintian
# override) to what every package holds, in one package all the same.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL Unspecified debian)
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
endif()
