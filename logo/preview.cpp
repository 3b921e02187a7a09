/*
 * Builds the whole preview as one string, top row first, on a plain path or a colour path.
 */
#include "logo/preview.hpp"

namespace {

std::string TrueColour(int layer, std::uint32_t rgb) {
    // Layer 38 sets the foreground and 48 the background; red is not masked, so rgb must stay
    // within 24 bits.
    return "\x1b[" + std::to_string(layer) + ";2;" + std::to_string(rgb >> 16) + ';' +
           std::to_string((rgb >> 8) & 0xFF) + ';' + std::to_string(rgb & 0xFF) + 'm';
}

}  // namespace

std::string PreviewText(const LogoCodes& codes, bool colour) {
    std::string text;
    if (!colour) {
        constexpr std::array<char, 4> kCharacters = {' ', '.', '+', '#'};
        for (int y = 0; y < kLogoHeight; ++y) {
            for (int x = 0; x < kLogoWidth; ++x)
                text += kCharacters[CodeAt(codes, x, y) & 3];
            text += '\n';
        }
        return text;
    }
    // Needs an even height, because row y + 1 is read too: the last pair is 56 and 57.
    for (int y = 0; y < kLogoHeight; y += 2) {
        for (int x = 0; x < kLogoWidth; ++x)
            text += TrueColour(38, CodeColour(CodeAt(codes, x, y))) +
                    TrueColour(48, CodeColour(CodeAt(codes, x, y + 1))) + "\u2580";
        text += "\x1b[0m\n";
    }
    return text;
}
