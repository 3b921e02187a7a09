#include "system/replace_file.hpp"

#include "system/unique_fd.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace {

std::string Reason(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// A fresh file in folder under a short name nobody holds, created with
// O_EXCL; the umask applies as to any new file. -1 with errno set when none
// could be made.
int CreateTemporary(const std::filesystem::path& folder, std::filesystem::path& name) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string leaf = ".zedovude-";
        for (int i = 0; i < 6; ++i)
            leaf += kLetters[random() % (sizeof kLetters - 1)];
        name = folder / leaf;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Where the bytes go: path itself, or the end of its chain of symbolic
// links (which may not exist yet). stat is set when that file exists.
struct Target {
    std::filesystem::path path;
    std::optional<struct stat> stat;
};

std::variant<Target, int> ResolveTarget(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            return Target{path, status};
        char* real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr)
            return errno;
        Target target{real, status};
        std::free(real);
        return target;
    }
    if (errno != ENOENT)
        return errno;
    // Missing, or a link to a file not made yet: follow the links by hand.
    std::filesystem::path at = path;
    for (int links = 0; links < 40; ++links) {
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(at, error);
        if (error)
            return Target{at, std::nullopt};
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return ELOOP;
}

// Writes into an existing file that is not replaced (a pipe, a device, a
// file with other hard links); a regular file is cut to the new length.
// Opens a file to overwrite. A pipe is opened without waiting for a
// reader: ENXIO says there is none yet, so it is tried again for a while and
// then given up, rather than waiting for ever.
int OpenToOverwrite(const std::filesystem::path& path) {
    constexpr int kTries = 40;  // 2 s
    for (int tried = 0;; ++tried) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // a reader is there: write as it reads
            return fd;
        }
        if (errno != ENXIO || tried + 1 == kTries)
            return -1;
        ::usleep(50'000);
    }
}

std::optional<int> WriteInPlace(const std::filesystem::path& path, bool regular, std::span<const std::uint8_t> bytes) {
    UniqueFd fd(OpenToOverwrite(path));
    if (fd.Get() < 0)
        return errno;
    if (!WriteAll(fd.Get(), bytes))
        return errno;
    if (regular && (::ftruncate(fd.Get(), static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd.Get()) != 0))
        return errno;
    if (!fd.Close())
        return errno;
    return std::nullopt;
}

// The new file takes the old one's owner where permitted (a user may give a
// file only to a group of their own) and then its mode: chown clears the
// set-id bits.
void TakeOver(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    (void)::fchmod(fd, old.st_mode & 07777);
}

}  // namespace

std::optional<std::string> WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const auto resolved = ResolveTarget(path);
    if (const int* error = std::get_if<int>(&resolved))
        return Reason(path, *error);
    const Target& target = std::get<Target>(resolved);
    // Renaming over a file needs only its folder's permission: a file its
    // user made read-only is kept as cp keeps it, with the same reason.
    if (target.stat && S_ISREG(target.stat->st_mode) &&
        ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
        return Reason(path, errno);
    if (target.stat && !S_ISREG(target.stat->st_mode)) {
        if (const auto error = WriteInPlace(target.path, false, bytes))
            return *error == ENXIO && S_ISFIFO(target.stat->st_mode)
                       ? path.string() + ": nobody reads this pipe (waited 2 s); start its reader first"
                       : Reason(path, *error);
        return std::nullopt;
    }
    std::filesystem::path temporary;
    UniqueFd fd(CreateTemporary(target.path.parent_path().empty() ? "." : target.path.parent_path(), temporary));
    if (fd.Get() < 0)
        return Reason(path, errno);
    if (target.stat)
        TakeOver(fd.Get(), *target.stat);
    const bool written = WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
    const int writeError = errno;
    if (!fd.Close() || !written) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        return Reason(path, error);
    }
    if (target.stat && target.stat->st_nlink > 1) {
        // The bytes are on the disk in the temporary; should the overwrite
        // fail half-way, they stay there and the reason says where.
        if (const auto error = WriteInPlace(target.path, true, bytes))
            return Reason(path, *error) + "; the new file was kept as " + temporary.string();
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    if (::rename(temporary.c_str(), target.path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Reason(path, error);
    }
    return std::nullopt;
}

std::optional<std::string> WriteToStream(int fd, const std::string& name, std::span<const std::uint8_t> bytes) {
    if (!WriteAll(fd, bytes))
        return name + ": " + std::strerror(errno);
    return std::nullopt;
}
