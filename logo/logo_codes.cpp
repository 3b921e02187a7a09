#include "logo/logo_codes.hpp"

#include <vector>

namespace {

constexpr int kBandRows = 4;
constexpr std::array<std::uint32_t, 4> kCodeColours = {kWhite, kLightGrey, kDarkGrey, kBlack};

}  // namespace

std::uint32_t CodeColour(std::uint8_t code) {
    return kCodeColours[code & 3];
}

PackedPixels PackCodes(const LogoCodes& codes) {
    PackedPixels packed{};
    for (int top = 0; top < kLogoHeight; top += kBandRows) {
        std::uint8_t* band = packed.data() + (top / kBandRows) * kLogoWidth;
        for (int slot = 0; slot < kBandRows && top + slot < kLogoHeight; ++slot) {
            const std::uint8_t* row = codes.data() + (top + slot) * kLogoWidth;
            for (int x = 0; x < kLogoWidth; ++x)
                band[x] = static_cast<std::uint8_t>(band[x] | ((row[x] & 3) << (2 * slot)));
        }
    }
    return packed;
}

LogoCodes UnpackLogo(std::span<const std::uint8_t, kLogoPixelBytes> packed) {
    LogoCodes codes{};
    for (int y = 0; y < kLogoHeight; ++y) {
        const int shift = 2 * (y % kBandRows);
        for (int x = 0; x < kLogoWidth; ++x)
            codes[static_cast<std::size_t>(y * kLogoWidth + x)] = static_cast<std::uint8_t>(
                (packed[static_cast<std::size_t>((y / kBandRows) * kLogoWidth + x)] >> shift) & 3);
    }
    return codes;
}

LogoCodes CodesOf(const LogoImage& image) {
    LogoCodes codes{};
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            codes[static_cast<std::size_t>(y * kLogoWidth + x)] = LogoColourCode(image.Pixel(x, y));
    return codes;
}

LogoImage ImageOf(const LogoCodes& codes) {
    std::vector<std::uint32_t> pixels(codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i)
        pixels[i] = CodeColour(codes[i]);
    return LogoImage(kLogoWidth, kLogoHeight, kLogoBitsPerPixel, std::move(pixels));
}
