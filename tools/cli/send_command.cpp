// send: the whole upload from a terminal, with the window's texts.
#include "tools/cli/cli.hpp"
#include "port/cancel_signal.hpp"
#include "tools/cli/transfer_words.hpp"
#include "upload/logo_transfer.hpp"

#include <csignal>
#include <unistd.h>

#include <iostream>
#include <string>

namespace {

// Status texts and a progress bar on stderr: one line redrawn on a terminal,
// a line per step otherwise.
class TerminalObserver : public TransferObserver {
public:
    TerminalObserver() : redraw_(isatty(STDERR_FILENO) != 0) {}

    void Status(const std::string& text) {
        EndBar();
        std::cerr << text << '\n';
    }

    void Saving() override {
        Status("Saving to phone.");
        DrawBar(0);
    }

    void PacketTaken(int sequence) override { DrawBar(sequence * 10); }

    void Failing(const TransferError& error) override {
        Status(TransferStatusWords(error.failure));
        if (error.failure == TransferFailure::Cancelled)
            return;
        std::cerr << TransferMessageWords(error.failure) << '\n' << TransferCauseWords(error);
    }

    void Finished() override { Status("Ready."); }

private:
    void DrawBar(int percent) {
        const int filled = percent / 5;
        const std::string bar =
            "[" + std::string(filled, '#') + std::string(20 - filled, '.') + "] " + std::to_string(percent) + "%";
        if (redraw_) {
            std::cerr << '\r' << bar << std::flush;
            barShown_ = true;
        } else {
            std::cerr << bar << '\n';
        }
    }

    void EndBar() {
        if (barShown_)
            std::cerr << '\n';
        barShown_ = false;
    }

    const bool redraw_;
    bool barShown_ = false;
};

// SIGINT and SIGTERM stop a running upload: the handler only raises the
// signal, the transfer then unwinds and releases the port.
CancelSignal* runningTransfer = nullptr;
volatile std::sig_atomic_t stopSignal = 0;

void StopTransfer(int signal) {
    stopSignal = signal;
    if (runningTransfer != nullptr)
        runningTransfer->Raise();
}

// Handles the stop signals for its lifetime.
class StopSignals {
public:
    explicit StopSignals(CancelSignal& cancel) {
        runningTransfer = &cancel;
        struct sigaction action {};
        action.sa_handler = StopTransfer;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &oldInt);
        ::sigaction(SIGTERM, &action, &oldTerm);
    }
    ~StopSignals() {
        ::sigaction(SIGINT, &oldInt, nullptr);
        ::sigaction(SIGTERM, &oldTerm, nullptr);
        runningTransfer = nullptr;
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction oldInt {};
    struct sigaction oldTerm {};
};

}  // namespace

int SendCommand(const Arguments& args) {
    const std::string& file = args.operands.front();
    const std::string port = args.Value("port").value_or("com1");
    int status = kExitOk;
    const auto logo = LoadAcceptedLogo(file, status);
    if (!logo)
        return status;

    CancelSignal cancel;
    const StopSignals stopSignals(cancel);
    TerminalObserver observer;
    observer.Status("Connecting...");
    const auto failure = TransferLogo(port.c_str(), logo->texts, observer, &cancel);
    if (!failure)
        return kExitOk;
    switch (failure->failure) {
    case TransferFailure::PortNotOpened: return kExitPortNotOpened;
    case TransferFailure::NoResponse: return kExitNoResponse;
    case TransferFailure::Cancelled: return stopSignal == SIGTERM ? kExitTerminated : kExitInterrupted;
    case TransferFailure::PacketRefused: break;
    }
    return kExitPacketRefused;
}
