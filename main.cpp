// SPDX-License-Identifier: MIT
// number-swap: two Numbers exchange their values through an address, report
// them, and say goodbye as they are destroyed.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// errno of the first write to standard output that failed, or 0. A failed
// line stops nothing, so the cause is kept here and reported once, at the end.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the run's one state
int firstWriteError = 0;

// Writes "<text><value>\n" and flushes it, so that every line reaches the
// operating system as its own write the moment it is written.
void writeLine(const char* text, std::int32_t value) {
    errno = 0;
    std::cout << text << value << '\n' << std::flush;
    if (!std::cout) {
        if (firstWriteError == 0) {
            firstWriteError = errno != 0 ? errno : EIO;
        }
        // A stream in a failed state drops all later output; clear it so
        // that the remaining lines are still attempted.
        std::cout.clear();
    }
}

} // namespace

// Holds one integer. Its destructor announces the value the object holds at
// the moment it is destroyed.
class Number {
public:
    std::int32_t val;

    explicit Number(std::int32_t value) : val(value) {}

    // A copy would be a second object with a second goodbye line: a Number
    // is only ever handed over by address.
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    Number(Number&&) = delete;
    Number& operator=(Number&&) = delete;

    // Exchanges values with the object that n points to. Through the address
    // this changes the caller's object itself, not a copy of it. Plain copies,
    // no arithmetic, so every 32-bit value survives; n may be this object.
    void swap(Number* n) {
        const std::int32_t temp = n->val;
        n->val = val;
        val = temp;
    }

    ~Number() { writeLine("GOODBYE from the Number with val = ", val); }
};

// The unit tests include this file for Number and bring their own main.
#ifndef NUMBER_SWAP_NO_MAIN
int main() {
    // A and B live in this inner scope so that their goodbye lines, written
    // as the scope ends, come before the check of the output below.
    {
        Number A{1};
        Number B{2};

        // &B is B's address: swap works on B itself, so both objects change.
        A.swap(&B);

        writeLine("The final value of A is ", A.val);
        writeLine("The final value of B is ", B.val);
    } // Objects die in reverse order of creation: B says goodbye first, then A.

    if (firstWriteError != 0) {
        // Built whole first, so that it goes out as one write.
        const std::string message = std::string("number-swap: write error on standard output: ") +
                                    std::strerror(firstWriteError) + '\n';
        std::cerr << message;
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
#endif
