/*
 * Ties the process's stop signals to running transfers and turns their results into exit statuses
 * and text. A signal handler can reach the transfers only through file-wide variables, so one
 * StopSignals may live at a time. The signal noted there outlasts that object, and
 * TransferExitStatus reads it to tell the two kinds of cancel apart.
 */
#include "tools/cli/send_support.hpp"

#include "tools/cli/exit_status.hpp"

#include <algorithm>
#include <csignal>
#include <cstddef>

namespace {

CancelSignal* runningTransfers = nullptr;
std::size_t runningCount = 0;
volatile std::sig_atomic_t stopSignal = 0;

void StopTransfers(int signal) {
    stopSignal = signal;
    for (std::size_t i = 0; i < runningCount; ++i)
        runningTransfers[i].Raise();
}

}  // namespace

StopSignals::StopSignals(std::span<CancelSignal> transfers) {
    // The array is in place before the handlers are, so the first signal already finds it; the
    // destructor undoes this in reverse. The span is borrowed and must outlive this object.
    runningTransfers = transfers.data();
    runningCount = transfers.size();
    struct sigaction action {};
    action.sa_handler = StopTransfers;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &oldInt);
    ::sigaction(SIGTERM, &action, &oldTerm);
}

StopSignals::~StopSignals() {
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGTERM, &oldTerm, nullptr);
    runningCount = 0;
    runningTransfers = nullptr;
}

int TransferExitStatus(TransferFailure failure) {
    switch (failure) {
    case TransferFailure::PortNotOpened: return kExitPortNotOpened;
    case TransferFailure::NoResponse: return kExitNoResponse;
    case TransferFailure::Cancelled: return stopSignal == SIGTERM ? kExitTerminated : kExitInterrupted;
    case TransferFailure::PacketRefused: break;
    }
    return kExitPacketRefused;
}

// The first cancel stays: 130 then 143 gives 130. Among failures, 5 then 3 gives 3.
int CombinedExitStatus(int status, int another) {
    if (another == kExitOk || status == kExitInterrupted || status == kExitTerminated)
        return status;
    if (another == kExitInterrupted || another == kExitTerminated || status == kExitOk)
        return another;
    return std::min(status, another);
}

std::string ProgressBar(int percent) {
    // percent must lie in 0 to 100, or a count goes negative; 45 gives 9 '#' and 11 '.'.
    const int filled = percent / 5;
    return "[" + std::string(filled, '#') + std::string(20 - filled, '.') + "]";
}

std::string CauseLines(const TransferEndWords& words) {
    if (words.cause.Empty())
        return {};
    std::string lines = "Cause: " + English(words.cause) + "\n";
    if (!words.remedy.Empty())
        lines += "Remedy: " + English(words.remedy) + "\n";
    return lines;
}

std::string OneLine(const TransferEndWords& words) {
    std::string line = English(words.status);
    std::string cause = CauseLines(words);
    if (cause.empty())
        return line;
    // The cause and the remedy apart as columns are.
    cause.pop_back();
    for (std::size_t end = cause.find('\n'); end != std::string::npos; end = cause.find('\n', end))
        cause.replace(end, 1, "  ");
    return line + "  " + cause;
}
