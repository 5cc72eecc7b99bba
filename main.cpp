// SPDX-FileCopyrightText: 2026 the number-swap authors
// SPDX-License-Identifier: MIT
// number-swap: two Numbers exchange their values through an address, report
// them, and say goodbye as they are destroyed.

// For closing standard output's descriptor, the one call outside standard C++.
#ifdef _WIN32
#define _CRT_SECURE_NO_WARNINGS // else Visual C++ warns that std::strerror is unsafe (C4996)
#include <io.h>
#else
#include <unistd.h>
#endif
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

namespace {

// The output helpers, private to this file (the unnamed namespace), defined
// after main.

// Writes "<text><value>" and a newline to standard output, and flushes it.
void writeLine(const char* text, std::int32_t value);

// Closes standard output and gives main's exit status: EXIT_SUCCESS if every
// line got out, else EXIT_FAILURE after one line on standard error.
int finishOutput();

} // namespace

// Holds one integer. Its destructor announces the value the object holds at
// the moment it is destroyed.
class Number {
public:
    std::int32_t val;

    explicit Number(std::int32_t value) : val(value) {}

    // No copying or moving: a new object made from A or B would be one more
    // Number with one more goodbye line, and an assignment would overwrite a
    // value unseen. A Number is only ever handed over by address.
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
    // A and B live in this inner block so that their goodbye lines, written
    // as the block ends, come before standard output is closed and checked.
    {
        Number A{1};
        Number B{2};

        // &B is B's address: swap works on B itself, so both objects change.
        A.swap(&B);

        writeLine("The final value of A is ", A.val);
        writeLine("The final value of B is ", B.val);
    } // Objects die in reverse order of creation: B says goodbye first, then A.

    return finishOutput();
}
#endif

// The output helpers. A failed write is never reported as success: a full
// disk or a closed standard output stops nothing, but the run then ends with
// one line on standard error and status 1. Lines go out whole, one write each,
// even when memory is short.

// Headers that only the helpers need, included here so that the lines above
// keep the numbers that the README and the exercises cite.
#include <charconv>
#include <limits>

namespace {

// errno of the first write to standard output that failed (or of its close),
// or 0. A failed line stops nothing, so the cause is kept here and reported
// once, at the end.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the run's one state
int firstWriteError = 0;

// Keeps the first cause; a failure that left errno unset counts as an I/O error.
void noteWriteError(int error) {
    if (firstWriteError == 0) {
        firstWriteError = error != 0 ? error : EIO;
    }
}

// Room for any line (the longest, a goodbye with -2147483648, is 47 bytes)
// in as little memory as works: under 128 bytes glibc writes at once a piece
// that finds no room, as the first piece after setvbuf always does, so the
// first line would go out in two writes; one of BUFSIZ costs page faults at
// every start for room that no line uses.
constexpr std::size_t kLineCapacity = 128;

// Standard output's buffer, in static storage, so that no output needs the
// heap: the pieces of a line collect here until writeLine's flush hands the
// whole line to the operating system as one write. Left to itself the C
// library allocates a buffer at the first line and, when memory is short,
// makes do with one byte, writing lines in pieces. setvbuf must come before
// any output, hence a static object; it outlives the C++ runtime's last
// flush at exit.
struct OutputBuffer {
    std::array<char, kLineCapacity> chars{};
    OutputBuffer() { static_cast<void>(std::setvbuf(stdout, chars.data(), _IOFBF, chars.size())); }
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the C library writes in it
OutputBuffer outputBuffer;

// Flushes at once, so that every line reaches the operating system as its
// own write the moment it is written.
void writeLine(const char* text, std::int32_t value) {
    errno = 0;
    std::cout << text << value << '\n' << std::flush;
    if (!std::cout) {
        noteWriteError(errno);
        // A stream in a failed state drops all later output; clear it so
        // that the remaining lines are still attempted.
        std::cout.clear();
    }
}

// The one call that differs between systems: Windows' C runtime names its
// POSIX-like functions with a leading underscore.
int closeStdoutDescriptor() {
#ifdef _WIN32
    return ::_close(::_fileno(stdout));
#else
    return ::close(STDOUT_FILENO);
#endif
}

// Closes the descriptor behind standard output, and counts a close that fails
// as a failed write: a network file system may report only there that the
// data never arrived. The descriptor, not the FILE: at exit the C++ runtime
// still flushes std::cout and so stdout, which must then still exist; with
// every line already flushed it finds nothing left to write.
void closeOutput() {
    if (closeStdoutDescriptor() != 0) {
        noteWriteError(errno);
    }
}

// Room for the error line. glibc's longest message in English makes a line of
// 96 bytes; a longer one, as a translation may be once a library has called
// setlocale, is cut short, so that the line still ends in its newline.
constexpr std::size_t kErrorLineCapacity = 128;

// The error line, put together in automatic storage, since memory may be
// what ran out.
class ErrorLine {
public:
    // As much of text as fits, leaving room for the newline, cut where a
    // UTF-8 character starts, never inside one. A control character (a
    // newline, say) is written as a space, so that the line stays one line.
    void append(std::string_view text) {
        std::size_t room = chars_.size() - 1 - size_;
        if (text.size() > room) {
            // A character is at most four bytes: drop at most the three
            // that would be cut off from the rest of theirs.
            for (int dropped = 0; dropped < 3 && room > 0 && continuesACharacter(text[room]);
                 ++dropped) {
                --room;
            }
            text = text.substr(0, room);
        }
        for (const char byte : text) {
            chars_.at(size_++) = isControl(byte) ? ' ' : byte;
        }
    }

    // A number in decimal, as the C library writes one; std::to_chars needs
    // neither the heap nor the locale.
    void appendNumber(int number) {
        // Room for the longest, -2147483648: digits10 counts one digit short.
        std::array<char, std::numeric_limits<int>::digits10 + 2> digits{};
        const std::to_chars_result end =
            std::to_chars(digits.data(), digits.data() + digits.size(), number);
        append({digits.data(), static_cast<std::size_t>(end.ptr - digits.data())});
    }

    // Ends the line with its newline, for which append always leaves room.
    void endLine() { chars_.at(size_++) = '\n'; }

    [[nodiscard]] std::string_view text() const { return {chars_.data(), size_}; }

private:
    // UTF-8's bytes after a character's first are 10xxxxxx.
    static bool continuesACharacter(char byte) {
        constexpr unsigned kTopTwoBits = 0xC0U;
        constexpr unsigned kContinuation = 0x80U;
        return (static_cast<unsigned char>(byte) & kTopTwoBits) == kContinuation;
    }

    // ASCII's control characters, without the locale that std::iscntrl reads.
    static bool isControl(char byte) {
        constexpr unsigned char kFirstPrintable = 0x20U; // the space
        constexpr unsigned char kDelete = 0x7FU;
        const auto code = static_cast<unsigned char>(byte);
        return code < kFirstPrintable || code == kDelete;
    }

    std::array<char, kErrorLineCapacity> chars_{};
    std::size_t size_ = 0;
};

// The line that names error, given the C library's message for it. For an
// error it has no text for, glibc formats "Unknown error N" on the heap, and
// gives a null pointer when memory is short: the same words are then made
// here.
ErrorLine errorLine(int error, const char* message) {
    ErrorLine line;
    line.append("number-swap: write error on standard output: ");
    if (message != nullptr) {
        line.append(message);
    } else {
        line.append("Unknown error ");
        line.appendNumber(error);
    }
    line.endLine();
    return line;
}

// Writes the one line that names the first failure, handed over whole:
// std::cerr flushes after every output (unitbuf), so each piece would be a
// write of its own.
void reportWriteError() {
    const ErrorLine line = errorLine(firstWriteError, std::strerror(firstWriteError));
    std::cerr.write(line.text().data(), static_cast<std::streamsize>(line.text().size()));
}

int finishOutput() {
    closeOutput();
    if (firstWriteError != 0) {
        reportWriteError();
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace
