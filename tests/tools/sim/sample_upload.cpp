/*
 * Paints a computed four-grey logo, runs it through the uploader's own packing and then its packet
 * building, and copies the shared results out so that each caller owns its sample.
 */
#include "tests/tools/sim/sample_upload.hpp"

#include "logo/logo.hpp"

#include <vector>

SampleUpload MakeSampleUpload() {
    SampleUpload upload;
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kLogoHeight; ++y) {
        for (int x = 0; x < kLogoWidth; ++x) {
            const auto code = static_cast<std::uint8_t>((x / 7 + y / 3 + (x * y) % 5) % 4);
            upload.codes[y * kLogoWidth + x] = code;
            pixels.push_back(CodeColour(code));
        }
    }
    LogoImage image(kLogoWidth, kLogoHeight, kLogoBitsPerPixel, std::move(pixels));
    PackLogo(image);
    BuildLogoPackets();
    upload.packets = LogoPacket;
    for (int n = 0; n < kPacketCount; ++n)
        upload.texts[n] = LogoPacketText[n].data();
    return upload;
}

std::string QuotedBase64(const std::uint8_t* bytes, int count) {
    // Four characters for each started group of three bytes, plus the terminating NUL: 158 bytes
    // give 4 * 53 + 1 = 213.
    std::vector<char> text(static_cast<std::size_t>(4 * ((count + 2) / 3) + 1));
    Base64Encode(static_cast<std::uint8_t>(count), bytes, text.data());
    return '"' + std::string(text.data()) + '"';
}
