#include "picture/picture_source.hpp"

#include "system/unique_fd.hpp"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

PictureBytes Failure(const char* reason, const std::string& name, std::vector<std::string> more = {}) {
    more.insert(more.begin(), name);
    return {{}, {"Picture", reason, std::move(more)}};
}

PictureBytes SystemFailure(const std::string& name) {
    return Failure(QT_TRANSLATE_NOOP("Picture", "%1: %2"), name, {std::strerror(errno)});
}

PictureBytes TooLarge(const std::string& name) {
    return Failure(
        QT_TRANSLATE_NOOP("Picture", "%1: the file is larger than %2 MB, more than any picture this program reads"),
        name, {std::to_string(kMaxPictureFileBytes >> 20)});
}

// Reads to the end, or stops one byte past the cap; -1 with errno set when
// a read fails. A regular file's size is known, so its bytes are read into
// one allocation, never copied to a larger one.
std::int64_t ReadAll(int fd, std::string& bytes) {
    constexpr std::int64_t kLimit = kMaxPictureFileBytes + 1;
    struct stat status {};
    const std::int64_t known = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? status.st_size : 0;
    bytes.resize(static_cast<std::size_t>(std::min(kLimit, std::max<std::int64_t>(known + 1, 1 << 20))));
    std::int64_t length = 0;
    while (length < kLimit) {
        if (length == static_cast<std::int64_t>(bytes.size()))
            bytes.resize(static_cast<std::size_t>(std::min(kLimit, 2 * length)));
        const ssize_t got = ::read(fd, bytes.data() + length, bytes.size() - static_cast<std::size_t>(length));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        length += got;
    }
    bytes.resize(static_cast<std::size_t>(length));
    return length;
}

PictureBytes ReadStream(int fd, const std::string& name) {
    PictureBytes result;
    const std::int64_t length = ReadAll(fd, result.bytes);
    if (length < 0)
        return SystemFailure(name);
    if (length > kMaxPictureFileBytes)
        return TooLarge(name);
    if (length == 0)
        return Failure(QT_TRANSLATE_NOOP("Picture", "%1: the file is empty"), name);
    return result;
}

// The regular file at `path`, open; or the reason it is none.
int OpenRegular(const std::string& path, PictureBytes& failure) {
    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status {};
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0)
        failure = SystemFailure(path);
    else if (S_ISDIR(status.st_mode))
        failure = Failure(QT_TRANSLATE_NOOP("Picture", "%1: is a folder, not a picture"), path);
    else if (!S_ISREG(status.st_mode))
        failure = Failure(
            QT_TRANSLATE_NOOP("Picture",
                              "%1: is not a regular file (a pipe, a device or a socket), so it cannot be a picture"),
            path);
    else if (status.st_size > kMaxPictureFileBytes)
        failure = TooLarge(path);
    else if (status.st_size == 0)
        failure = Failure(QT_TRANSLATE_NOOP("Picture", "%1: the file is empty"), path);
    return failure.error.Empty() ? file.Release() : -1;
}

}  // namespace

PictureBytes LoadPictureFile(const std::string& path) {
    PictureBytes failure;
    const UniqueFd file(OpenRegular(path, failure));
    return file.Get() < 0 ? failure : ReadStream(file.Get(), path);
}

CoreText CopyPictureFile(const std::string& path, int to) {
    PictureBytes failure;
    const UniqueFd file(OpenRegular(path, failure));
    if (file.Get() < 0)
        return failure.error;
    std::int64_t copied = 0;
    while (copied <= kMaxPictureFileBytes) {
        const ssize_t sent = ::sendfile(to, file.Get(), nullptr, 1 << 24);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0)
            return SystemFailure(path).error;
        if (sent == 0)
            break;
        copied += sent;
    }
    if (copied > kMaxPictureFileBytes)
        return TooLarge(path).error;
    if (copied == 0)
        return Failure(QT_TRANSLATE_NOOP("Picture", "%1: the file is empty"), path).error;
    return {};
}

PictureBytes LoadPictureStream(int fd, const std::string& name) {
    return ReadStream(fd, name);
}

std::string SniffedFileFormat(const std::string& path) {
    PictureBytes failure;
    const UniqueFd file(OpenRegular(path, failure));
    if (file.Get() < 0)
        return {};
    // As much as SniffedFormat looks at.
    std::string start(4096, '\0');
    ssize_t got = 0;
    do
        got = ::pread(file.Get(), start.data(), start.size(), 0);
    while (got < 0 && errno == EINTR);
    start.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return SniffedFormat(start);
}

std::string SniffedFormat(std::string_view bytes) {
    using namespace std::string_view_literals;
    static constexpr std::pair<std::string_view, const char*> kSignatures[] = {
        {"\xff\xd8\xff"sv, "jpeg"}, {"\x89PNG\r\n\x1a\n"sv, "png"},
        {"GIF8"sv, "gif"},          {"II*\0"sv, "tiff"},
        {"MM\0*"sv, "tiff"},        {"BM"sv, "bmp"},
        {"\0\0\1\0"sv, "ico"},      {"\x1f\x8b"sv, "svgz"},
        {"icns"sv, "icns"},         {"\x8aMNG"sv, "mng"},
    };
    const std::string_view start = bytes.substr(0, 4096);
    for (const auto& [signature, format] : kSignatures)
        if (start.starts_with(signature))
            return format;
    if (start.size() >= 12 && start.starts_with("RIFF") && start.substr(8, 4) == "WEBP")
        return "webp";
    if (start.find("<svg") != std::string_view::npos || start.find(":svg") != std::string_view::npos)
        return "svg";
    return {};
}
