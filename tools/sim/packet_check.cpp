/*
 * Takes a logo command's argument apart in layers, quotes, then Base64, then packet fields, and
 * stops at the first layer that fails. CheckLogoArgument drives this: it hands the bytes from
 * Base64Decode to FieldFault and copies the pixels out only when no fault is left. Nothing is kept
 * between calls, and a fault is an ordinary return value that FaultText can put into words.
 */
#include "tools/sim/packet_check.hpp"

#include "logo/logo.hpp"
#include "system/byte_order.hpp"

#include <algorithm>

namespace {

constexpr int kChecksumOffset = kPacketSize - 4;

// The 6-bit value of a Base64 character, or -1.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

PacketFault FieldFault(const std::vector<std::uint8_t>& packet) {
    // Has to come first, since the checks below read fixed offsets; an empty packet stops here
    // too.
    if (packet.size() != kPacketSize)
        return PacketFault::Length;
    // The last four bytes hold the sum of all bytes before them, header included, so this is
    // tested before any header field is believed.
    if (ReadBigEndian<std::uint32_t>(packet.data() + kChecksumOffset) != Adler32(packet.data(), kChecksumOffset))
        return PacketFault::Checksum;
    if (packet[0] < 1 || packet[0] > kPacketCount)
        return PacketFault::Sequence;
    if (packet[1] != kPacketCount)
        return PacketFault::Count;
    if (packet[2] != kLogoWidth)
        return PacketFault::Width;
    if (packet[3] != kLogoHeight)
        return PacketFault::Height;
    return PacketFault::None;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    const std::string_view body = text.substr(0, text.size() - padding);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const char c : body) {
        const int value = Base64Value(c);
        if (value < 0)
            return std::nullopt;
        // For "TWFu", T is 19 and W is 22: 19 * 64 + 22 = 1238 in 12 bits, so 1238 >> 4 gives the
        // byte 77 and the low 4 bits, 6, wait for the next character.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> bitCount));
            bits &= (1u << bitCount) - 1;
        }
    }
    return bytes;
}

PacketCheck CheckLogoArgument(std::string_view argument) {
    PacketCheck check;
    // The size test keeps a lone quote from passing as both the opening and the closing one.
    if (argument.size() < 2 || argument.front() != '"' || argument.back() != '"') {
        check.fault = PacketFault::Quotes;
        return check;
    }
    const std::string_view text = argument.substr(1, argument.size() - 2);
    if (text.find('"') != std::string_view::npos) {
        check.fault = PacketFault::Quotes;
        return check;
    }
    const auto packet = Base64Decode(text);
    if (!packet) {
        check.fault = PacketFault::Base64;
        return check;
    }
    // Set before the fields are checked, so the log can name a packet whose checksum is wrong;
    // such a number may be out of range.
    if (!packet->empty())
        check.sequence = packet->front();
    check.fault = FieldFault(*packet);
    if (check.fault == PacketFault::None)
        std::copy_n(packet->begin() + 4, kPacketPixelBytes, check.piece.begin());
    return check;
}

std::string_view FaultText(PacketFault fault) {
    switch (fault) {
    case PacketFault::None: return "good packet";
    case PacketFault::Quotes: return "bad quotes";
    case PacketFault::Base64: return "bad Base64";
    case PacketFault::Length: return "wrong length";
    case PacketFault::Checksum: return "bad checksum";
    case PacketFault::Sequence: return "bad sequence number";
    case PacketFault::Count: return "bad packet count";
    case PacketFault::Width: return "bad width";
    case PacketFault::Height: return "bad height";
    }
    return "unknown fault";
}
