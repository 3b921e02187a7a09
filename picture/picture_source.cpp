#include "picture/picture_source.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

PictureBytes Failure(const char* reason, const QString& name, std::vector<std::string> more = {}) {
    more.insert(more.begin(), name.toStdString());
    return {{}, {"Picture", reason, std::move(more)}};
}

PictureBytes SystemFailure(const QString& name) {
    return Failure(QT_TRANSLATE_NOOP("Picture", "%1: %2"), name, {std::strerror(errno)});
}

PictureBytes TooLarge(const QString& name) {
    return Failure(
        QT_TRANSLATE_NOOP("Picture", "%1: the file is larger than %2 MB, more than any picture this program reads"),
        name, {std::to_string(kMaxPictureFileBytes >> 20)});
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
        return SystemFailure(name);
    if (length > kMaxPictureFileBytes)
        return TooLarge(name);
    if (length == 0)
        return Failure(QT_TRANSLATE_NOOP("Picture", "%1: the file is empty"), name);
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
        return SystemFailure(path);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return SystemFailure(path);
    if (S_ISDIR(status.st_mode))
        return Failure(QT_TRANSLATE_NOOP("Picture", "%1: is a folder, not a picture"), path);
    if (!S_ISREG(status.st_mode))
        return Failure(
            QT_TRANSLATE_NOOP("Picture",
                              "%1: is not a regular file (a pipe, a device or a socket), so it cannot be a picture"),
            path);
    if (status.st_size > kMaxPictureFileBytes)
        return TooLarge(path);
    return ReadStream(file.Get(), path);
}

PictureBytes LoadPictureStream(int fd, const QString& name) {
    return ReadStream(fd, name);
}
