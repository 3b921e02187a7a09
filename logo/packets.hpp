// The ten upload packets and their Base64 texts.
//
// How it works: the 1500 packed pixel bytes (PackCodes) are cut into ten
// pieces of 150; each packet is sequence number, packet count, width,
// height, the piece, and the Adler-32 of those 154 bytes, most significant
// byte first. Each 158-byte packet becomes a 212-character Base64 text;
// upload/ puts each text into the AT+LOGO command that carries it.
// PacketTextsFor is the one way from a logo's codes to the texts, for every
// window and the command-line tool; PacketsOf and PacketTextsOf are its two
// steps.
#pragma once

#include "logo/logo_codes.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>

inline constexpr int kPacketCount = 10;
inline constexpr int kPacketSize = 158;
inline constexpr int kPacketPixelBytes = 150;
inline constexpr int kPacketTextLength = 212;

using LogoPacketBytes = std::array<std::uint8_t, kPacketSize>;
// Packet n (sequence number n) at index n - 1, and so its text.
using LogoPackets = std::array<LogoPacketBytes, kPacketCount>;
using LogoPacketTexts = std::array<std::string, kPacketCount>;

// The ten packets of a logo packed in the phone's layout.
[[nodiscard]] LogoPackets PacketsOf(std::span<const std::uint8_t, kLogoPixelBytes> packed);
// Their Base64 texts, 212 characters each.
[[nodiscard]] LogoPacketTexts PacketTextsOf(const LogoPackets& packets);

// The ten texts that carry the codes to the phone.
[[nodiscard]] LogoPacketTexts PacketTextsFor(const LogoCodes& codes);

// Adler-32 (RFC 1950) of length bytes; 1 for an empty run.
[[nodiscard]] std::uint32_t Adler32(const std::uint8_t* data, std::int32_t length);

// Stores value at buffer[i..i+3], most significant byte first.
void PutBigEndian32(std::uint8_t* buffer, std::uint8_t i, std::uint32_t value);

// Standard Base64 (RFC 4648, "=" padding, no line breaks) of count bytes into
// output, NUL-terminated; output must hold 4 * ceil(count / 3) + 1 characters.
void Base64Encode(std::uint8_t count, const std::uint8_t* input, char* output);
