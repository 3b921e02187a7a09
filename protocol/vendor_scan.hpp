// The vendor variant's readings of raw phone output, apart from the port so
// that they can be tested and fuzzed on plain bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Marker answers are collected in a buffer of this size.
inline constexpr std::size_t kMarkerAnswerSize = 8192;

// Why input that was waiting before a command must be purged rather than
// dropped: a new-message indication ("+CMTI:") without a quote, or for a
// store other than the SIM ("SM"); nothing when it may simply be dropped.
// Every byte is searched, NUL bytes included.
std::optional<std::string_view> PendingInputFault(std::string_view text);

// The body length that ends a text-mode message header: the decimal digits
// after its last comma (a trailing CR LF aside). Anything else, or a length
// beyond kMarkerAnswerSize, is no length.
std::optional<std::size_t> BodyLength(std::string_view header);
