#include "logo/logo.hpp"

#include <string>

namespace {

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
