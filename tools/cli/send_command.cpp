// send: the whole upload from a terminal, with the window's texts; to
// several ports at once (batch_send.hpp) when more than one is given, to
// each phone as it is plugged in (line_send.hpp) with --watch.
#include "tools/cli/cli.hpp"
#include "system/cancel_signal.hpp"
#include "port/adapter_watch.hpp"
#include "port/com_ports.hpp"
#include "port/port_rs232.hpp"
#include "tools/cli/batch_send.hpp"
#include "tools/cli/line_send.hpp"
#include "tools/cli/send_support.hpp"
#include "upload/logo_transfer.hpp"
#include "upload/transfer_words.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// Status texts and a progress bar on stderr: one line redrawn on a terminal,
// a line per step otherwise; the result, "Ready.", on stdout.
class TerminalObserver : public TransferObserver {
public:
    TerminalObserver() : redraw(isatty(STDERR_FILENO) != 0) {}

    void Status(const std::string& text) {
        EndBar();
        std::cerr << text << '\n';
    }

    void Saving() override {
        Status(English(SavingStatus()));
        DrawBar(0);
    }

    void PacketTaken(int sequence) override { DrawBar(sequence * 10); }

    // The status line is the failure's first line, with the tool's name as
    // every failure has; the message box's lines, the cause and the remedy
    // follow it.
    void Failing(const TransferError& error) override {
        EndBar();
        const TransferEndWords words = WordTransferEnd(error, FrontEnd::CommandLine);
        PrintError(English(words.status));
        if (!words.message.Empty())
            std::cerr << English(words.message) << '\n';
        std::cerr << CauseLines(words);
    }

    // The result goes to standard output, as every command's does; the
    // progress before it stays on standard error.
    void Finished() override {
        EndBar();
        std::cerr << std::flush;
        std::cout << English(ReadyStatus()) << '\n';
    }

private:
    void DrawBar(int percent) {
        const std::string bar = ProgressBar(percent) + " " + std::to_string(percent) + "%";
        if (redraw) {
            std::cerr << '\r' << bar << std::flush;
            barShown = true;
        } else {
            std::cerr << bar << '\n';
        }
    }

    void EndBar() {
        if (barShown)
            std::cerr << '\n';
        barShown = false;
    }

    const bool redraw;
    bool barShown = false;
};

// The complaint about a --port that names no COM port and no device, when it
// looks meant as one ("com5", "COM0", "com", "con2"): a missing device of any
// other name is the cable's fault, told when the port cannot be opened.
std::optional<std::string> ComNameMistake(const std::string& name) {
    if (ComNumber(name) != 0)
        return std::nullopt;
    std::error_code error;
    if (std::filesystem::exists(cPortRS232::DevicePath(name.c_str()), error))
        return std::nullopt;
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const bool comWord = name.size() >= 3 && lower(name[0]) == 'c' && lower(name[1]) == 'o' && lower(name[2]) == 'm';
    // "com5" is a number out of range; "coml" or "con2" a slip.
    const bool number = comWord && std::all_of(name.begin() + 3, name.end(),
                                               [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    const auto nearest = number ? std::nullopt : NearestWord(name, {"com1", "com2", "com3", "com4"});
    if (!comWord && !nearest)
        return std::nullopt;
    return "no port '" + name + "': " + (nearest ? "did you mean '" + *nearest + "'? " : "") +
           "COM numbers run from 1 to 4 (com1 .. com4)\n"
           "Any other port goes by its device: a path such as /dev/ttyUSB0, or its name in /dev\n"
           "such as ttyS0 ('zedovude-cli ports' lists them).";
}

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

// What --watch and the options that go with it allow.
std::optional<std::string> LineMistake(const Arguments& args) {
    if (args.Has("watch") && (args.Has("port") || args.Has("all")))
        return "--watch waits for the phones' adapters: it takes no --port or --all";
    if (!args.Has("watch") && (args.Has("new-only") || args.Has("log")))
        return "--new-only and --log go with --watch";
    return std::nullopt;
}

}  // namespace

int SendCommand(const Arguments& args) {
    if (args.Has("all") && args.Has("port")) {
        PrintError("--all and --port exclude each other");
        return kExitUsage;
    }
    if (const auto mistake = LineMistake(args)) {
        PrintError(*mistake);
        return kExitUsage;
    }
    for (const std::string& port : args.Values("port"))
        if (const auto mistake = ComNameMistake(port)) {
            PrintError(*mistake);
            return kExitUsage;
        }
    const std::string& file = args.operands.front();
    int status = kExitOk;
    const auto logo = LoadAcceptedLogo(file, status);
    if (!logo)
        return status;

    if (args.Has("watch")) {
        const std::string folder = args.Value("watch").value_or("");
        // The log names the file wherever it is read later.
        std::error_code error;
        std::filesystem::path logoFile = std::filesystem::weakly_canonical(file, error);
        if (error)
            logoFile = std::filesystem::absolute(file);
        return SendLine({folder.empty() ? DefaultAdapterFolder() : std::filesystem::path(folder), args.Has("new-only"),
                         args.Value("log"), logoFile.string()},
                        logo->texts);
    }
    if (args.Has("all") || args.Values("port").size() > 1) {
        const auto ports = BatchPorts(args, status);
        return ports ? SendBatch(*ports, logo->texts) : status;
    }

    const std::string port = args.Value("port").value_or("com1");
    CancelSignal cancel;
    const StopSignals stopSignals(std::span(&cancel, 1));
    TerminalObserver observer;
    observer.Status(English(ConnectingStatus()));
    const auto failure = TransferLogo(port.c_str(), logo->texts, observer, &cancel);
    return failure ? TransferExitStatus(failure->failure) : kExitOk;
}
