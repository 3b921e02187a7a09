// The program's global records of the logo last opened: PackedLogo, the ten
// LogoPacket records and the ten LogoPacketText buffers, under the names and
// in the layouts the program has always given them.
//
// How it works: an accepted Open, and nothing else, calls PackLogo on the
// file's picture (which turns its foreign colours white) and then
// BuildLogoPackets; the records then hold that logo until the next accepted
// Open, whatever Import, the editor or a refused Open do meanwhile. They are
// a record of what was opened and nothing more: no part of the program reads
// them, and no upload ever does. Every upload makes its texts from the codes
// the document hands it (PacketTextsFor in packets.hpp), through the same
// packing and packets as these.
#pragma once

#include "logo/logo_codes.hpp"
#include "logo/logo_image.hpp"
#include "logo/packets.hpp"

#include <array>
#include <cstdint>

// The packed logo with its header, as Open keeps it.
struct PackedLogoRecord {
    std::uint8_t width;
    std::uint8_t height;
    std::uint16_t pixelDataLength;
    std::uint8_t constant;
    PackedPixels pixels;
};

// A packet's text buffer: 212 characters, the NUL and four spare zeros.
inline constexpr int kPacketTextSize = 217;
using LogoPacketChars = std::array<char, kPacketTextSize>;

// All zero at start; rewritten as a whole by every PackLogo.
extern PackedLogoRecord PackedLogo;
// Packet and text n (sequence number n) sit at index n - 1. All zero at start.
extern LogoPackets LogoPacket;
extern std::array<LogoPacketChars, kPacketCount> LogoPacketText;

// Forces foreign colours to white in the image, then fills PackedLogo.
// The image must have been accepted by AcceptLogoImage.
void PackLogo(LogoImage& image);

// Rebuilds all ten packets and texts from PackedLogo.
void BuildLogoPackets();
