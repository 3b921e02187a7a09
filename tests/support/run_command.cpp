/*
 * Starts a program with posix_spawn, collects its two output streams through pipes and turns the
 * way it ended into one number. RunCommand prepares the pipes, arguments and environment, starts
 * the child, closes its own copies of the write ends and hands the read ends to Drain, which
 * closes them. It waits for the child only after both streams have ended.
 */
#include "tests/support/run_command.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace {

// Reads both pipes until both close, so neither child stream can fill up and block.
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
    std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&out, &err};
    int open = 2;
    while (open > 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("poll failed");
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                // poll ignores an entry with a negative descriptor, so the slot stays in place and
                // fds[i] keeps matching sinks[i].
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                         const std::string& workingDirectory) {
    int outPipe[2], errPipe[2];
    // Close-on-exec keeps the pipe ends themselves out of the program; the copies dup2 makes on 1
    // and 2 do not carry the flag and stay open.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());

    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // An extra entry replaces the inherited one of its name, so that a shell
    // between here and the program (which keeps the last of two) sees it too.
    std::vector<std::string> envStrings(extraEnv);
    // For "PATH=/bin" the name is "PATH"; an extra "PATH=/x" matches and "PATHS=/x" does not,
    // since '=' must follow the name.
    const auto given = [&](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('='));
        return std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& extra) {
            return extra.size() > name.size() && extra.compare(0, name.size(), name) == 0 && extra[name.size()] == '=';
        });
    };
    for (char** e = environ; *e; ++e)
        if (!given(*e))
            envStrings.emplace_back(*e);
    // Pointers are taken only now that envStrings has its final size; growing it later could move
    // the strings.
    std::vector<char*> env;
    for (auto& e : envStrings)
        env.push_back(e.data());
    env.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, read would not report the end of the stream and Drain
    // would not return.
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        throw std::runtime_error("cannot start " + argv[0]);
    }

    CommandResult result;
    Drain(outPipe[0], errPipe[0], result.out, result.err);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by SIGTERM, 15, gives 143, as a shell reports it.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}
