# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# AddressSanitizer and UndefinedBehaviorSanitizer for every target, stopping
# at the first finding.
#
# Sets:  NUMBER_SWAP_SANITIZE_FLAGS, the flags (also for the exercise that
#        shows a sanitizer's report); on number_swap_options when
#        NUMBER_SWAP_SANITIZE.
# Needs: number_swap_options (cmake/hardening.cmake), NUMBER_SWAP_SANITIZE.

set(NUMBER_SWAP_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
if(NUMBER_SWAP_SANITIZE)
    target_compile_options(number_swap_options INTERFACE ${NUMBER_SWAP_SANITIZE_FLAGS})
    target_link_options(number_swap_options INTERFACE ${NUMBER_SWAP_SANITIZE_FLAGS})
endif()
