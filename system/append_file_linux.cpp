#include "system/append_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int AppendFile::Open(const std::filesystem::path& path) {
    // Non-blocking only for the open itself: a pipe without a reader then
    // fails with ENXIO rather than waiting for one.
    UniqueFd opened(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666));
    if (!opened)
        return errno;
    struct stat status {};
    if (::fstat(opened.Get(), &status) != 0)
        return errno;
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    const int flags = ::fcntl(opened.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(opened.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return errno;
    regular = S_ISREG(status.st_mode);
    // The start is read back through a descriptor of its own, on the very
    // file opened; a file the user may not read has none.
    if (regular)
        reader.Reset(::open(("/proc/self/fd/" + std::to_string(opened.Get())).c_str(), O_RDONLY | O_CLOEXEC));
    fd = std::move(opened);
    return 0;
}

std::uint64_t AppendFile::Size() const {
    struct stat status {};
    if (!regular || ::fstat(fd.Get(), &status) != 0)
        return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

std::string AppendFile::Head(std::size_t count) const {
    if (!reader)
        return {};
    std::string head(count, '\0');
    const ssize_t got = ::pread(reader.Get(), head.data(), count, 0);
    head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return head;
}

char AppendFile::LastByte() const {
    const std::uint64_t size = Size();
    if (size == 0)
        return '\0';
    char last = '\0';
    if (!reader || ::pread(reader.Get(), &last, 1, static_cast<off_t>(size - 1)) != 1)
        return '\0';
    return last;
}

int AppendFile::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd.Get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (regular && ::fdatasync(fd.Get()) != 0)
        return errno;
    return 0;
}
