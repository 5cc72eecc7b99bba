// SPDX-FileCopyrightText: 2026 the number-swap authors
// SPDX-License-Identifier: MIT
// Unit tests of Number, compiled from the program's own source.
#define NUMBER_SWAP_NO_MAIN
#include "../main.cpp" // NOLINT(bugprone-suspicious-include): the tests build on the program itself

#include <gtest/gtest.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Standard output's descriptor, set aside and put back around a close, with
// each C runtime's own calls: Windows' names them with an underscore, and its
// _dup2 returns 0 on success where POSIX's dup2 returns the descriptor.
#ifdef _WIN32
constexpr int kStdout = 1; // _fileno(stdout)
int duplicate(int fd) {
    return ::_dup(fd);
}
bool duplicateOnto(int fd, int onto) {
    return ::_dup2(fd, onto) == 0;
}
void closeDescriptor(int fd) {
    ::_close(fd);
}
#else
constexpr int kStdout = STDOUT_FILENO;
int duplicate(int fd) {
    return ::dup(fd);
}
bool duplicateOnto(int fd, int onto) {
    return ::dup2(fd, onto) == onto;
}
void closeDescriptor(int fd) {
    ::close(fd);
}
#endif

std::string goodbye(std::int32_t value) {
    return "GOODBYE from the Number with val = " + std::to_string(value) + '\n';
}

// Stands in for standard output or standard error. It keeps what each flush
// handed on, one entry per flush, so a line that was written but never flushed
// shows up missing; and each run of characters it was handed, so a line handed
// to an unbuffered stream in pieces shows up too. It can also fail its flushes
// the way a full disk or a closed descriptor does.
class RecordingBuffer : public std::stringbuf {
public:
    std::vector<std::string> flushed;
    std::vector<std::string> pieces;
    // While set, every flush fails, leaving this value in errno (0: none).
    std::optional<int> failWith;

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        pieces.emplace_back(text, static_cast<std::size_t>(count));
        return std::stringbuf::xsputn(text, count);
    }
    int sync() override {
        std::string pending = str();
        str("");
        if (failWith) {
            errno = *failWith;
            return -1;
        }
        flushed.push_back(std::move(pending));
        return 0;
    }
};

// Points std::cout at a RecordingBuffer for the length of a test.
class NumberTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::cout.rdbuf(&out_);
        firstWriteError = 0;
    }
    void TearDown() override {
        std::cout.rdbuf(saved_);
        std::cout.clear();
        firstWriteError = 0;
    }

    RecordingBuffer& out() { return out_; }

private:
    RecordingBuffer out_;
    std::streambuf* saved_ = nullptr;
};

TEST_F(NumberTest, SwapExchangesValues) {
    struct Case {
        const char* name;
        std::int32_t a;
        std::int32_t b;
        int exchanges;
        std::int32_t wantA;
        std::int32_t wantB;
    };
    const std::array cases{
        Case{"1 and 2", 1, 2, 1, 2, 1},
        Case{"two exchanges restore both", 1, 2, 2, 1, 2},
        Case{"32-bit extremes", kMin, kMax, 1, kMax, kMin},
        Case{"negative and zero", -7, 0, 1, 0, -7},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Number a{row.a};
        Number b{row.b};
        for (int i = 0; i < row.exchanges; ++i) {
            a.swap(&b);
        }
        EXPECT_EQ(a.val, row.wantA);
        EXPECT_EQ(b.val, row.wantB);
    }
}

TEST_F(NumberTest, SwapWithItselfKeepsTheValue) {
    for (const std::int32_t value : {1, kMin, kMax}) {
        SCOPED_TRACE(value);
        Number n{value};
        n.swap(&n);
        EXPECT_EQ(n.val, value);
    }
}

TEST_F(NumberTest, DestructorWritesOneFlushedGoodbyeLine) {
    for (const std::int32_t value : {-5, 0, 2, kMin, kMax}) {
        SCOPED_TRACE(value);
        out().flushed.clear();
        { Number n{value}; }
        EXPECT_EQ(out().flushed, std::vector<std::string>{goodbye(value)});
        EXPECT_EQ(out().str(), "") << "written but not flushed";
    }
}

TEST_F(NumberTest, OnlyDestructionWritesAndItShowsTheValueThenHeld) {
    {
        Number a{1};
        Number b{2};
        a.swap(&b);
        EXPECT_TRUE(out().flushed.empty());
        EXPECT_EQ(out().str(), "");
    }
    EXPECT_EQ(out().flushed, (std::vector<std::string>{goodbye(1), goodbye(2)}));
}

TEST_F(NumberTest, FailedWriteKeepsTheFirstCauseAndLaterLinesStillGoOut) {
    out().failWith = ENOSPC;
    { Number n{1}; }
    out().failWith = EBADF;
    { Number n{2}; }
    out().failWith.reset();
    { Number n{3}; }

    EXPECT_EQ(firstWriteError, ENOSPC);
    EXPECT_EQ(out().flushed, std::vector<std::string>{goodbye(3)});
}

TEST_F(NumberTest, FailedWriteWithoutErrnoCountsAsAnIoError) {
    out().failWith = 0;
    { Number n{1}; }
    EXPECT_EQ(firstWriteError, EIO);
}

// What finishOutput leaves: the status, the cause kept, and standard error.
struct Finish {
    int status = -1;
    int cause = 0;
    std::vector<std::string> errorLines;
};

// Runs finishOutput with firstWriteError at BEFORE and, if ALREADYCLOSED,
// descriptor 1 closed first so that the close fails. The test runner's own
// standard output is set aside and put back.
Finish finishWith(int before, bool alreadyClosed) {
    Finish result;
    const int saved = duplicate(kStdout);
    if (saved < 0) {
        ADD_FAILURE() << "dup: " << std::strerror(errno);
        return result;
    }
    if (alreadyClosed) {
        closeDescriptor(kStdout);
    }
    RecordingBuffer err;
    std::streambuf* savedErr = std::cerr.rdbuf(&err);
    firstWriteError = before;
    result.status = finishOutput();
    std::cerr.rdbuf(savedErr);
    result.cause = firstWriteError;
    result.errorLines = err.flushed;
    EXPECT_TRUE(duplicateOnto(saved, kStdout)) << "dup2: " << std::strerror(errno);
    closeDescriptor(saved);
    return result;
}

// Closing standard output is the last chance to learn that the output was
// lost; a cause found earlier is the one kept, and the status says so.
TEST_F(NumberTest, FailedCloseCountsAsAFailedWriteUnlessOneCameFirst) {
    struct Case {
        const char* name;
        int before;         // firstWriteError before the close
        bool alreadyClosed; // descriptor 1 closed before, so the close fails
        int want;
        int wantStatus;
        std::size_t wantErrorLines;
    };
    const std::array cases{
        Case{"close succeeds", 0, false, 0, EXIT_SUCCESS, 0},
        Case{"close fails", 0, true, EBADF, EXIT_FAILURE, 1},
        Case{"an earlier cause is kept", ENOSPC, true, ENOSPC, EXIT_FAILURE, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Finish got = finishWith(row.before, row.alreadyClosed);
        EXPECT_EQ(got.cause, row.want);
        EXPECT_EQ(got.status, row.wantStatus);
        EXPECT_EQ(got.errorLines.size(), row.wantErrorLines);
    }
}

TEST_F(NumberTest, ErrorLineNamesTheFirstCauseInOnePiece) {
    struct Case {
        int error;
        const char* line;
    };
    const std::array cases{
        Case{ENOSPC, "number-swap: write error on standard output: No space left on device\n"},
        Case{EIO, "number-swap: write error on standard output: Input/output error\n"},
        Case{EPIPE, "number-swap: write error on standard output: Broken pipe\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.line);
        RecordingBuffer err;
        std::streambuf* saved = std::cerr.rdbuf(&err);
        firstWriteError = row.error;
        reportWriteError();
        std::cerr.rdbuf(saved);
        EXPECT_EQ(err.pieces, std::vector<std::string>{row.line});
        EXPECT_EQ(err.flushed, std::vector<std::string>{row.line});
    }
}

std::string repeated(std::string_view text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// strerror's result stood in for: none, as glibc gives for an error it has no
// text for when memory is short; one too long for the line, also in UTF-8, as
// a translation may be once a library has called setlocale; and one holding
// control characters that would break the line.
TEST(ErrorLine, MadeWithoutAMessageOrCutShortStillEndsInItsNewline) {
    const std::string prefix = "number-swap: write error on standard output: ";
    const std::size_t room = kErrorLineCapacity - 1 - prefix.size(); // 82 bytes
    const std::string tooLong(400, 'x');
    // Characters of two, three and four bytes in UTF-8: é, €, U+1F600.
    const std::string_view twoBytes = "\xC3\xA9";
    const std::string_view threeBytes = "\xE2\x82\xAC";
    const std::string_view fourBytes = "\xF0\x9F\x98\x80";
    const std::string twoBytesOffByOne = "x" + repeated(twoBytes, 50);
    const std::string twoBytesOnTheEdge = repeated(twoBytes, 45);
    const std::string threeBytesLong = repeated(threeBytes, 40);
    const std::string fourBytesLong = repeated(fourBytes, 30);
    struct Case {
        const char* name;
        int error;
        const char* message;
        std::string line;
    };
    const std::array cases{
        Case{"no message", 524, nullptr, prefix + "Unknown error 524\n"},
        Case{"no message, largest", kMax, nullptr, prefix + "Unknown error 2147483647\n"},
        Case{"no message, negative", -5, nullptr, prefix + "Unknown error -5\n"},
        Case{"no message, smallest", kMin, nullptr, prefix + "Unknown error -2147483648\n"},
        Case{"too long", EIO, tooLong.c_str(), prefix + tooLong.substr(0, room) + '\n'},
        Case{"cut inside a character of two bytes", EIO, twoBytesOffByOne.c_str(),
             prefix + "x" + repeated(twoBytes, 40) + '\n'},
        Case{"cut between characters", EIO, twoBytesOnTheEdge.c_str(),
             prefix + repeated(twoBytes, 41) + '\n'},
        Case{"cut inside a character of three bytes", EIO, threeBytesLong.c_str(),
             prefix + repeated(threeBytes, 27) + '\n'},
        Case{"cut inside a character of four bytes", EIO, fourBytesLong.c_str(),
             prefix + repeated(fourBytes, 20) + '\n'},
        Case{"newline and other control characters", EIO, "Input\nOutput\r\terror\x7f",
             prefix + "Input Output  error \n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(errorLine(row.error, row.message).text(), row.line);
    }
}

} // namespace
