#include "app/instance_guard.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::string EnvDir(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::string InstanceGuard::LockPath(const std::string& name) {
    const std::string runtimeDir = EnvDir("XDG_RUNTIME_DIR");
    if (!runtimeDir.empty())
        return runtimeDir + "/" + name + ".lock";
    std::string tempDir = EnvDir("TMPDIR");
    if (tempDir.empty())
        tempDir = "/tmp";
    return tempDir + "/" + name + "-" + std::to_string(getuid()) + ".lock";
}

InstanceGuard::InstanceGuard(const std::string& name) {
    const int lockFd = ::open(LockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return;
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockFd);
        return;
    }
    fd = lockFd;
}

InstanceGuard::~InstanceGuard() {
    if (fd >= 0)
        ::close(fd);
}
