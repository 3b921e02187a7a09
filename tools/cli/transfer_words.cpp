/*
 * Maps a transfer's failure to English words, from the fixed status and message texts to the cause
 * and remedy that ExplainTransferFailure() finds; the one-line form is put together from the
 * status and cause functions.
 */
#include "tools/cli/transfer_words.hpp"

const char* TransferStatusWords(TransferFailure failure) {
    switch (failure) {
    case TransferFailure::PacketRefused: return "Saving error.";
    case TransferFailure::Cancelled: return "Cancelled.";
    case TransferFailure::PortNotOpened:
    case TransferFailure::NoResponse: break;
    }
    return "Connection error.";
}

const char* TransferMessageWords(TransferFailure failure) {
    switch (failure) {
    case TransferFailure::PortNotOpened:
        return "Cannot open communication port.\nPlease check cable and communication port.";
    case TransferFailure::NoResponse:
        return "Mobile phone does not respond.\nPlease check cable and communication port.";
    case TransferFailure::Cancelled: return "";
    case TransferFailure::PacketRefused: break;
    }
    return "Transmission error. Please try again.";
}

// Each part ends with a newline, even the last; TransferOneLineWords() relies on that.
std::string TransferCauseWords(const TransferError& error) {
    const OpenAdvice advice = ExplainTransferFailure(error);
    std::string words = "Cause: " + English(advice.cause) + "\n";
    if (!advice.remedy.Empty())
        words += "Remedy: " + English(advice.remedy) + "\n";
    return words;
}

std::string TransferOneLineWords(const TransferError& error) {
    std::string words = TransferStatusWords(error.failure);
    if (error.failure == TransferFailure::Cancelled)
        return words;
    // The cause and the remedy apart as columns are.
    std::string cause = TransferCauseWords(error);
    // Drops the final newline first, so the line does not end in spaces: "Cause: a\nRemedy: b\n"
    // becomes "Cause: a  Remedy: b". Newlines within a cause are replaced too.
    cause.pop_back();
    for (std::size_t end = cause.find('\n'); end != std::string::npos; end = cause.find('\n', end))
        cause.replace(end, 1, "  ");
    return words + "  " + cause;
}
