#include "tools/cli/batch_send.hpp"

#include "tools/cli/cli.hpp"
#include "tools/cli/send_support.hpp"
#include "upload/logo_transfer.hpp"
#include "upload/transfer_words.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// The text followed by spaces up to width, and two more.
std::string Column(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size() + 2, ' ');
}

// The name given and the device it stands for, as the rows start: the
// device only where it says more than the name (a port given as a path is
// its device), and no device column at all when no row needs one.
class PortColumns {
public:
    explicit PortColumns(const std::vector<BatchPort>& ports) {
        for (const BatchPort& port : ports) {
            nameWidth_ = std::max(nameWidth_, port.name.size());
            if (port.device != port.name)
                deviceWidth_ = std::max(deviceWidth_, port.device.size());
        }
    }

    std::string Of(const std::string& name, const std::string& device) const {
        std::string columns = Column(name, nameWidth_);
        if (deviceWidth_ > 0)
            columns += Column(device == name ? std::string() : device, deviceWidth_);
        return columns;
    }

private:
    std::size_t nameWidth_ = 0;
    std::size_t deviceWidth_ = 0;
};

// The rows of a batch on stderr; every method may be called from any thread.
class Board {
public:
    explicit Board(const std::vector<BatchPort>& ports) : columns_(ports) {
        for (const BatchPort& port : ports)
            rows_.push_back({port.name, port.device, English(ConnectingStatus()), -1});
        // The cursor cannot go back up over rows scrolled off the screen.
        winsize size{};
        redraw_ = isatty(STDERR_FILENO) != 0 &&
                  (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || rows_.size() < size.ws_row);
        const std::lock_guard lock(mutex_);
        if (redraw_)
            DrawAll();
        else
            for (const Row& row : rows_)
                std::cerr << row.name << ": " << row.state << '\n';
    }

    void SetState(std::size_t index, std::string state) {
        const std::lock_guard lock(mutex_);
        rows_[index].state = std::move(state);
        Show(index, rows_[index].state);
    }

    void SetPercent(std::size_t index, int percent) {
        const std::lock_guard lock(mutex_);
        rows_[index].percent = percent;
        Show(index, std::to_string(percent) + "%");
    }

private:
    struct Row {
        std::string name;
        std::string device;
        std::string state;
        int percent;  // -1 until the packets go
    };

    void Show(std::size_t index, const std::string& change) {
        if (!redraw_) {
            std::cerr << rows_[index].name << ": " << change << '\n';
            return;
        }
        std::cerr << "\x1b[" << rows_.size() << 'A';
        DrawAll();
    }

    // Every row, each on a cleared line, the cursor left below the last.
    void DrawAll() {
        winsize size{};
        const std::size_t columns =
            ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1 ? size.ws_col - 1U : 79U;
        for (const Row& row : rows_) {
            std::string line = columns_.Of(row.name, row.device);
            if (row.percent >= 0)
                line += ProgressBar(row.percent) + " " + Column(std::to_string(row.percent) + "%", 4);
            line += row.state;
            if (line.size() > columns)
                line.resize(columns);
            std::cerr << "\r\x1b[K" << line << '\n';
        }
        std::cerr << std::flush;
    }

    bool redraw_ = false;
    const PortColumns columns_;
    std::vector<Row> rows_;
    std::mutex mutex_;
};

// One port's transfer as its row on the board, with the single send's texts.
class RowObserver : public TransferObserver {
public:
    RowObserver(Board& board, std::size_t index) : board_(board), index_(index) {}

    void Saving() override {
        board_.SetState(index_, English(SavingStatus()));
        board_.SetPercent(index_, 0);
    }
    void PacketTaken(int sequence) override { board_.SetPercent(index_, sequence * 10); }
    void Failing(const TransferError& error) override {
        board_.SetState(index_, English(WordTransferEnd(error, FrontEnd::CommandLine).status));
    }
    void Finished() override { board_.SetState(index_, English(ReadyStatus())); }

private:
    Board& board_;
    std::size_t index_;
};

}  // namespace

int SendBatch(const std::vector<BatchPort>& ports, std::span<const std::string, kPacketCount> texts) {
    std::vector<CancelSignal> cancels(ports.size());
    std::vector<std::optional<TransferError>> results(ports.size());
    {
        const StopSignals stopSignals(cancels);
        Board board(ports);
        std::vector<std::jthread> threads;
        threads.reserve(ports.size());
        for (std::size_t i = 0; i < ports.size(); ++i)
            threads.emplace_back([&, i] {
                RowObserver observer(board, i);
                results[i] = TransferLogo(ports[i].name.c_str(), texts, observer, &cancels[i]);
            });
    }

    const PortColumns columns(ports);
    int status = kExitOk;
    std::string failed;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const BatchPort& port = ports[i];
        std::cout << columns.Of(port.name, port.device) << OneLine(WordTransferEnd(results[i], FrontEnd::CommandLine))
                  << '\n';
        if (!results[i])
            continue;
        failed += (failed.empty() ? "" : ", ") + port.name;
        status = CombinedExitStatus(status, TransferExitStatus(results[i]->failure));
    }
    if (!failed.empty()) {
        const auto count =
            static_cast<std::size_t>(std::ranges::count_if(results, [](const auto& r) { return r.has_value(); }));
        PrintError(std::to_string(count) + " of " + std::to_string(ports.size()) +
                   " phones did not take the logo: " + failed);
    }
    return status;
}
