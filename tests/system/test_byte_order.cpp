// Numbers in a fixed byte order: known byte strings read as the numbers
// the formats say they hold, in either order and from any kind of byte,
// and numbers appended come out as those bytes.
#include "system/byte_order.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint8_t kBytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};

static_assert(ReadLittleEndian<std::uint16_t>(kBytes) == 0x3412, "usable in constant expressions");

TEST(ByteOrder, ReadsEachWidthInEitherOrder) {
    EXPECT_EQ(ReadLittleEndian<std::uint8_t>(kBytes), 0x12u);
    EXPECT_EQ(ReadBigEndian<std::uint8_t>(kBytes), 0x12u);
    EXPECT_EQ(ReadLittleEndian<std::uint16_t>(kBytes), 0x3412u);
    EXPECT_EQ(ReadBigEndian<std::uint16_t>(kBytes), 0x1234u);
    EXPECT_EQ(ReadLittleEndian<std::uint32_t>(kBytes), 0x78563412u);
    EXPECT_EQ(ReadBigEndian<std::uint32_t>(kBytes), 0x12345678u);
    EXPECT_EQ(ReadLittleEndian<std::uint64_t>(kBytes), 0xF0DEBC9A78563412u);
    EXPECT_EQ(ReadBigEndian<std::uint64_t>(kBytes), 0x123456789ABCDEF0u);
    // Not aligned: from the second byte on.
    EXPECT_EQ(ReadLittleEndian<std::uint32_t>(kBytes + 1), 0x9A785634u);
    EXPECT_EQ(ReadBigEndian<std::uint32_t>(kBytes + 1), 0x3456789Au);
}

TEST(ByteOrder, SignedNumbersAreTwosComplement) {
    const std::uint8_t minusTwo[] = {0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(ReadLittleEndian<std::int32_t>(minusTwo), -2);
    EXPECT_EQ(ReadLittleEndian<std::int16_t>(minusTwo), -2);
    const std::uint8_t lowest[] = {0x80, 0x00, 0x00, 0x00};
    EXPECT_EQ(ReadBigEndian<std::int32_t>(lowest), INT32_MIN);
    EXPECT_EQ(ReadLittleEndian<std::int32_t>(lowest), 128);
}

// Bytes above 0x7F through a signed char must not spread their sign.
TEST(ByteOrder, AnyKindOfByteReadsTheSame) {
    const char text[] = "\xff\x80\x01\x7f";
    const std::byte bytes[] = {std::byte{0xFF}, std::byte{0x80}, std::byte{0x01}, std::byte{0x7F}};
    EXPECT_EQ(ReadLittleEndian<std::uint32_t>(text), 0x7F0180FFu);
    EXPECT_EQ(ReadBigEndian<std::uint32_t>(text), 0xFF80017Fu);
    EXPECT_EQ(ReadLittleEndian<std::uint32_t>(bytes), 0x7F0180FFu);
    EXPECT_EQ(ReadBigEndian<std::uint16_t>(bytes + 1), 0x8001u);
}

TEST(ByteOrder, AppendedNumbersAreTheirBytesLeastFirst) {
    std::vector<std::uint8_t> bytes;
    AppendLittleEndian(bytes, std::uint32_t{0x78563412});
    AppendLittleEndian(bytes, std::uint16_t{0xBEEF});
    AppendLittleEndian(bytes, std::uint8_t{0x7F});
    AppendLittleEndian(bytes, std::int16_t{-2});
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78, 0xEF, 0xBE, 0x7F, 0xFE, 0xFF}));

    std::string text;
    AppendLittleEndian(text, std::uint64_t{0x0102030405060708});
    EXPECT_EQ(text, std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
}

}  // namespace
