#include "logo/logo.hpp"

#include <algorithm>

PackedLogoRecord PackedLogo{};

namespace {

// An accepted image is exactly kLogoWidth wide, so its rows follow each
// other in Pixels().
const std::uint32_t* LogoRow(const LogoImage& image, int y) {
    return image.Pixels().data() + static_cast<std::size_t>(y) * kLogoWidth;
}

// The byte of column x in a band holds the band's rows from the top one in
// bits 0-1 to the bottom one in bits 6-7; the last band has only two rows,
// and its upper bits stay 0 (white).
void PackBand(const LogoImage& image, int band, std::uint8_t* out) {
    const int top = band * 4;
    const int rows = std::min(4, kLogoHeight - top);
    for (int slot = 0; slot < rows; ++slot) {
        const std::uint32_t* row = LogoRow(image, top + slot);
        for (int x = 0; x < kLogoWidth; ++x)
            out[x] = static_cast<std::uint8_t>(out[x] | (LogoColourCode(row[x]) << (2 * slot)));
    }
}

std::string BitsPerPixelReason(int bits) {
    return "The file has " + std::to_string(bits) + (bits == 1 ? " bit" : " bits") + " per pixel; a logo file has " +
           std::to_string(kLogoBitsPerPixel) + " (16 colours).";
}

}  // namespace

LogoVerdict CheckLogoImage(const LogoImage& image) {
    if (image.Height() != kLogoHeight)
        return {LogoRefusal::Height, "The picture is " + std::to_string(image.Height()) + " pixels high; a logo is " +
                                         std::to_string(kLogoHeight) + "."};
    if (image.Width() != kLogoWidth)
        return {LogoRefusal::Width, "The picture is " + std::to_string(image.Width()) + " pixels wide; a logo is " +
                                        std::to_string(kLogoWidth) + "."};
    if (image.BitsPerPixel() != kLogoBitsPerPixel)
        return {LogoRefusal::BitsPerPixel, BitsPerPixelReason(image.BitsPerPixel())};
    return {};
}

bool AcceptLogoImage(const LogoImage& image) {
    return CheckLogoImage(image).Accepted();
}

void ForceLogoColours(LogoImage& image) {
    // A plain select per pixel (no branch, no call) over a count known at
    // compile time lets the compiler vectorise the walk.
    for (std::uint32_t& rgb : image.MutablePixels().first<kLogoWidth * kLogoHeight>())
        rgb = IsLogoColour(rgb) ? rgb : kWhite;
}

PackedLogoRecord PackImage(const LogoImage& image) {
    PackedLogoRecord packed;
    packed.pixels.fill(0);
    packed.width = kLogoWidth;
    packed.height = kLogoHeight;
    packed.pixelDataLength = kLogoPixelBytes;
    packed.constant = 4;
    for (int band = 0; band * 4 < kLogoHeight; ++band)
        PackBand(image, band, packed.pixels.data() + band * kLogoWidth);
    return packed;
}

void PackLogo(LogoImage& image) {
    ForceLogoColours(image);
    PackedLogo = PackImage(image);
}
