/*
 * Starts a background program, reads its first output line as the device path, and tracks its end.
 * The constructor returns once that line is in or the wait is over. Wait is the place where an
 * ended process is reaped and its status stored in exitStatus; Stop and the destructor look at
 * that field before signalling, so a pid that was already reaped, and may have been reused, is
 * never signalled.
 */
#include "tests/support/sim_process.hpp"

#include "tests/support/deadline.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The process id separates test programs running at the same time, and the counter separates
// objects within one of them.
std::filesystem::path UniqueLogPath() {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("ulo-sim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".log");
}

}  // namespace

SimProcess::SimProcess(const std::string& program, const std::vector<std::string>& options) : logPath(UniqueLogPath()) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), options.begin(), options.end());
    std::vector<char*> args;
    for (auto& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The read end stays open until the destructor, so later output from the program does not meet
    // a closed pipe.
    stdoutFd = out[0];
    if (spawned != 0) {
        ::close(stdoutFd);
        throw std::runtime_error("cannot start " + program);
    }
    device = ReadLine(5s);
}

SimProcess::~SimProcess() {
    if (!exitStatus) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ::close(stdoutFd);
    std::filesystem::remove(logPath);
}

// Checks every 10 ms without blocking. The status is tested before the deadline, so a zero
// time-out still makes one check. Once a status is stored, later calls return it at once; a second
// waitpid could not fetch it again.
std::optional<int> SimProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!exitStatus) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        else if (Clock::now() >= deadline)
            break;
        else
            ::usleep(10000);
    }
    return exitStatus;
}

// Returns nullopt if the program outlasts the 5 s; it then keeps running until the destructor
// kills it.
std::optional<int> SimProcess::Stop() {
    if (!exitStatus)
        ::kill(pid, SIGTERM);
    return Wait(5s);
}

std::string SimProcess::Log() const {
    std::ifstream in(logPath);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads one byte at a time so that nothing after the newline is consumed. A time-out or the end of
// the stream also ends the line, and whatever came before it is returned.
std::string SimProcess::ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::string line;
    char c = 0;
    while (true) {
        pollfd fd = {stdoutFd, POLLIN, 0};
        if (::poll(&fd, 1, MsLeft(deadline)) <= 0 || ::read(stdoutFd, &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    return line;
}
