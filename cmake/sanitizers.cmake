# SPDX-FileCopyrightText: 2026 the number-swap authors
# SPDX-License-Identifier: MIT
# AddressSanitizer and UndefinedBehaviorSanitizer for every target, stopping
# at the first finding.
#
# Sets:  the sanitizer flags on number_swap_options, when NUMBER_SWAP_SANITIZE.
# Needs: number_swap_options (cmake/hardening.cmake), NUMBER_SWAP_SANITIZE.

if(NUMBER_SWAP_SANITIZE)
    set(sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    target_compile_options(number_swap_options INTERFACE ${sanitize_flags})
    target_link_options(number_swap_options INTERFACE ${sanitize_flags})
endif()
