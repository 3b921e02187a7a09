/*
 * Makes one fixed, repeatable logo and cuts it up, so its codes, packets and texts all describe
 * the same picture.
 */
#include "tests/tools/sim/sample_upload.hpp"

#include <vector>

SampleUpload MakeSampleUpload() {
    SampleUpload upload;
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            upload.codes[y * kLogoWidth + x] = static_cast<std::uint8_t>((x / 7 + y / 3 + (x * y) % 5) % 4);
    upload.packets = PacketsOf(PackCodes(upload.codes));
    upload.texts = PacketTextsFor(upload.codes);
    return upload;
}

std::string QuotedBase64(const std::uint8_t* bytes, int count) {
    // Four characters for every three bytes begun, plus the closing NUL: 159 bytes need 4 * 53 + 1
    // = 213.
    std::vector<char> text(static_cast<std::size_t>(4 * ((count + 2) / 3) + 1));
    Base64Encode(static_cast<std::uint8_t>(count), bytes, text.data());
    return '"' + std::string(text.data()) + '"';
}
