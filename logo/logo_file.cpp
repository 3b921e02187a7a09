#include "logo/logo_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <cstdio>
#include <random>
#include <unistd.h>

const std::array<std::uint32_t, 16> kLogoFilePalette = {
    kBlack,    0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, kLightGrey,
    kDarkGrey, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, kWhite,
};

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kPaletteSize = 16;
constexpr int kRowBytes = (kLogoWidth * 4 + 31) / 32 * 4;  // 52: 50 bytes of pixels, padded
constexpr int kPixelOffset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize * 4;
constexpr int kPixelsPerMetre = 2835;  // 72 dpi

// Palette index of each code: white, light grey, dark grey, black.
constexpr std::array<std::uint8_t, 4> kCodeIndex = {15, 7, 8, 0};

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::uint8_t IndexAt(const LogoCodes& codes, int x, int y) {
    return kCodeIndex[CodeAt(codes, x, y) & 3];
}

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

}  // namespace

std::vector<std::uint8_t> EncodeLogoBmp(const LogoCodes& codes) {
    constexpr std::uint32_t imageSize = kRowBytes * kLogoHeight;
    std::vector<std::uint8_t> file;
    file.reserve(kPixelOffset + imageSize);
    file.push_back('B');
    file.push_back('M');
    Put32(file, kPixelOffset + imageSize);
    Put32(file, 0);  // reserved
    Put32(file, kPixelOffset);

    Put32(file, kInfoHeaderSize);
    Put32(file, kLogoWidth);
    Put32(file, kLogoHeight);  // positive: bottom-up rows
    Put16(file, 1);            // planes
    Put16(file, 4);            // bits per pixel
    Put32(file, 0);            // no compression
    Put32(file, imageSize);
    Put32(file, kPixelsPerMetre);
    Put32(file, kPixelsPerMetre);
    Put32(file, kPaletteSize);
    Put32(file, 0);  // all colours important

    for (const std::uint32_t rgb : kLogoFilePalette) {
        file.push_back(static_cast<std::uint8_t>(rgb));        // blue
        file.push_back(static_cast<std::uint8_t>(rgb >> 8));   // green
        file.push_back(static_cast<std::uint8_t>(rgb >> 16));  // red
        file.push_back(0);
    }

    for (int y = kLogoHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kLogoWidth; x += 2)
            file.push_back(static_cast<std::uint8_t>(IndexAt(codes, x, y) << 4 | IndexAt(codes, x + 1, y)));
        file.insert(file.end(), kRowBytes - kLogoWidth / 2, 0);
    }
    return file;
}

namespace {

// A fresh file beside path (so that the rename stays on one file system),
// created with O_EXCL under a name nobody holds; the umask applies as to any
// new file. -1 with errno set when none could be made.
int CreateTemporary(const std::filesystem::path& path, std::string& name) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(random()));
        name = path.string() + suffix;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

std::optional<std::string> WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::string temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0)
        return Reason(path, errno);
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        return Reason(path, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Reason(path, error);
    }
    return std::nullopt;
}
