/*
 * Fills the global logo records in two steps; PackLogo must run first, because BuildLogoPackets
 * reads PackedLogo.
 */
#include "logo/logo_globals.hpp"

#include "logo/logo.hpp"

#include <algorithm>

PackedLogoRecord PackedLogo{};
LogoPackets LogoPacket{};
std::array<LogoPacketChars, kPacketCount> LogoPacketText{};

void PackLogo(LogoImage& image) {
    ForceLogoColours(image);
    PackedLogo = {kLogoWidth, kLogoHeight, kLogoPixelBytes, 4, PackCodes(CodesOf(image))};
}

void BuildLogoPackets() {
    LogoPacket = PacketsOf(PackedLogo.pixels);
    const LogoPacketTexts texts = PacketTextsOf(LogoPacket);
    // Each copy fills 212 characters; the zeros set here terminate the text.
    LogoPacketText = {};
    for (int i = 0; i < kPacketCount; ++i)
        std::copy(texts[i].begin(), texts[i].end(), LogoPacketText[i].begin());
}
