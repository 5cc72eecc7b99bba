# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# AddressSanitizer and UndefinedBehaviorSanitizer for every target, stopping
# at the first finding. The flags are the exercises' address-undefined
# sanitizer (exercises/common.json), so that the sanitize build and the
# exercises that show its reports use the same ones.
#
# Sets:  NUMBER_SWAP_SANITIZE_FLAGS, the flags; on number_swap_options when
#        NUMBER_SWAP_SANITIZE.
# Needs: number_swap_options (cmake/hardening.cmake), NUMBER_SWAP_SANITIZE.

include("${PROJECT_SOURCE_DIR}/exercises/facts.cmake")
set(common "${PROJECT_SOURCE_DIR}/exercises/common.json")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${common}")
file(READ "${common}" json)
number_swap_json_list(NUMBER_SWAP_SANITIZE_FLAGS "${json}" sanitizers address-undefined)
if(NUMBER_SWAP_SANITIZE)
    target_compile_options(number_swap_options INTERFACE ${NUMBER_SWAP_SANITIZE_FLAGS})
    target_link_options(number_swap_options INTERFACE ${NUMBER_SWAP_SANITIZE_FLAGS})
endif()
