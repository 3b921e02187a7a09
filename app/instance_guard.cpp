#include "app/instance_guard.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string EnvDir(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr ? std::string(value) : std::string();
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

std::string InstanceGuard::LockPath(const std::string& name) {
    const std::string runtimeDir = EnvDir("XDG_RUNTIME_DIR");
    if (!runtimeDir.empty())
        return runtimeDir + "/" + name + ".lock";
    const std::string cacheDir = PrivateCacheDir();
    return cacheDir.empty() ? std::string() : cacheDir + "/" + name + ".lock";
}

InstanceGuard::InstanceGuard(const std::string& name) {
    const std::string path = LockPath(name);
    if (path.empty())
        return;
    // Never through a link, and only a file of this user's own: another user
    // who made or holds it could otherwise keep the program from starting.
    const int lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0)
        return;
    struct stat file {};
    if (::fstat(lockFd, &file) != 0 || file.st_uid != ::getuid() || !S_ISREG(file.st_mode) ||
        ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockFd);
        return;
    }
    fd = lockFd;
}

InstanceGuard::~InstanceGuard() {
    if (fd >= 0)
        ::close(fd);
}
