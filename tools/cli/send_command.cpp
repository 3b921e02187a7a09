// send: the whole upload from a terminal, with the window's texts; to
// several ports at once (batch_send.hpp) when more than one is given.
#include "tools/cli/cli.hpp"
#include "port/cancel_signal.hpp"
#include "port/com_ports.hpp"
#include "port/port_rs232.hpp"
#include "tools/cli/batch_send.hpp"
#include "tools/cli/send_support.hpp"
#include "tools/cli/transfer_words.hpp"
#include "upload/logo_transfer.hpp"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

// The ports a batch goes to: every --port, or with --all every port the
// user may open; nullopt, with the reason told, when they cannot be taken.
std::optional<std::vector<BatchPort>> BatchPorts(const Arguments& args, int& status) {
    const std::vector<std::string> names =
        args.Has("all") ? UsablePortNames(CurrentComPorts(), ListSerialPorts()) : args.Values("port");
    std::vector<BatchPort> ports;
    std::vector<std::filesystem::path> seen;
    for (const std::string& name : names) {
        BatchPort port{name, cPortRS232::DevicePath(name.c_str())};
        std::error_code error;
        auto real = std::filesystem::weakly_canonical(port.device, error);
        if (error)
            real = port.device;
        if (std::ranges::find(seen, real) != seen.end()) {
            PrintError("port '" + name + "' is the device of an earlier port: " + port.device);
            status = kExitUsage;
            return std::nullopt;
        }
        seen.push_back(std::move(real));
        ports.push_back(std::move(port));
    }
    if (ports.empty()) {
        PrintError("no serial port found that you may open; 'zedovude-cli ports' tells more");
        status = kExitPortNotOpened;
        return std::nullopt;
    }
    return ports;
}

}  // namespace

int SendCommand(const Arguments& args) {
    if (args.Has("all") && args.Has("port")) {
        PrintError("--all and --port exclude each other");
        return kExitUsage;
    }
    const std::string& file = args.operands.front();
    int status = kExitOk;
    const auto logo = LoadAcceptedLogo(file, status);
    if (!logo)
        return status;

    if (args.Has("all") || args.Values("port").size() > 1) {
        const auto ports = BatchPorts(args, status);
        return ports ? SendBatch(*ports, logo->texts) : status;
    }

    const std::string port = args.Value("port").value_or("com1");
    CancelSignal cancel;
    const StopSignals stopSignals(std::span(&cancel, 1));
    TerminalObserver observer;
    observer.Status("Connecting...");
    const auto failure = TransferLogo(port.c_str(), logo->texts, observer, &cancel);
    return failure ? TransferExitStatus(failure->failure) : kExitOk;
}
