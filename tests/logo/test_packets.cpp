// The ten packets, their checksums and Base64 texts.
#include "logo/logo.hpp"
#include "logo/packets.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Encode(const std::string& bytes) {
    std::vector<char> out(bytes.size() / 3 * 4 + 8, 'x');
    Base64Encode(static_cast<std::uint8_t>(bytes.size()), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                 out.data());
    return out.data();
}

void BuildUniform(std::uint32_t rgb) {
    LogoImage image(kLogoWidth, kLogoHeight, 4, std::vector<std::uint32_t>(kLogoWidth * kLogoHeight, rgb));
    PackLogo(image);
    BuildLogoPackets();
}

std::vector<std::uint8_t> Bytes(std::initializer_list<std::uint8_t> head, std::size_t fillCount, std::uint8_t fill) {
    std::vector<std::uint8_t> v(head);
    v.insert(v.end(), fillCount, fill);
    return v;
}

// The packet's bytes, and its text against a golden value (made by
// Python's base64 module from the same bytes).
void ExpectPacket(int n, const std::vector<std::uint8_t>& first154, std::initializer_list<std::uint8_t> checksum,
                  const char* golden) {
    const auto& packet = LogoPacket[n - 1];
    ASSERT_EQ(first154.size(), 154u);
    EXPECT_TRUE(std::equal(first154.begin(), first154.end(), packet.begin())) << "packet " << n;
    EXPECT_TRUE(std::equal(checksum.begin(), checksum.end(), packet.begin() + 154)) << "packet " << n;
    EXPECT_STREQ(LogoPacketText[n - 1].data(), golden);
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
    EXPECT_EQ(Adler32(nullptr, 0), 1u);
    EXPECT_EQ(Adler32(reinterpret_cast<const std::uint8_t*>("Wikipedia"), 9), 0x11E60398u);
    // 255 bytes of 0xFF make both sums wrap the modulus many times; the
    // value is zlib's.
    const std::vector<std::uint8_t> ff(255, 0xFF);
    EXPECT_EQ(Adler32(ff.data(), 255), 0x08F0FE02u);
}

TEST(PutBigEndian32, MostSignificantByteFirst) {
    std::uint8_t buffer[6] = {};
    PutBigEndian32(buffer, 1, 0x64C400AA);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 6), (std::vector<std::uint8_t>{0, 0x64, 0xC4, 0x00, 0xAA, 0}));
}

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

TEST(BuildLogoPackets, AllWhiteLogo) {
    BuildUniform(kWhite);
    ExpectPacket(1, Bytes({0x01, 0x0A, 0x64, 0x3A}, 150, 0), {0x64, 0xC4, 0x00, 0xAA}, kWhitePacket1);
    ExpectPacket(10, Bytes({0x0A, 0x0A, 0x64, 0x3A}, 150, 0), {0x6A, 0x2E, 0x00, 0xB3}, kWhitePacket10);
}

TEST(BuildLogoPackets, AllBlackLogo) {
    BuildUniform(kBlack);
    ExpectPacket(1, Bytes({0x01, 0x0A, 0x64, 0x3A}, 150, 0xFF), {0x78, 0x1B, 0x96, 0x14}, kBlackPacket1);
    auto last = Bytes({0x0A, 0x0A, 0x64, 0x3A}, 50, 0xFF);
    last.insert(last.end(), 100, 0x0F);
    ExpectPacket(10, last, {0xFE, 0x08, 0x38, 0x5D}, kBlackPacket10);
}

TEST(BuildLogoPackets, PiecesFollowThePixelDataNotTheBands) {
    LogoImage image(kLogoWidth, kLogoHeight, 4, std::vector<std::uint32_t>(kLogoWidth * kLogoHeight, kWhite));
    image.SetPixel(49, 4, kBlack);  // band 1, column 49: pixel byte 149, the last of packet 1
    image.SetPixel(50, 4, kBlack);  // band 1, column 50: pixel byte 150, the first of packet 2
    PackLogo(image);
    BuildLogoPackets();
    EXPECT_EQ(LogoPacket[0][4 + 149], 0x03);
    EXPECT_EQ(LogoPacket[1][4], 0x03);
}

TEST(BuildLogoPackets, RebuildReplacesEverything) {
    BuildUniform(kBlack);
    BuildUniform(kWhite);
    ExpectPacket(1, Bytes({0x01, 0x0A, 0x64, 0x3A}, 150, 0), {0x64, 0xC4, 0x00, 0xAA}, kWhitePacket1);
}

TEST(PacketTextsOf, TheSameTextsWithoutTheGlobals) {
    BuildUniform(kBlack);
    const LogoPacketTexts texts = PacketTextsOf(PackedLogo);
    EXPECT_EQ(texts[0], kBlackPacket1);
    EXPECT_EQ(texts[9], kBlackPacket10);
}

}  // namespace
