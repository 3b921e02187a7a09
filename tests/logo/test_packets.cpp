// The ten packets, their checksums and Base64 texts: those every upload
// makes from a logo's codes, and the records an Open keeps.
#include "logo/logo.hpp"
#include "logo/logo_globals.hpp"
#include "logo/packets.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Encodes into a buffer filled with 'x', so the returned text ends where Base64Encode wrote its
// terminating zero, not at a zero that was there before. The 8 spare characters cover a padded
// last group and that zero: 4 bytes get 12 characters of room for 8 of text. The length is passed
// as a single byte, so the input may be at most 255 bytes long.
std::string Encode(const std::string& bytes) {
    std::vector<char> out(bytes.size() / 3 * 4 + 8, 'x');
    Base64Encode(static_cast<std::uint8_t>(bytes.size()), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                 out.data());
    return out.data();
}

LogoImage Uniform(std::uint32_t rgb) {
    return LogoImage(kLogoWidth, kLogoHeight, 4, std::vector<std::uint32_t>(kLogoWidth * kLogoHeight, rgb));
}

// The order matters: BuildLogoPackets takes no argument and works from what PackLogo left in the
// globals. The image needs a name because PackLogo may change its pixels.
void BuildUniform(std::uint32_t rgb) {
    LogoImage image = Uniform(rgb);
    PackLogo(image);
    BuildLogoPackets();
}

// The packets and texts of a logo both ways: as an upload makes them from
// the codes, and as an Open keeps them in the records.
struct Built {
    LogoPackets packets;
    std::array<std::string, kPacketCount> texts;
};

// Packets and texts come from the same codes but by separate calls, so ExpectPacket checks each of
// them on its own.
Built ForUpload(const LogoImage& image) {
    const LogoCodes codes = CodesOf(image);
    return {PacketsOf(PackCodes(codes)), PacketTextsFor(codes)};
}

// Copies the global records, so a later build leaves the returned value as it was. Each text is
// read up to its first zero, which relies on the zero tail that the record test below checks.
Built Records() {
    Built built{LogoPacket, {}};
    for (int n = 0; n < kPacketCount; ++n)
        built.texts[n] = LogoPacketText[n].data();
    return built;
}

Built InTheRecords(const LogoImage& picture) {
    // PackLogo turns foreign colours white in the image it is given, so it works on a copy and the
    // caller's picture stays usable for the other way.
    LogoImage image = picture;
    PackLogo(image);
    BuildLogoPackets();
    return Records();
}

// The packet tests loop over both ways with the same expectations, which holds the two to
// identical bytes and texts. The name goes into the failure trace.
const std::pair<const char*, Built (*)(const LogoImage&)> kWays[] = {{"upload", ForUpload}, {"records", InTheRecords}};

std::vector<std::uint8_t> Bytes(std::initializer_list<std::uint8_t> head, std::size_t fillCount, std::uint8_t fill) {
    std::vector<std::uint8_t> v(head);
    v.insert(v.end(), fillCount, fill);
    return v;
}

// The packet's bytes, and its text against a golden value (made by
// Python's base64 module from the same bytes).
void ExpectPacket(const Built& built, int n, const std::vector<std::uint8_t>& first154,
                  std::initializer_list<std::uint8_t> checksum, const char* golden) {
    // Packets are numbered from 1, as in their first byte, while the arrays count from 0.
    const auto& packet = built.packets[n - 1];
    // Four header bytes and 150 pixel bytes come before the checksum, which fills bytes 154 to
    // 157. The size is asserted because a shorter list would leave part of the packet unchecked.
    ASSERT_EQ(first154.size(), 154u);
    EXPECT_TRUE(std::equal(first154.begin(), first154.end(), packet.begin())) << "packet " << n;
    EXPECT_TRUE(std::equal(checksum.begin(), checksum.end(), packet.begin() + 154)) << "packet " << n;
    EXPECT_EQ(built.texts[n - 1], golden);
}

constexpr const char* kWhitePacket1 =
    "AQpkOgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAGTEAKo=";
constexpr const char* kWhitePacket10 =
    "CgpkOgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAGouALM=";
constexpr const char* kBlackPacket1 =
    "AQpkOv////////////////////////////////////////////////////////////////////////////////////////////////////"
    "///////////////////////////////////////////////////////////////////////////////////////////////////3gblhQ=";
constexpr const char* kBlackPacket10 =
    "CgpkOv//////////////////////////////////////////////////////////////////Dw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw"
    "8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PD/4IOF0=";

TEST(Base64Encode, PaddingAndRfc4648Vectors) {
    // The lengths cover all three remainders modulo 3: none left gives no padding, one byte left
    // gives two equals signs, two give one. The last case yields the final two characters of the
    // alphabet, from bytes with the high bit set.
    const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"},
                                                         {"\xFB\xFF\xBF", "+/+/"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Encode(in), out) << in;
}

TEST(Adler32, KnownValues) {
    // With no bytes the low sum keeps its starting value 1 and the high sum stays 0; the null
    // pointer must not be read.
    EXPECT_EQ(Adler32(nullptr, 0), 1u);
    EXPECT_EQ(Adler32(reinterpret_cast<const std::uint8_t*>("Wikipedia"), 9), 0x11E60398u);
    // 255 bytes of 0xFF make both sums wrap the modulus many times; the
    // value is zlib's.
    const std::vector<std::uint8_t> ff(255, 0xFF);
    // The low half is 1 + 255 * 255 = 65026, or 0xFE02. The high half adds up to 8323455, which
    // modulo 65521 leaves 2288, or 0x08F0.
    EXPECT_EQ(Adler32(ff.data(), 255), 0x08F0FE02u);
}

TEST(PutBigEndian32, MostSignificantByteFirst) {
    // Writing at offset 1 leaves a zero on either side, which shows that exactly four bytes are
    // touched.
    std::uint8_t buffer[6] = {};
    PutBigEndian32(buffer, 1, 0x64C400AA);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 6), (std::vector<std::uint8_t>{0, 0x64, 0xC4, 0x00, 0xAA, 0}));
}

// A packet has 154 + 4 = 158 bytes: 52 groups of three and two bytes over. That makes 53 groups of
// four characters, 212 in all, the last ending in one equals sign.
TEST(BuildLogoPackets, EveryTextIs212CharactersOneEqualsAndZeroTail) {
    BuildUniform(kBlack);
    for (const auto& text : LogoPacketText) {
        EXPECT_EQ(std::strlen(text.data()), 212u);
        EXPECT_EQ(text[211], '=');
        EXPECT_NE(text[210], '=');
        for (int i = 212; i < kPacketTextSize; ++i)
            EXPECT_EQ(text[i], '\0');
    }
}

TEST(PacketTextsFor, EveryTextIs212CharactersEndingInOneEquals) {
    std::mt19937 random(37);
    for (int round = 0; round < 20; ++round) {
        LogoCodes codes;
        for (std::uint8_t& code : codes)
            code = static_cast<std::uint8_t>(random() % 4);
        for (const std::string& text : PacketTextsFor(codes)) {
            EXPECT_EQ(text.size(), 212u);
            EXPECT_EQ(text[211], '=');
            EXPECT_NE(text[210], '=');
            // The size of a std::string counts embedded zeros too, so they are ruled out
            // separately.
            EXPECT_EQ(text.find('\0'), std::string::npos);
        }
    }
}

TEST(Packets, AllWhiteLogo) {
    for (const auto& [way, build] : kWays) {
        SCOPED_TRACE(way);
        const Built built = build(Uniform(kWhite));
        // The checksum is the Adler-32 of the first 154 bytes. Here the header adds up to 1 + 10 +
        // 100 + 58 = 169, and with the starting 1 the low half is 170, or 0x00AA.
        ExpectPacket(built, 1, Bytes({0x01, 0x0A, 0x64, 0x3A}, 150, 0), {0x64, 0xC4, 0x00, 0xAA}, kWhitePacket1);
        ExpectPacket(built, 10, Bytes({0x0A, 0x0A, 0x64, 0x3A}, 150, 0), {0x6A, 0x2E, 0x00, 0xB3}, kWhitePacket10);
    }
}

TEST(Packets, AllBlackLogo) {
    // Packet 10 carries pixel bytes 1350 to 1499. The first 50 finish band 13, which is black in
    // all four slots; the other 100 are band 14, where only the lower two slots hold rows.
    auto last = Bytes({0x0A, 0x0A, 0x64, 0x3A}, 50, 0xFF);
    last.insert(last.end(), 100, 0x0F);
    for (const auto& [way, build] : kWays) {
        SCOPED_TRACE(way);
        const Built built = build(Uniform(kBlack));
        ExpectPacket(built, 1, Bytes({0x01, 0x0A, 0x64, 0x3A}, 150, 0xFF), {0x78, 0x1B, 0x96, 0x14}, kBlackPacket1);
        ExpectPacket(built, 10, last, {0xFE, 0x08, 0x38, 0x5D}, kBlackPacket10);
    }
}

TEST(Packets, PiecesFollowThePixelDataNotTheBands) {
    LogoImage image = Uniform(kWhite);
    image.SetPixel(49, 4, kBlack);  // band 1, column 49: pixel byte 149, the last of packet 1
    image.SetPixel(50, 4, kBlack);  // band 1, column 50: pixel byte 150, the first of packet 2
    for (const auto& [way, build] : kWays) {
        SCOPED_TRACE(way);
        const Built built = build(image);
        // Row 4 is slot 0 of band 1, the lowest two bits, so a black pixel there reads 0x03. Index
        // 4 + 149 is the last byte before the checksum.
        EXPECT_EQ(built.packets[0][4 + 149], 0x03);
        EXPECT_EQ(built.packets[1][4], 0x03);
    }
}

// Black goes first so that any byte the second build failed to overwrite would differ from the
// all-white values.
TEST(BuildLogoPackets, RebuildReplacesEverything) {
    BuildUniform(kBlack);
    BuildUniform(kWhite);
    const Built built = Records();
    ExpectPacket(built, 1, Bytes({0x01, 0x0A, 0x64, 0x3A}, 150, 0), {0x64, 0xC4, 0x00, 0xAA}, kWhitePacket1);
    ExpectPacket(built, 10, Bytes({0x0A, 0x0A, 0x64, 0x3A}, 150, 0), {0x6A, 0x2E, 0x00, 0xB3}, kWhitePacket10);
}

}  // namespace
