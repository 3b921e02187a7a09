/*
 * Turns a logo into the texts that carry it: PacketTextsFor packs the codes, PacketsOf cuts the
 * bytes into numbered packets with a checksum, and PacketTextsOf encodes each packet. The byte
 * helpers take raw pointers and check no bounds, so their callers must size the buffers.
 */
#include "logo/packets.hpp"

#include <algorithm>

namespace {

constexpr std::uint32_t kAdlerModulus = 65521;
constexpr std::int32_t kAdlerBlock = 5552;  // the largest n with 255n(n+1)/2 + (n+1)(65521-1) < 2^32
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kChecksumOffset = 154;

// The mask lets callers pass a whole byte when only its low six bits count.
char Base64Char(unsigned value) {
    return kBase64Alphabet[value & 63];
}

}  // namespace

// Both sums start each block below the modulus, which the block limit relies on. The single byte
// 0x61 makes both sums 98, giving 0x00620062.
std::uint32_t Adler32(const std::uint8_t* data, std::int32_t length) {
    // Reducing once per block gives the same sums as reducing after every
    // byte: within kAdlerBlock bytes neither sum can overflow 32 bits.
    std::uint32_t s1 = 1;
    std::uint32_t s2 = 0;
    for (std::int32_t start = 0; start < length; start += kAdlerBlock) {
        const std::int32_t end = std::min(length, start + kAdlerBlock);
        for (std::int32_t i = start; i < end; ++i) {
            s1 += data[i];
            s2 += s1;
        }
        s1 %= kAdlerModulus;
        s2 %= kAdlerModulus;
    }
    return (s2 << 16) | s1;
}

void PutBigEndian32(std::uint8_t* buffer, std::uint8_t i, std::uint32_t value) {
    buffer[i] = static_cast<std::uint8_t>(value >> 24);
    buffer[i + 1] = static_cast<std::uint8_t>(value >> 16);
    buffer[i + 2] = static_cast<std::uint8_t>(value >> 8);
    buffer[i + 3] = static_cast<std::uint8_t>(value);
}

void Base64Encode(std::uint8_t count, const std::uint8_t* input, char* output) {
    std::size_t in = 0;
    std::size_t out = 0;
    // The step is taken only while three bytes remain, so the unsigned difference cannot wrap.
    for (; count - in >= 3; in += 3) {
        const unsigned b0 = input[in], b1 = input[in + 1], b2 = input[in + 2];
        output[out++] = Base64Char(b0 >> 2);
        output[out++] = Base64Char(((b0 & 3) << 4) | (b1 >> 4));
        output[out++] = Base64Char(((b1 & 15) << 2) | (b2 >> 6));
        output[out++] = Base64Char(b2);
    }
    // A packet's 158 bytes are 52 triples and a rest of 2: 208 characters, then three more and one
    // "=", 212 in all.
    const std::size_t rest = count - in;
    if (rest == 1) {
        const unsigned b0 = input[in];
        output[out++] = Base64Char(b0 >> 2);
        output[out++] = Base64Char((b0 & 3) << 4);
        output[out++] = '=';
        output[out++] = '=';
    } else if (rest == 2) {
        const unsigned b0 = input[in], b1 = input[in + 1];
        output[out++] = Base64Char(b0 >> 2);
        output[out++] = Base64Char(((b0 & 3) << 4) | (b1 >> 4));
        output[out++] = Base64Char((b1 & 15) << 2);
        output[out++] = '=';
    }
    output[out] = '\0';
}

LogoPackets PacketsOf(std::span<const std::uint8_t, kLogoPixelBytes> packed) {
    LogoPackets packets{};
    for (int n = 1; n <= kPacketCount; ++n) {
        LogoPacketBytes& packet = packets[n - 1];
        packet[0] = static_cast<std::uint8_t>(n);
        packet[1] = kPacketCount;
        packet[2] = kLogoWidth;
        packet[3] = kLogoHeight;
        // Packet 2 takes bytes 150 to 299; a piece is one and a half bands, so packets do not
        // start on band boundaries throughout.
        const auto piece = packed.subspan(static_cast<std::size_t>((n - 1) * kPacketPixelBytes), kPacketPixelBytes);
        std::copy(piece.begin(), piece.end(), packet.begin() + 4);
        // Comes last because the checksum covers the header and the pixels; it fills bytes 154 to
        // 157, the packet's end.
        PutBigEndian32(packet.data(), kChecksumOffset, Adler32(packet.data(), kChecksumOffset));
    }
    return packets;
}

LogoPacketTexts PacketTextsOf(const LogoPackets& packets) {
    LogoPacketTexts texts;
    for (int i = 0; i < kPacketCount; ++i) {
        std::string& text = texts[i];
        text.resize(kPacketTextLength + 1);  // room for the NUL the encoder ends with
        Base64Encode(kPacketSize, packets[i].data(), text.data());
        // Drops the NUL again, so that size() counts only the text.
        text.resize(kPacketTextLength);
    }
    return texts;
}

LogoPacketTexts PacketTextsFor(const LogoCodes& codes) {
    return PacketTextsOf(PacketsOf(PackCodes(codes)));
}
