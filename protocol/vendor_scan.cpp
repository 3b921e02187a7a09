/*
 * Judges raw phone text by plain searches, once for a reason to purge and once for a trailing
 * length.
 */
#include "protocol/vendor_scan.hpp"

#include <cstddef>

std::optional<std::string_view> PendingInputFault(std::string_view text) {
    // RING anywhere in the text settles it, even beside an indication that would otherwise be a
    // fault.
    if (text.find("RING") != std::string_view::npos)
        return std::nullopt;
    const auto indication = text.find("+CMTI:");
    if (indication == std::string_view::npos)
        return std::nullopt;
    const auto quote = text.find('"', indication);
    if (quote == std::string_view::npos)
        return "decoding error";
    // A text that ends at the quote gives an empty store name, which is a fault too.
    if (text.substr(quote + 1, 2) != "SM")
        return "Error in the recived information";
    return std::nullopt;
}

std::optional<std::size_t> BodyLength(std::string_view header) {
    if (header.ends_with("\r\n"))
        header.remove_suffix(2);
    const auto comma = header.rfind(',');
    if (comma == std::string_view::npos || comma + 1 == header.size())
        return std::nullopt;
    std::size_t value = 0;
    for (const char c : header.substr(comma + 1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(c - '0');
        // Checked at each digit, so value cannot overflow: 81920 is given up at its fifth digit.
        if (value > kMarkerAnswerSize)
            return std::nullopt;
    }
    return value;
}
