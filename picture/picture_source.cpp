/*
 * Takes a picture's bytes from a path or an open stream, either into a string (the Load functions)
 * or into another descriptor (the Copy functions), and names a format from the first bytes. A path
 * goes through OpenRegular, which judges the opened file before a byte is read. The loops then
 * count what really arrives, so a file that grows after that check still meets the cap. Nothing is
 * kept between calls, and descriptors passed in are left open for the caller to close.
 */
#include "picture/picture_source.hpp"

#include "system/unique_fd.hpp"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts the name in front of `more`, so it fills %1 and the caller's own values start at %2.
PictureBytes Failure(const char* reason, const std::string& name, std::vector<std::string> more = {}) {
    more.insert(more.begin(), name);
    return {{}, {"Picture", reason, std::move(more)}};
}

// Reads errno, so it must be called before anything else can change it after the failed call.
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
    // The one byte past the cap tells a file of exactly the cap, which is accepted, from a longer
    // one.
    constexpr std::int64_t kLimit = kMaxPictureFileBytes + 1;
    struct stat status {};
    const std::int64_t known = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? status.st_size : 0;
    // The spare byte lets the last read report the end without growing the buffer: a file of
    // 5,000,000 bytes gets 5,000,001. A small file, or a stream of unknown size, starts with 1
    // MiB.
    bytes.resize(static_cast<std::size_t>(std::min(kLimit, std::max<std::int64_t>(known + 1, 1 << 20))));
    std::int64_t length = 0;
    while (length < kLimit) {
        // Without room left, read would be asked for 0 bytes and its 0 would pass for the end of
        // the file. Doubling goes 1, 2, 4 and so on to 256 MiB, then to the limit one byte above.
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
    // Asked of the open descriptor, not of the path, so the answers hold for the very file that
    // will be read even if the path is replaced meanwhile.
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
    // An empty reason means success, so `failure` must come in empty. Release passes the
    // descriptor to the caller, who must close it.
    return failure.error.Empty() ? file.Release() : -1;
}

// The verdict comes after the copying: on a refusal the target already holds bytes, which the
// caller must not use.
CoreText Copied(std::int64_t copied, const std::string& name) {
    if (copied > kMaxPictureFileBytes)
        return TooLarge(name).error;
    if (copied == 0)
        return Failure(QT_TRANSLATE_NOOP("Picture", "%1: the file is empty"), name).error;
    return {};
}

// A regular file's bytes from where it stands, within the kernel.
CoreText SendRegular(int from, int to, const std::string& name) {
    std::int64_t copied = 0;
    // At exactly the cap the loop goes round once more, to learn whether the file ends there. A
    // step moves up to 16 MiB, so the target may end up to that much above the cap before the
    // refusal.
    while (copied <= kMaxPictureFileBytes) {
        const ssize_t sent = ::sendfile(to, from, nullptr, 1 << 24);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0)
            return SystemFailure(name).error;
        if (sent == 0)
            break;
        copied += sent;
    }
    return Copied(copied, name);
}

// A write may take only part of what it is given, so the rest is offered again until nothing is
// left.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

PictureBytes LoadPictureFile(const std::string& path) {
    PictureBytes failure;
    const UniqueFd file(OpenRegular(path, failure));
    return file.Get() < 0 ? failure : ReadStream(file.Get(), path);
}

// When the file is refused on opening, nothing has been written to `to`.
CoreText CopyPictureFile(const std::string& path, int to) {
    PictureBytes failure;
    const UniqueFd file(OpenRegular(path, failure));
    return file.Get() < 0 ? failure.error : SendRegular(file.Get(), to, path);
}

PictureBytes LoadPictureStream(int fd, const std::string& name) {
    return ReadStream(fd, name);
}

CoreText CopyPictureStream(int fd, int to, const std::string& name) {
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        return SendRegular(fd, to, name);
    // A piece at a time through a small buffer: the parent never holds the
    // whole picture beside the memory file.
    std::string piece(1 << 20, '\0');
    std::int64_t copied = 0;
    // poll counts in milliseconds: 10 s becomes 10000. The bound starts afresh with each wait, so
    // a slow stream that keeps sending is not cut off.
    const auto stall = static_cast<int>(std::chrono::milliseconds(kStreamStall).count());
    while (copied <= kMaxPictureFileBytes) {
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, stall);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return SystemFailure(name).error;
        if (ready == 0)
            return Failure(QT_TRANSLATE_NOOP("Picture", "%1: nothing came for %2 s, so reading it was given up"), name,
                           {std::to_string(kStreamStall.count())})
                .error;
        // Never asks beyond one byte past the cap: with exactly the cap copied, it asks for 1
        // byte, and getting it ends the loop as too large.
        const auto wanted = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(piece.size()), kMaxPictureFileBytes + 1 - copied));
        const ssize_t got = ::read(fd, piece.data(), wanted);
        // A non-blocking stream may have nothing after all; going back to poll waits for it
        // instead of failing.
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0)
            return SystemFailure(name).error;
        if (got == 0)
            break;
        if (!WriteAll(to, piece.data(), static_cast<std::size_t>(got)))
            return SystemFailure(name).error;
        copied += got;
    }
    return Copied(copied, name);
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
    // Cuts off the buffer's unread zeros, which could otherwise be taken for header bytes. A
    // failed read leaves an empty string, which shows no format.
    start.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return SniffedFormat(start);
}

namespace {

// A TGA has no signature at all: its header is taken for one when every
// field holds what a TGA writer writes there (a known image type, a colour
// map exactly when it needs one, a known depth, sides), which ImageMagick's
// and every other writer's headers do and the other formats' starts do not.
bool LooksLikeTga(std::string_view header) {
    if (header.size() < 18)
        return false;
    // Through unsigned char first: where char is signed, a byte such as 0xc0 would otherwise
    // become a huge number.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(header[at])); };
    const unsigned mapType = byte(1), type = byte(2), depth = byte(16);
    // The length is stored low byte first: bytes 0 and 1 give 256.
    const unsigned mapDepth = byte(7), mapLength = byte(5) | byte(6) << 8;
    const bool mapped = type == 1 || type == 9;
    const bool known = mapped || type == 2 || type == 3 || type == 10 || type == 11;
    // A map that is present must have entries of a known depth; without one, the type must not
    // need it and bytes 3 to 7 must all be zero.
    const bool map = mapType == 1
                         ? mapLength > 0 && (mapDepth == 15 || mapDepth == 16 || mapDepth == 24 || mapDepth == 32)
                         : mapType == 0 && !mapped && (byte(3) | byte(4) | byte(5) | byte(6) | byte(7)) == 0;
    const bool sides = (byte(12) | byte(13)) != 0 && (byte(14) | byte(15)) != 0;
    return known && map && sides && (depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32) &&
           (byte(17) & 0xc0) == 0;
}

}  // namespace

std::string SniffedFormat(std::string_view bytes) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero bytes inside a signature. As a plain C string, the ico one
    // would be empty and match everything.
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
    // Bytes 4 to 7 hold a length that differs from file to file, so they are skipped.
    if (start.size() >= 12 && start.starts_with("RIFF") && start.substr(8, 4) == "WEBP")
        return "webp";
    // A cursor holds at least one picture; a TGA can start the same way.
    if (start.size() >= 6 && start.starts_with("\0\0\2\0"sv) && (start[4] != 0 || start[5] != 0))
        return "cur";
    // Searched for anywhere in the start, since an XML declaration or comments may come first;
    // ":svg" finds a prefixed root such as <svg:svg>.
    if (start.find("<svg") != std::string_view::npos || start.find(":svg") != std::string_view::npos)
        return "svg";
    // Last, as the weakest evidence. A TGA starting 0 0 2 0 0 0 gets past the cursor test because
    // its count is zero, and is recognised here.
    if (LooksLikeTga(start))
        return "tga";
    return {};
}
