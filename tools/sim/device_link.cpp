/*
 * Creates and removes the device's link; Make() records path and target only after the rename
 * succeeds, and the destructor does nothing while path is empty.
 */
#include "tools/sim/device_link.hpp"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

DeviceLink::~DeviceLink() {
    if (path.empty())
        return;
    // One byte more than the target, so a longer link that merely begins with it reads as longer
    // and is left alone.
    std::string current(target.size() + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), current.data(), current.size());
    if (length == static_cast<ssize_t>(target.size()) && current.compare(0, target.size(), target) == 0)
        ::unlink(path.c_str());
}

std::optional<std::string> DeviceLink::Make(const std::string& linkPath, const std::string& device) {
    struct stat existing {};
    // lstat looks at the link itself, so even a dangling one can be replaced.
    if (::lstat(linkPath.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode))
        return linkPath + " exists and is not a symbolic link; not replaced";
    const std::string temporary = linkPath + ".ulo-sim-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (::symlink(device.c_str(), temporary.c_str()) != 0)
        return SystemError(temporary);
    if (::rename(temporary.c_str(), linkPath.c_str()) != 0) {
        // Taken before unlink, which may change errno.
        const std::string error = SystemError(linkPath);
        ::unlink(temporary.c_str());
        return error;
    }
    path = linkPath;
    target = device;
    return std::nullopt;
}
