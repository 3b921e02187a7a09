// The ten upload packets and their Base64 texts.
//
// How it works: the 1500 packed pixel bytes are cut into ten pieces of 150;
// each packet is sequence number, packet count, width, height, the piece,
// and the Adler-32 of those 154 bytes, most significant byte first. Each
// 158-byte packet becomes a 212-character Base64 text; upload/ puts each
// text into the AT+LOGO command that carries it. PacketsOf and PacketTextsOf do this
// from a packed record, PacketTextsFor from the codes of a logo (the way
// every sender takes); BuildLogoPackets and LoadLogoPackets fill the
// program's global packets and texts, for the window that keeps them.
#pragma once

#include "logo/logo.hpp"
#include "logo/logo_codes.hpp"

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kPacketCount = 10;
inline constexpr int kPacketSize = 158;
inline constexpr int kPacketPixelBytes = 150;
inline constexpr int kPacketTextSize = 217;  // 212 characters, the NUL and four spare zeros
inline constexpr int kPacketTextLength = 212;

using LogoPacketBytes = std::array<std::uint8_t, kPacketSize>;
using LogoPacketChars = std::array<char, kPacketTextSize>;
// Text n (sequence number n) at index n - 1.
using LogoPacketTexts = std::array<std::string, kPacketCount>;

std::array<LogoPacketBytes, kPacketCount> PacketsOf(const PackedLogoRecord& packed);
LogoPacketTexts PacketTextsOf(const PackedLogoRecord& packed);

// The ten texts that carry the codes to the phone: the one way from a logo
// to the wire, for every window and the command-line tool.
LogoPacketTexts PacketTextsFor(const LogoCodes& codes);

// Packet and text n (sequence number n) sit at index n - 1. All zero at start.
extern std::array<LogoPacketBytes, kPacketCount> LogoPacket;
extern std::array<LogoPacketChars, kPacketCount> LogoPacketText;

// Rebuilds all ten packets and texts from PackedLogo.
void BuildLogoPackets();
// PackedLogo, the packets and their texts made from the codes, for the
// window that keeps them.
void LoadLogoPackets(const LogoCodes& codes);

// Adler-32 (RFC 1950) of length bytes; 1 for an empty run.
std::uint32_t Adler32(const std::uint8_t* data, std::int32_t length);

// Stores value at buffer[i..i+3], most significant byte first.
void PutBigEndian32(std::uint8_t* buffer, std::uint8_t i, std::uint32_t value);

// Standard Base64 (RFC 4648, "=" padding, no line breaks) of count bytes into
// output, NUL-terminated; output must hold 4 * ceil(count / 3) + 1 characters.
void Base64Encode(std::uint8_t count, const std::uint8_t* input, char* output);
