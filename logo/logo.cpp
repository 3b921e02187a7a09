#include "logo/logo.hpp"

#include <algorithm>
#include <string>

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

// One source per case, so that a translation words each whole sentence.
CoreText Reason(const char* source, int found, int wanted) {
    return {"LogoRule", source, {std::to_string(found), std::to_string(wanted)}};
}

CoreText BitsPerPixelReason(int bits) {
    return Reason(
        bits == 1 ? QT_TRANSLATE_NOOP("LogoRule", "The file has %1 bit per pixel; a logo file has %2 (16 colours).")
                  : QT_TRANSLATE_NOOP("LogoRule", "The file has %1 bits per pixel; a logo file has %2 (16 colours)."),
        bits, kLogoBitsPerPixel);
}

}  // namespace

LogoVerdict CheckLogoImage(const LogoImage& image) {
    if (image.Height() != kLogoHeight)
        return {LogoRefusal::Height,
                Reason(QT_TRANSLATE_NOOP("LogoRule", "The picture is %1 pixels high; a logo is %2."), image.Height(),
                       kLogoHeight)};
    if (image.Width() != kLogoWidth)
        return {LogoRefusal::Width,
                Reason(QT_TRANSLATE_NOOP("LogoRule", "The picture is %1 pixels wide; a logo is %2."), image.Width(),
                       kLogoWidth)};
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
