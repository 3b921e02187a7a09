/*
 * Runs a piece of work in a forked child and hands its string back through a pipe. When started as
 * root, it first gives the folder's tree to user 65534 and the child then takes on that identity;
 * otherwise the child keeps the caller's user. Only the returned text crosses over: changes the
 * work makes to variables stay in the child. Setup failures come back as text beginning
 * "unprivileged: ".
 */
#include "tests/support/unprivileged.hpp"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

void WriteAll(int fd, const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + sent, text.size() - sent);
        if (wrote <= 0)
            return;
        sent += std::size_t(wrote);
    }
}

}  // namespace

std::string RunUnprivileged(const std::filesystem::path& folder, const std::function<std::string()>& work) {
    const bool root = ::geteuid() == 0;
    if (root) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0)
                return "unprivileged: cannot give " + entry.path().string() + " away: " + std::strerror(errno);
        if (::lchown(folder.c_str(), kNobody, kNobody) != 0)
            return "unprivileged: cannot give " + folder.string() + " away: " + std::strerror(errno);
    }
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "unprivileged: no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // The user id goes last, because without root the process may no longer change its groups.
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            WriteAll(pipe[1], std::string("unprivileged: cannot become nobody: ") + std::strerror(errno));
            ::_exit(1);
        }
        WriteAll(pipe[1], work());
        ::_exit(0);
    }
    ::close(pipe[1]);
    // Reads to the end before waiting, since a result larger than the pipe's buffer would
    // otherwise block the child forever.
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, std::size_t(got));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}
