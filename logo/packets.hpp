// The ten upload packets and their Base64 texts.
//
// How it works: the 1500 packed pixel bytes are cut into ten pieces of 150;
// each packet is sequence number, packet count, width, height, the piece,
// and the Adler-32 of those 154 bytes, most significant byte first. Each
// 158-byte packet becomes a 212-character Base64 text, NUL-terminated, which
// goes to the phone inside one AT+LOGO="..." command.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kPacketCount = 10;
inline constexpr int kPacketSize = 158;
inline constexpr int kPacketPixelBytes = 150;
inline constexpr int kPacketTextSize = 217;  // 212 characters, the NUL and four spare zeros
inline constexpr int kPacketTextLength = 212;

using LogoPacketBytes = std::array<std::uint8_t, kPacketSize>;
using LogoPacketChars = std::array<char, kPacketTextSize>;

// Packet and text n (sequence number n) sit at index n - 1. All zero at start.
extern std::array<LogoPacketBytes, kPacketCount> LogoPacket;
extern std::array<LogoPacketChars, kPacketCount> LogoPacketText;

// Rebuilds all ten packets and texts from PackedLogo.
void BuildLogoPackets();

// Adler-32 (RFC 1950) of length bytes; 1 for an empty run.
std::uint32_t Adler32(const std::uint8_t* data, std::int32_t length);

// Stores value at buffer[i..i+3], most significant byte first.
void PutBigEndian32(std::uint8_t* buffer, std::uint8_t i, std::uint32_t value);

// Standard Base64 (RFC 4648, "=" padding, no line breaks) of count bytes into
// output, NUL-terminated; output must hold 4 * ceil(count / 3) + 1 characters.
void Base64Encode(std::uint8_t count, const std::uint8_t* input, char* output);
