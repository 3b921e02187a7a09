#include "upload/transfer_words.hpp"

#include <utility>

namespace {

CoreText Words(const char* source) {
    return {"Transfer", source, {}};
}

CoreText FailureStatus(TransferFailure failure) {
    switch (failure) {
    case TransferFailure::PacketRefused: return Words(QT_TRANSLATE_NOOP("Transfer", "Saving error."));
    case TransferFailure::Cancelled: return Words(QT_TRANSLATE_NOOP("Transfer", "Cancelled."));
    case TransferFailure::PortNotOpened:
    case TransferFailure::NoResponse: break;
    }
    return Words(QT_TRANSLATE_NOOP("Transfer", "Connection error."));
}

CoreText FailureMessage(TransferFailure failure) {
    switch (failure) {
    case TransferFailure::PortNotOpened:
        return Words(QT_TRANSLATE_NOOP("Transfer",
                                       "Cannot open communication port.\nPlease check cable and communication port."));
    case TransferFailure::NoResponse:
        return Words(QT_TRANSLATE_NOOP("Transfer",
                                       "Mobile phone does not respond.\nPlease check cable and communication port."));
    case TransferFailure::Cancelled: return {};
    case TransferFailure::PacketRefused: break;
    }
    return Words(QT_TRANSLATE_NOOP("Transfer", "Transmission error. Please try again."));
}

}  // namespace

CoreText ConnectingStatus() {
    return Words(QT_TRANSLATE_NOOP("Transfer", "Connecting..."));
}

CoreText SavingStatus() {
    return Words(QT_TRANSLATE_NOOP("Transfer", "Saving to phone."));
}

CoreText ReadyStatus() {
    return Words(QT_TRANSLATE_NOOP("Transfer", "Ready."));
}

TransferEndWords WordTransferEnd(const std::optional<TransferError>& result, FrontEnd frontEnd) {
    if (!result)
        return {ReadyStatus(), {}, {}, {}};
    // The user who cancelled knows why.
    if (result->failure == TransferFailure::Cancelled)
        return {FailureStatus(result->failure), {}, {}, {}};
    OpenAdvice advice = ExplainTransferFailure(*result, frontEnd);
    return {FailureStatus(result->failure), FailureMessage(result->failure), std::move(advice.cause),
            std::move(advice.remedy)};
}
