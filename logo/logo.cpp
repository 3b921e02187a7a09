#include "logo/logo.hpp"

#include <algorithm>

PackedLogoRecord PackedLogo{};

namespace {

// An accepted image is exactly kLogoWidth wide, so its rows follow each
// other in Pixels().
const std::uint32_t* LogoRow(const LogoImage& image, int y) {
    return image.Pixels().data() + static_cast<std::size_t>(y) * kLogoWidth;
}

void ForceLogoColours(LogoImage& image) {
    // A plain select per pixel (no branch, no call) lets the compiler
    // vectorise the walk.
    for (std::uint32_t& rgb : image.MutablePixels().first(kLogoWidth * kLogoHeight))
        rgb = IsLogoColour(rgb) ? rgb : kWhite;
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

}  // namespace

bool AcceptLogoImage(const LogoImage& image) {
    return image.Height() == kLogoHeight && image.Width() == kLogoWidth && image.BitsPerPixel() == kLogoBitsPerPixel;
}

void PackLogo(LogoImage& image) {
    ForceLogoColours(image);

    PackedLogo = PackedLogoRecord{};
    PackedLogo.width = kLogoWidth;
    PackedLogo.height = kLogoHeight;
    PackedLogo.pixelDataLength = kLogoPixelBytes;
    PackedLogo.constant = 4;

    for (int band = 0; band * 4 < kLogoHeight; ++band)
        PackBand(image, band, PackedLogo.pixels.data() + band * kLogoWidth);
}
