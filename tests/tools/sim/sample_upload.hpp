// A logo for the simulator's tests, cut into packets by the uploader's own
// code (PackCodes, PacketsOf, PacketTextsFor), so the tests check the
// simulator against what the uploader really sends.
#pragma once

#include "tools/sim/logo_assembly.hpp"
#include "logo/packets.hpp"

#include <array>
#include <string>

struct SampleUpload {
    LogoCodes codes{};  // the logo, one code a pixel
    LogoPackets packets{};
    std::array<std::string, kPacketCount> texts;  // 212 Base64 characters each
};

// All four greys, different in every band and slot.
SampleUpload MakeSampleUpload();

// The argument of AT+LOGO for a packet of any bytes: its Base64 in quotes.
std::string QuotedBase64(const std::uint8_t* bytes, int count);
