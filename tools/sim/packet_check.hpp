// How the phone checks one AT+LOGO command.
//
// How it works: the argument after "AT+LOGO=" must be one Base64 text in
// double quotes. It is decoded strictly (standard alphabet, length a multiple
// of four, "=" padding only at the very end) and must give one 158-byte
// packet whose Adler-32, sequence number, packet count and logo size are
// right. The first fault found is reported, in that order; a good packet hands
// back its sequence number and its 150 pixel bytes.
#pragma once

#include "logo/packets.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

enum class PacketFault { None, Quotes, Base64, Length, Checksum, Sequence, Count, Width, Height };

using LogoPiece = std::array<std::uint8_t, kPacketPixelBytes>;

struct PacketCheck {
    PacketFault fault = PacketFault::None;
    // The packet's first byte, once the text decoded to at least one byte.
    std::optional<int> sequence;
    // The pixel bytes; meaningful only when fault is None.
    LogoPiece piece{};
};

// Strict standard Base64 (RFC 4648); nullopt for any malformed text.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

// Checks the text that follows "AT+LOGO=", quotes included.
PacketCheck CheckLogoArgument(std::string_view argument);

// A few words for the log, e.g. "bad checksum".
std::string_view FaultText(PacketFault fault);
