// Numbers kept in bytes in a fixed order, as file formats and wire frames
// store them: least significant byte first (BMP, GIF, our decoders' frame)
// or most significant first (PNG, JPEG, the packets' checksum).
//
// How it works: each reader assembles the number from single bytes with
// shifts, so it neither depends on the machine's own byte order nor reads
// memory unaligned, and is the same on every platform (this header has no
// per-platform file). Readers take a pointer to the first byte; the caller
// has checked that sizeof(Number) bytes are there. A signed number is read
// as its unsigned twin and then converted (two's complement).
#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>

// char, signed or unsigned char, std::uint8_t or std::byte.
template <typename Byte>
concept OneByte = sizeof(Byte) == 1 && (std::integral<Byte> || std::same_as<Byte, std::byte>);

template <std::integral Number, OneByte Byte>
[[nodiscard]] constexpr Number ReadLittleEndian(const Byte* bytes) noexcept {
    std::make_unsigned_t<Number> value = 0;
    for (std::size_t i = sizeof(Number); i-- > 0;)
        value = static_cast<std::make_unsigned_t<Number>>(value << 8 | static_cast<unsigned char>(bytes[i]));
    return static_cast<Number>(value);
}

template <std::integral Number, OneByte Byte>
[[nodiscard]] constexpr Number ReadBigEndian(const Byte* bytes) noexcept {
    std::make_unsigned_t<Number> value = 0;
    for (std::size_t i = 0; i < sizeof(Number); ++i)
        value = static_cast<std::make_unsigned_t<Number>>(value << 8 | static_cast<unsigned char>(bytes[i]));
    return static_cast<Number>(value);
}

// Appends `value` to a container of bytes (a std::string, a vector of
// bytes), least significant byte first.
template <std::integral Number, typename Bytes>
void AppendLittleEndian(Bytes& out, Number value) {
    using Byte = typename Bytes::value_type;
    auto bits = static_cast<std::make_unsigned_t<Number>>(value);
    for (std::size_t i = 0; i < sizeof(Number); ++i, bits = static_cast<decltype(bits)>(bits >> 8))
        out.push_back(static_cast<Byte>(bits & 0xFF));
}
