/*
 * Expands numbered markers in one left-to-right pass, so a %1 inside an inserted value stays as
 * text.
 */
#include "wording/core_text.hpp"

std::string FillIn(std::string_view pattern, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool marker = pattern[i] == '%' && i + 1 < pattern.size();
        if (marker && pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        if (marker && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            // Just one digit counts: %12 gives values[0], then a plain 2.
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < values.size()) {
                out += values[index];
                ++i;
                continue;
            }
        }
        // A % without a value lands here too; its digit follows on the next pass.
        out += pattern[i];
    }
    return out;
}

std::string English(const CoreText& text) {
    // source must not be null, since it becomes a string_view.
    return FillIn(text.source, text.values);
}
