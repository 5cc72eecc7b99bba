// SPDX-FileCopyrightText: 2026 the number-swap authors
// SPDX-License-Identifier: MIT
// Configure probe for the compile and link flags, compiled and linked with
// each: a local buffer whose address escapes to the C library, as the error
// line's does in main.cpp, so that a stack protector and the C library's
// checked functions have something to guard, and the link must supply the
// functions they call. A program with nothing to guard links without them.
#include <array>
#include <cstdio>

int main() {
    constexpr int kSize = 64;
    std::array<char, kSize> line{};
    if (std::fgets(line.data(), kSize, stdin) == nullptr) {
        return 1;
    }
    return std::fputs(line.data(), stdout) < 0 ? 1 : 0;
}
