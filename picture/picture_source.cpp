#include "picture/picture_source.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

PictureBytes Failure(const QString& name, const std::string& reason) {
    return {{}, name.toStdString() + ": " + reason};
}

// Reads to the end, or stops one byte past the cap; -1 with errno set when
// a read fails.
qint64 ReadAll(int fd, QByteArray& bytes) {
    constexpr qint64 kPiece = 1 << 20;
    qint64 length = 0;
    while (length <= kMaxPictureFileBytes) {
        bytes.resize(length + kPiece);
        const ssize_t got = ::read(fd, bytes.data() + length, static_cast<std::size_t>(kPiece));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        length += got;
    }
    bytes.resize(length);
    return length;
}

PictureBytes ReadStream(int fd, const QString& name) {
    PictureBytes result;
    const qint64 length = ReadAll(fd, result.bytes);
    if (length < 0)
        return Failure(name, std::strerror(errno));
    if (length > kMaxPictureFileBytes)
        return Failure(name, "the file is larger than " + std::to_string(kMaxPictureFileBytes >> 20) +
                                 " MB, more than any picture this program reads");
    if (length == 0)
        return Failure(name, "the file is empty");
    result.bytes.squeeze();
    return result;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

PictureBytes LoadPictureFile(const QString& path) {
    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer.
    const FileDescriptor file(::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        return Failure(path, std::strerror(errno));
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return Failure(path, std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        return Failure(path, "is a folder, not a picture");
    if (!S_ISREG(status.st_mode))
        return Failure(path, "is not a regular file (a pipe, a device or a socket), so it cannot be a picture");
    if (status.st_size > kMaxPictureFileBytes)
        return Failure(path, "the file is larger than " + std::to_string(kMaxPictureFileBytes >> 20) +
                                 " MB, more than any picture this program reads");
    return ReadStream(file.Get(), path);
}

PictureBytes LoadPictureStream(int fd, const QString& name) {
    return ReadStream(fd, name);
}
