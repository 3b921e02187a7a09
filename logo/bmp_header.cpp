#include "logo/bmp_header.hpp"

#include "system/byte_order.hpp"

namespace {

// A field at `at`, or 0 where the bytes end before it does.
template <typename Number>
Number Field(std::span<const std::uint8_t> file, std::size_t at) {
    return at + sizeof(Number) <= file.size() ? ReadLittleEndian<Number>(file.data() + at) : Number{0};
}

}  // namespace

BmpHeader ReadBmpHeader(std::span<const std::uint8_t> file) {
    BmpHeader h;
    h.fileSize = Field<std::uint32_t>(file, 2);
    h.dataOffset = Field<std::uint32_t>(file, 10);
    constexpr std::size_t at = kBmpFileHeaderSize;
    h.headerSize = Field<std::uint32_t>(file, at);
    if (h.headerSize == kBmpCoreHeaderSize) {
        h.width = Field<std::uint16_t>(file, at + 4);
        h.height = Field<std::uint16_t>(file, at + 6);
        h.planes = Field<std::uint16_t>(file, at + 8);
        h.bitsPerPixel = Field<std::uint16_t>(file, at + 10);
        return h;
    }
    h.width = Field<std::int32_t>(file, at + 4);
    const std::int64_t height = Field<std::int32_t>(file, at + 8);
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    h.planes = Field<std::uint16_t>(file, at + 12);
    h.bitsPerPixel = Field<std::uint16_t>(file, at + 14);
    if (h.headerSize >= kBmpInfoHeaderSize) {
        h.compression = Field<std::uint32_t>(file, at + 16);
        h.imageSize = Field<std::uint32_t>(file, at + 20);
        h.xDensity = Field<std::uint32_t>(file, at + 24);
        h.yDensity = Field<std::uint32_t>(file, at + 28);
        h.coloursUsed = Field<std::uint32_t>(file, at + 32);
    }
    return h;
}

bool KnownBmpHeaderSize(std::uint32_t size) {
    switch (size) {
    case 12:   // OS/2 1.x core
    case 16:   // OS/2 2.x, short form
    case 40:   // Windows 3
    case 52:   // with the RGB masks
    case 56:   // with the RGBA masks
    case 64:   // OS/2 2.x, full form
    case 108:  // version 4
    case 124:  // version 5
        return true;
    default: return false;
    }
}
