# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# AddressSanitizer and UndefinedBehaviorSanitizer for every target, stopping
# at the first finding. The flags are the exercises' address-undefined
# sanitizer (exercises/common.json), so that the sanitize build and the
# exercises that show its reports use the same ones.
#
# Sets:  NUMBER_SWAP_SANITIZE_FLAGS, the flags; on number_swap_options when
#        NUMBER_SWAP_SANITIZE.
# Needs: number_swap_options and number_swap_common_*, common.json's facts
#        (CMakeLists.txt); NUMBER_SWAP_SANITIZE.

set(NUMBER_SWAP_SANITIZE_FLAGS ${number_swap_common_SANITIZER_address-undefined})
if(NUMBER_SWAP_SANITIZE)
    target_compile_options(number_swap_options INTERFACE ${NUMBER_SWAP_SANITIZE_FLAGS})
    target_link_options(number_swap_options INTERFACE ${NUMBER_SWAP_SANITIZE_FLAGS})
endif()
