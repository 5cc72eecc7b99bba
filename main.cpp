// SPDX-License-Identifier: MIT
// number-swap: two Numbers exchange their values through an address, report
// them, and say goodbye as they are destroyed.

#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>
#include <system_error>

namespace {

// errno of the first write to standard output that failed, or 0. A failed
// line stops nothing, so the cause is kept here and reported once, at the end.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the run's one state
int firstWriteError = 0;

void noteWriteError(int error) {
    if (firstWriteError == 0) {
        firstWriteError = error != 0 ? error : EIO;
    }
}

// Standard output's buffer, in static storage and set before any output, as
// setvbuf requires. Left to itself the C library allocates a buffer at the
// first line, and when that fails it makes do with one byte, which splits
// every later line into two writes.
struct OutputBuffer {
    std::array<char, BUFSIZ> chars{};
    OutputBuffer() { static_cast<void>(std::setvbuf(stdout, chars.data(), _IOFBF, chars.size())); }
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the C library writes in it
OutputBuffer outputBuffer;

// Room for the longest line the program writes: the error line, whose cause
// is one of the C library's short messages.
constexpr std::size_t kLineCapacity = 128;

// One line, put together in automatic storage before any of it goes to a
// stream. Nothing on the output or the error path allocates, so a run short
// of memory still reports truthfully; and each line reaches the stream, and
// so the operating system, as one write.
class Line {
public:
    // Adds text, cut short if it does not fit; the program's lines all fit.
    void append(std::string_view text) {
        size_ += text.copy(chars_.data() + size_, chars_.size() - size_);
    }

    // Adds value in decimal, or nothing if it does not fit.
    void appendDecimal(std::int32_t value) {
        const auto [end, error] =
            std::to_chars(chars_.data() + size_, chars_.data() + chars_.size(), value);
        if (error == std::errc{}) {
            size_ = static_cast<std::size_t>(end - chars_.data());
        }
    }

    // Hands the whole line to os in one call.
    void writeTo(std::ostream& os) const {
        os.write(chars_.data(), static_cast<std::streamsize>(size_));
    }

private:
    std::array<char, kLineCapacity> chars_{};
    std::size_t size_ = 0;
};

// Writes "<text><value>\n" and flushes it, so that every line reaches the
// operating system as its own write the moment it is written.
void writeLine(const char* text, std::int32_t value) {
    Line line;
    line.append(text);
    line.appendDecimal(value);
    line.append("\n");
    errno = 0;
    line.writeTo(std::cout);
    std::cout.flush();
    if (!std::cout) {
        noteWriteError(errno);
        // A stream in a failed state drops all later output; clear it so
        // that the remaining lines are still attempted.
        std::cout.clear();
    }
}

// Closes the descriptor behind standard output, and counts a close that fails
// as a failed write: a network file system may report only there that the
// data never arrived. The descriptor, not the FILE: at exit the C++ runtime
// still flushes std::cout and so stdout, which must then still exist; with
// every line already flushed it finds nothing left to write.
void closeOutput() {
    if (::close(STDOUT_FILENO) != 0) {
        noteWriteError(errno);
    }
}

// Writes the one line that names the first failure, as one write.
void reportWriteError() {
    Line line;
    line.append("number-swap: write error on standard output: ");
    line.append(std::strerror(firstWriteError));
    line.append("\n");
    line.writeTo(std::cerr);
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

    closeOutput();
    if (firstWriteError != 0) {
        reportWriteError();
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
#endif
