// SPDX-FileCopyrightText: 2026 the number-swap authors
// SPDX-License-Identifier: MIT
// End-to-end tests: run the built number-swap as a shell or a script would,
// with its standard streams set up in the ways that matter to it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto kDeadline = 10s;
constexpr std::size_t kReadSize = 4096; // more than any one line of the program

// Owns one file descriptor.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        reset(std::exchange(other.fd_, -1));
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }

    [[nodiscard]] int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// Moves a new close-on-exec descriptor above 0-2, in case the test runner
// itself was started without them: those numbers belong to the child.
Fd aboveStdio(int fd) {
    if (fd < 0) {
        ADD_FAILURE() << "creating a descriptor: " << std::strerror(errno);
    }
    if (fd > 2) {
        return Fd{fd};
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): fcntl is variadic by POSIX
    Fd moved{::fcntl(fd, F_DUPFD_CLOEXEC, 3)};
    ::close(fd);
    return moved;
}

std::pair<Fd, Fd> makePipe() {
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    }
    return {aboveStdio(fds[0]), aboveStdio(fds[1])};
}

// A packet socket keeps each write(2) of the child as one message, so the
// test sees exactly where the program flushed its output.
std::pair<Fd, Fd> makePacketPair() {
    std::array<int, 2> fds{};
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds.data()) != 0) {
        ADD_FAILURE() << "socketpair: " << std::strerror(errno);
    }
    return {aboveStdio(fds[0]), aboveStdio(fds[1])};
}

enum class Input { DevNull, Closed, SilentPipe };
enum class Output { Captured, DevFull, Closed };

struct Invocation {
    std::vector<std::string> args{};                            // after the program's name
    std::optional<std::vector<std::string>> env = std::nullopt; // unset: the test's own
    const char* cwd = nullptr;                                  // null: the test's own
    Input in = Input::DevNull;
    Output out = Output::Captured;
};

struct Result {
    bool finished = false;           // false: killed after kDeadline
    int exitStatus = -1;             // -1: ended by a signal
    std::vector<std::string> writes; // each write to standard output
    std::string err;
};

std::vector<char*> nullTerminated(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

Result run(Invocation inv) {
    auto [outRead, outWrite] = makePacketPair();
    auto [errRead, errWrite] = makePipe();
    // Its write end stays open until the child is gone, so a read would block.
    auto [inRead, inWrite] = makePipe();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    switch (inv.in) {
    case Input::DevNull:
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        break;
    case Input::Closed:
        posix_spawn_file_actions_addclose(&actions, 0);
        break;
    case Input::SilentPipe:
        posix_spawn_file_actions_adddup2(&actions, inRead.get(), 0);
        break;
    }
    switch (inv.out) {
    case Output::Captured:
        posix_spawn_file_actions_adddup2(&actions, outWrite.get(), 1);
        break;
    case Output::DevFull:
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
        break;
    case Output::Closed:
        posix_spawn_file_actions_addclose(&actions, 1);
        break;
    }
    posix_spawn_file_actions_adddup2(&actions, errWrite.get(), 2);
    if (inv.cwd != nullptr) {
        posix_spawn_file_actions_addchdir_np(&actions, inv.cwd);
    }

    // The program's path, after the emulator and its arguments if any.
    std::vector<std::string> argStrings{NUMBER_SWAP_COMMAND};
    argStrings.insert(argStrings.end(), inv.args.begin(), inv.args.end());
    std::vector<char*> argv = nullTerminated(argStrings);
    std::vector<char*> envp;
    if (inv.env) {
        envp = nullTerminated(*inv.env);
    }

    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(),
                                     inv.env ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    Result result;
    if (spawned != 0) {
        ADD_FAILURE() << "posix_spawn: " << std::strerror(spawned);
        return result;
    }
    outWrite.reset();
    errWrite.reset();
    inRead.reset();

    // Read both streams until the child closes them, or until the deadline.
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    std::array<pollfd, 2> polled{{{outRead.get(), POLLIN, 0}, {errRead.get(), POLLIN, 0}}};
    std::array<char, kReadSize> buffer{};
    while (polled[0].fd >= 0 || polled[1].fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms ||
            ::poll(polled.data(), polled.size(), static_cast<int>(left.count())) <= 0) {
            break;
        }
        for (pollfd& stream : polled) {
            if (stream.fd < 0 || stream.revents == 0) {
                continue;
            }
            const ssize_t got = ::read(stream.fd, buffer.data(), buffer.size());
            if (got <= 0) {
                stream.fd = -1;
            } else if (stream.fd == outRead.get()) {
                result.writes.emplace_back(buffer.data(), static_cast<std::size_t>(got));
            } else {
                result.err.append(buffer.data(), static_cast<std::size_t>(got));
            }
        }
    }
    result.finished = polled[0].fd < 0 && polled[1].fd < 0;
    if (!result.finished) {
        ::kill(pid, SIGKILL);
    }

    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    }
    return result;
}

// The expected output, one entry per line, each line with its newline.
std::vector<std::string> expectedLines() {
    std::ifstream file(NUMBER_SWAP_EXPECTED_OUTPUT, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << NUMBER_SWAP_EXPECTED_OUTPUT;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line + '\n');
    }
    return lines;
}

struct NormalRun {
    const char* name;
    Invocation inv;
};

void PrintTo(const NormalRun& run, std::ostream* os) {
    *os << run.name;
}

class NormalRunTest : public ::testing::TestWithParam<NormalRun> {};

// Whatever it is started with, the program writes the same four lines, each
// as its own write, says nothing on standard error and exits 0.
TEST_P(NormalRunTest, WritesTheFourLinesAndExitsZero) {
    const Result result = run(GetParam().inv);
    ASSERT_TRUE(result.finished) << "still running after the deadline";
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.writes, expectedLines());
    EXPECT_EQ(result.err, "");
}

// Each row: {arguments, environment, working directory, standard input}.
INSTANTIATE_TEST_SUITE_P(
    Start, NormalRunTest,
    ::testing::Values(NormalRun{"Plain", {}},
                      NormalRun{"WithArguments", {{"--help", "-v", "", "A", "two words"}}},
                      NormalRun{"EmptyEnvironment", {{}, std::vector<std::string>{}}},
                      NormalRun{"GroupingLocale",
                                {{}, std::vector<std::string>{"LC_ALL=de_DE.UTF-8"}}},
                      NormalRun{"RootDirectory", {{}, std::nullopt, "/"}},
                      NormalRun{"StdinClosed", {{}, std::nullopt, nullptr, Input::Closed}},
                      NormalRun{"StdinSilentPipe", {{}, std::nullopt, nullptr, Input::SilentPipe}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailedRun {
    const char* name;
    Output out;
    const char* err;
};

void PrintTo(const FailedRun& run, std::ostream* os) {
    *os << run.name;
}

class FailedOutputTest : public ::testing::TestWithParam<FailedRun> {};

// Output that cannot be delivered is a failure, named in one line.
TEST_P(FailedOutputTest, ReportsTheCauseAndExitsOne) {
    const Result result = run({{}, std::nullopt, nullptr, Input::DevNull, GetParam().out});
    ASSERT_TRUE(result.finished) << "still running after the deadline";
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Stdout, FailedOutputTest,
                         ::testing::Values(FailedRun{"DiskFull", Output::DevFull,
                                                     "number-swap: write error on standard output: "
                                                     "No space left on device\n"},
                                           FailedRun{"Closed", Output::Closed,
                                                     "number-swap: write error on standard output: "
                                                     "Bad file descriptor\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
