// Anything may come down the line from a phone: the answer parser and the
// vendor variant's readings of waiting input must take any bytes safely.
// Byte 0xFE stands for a read that timed out; everything else is fed as is.
#include "protocol/at_answer_parser.hpp"
#include "protocol/vendor_scan.hpp"

#include <cstdint>
#include <string_view>

namespace {

void Check(AtAnswerParser::Status status, const AtAnswer& answer) {
    if (answer.text.size() > AtAnswerParser::kTextBufferSize)
        __builtin_trap();
    if (status == AtAnswerParser::Status::Complete && (answer.finalLine.empty() || answer.result >= arText))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AtAnswerParser parser;
    for (std::size_t i = 0; i < size; ++i) {
        const auto status = data[i] == 0xFE ? parser.Cut() : parser.Feed(data[i]);
        Check(status, parser.Answer());
        if (status != AtAnswerParser::Status::NeedMore)
            parser = AtAnswerParser();
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)PendingInputFault(text);
    if (const auto length = BodyLength(text); length && *length > kMarkerAnswerSize)
        __builtin_trap();
    return 0;
}
