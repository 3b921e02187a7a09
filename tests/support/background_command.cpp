/*
 * Spawns a program with its output sent to files, then follows it by polling. The state that ties
 * the methods together is exitStatus: it stays empty until Wait() reaps the child, and from then
 * on Signal() and the destructor leave the pid alone, since the system may give it to another
 * process.
 */
#include "tests/support/background_command.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

BackgroundCommand::BackgroundCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The name is compared with its "=" included, so an extra "PATH=/x" displaces the inherited
    // "PATH=..." but not "PATHEXT=...".
    const auto named = [&](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        return std::ranges::any_of(extraEnv, [&](const std::string& extra) { return extra.starts_with(name); });
    };
    std::vector<std::string> entries(extraEnv);
    for (char** e = environ; *e != nullptr; ++e)
        if (!named(*e))
            entries.emplace_back(*e);
    // These pointers go into the strings of entries, which must not grow or change from here until
    // the spawn.
    std::vector<char*> env;
    for (auto& entry : entries)
        env.push_back(entry.data());
    env.push_back(nullptr);
    // posix_spawn does not search PATH, so argv's first element has to be a path to the program.
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // A throw here skips the destructor, so no signal goes to a pid that was never set; dir is
    // still cleaned up.
    if (spawned != 0)
        throw std::runtime_error("cannot start " + argv.front());
}

BackgroundCommand::~BackgroundCommand() {
    if (!exitStatus) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

std::string BackgroundCommand::Out() const {
    return ReadWhole(dir / "out");
}

std::string BackgroundCommand::Err() const {
    return ReadWhole(dir / "err");
}

// The condition is tested before the clock, so it gets one try even with a zero time-out. The
// program's end does not cut the wait short.
bool BackgroundCommand::WaitUntil(const std::function<bool()>& holds, std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void BackgroundCommand::Signal(int signal) const {
    if (!exitStatus)
        ::kill(pid, signal);
}

std::optional<int> BackgroundCommand::Wait(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!exitStatus) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child runs. Exit code 3 gives 3; death by
        // SIGKILL (9) gives 137.
        if (::waitpid(pid, &status, WNOHANG) == pid)
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        else if (std::chrono::steady_clock::now() >= end)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return exitStatus;
}
