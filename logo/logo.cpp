#include "logo.hpp"

PackedLogoRecord PackedLogo{};

namespace {

// Keeps every bit of a packed byte but the two of a row slot.
constexpr std::array<std::uint8_t, 4> kSlotMask = {0xFC, 0xF3, 0xCF, 0x3F};

void ForceLogoColours(LogoImage& image) {
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            if (!IsLogoColour(image.Pixel(x, y)))
                image.SetPixel(x, y, kWhite);
}

} // namespace

bool AcceptLogoImage(const LogoImage& image) {
    return image.Height() == kLogoHeight && image.Width() == kLogoWidth
        && image.BitsPerPixel() == kLogoBitsPerPixel;
}

std::uint8_t LogoColourCode(std::uint32_t rgb) {
    switch (rgb) {
    case kBlack: return 3;
    case kDarkGrey: return 2;
    case kLightGrey: return 1;
    default: return 0;
    }
}

bool IsLogoColour(std::uint32_t rgb) {
    return rgb == kBlack || rgb == kDarkGrey || rgb == kLightGrey || rgb == kWhite;
}

void PackLogo(LogoImage& image) {
    ForceLogoColours(image);

    PackedLogo = PackedLogoRecord{};
    PackedLogo.width = kLogoWidth;
    PackedLogo.height = kLogoHeight;
    PackedLogo.pixelDataLength = kLogoPixelBytes;
    PackedLogo.constant = 4;

    for (int y = 0; y < kLogoHeight; ++y) {
        const int slot = y % 4;
        for (int x = 0; x < kLogoWidth; ++x) {
            std::uint8_t& byte = PackedLogo.pixels[(y / 4) * kLogoWidth + x];
            const auto code = LogoColourCode(image.Pixel(x, y));
            byte = static_cast<std::uint8_t>((code << (2 * slot)) | (byte & kSlotMask[slot]));
        }
    }
}
