// The phone's checks of one AT+LOGO argument, against packets made by the
// uploader's own encoder.
#include "tools/sim/packet_check.hpp"
#include "tests/tools/sim/sample_upload.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A copy of a packet with its checksum made right again, so that one field
// alone is wrong.
std::string Resealed(LogoPacketBytes packet) {
    // The last four bytes hold the Adler-32 of everything before them, high byte first: bytes 0 to
    // 153 are summed and 154 to 157 hold the sum. The packet came by value, so the caller's copy
    // is unchanged.
    PutBigEndian32(packet.data(), kPacketSize - 4, Adler32(packet.data(), kPacketSize - 4));
    return QuotedBase64(packet.data(), kPacketSize);
}

// One row of the table: how to spoil the sample packet, and the fault the check must then name.
struct FaultCase {
    const char* name;
    std::function<std::string(const LogoPacketBytes&, const std::string&)> argument;  // from packet 4 and its text
    PacketFault fault;
};

// Most cases spoil one thing and keep the rest right. The replaced characters leave the text at
// 212, so its length gives nothing away. Cases that change a header field take the packet by value
// and reseal it, since the changed byte alone would also make the checksum wrong.
const std::vector<FaultCase> kFaultCases = {
    {"good packet", [](auto&, auto& text) { return '"' + text + '"'; }, PacketFault::None},
    {"no quotes", [](auto&, auto& text) { return text; }, PacketFault::Quotes},
    {"opening quote missing", [](auto&, auto& text) { return text + '"'; }, PacketFault::Quotes},
    {"closing quote missing", [](auto&, auto& text) { return '"' + text; }, PacketFault::Quotes},
    {"quote inside", [](auto&, auto& text) { return '"' + text.substr(0, 100) + '"' + text.substr(101) + '"'; },
     PacketFault::Quotes},
    {"nothing at all", [](auto&, auto&) { return std::string(); }, PacketFault::Quotes},
    {"a lone quote", [](auto&, auto&) { return std::string("\""); }, PacketFault::Quotes},
    {"character outside the alphabet",
     [](auto&, auto& text) { return '"' + text.substr(0, 50) + '*' + text.substr(51) + '"'; }, PacketFault::Base64},
    {"line noise byte", [](auto&, auto& text) { return '"' + text.substr(0, 50) + '\xFF' + text.substr(51) + '"'; },
     PacketFault::Base64},
    {"one character short", [](auto&, auto& text) { return '"' + text.substr(1) + '"'; }, PacketFault::Base64},
    {"padding inside", [](auto&, auto& text) { return '"' + text.substr(0, 8) + "=AAA" + text.substr(12) + '"'; },
     PacketFault::Base64},
    {"157 bytes", [](auto& packet, auto&) { return QuotedBase64(packet.data(), kPacketSize - 1); },
     PacketFault::Length},
    {"159 bytes",
     [](auto& packet, auto&) {
         // 159 bytes encode to 4 * 53 = 212 characters, as many as 158 or 157 do, so only the
         // decoded length can tell them apart.
         std::vector<std::uint8_t> longer(packet.begin(), packet.end());
         longer.push_back(0);
         return QuotedBase64(longer.data(), static_cast<int>(longer.size()));
     },
     PacketFault::Length},
    {"empty text", [](auto&, auto&) { return std::string("\"\""); }, PacketFault::Length},
    {"checksum byte changed",
     [](auto& packet, auto&) {
         LogoPacketBytes bad = packet;
         // Flipping a bit changes the byte whatever its value was; storing a fixed number might
         // not.
         bad[kPacketSize - 1] ^= 1;
         return QuotedBase64(bad.data(), kPacketSize);
     },
     PacketFault::Checksum},
    {"pixel byte changed under the checksum",
     [](auto& packet, auto&) {
         LogoPacketBytes bad = packet;
         // Byte 80 lies well past the four header bytes and before the checksum at 154, so only
         // the pixels disagree with the sum.
         bad[80] ^= 0x40;
         return QuotedBase64(bad.data(), kPacketSize);
     },
     PacketFault::Checksum},
    {"sequence 0",
     [](auto packet, auto&) {
         // Valid sequences run from 1 to 10, so 0 here and 11 below are the nearest wrong values
         // on either side.
         packet[0] = 0;
         return Resealed(packet);
     },
     PacketFault::Sequence},
    {"sequence 11",
     [](auto packet, auto&) {
         packet[0] = 11;
         return Resealed(packet);
     },
     PacketFault::Sequence},
    {"count 9",
     [](auto packet, auto&) {
         packet[1] = 9;
         return Resealed(packet);
     },
     PacketFault::Count},
    {"width 99",
     [](auto packet, auto&) {
         // One less than the real width of 100, just as 57 below is one less than the height of
         // 58.
         packet[2] = 99;
         return Resealed(packet);
     },
     PacketFault::Width},
    {"height 57",
     [](auto packet, auto&) {
         packet[3] = 57;
         return Resealed(packet);
     },
     PacketFault::Height},
};

// Index 3 is packet 4 in both arrays, so the bytes and the text handed to a case describe the same
// packet.
TEST(PacketCheck, FindsTheFirstFaultOfEachKind) {
    const SampleUpload upload = MakeSampleUpload();
    const LogoPacketBytes& packet = upload.packets[3];
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.name);
        const PacketCheck check = CheckLogoArgument(c.argument(packet, upload.texts[3]));
        EXPECT_EQ(check.fault, c.fault) << FaultText(check.fault);
    }
}

// The fault is asserted first, because the sequence and the pixels mean nothing for a refused
// packet.
TEST(PacketCheck, GoodPacketsGiveTheirSequenceAndPixels) {
    const SampleUpload upload = MakeSampleUpload();
    for (int n = 0; n < kPacketCount; ++n) {
        const PacketCheck check = CheckLogoArgument('"' + upload.texts[n] + '"');
        ASSERT_EQ(check.fault, PacketFault::None) << "packet " << n + 1;
        EXPECT_EQ(check.sequence, n + 1);
        // The pixels start at byte 4, after sequence, count, width and height.
        EXPECT_TRUE(std::equal(check.piece.begin(), check.piece.end(), upload.packets[n].begin() + 4));
    }
}

// Counts 0 to 7 meet each remainder of division by three, and so no, two or one padding signs.
// Count 0 must give a value that holds no bytes, which is not the same as a refusal.
TEST(Base64Decode, UndoesTheUploadersEncoderAtEveryPaddingLength) {
    const std::vector<std::uint8_t> bytes = {0x00, 0xFF, 0x10, 0x80, 0x7F, 0xC3, 0x3C};
    for (int count = 0; count <= static_cast<int>(bytes.size()); ++count) {
        const std::string quoted = QuotedBase64(bytes.data(), count);
        // Strips the quotes: the three bytes 00 FF 10 arrive as "AP8Q" in quotes, six characters,
        // of which the middle four are decoded.
        const auto decoded = Base64Decode(quoted.substr(1, quoted.size() - 2));
        ASSERT_TRUE(decoded) << count;
        EXPECT_EQ(*decoded, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + count));
    }
}

// Some texts have a length that is no multiple of four. Others, such as AB with CR and LF, are
// four characters long and must be refused for their content: misplaced or excess padding, line
// ends, spaces, or the URL alphabet's minus and underscore.
TEST(Base64Decode, RefusesMalformedTexts) {
    for (const char* text : {"A", "AB", "ABC", "A===", "====", "AB=C", "AB==AAAA", "AB\r\n", "AB-_", "AB =", "ABC=="}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Base64Decode(text));
    }
}

}  // namespace
