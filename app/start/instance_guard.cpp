#include "app/start/instance_guard.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string EnvDir(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr ? std::string(value) : std::string();
}

// A folder that only this user can reach: the user's own, and no group or
// other permission bits.
bool PrivateDir(const std::string& dir) {
    struct stat info {};
    return !dir.empty() && ::lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 077) == 0;
}

// The user's cache folder for the program, made (0700) when missing.
std::string PrivateCacheDir() {
    std::string cache = EnvDir("XDG_CACHE_HOME");
    if (cache.empty()) {
        const std::string home = EnvDir("HOME");
        if (home.empty())
            return {};
        cache = home + "/.cache";
    }
    ::mkdir(cache.c_str(), 0700);
    const std::string dir = cache + "/zedovude";
    ::mkdir(dir.c_str(), 0700);
    return dir;
}

}  // namespace

// Where no runtime folder nor home is to be had: a private folder in /tmp,
// as Qt makes for its own runtime files.
std::string PrivateTempDir() {
    const std::string dir = "/tmp/zedovude-" + std::to_string(::getuid());
    ::mkdir(dir.c_str(), 0700);
    return dir;
}

std::string InstanceGuard::LockPath(const std::string& name) {
    // Each folder is made only when the one before will not do.
    for (const auto folder : {+[] { return EnvDir("XDG_RUNTIME_DIR"); }, &PrivateCacheDir, &PrivateTempDir}) {
        const std::string dir = folder();
        if (PrivateDir(dir))
            return dir + "/" + name + ".lock";
    }
    return {};
}

InstanceGuard::InstanceGuard(const std::string& name) {
    const std::string path = LockPath(name);
    if (path.empty()) {
        problem = "no private folder for the lock (runtime folder, cache folder and /tmp all unusable)";
        return;
    }
    // Never through a link, and only a file of this user's own: another user
    // who made or holds it could otherwise keep the program from starting.
    UniqueFd lock(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock) {
        problem = path + ": " + std::strerror(errno);
        return;
    }
    struct stat file {};
    if (::fstat(lock.Get(), &file) != 0 || file.st_uid != ::getuid() || !S_ISREG(file.st_mode)) {
        problem = path + ": not a file of this user's own";
        return;
    }
    if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            state = State::HeldElsewhere;
        } else {
            problem = path + ": " + std::strerror(error);
        }
        return;
    }
    fd = std::move(lock);
    state = State::Held;
}
