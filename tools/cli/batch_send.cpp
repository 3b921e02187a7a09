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
    // The width must be at least the text's length, since the unsigned subtraction would wrap
    // round. "com1" with width 6 gets 4 spaces, 10 characters in all.
    return text + std::string(width - text.size() + 2, ' ');
}

// The name given and the device it stands for, as the rows start: the
// device only where it says more than the name (a port given as a path is
// its device), and no device column at all when no row needs one.
class PortColumns {
public:
    explicit PortColumns(const std::vector<BatchPort>& ports) {
        for (const BatchPort& port : ports) {
            nameWidth = std::max(nameWidth, port.name.size());
            if (port.device != port.name)
                deviceWidth = std::max(deviceWidth, port.device.size());
        }
    }

    std::string Of(const std::string& name, const std::string& device) const {
        std::string columns = Column(name, nameWidth);
        if (deviceWidth > 0)
            columns += Column(device == name ? std::string() : device, deviceWidth);
        return columns;
    }

private:
    std::size_t nameWidth = 0;
    std::size_t deviceWidth = 0;
};

// The rows of a batch on stderr; every method may be called from any thread.
class Board {
public:
    explicit Board(const std::vector<BatchPort>& ports) : portColumns(ports) {
        for (const BatchPort& port : ports)
            rows.push_back({port.name, port.device, English(ConnectingStatus()), -1});
        // The cursor cannot go back up over rows scrolled off the screen.
        winsize size{};
        redraw = isatty(STDERR_FILENO) != 0 &&
                 (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || rows.size() < size.ws_row);
        const std::lock_guard lock(rowsMutex);
        if (redraw)
            DrawAll();
        else
            for (const Row& row : rows)
                std::cerr << row.name << ": " << row.state << '\n';
    }

    void SetState(std::size_t index, std::string state) {
        const std::lock_guard lock(rowsMutex);
        rows[index].state = std::move(state);
        Show(index, rows[index].state);
    }

    void SetPercent(std::size_t index, int percent) {
        const std::lock_guard lock(rowsMutex);
        rows[index].percent = percent;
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
        if (!redraw) {
            std::cerr << rows[index].name << ": " << change << '\n';
            return;
        }
        std::cerr << "\x1b[" << rows.size() << 'A';
        DrawAll();
    }

    // Every row, each on a cleared line, the cursor left below the last.
    void DrawAll() {
        winsize size{};
        const std::size_t columns =
            ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1 ? size.ws_col - 1U : 79U;
        for (const Row& row : rows) {
            std::string line = portColumns.Of(row.name, row.device);
            if (row.percent >= 0)
                line += ProgressBar(row.percent) + " " + Column(std::to_string(row.percent) + "%", 4);
            line += row.state;
            if (line.size() > columns)
                line.resize(columns);
            std::cerr << "\r\x1b[K" << line << '\n';
        }
        std::cerr << std::flush;
    }

    bool redraw = false;
    const PortColumns portColumns;
    std::vector<Row> rows;
    std::mutex rowsMutex;
};

// One port's transfer as its row on the board, with the single send's texts.
class RowObserver : public TransferObserver {
public:
    RowObserver(Board& board, std::size_t index) : board(board), index(index) {}

    void Saving() override {
        board.SetState(index, English(SavingStatus()));
        board.SetPercent(index, 0);
    }
    void PacketTaken(int sequence) override { board.SetPercent(index, sequence * 10); }
    void Failing(const TransferError& error) override {
        board.SetState(index, English(WordTransferEnd(error, FrontEnd::CommandLine).status));
    }
    void Finished() override { board.SetState(index, English(ReadyStatus())); }

private:
    Board& board;
    std::size_t index;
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
