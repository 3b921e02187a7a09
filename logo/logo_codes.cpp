/*
 * Converts a logo between a grid of one code per pixel, packed bands of four rows, and an RGB
 * picture. The grid is the middle form: a picture is packed through CodesOf and then PackCodes,
 * and packed bytes become a picture through UnpackLogo and then ImageOf.
 */
#include "logo/logo_codes.hpp"

#include <vector>

namespace {

constexpr int kBandRows = 4;
// Indexed by code, so the order must mirror LogoColourCode in logo.hpp.
constexpr std::array<std::uint32_t, 4> kCodeColours = {kWhite, kLightGrey, kDarkGrey, kBlack};
constexpr std::array<std::uint8_t, kLogoWidth> kWhiteRow{};

// A band's bytes from its four rows of codes: each byte gathers its column's
// rows at once, one store a byte and nothing read back.
void PackBand(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2, const std::uint8_t* r3,
              std::uint8_t* band) {
    // The mask keeps a stray high bit out of the neighbouring row's field. Codes 3, 0, 1, 2 from
    // top to bottom give 3 + 0 + 16 + 128 = 147.
    for (int x = 0; x < kLogoWidth; ++x)
        band[x] = static_cast<std::uint8_t>((r0[x] & 3) | ((r1[x] & 3) << 2) | ((r2[x] & 3) << 4) | ((r3[x] & 3) << 6));
}

}  // namespace

std::uint32_t CodeColour(std::uint8_t code) {
    return kCodeColours[code & 3];
}

PackedPixels PackCodes(const LogoCodes& codes) {
    // The last band has only two rows; the two below read as white.
    const auto row = [&codes](int y) { return y < kLogoHeight ? codes.data() + y * kLogoWidth : kWhiteRow.data(); };
    PackedPixels packed{};
    for (int top = 0; top < kLogoHeight; top += kBandRows)
        PackBand(row(top), row(top + 1), row(top + 2), row(top + 3), packed.data() + (top / kBandRows) * kLogoWidth);
    return packed;
}

LogoCodes UnpackLogo(std::span<const std::uint8_t, kLogoPixelBytes> packed) {
    LogoCodes codes{};
    for (int y = 0; y < kLogoHeight; ++y) {
        // Row 57 lies in band 14 at shift 2.
        const int shift = 2 * (y % kBandRows);
        for (int x = 0; x < kLogoWidth; ++x)
            codes[static_cast<std::size_t>(y * kLogoWidth + x)] = static_cast<std::uint8_t>(
                (packed[static_cast<std::size_t>((y / kBandRows) * kLogoWidth + x)] >> shift) & 3);
    }
    return codes;
}

// Pixel checks no bounds, so the image must already have the logo's size.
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
