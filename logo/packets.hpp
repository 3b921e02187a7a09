// The ten upload packets, their Base64 texts and the commands that carry them.
//
// How it works: the 1500 packed pixel bytes are cut into ten pieces of 150;
// each packet is sequence number, packet count, width, height, the piece,
// and the Adler-32 of those 154 bytes, most significant byte first. Each
// 158-byte packet becomes a 212-character Base64 text, which goes to the
// phone inside one AT+LOGO="..." command. PacketsOf and PacketTextsOf do this
// from a packed record, PacketTextsFor from the codes of a logo (the way
// every sender takes); BuildLogoPackets and LoadLogoPackets fill the
// program's global packets and texts, for the window that keeps them.
#pragma once

#include "logo/logo.hpp"
#include "logo/logo_codes.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kPacketCount = 10;
inline constexpr int kPacketSize = 158;
inline constexpr int kPacketPixelBytes = 150;
inline constexpr int kPacketTextSize = 217;  // 212 characters, the NUL and four spare zeros
inline constexpr int kPacketTextLength = 212;

// What the phone's logo command starts with; the packet text follows in
// double quotes.
inline constexpr std::string_view kLogoCommandPrefix = "AT+LOGO=";

using LogoPacketBytes = std::array<std::uint8_t, kPacketSize>;
using LogoPacketChars = std::array<char, kPacketTextSize>;
// Text n (sequence number n) at index n - 1.
using LogoPacketTexts = std::array<std::string, kPacketCount>;

std::array<LogoPacketBytes, kPacketCount> PacketsOf(const PackedLogoRecord& packed);
LogoPacketTexts PacketTextsOf(const PackedLogoRecord& packed);

// The ten texts that carry the codes to the phone: the one way from a logo
// to the wire, for every window and the command-line tool.
LogoPacketTexts PacketTextsFor(const LogoCodes& codes);

// The command that uploads one packet: AT+LOGO="<text>", without a line end.
std::string LogoCommand(std::string_view packetText);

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
