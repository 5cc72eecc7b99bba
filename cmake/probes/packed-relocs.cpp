// SPDX-FileCopyrightText: 2026 the number-swap authors
// SPDX-License-Identifier: MIT
// Configure probe: links the C++ runtime as number-swap does, and succeeds
// only where its own dynamic section lists packed relative relocations. Some
// linkers take -z pack-relative-relocs with a warning and then leave it out.
#include <link.h>

#include <iostream>

#ifndef DT_RELR
#define DT_RELR 36 // C libraries older than the tag name it by number only
#endif

int main() {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): the array ends at DT_NULL
    for (const ElfW(Dyn)* entry = &_DYNAMIC[0]; entry->d_tag != DT_NULL; ++entry) {
        if (entry->d_tag == DT_RELR) {
            std::cout << "packed relative relocations";
            return 0;
        }
    }
    return 1;
}
