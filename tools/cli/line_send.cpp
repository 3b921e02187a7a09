/*
 * Uploads a logo to phones as their adapters appear, with one thread per phone, while the calling
 * thread waits for adapter changes. Each change goes to the ledger, and a phone it yields gets a
 * row on the shared board and a thread. That thread reports its progress to the board through its
 * observer, then settles the ledger, the exit status and the log under the line's mutex. The
 * upload list belongs to the calling thread alone. The line's mutex may be held while the board's
 * is taken, never the other way round.
 */
#include "tools/cli/line_send.hpp"

#include "port/adapter_watch.hpp"
#include "tools/cli/cli.hpp"
#include "tools/cli/send_support.hpp"
#include "upload/line_log.hpp"
#include "upload/production_line.hpp"
#include "upload/transfer_words.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>
#include <list>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// "14:03:22", the local time of day.
std::string ClockTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16] = {};
    // strftime returns the number of characters written, 8 for "14:03:22", and that becomes the
    // string's length.
    return {text, std::strftime(text, sizeof text, "%H:%M:%S", &local)};
}

// The uploads under way on stderr, a row each, and the lines of those that
// ended above them; every method may be called from any thread.
class LineBoard {
public:
    // Decided once, and from stderr rather than stdout, so sending the results to a file still
    // leaves the rows redrawn in place.
    LineBoard() : redraw(isatty(STDERR_FILENO) != 0) {}

    void Add(int number, const std::string& name) {
        const std::lock_guard lock(mutex);
        rows.push_back({number, name, English(ConnectingStatus()), -1});
        Show(rows.back(), rows.back().state);
    }

    void SetState(int number, std::string state) {
        const std::lock_guard lock(mutex);
        // The pointer holds only under this lock, as Add may move the rows and Finish removes
        // them. A number without a row is ignored.
        if (Row* row = Find(number)) {
            row->state = std::move(state);
            Show(*row, row->state);
        }
    }

    void SetPercent(int number, int percent) {
        const std::lock_guard lock(mutex);
        if (Row* row = Find(number)) {
            row->percent = percent;
            Show(*row, std::to_string(percent) + "%");
        }
    }

    // The phone's line on stdout; its row goes.
    void Finish(int number, const std::string& line) {
        // The rows go before the line is printed and come back after it. Flushing stdout in
        // between keeps the order right when both streams share a terminal.
        const std::lock_guard lock(mutex);
        Erase();
        std::erase_if(rows, [number](const Row& row) { return row.number == number; });
        std::cout << line << '\n' << std::flush;
        Draw();
    }

    // A failure's line on stderr, above the rows.
    void Tell(const std::string& message) {
        const std::lock_guard lock(mutex);
        Erase();
        PrintError(message);
        Draw();
    }

private:
    struct Row {
        int number;
        std::string name;
        std::string state;
        int percent;  // -1 until the packets go
    };

    Row* Find(int number) {
        const auto found = std::ranges::find(rows, number, &Row::number);
        return found == rows.end() ? nullptr : &*found;
    }

    // The row must be updated before this call: on a terminal the change is ignored and all rows
    // are drawn again from their fields.
    void Show(const Row& row, const std::string& change) {
        if (!redraw) {
            std::cerr << row.name << ": " << change << '\n';
            return;
        }
        Erase();
        Draw();
    }

    // The cursor back up over the rows drawn, and the screen below cleared.
    void Erase() {
        // With 3 rows drawn this moves up 3 lines, returns to the first column and clears to the
        // end of the screen. It is right only while each row takes exactly one screen line, which
        // is why Draw cuts them.
        if (redraw && drawn > 0)
            std::cerr << "\x1b[" << drawn << "A\r\x1b[J";
        drawn = 0;
    }

    // The rows, each cut to the terminal's width, as many as fit above the
    // last line of the screen; the cursor left below them.
    void Draw() {
        if (!redraw)
            return;
        winsize size{};
        const bool known = ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0;
        // One column stays free so that a full row does not wrap: 80 columns give 79. A screen of
        // 24 lines gives room for 22 rows, and the tests keep both results at 1 or more.
        const std::size_t columns = known && size.ws_col > 1 ? size.ws_col - 1U : 79U;
        const std::size_t room = known && size.ws_row > 2 ? size.ws_row - 2U : 20U;
        std::size_t nameWidth = 0;
        for (const Row& row : rows)
            nameWidth = std::max(nameWidth, row.name.size());
        for (const Row& row : rows) {
            std::string line;
            // The last place goes to a count when not all rows fit: with room for 22 and 25 rows,
            // 21 are drawn and the next line says "... 4 more".
            if (drawn + 1 == room && rows.size() > room) {
                line = "... " + std::to_string(rows.size() - drawn) + " more";
            } else {
                line = row.name + std::string(nameWidth - row.name.size() + 2, ' ');
                if (row.percent >= 0)
                    line += ProgressBar(row.percent) + " " + std::to_string(row.percent) + "%  ";
                line += row.state;
            }
            if (line.size() > columns)
                line.resize(columns);
            std::cerr << "\r\x1b[K" << line << '\n';
            if (++drawn == room)
                break;
        }
        std::cerr << std::flush;
    }

    const bool redraw;
    std::size_t drawn = 0;
    std::vector<Row> rows;
    std::mutex mutex;
};

// One phone's upload as its row.
class RowObserver : public TransferObserver {
public:
    RowObserver(LineBoard& board, int number) : board(board), number(number) {}

    // Moving the percentage from -1 to 0 is what makes the bar appear in the row.
    void Saving() override {
        board.SetState(number, English(SavingStatus()));
        board.SetPercent(number, 0);
    }
    // Each packet counts for a tenth, so sequence 7 shows 70%.
    void PacketTaken(int sequence) override { board.SetPercent(number, sequence * 10); }
    void Failing(const TransferError& error) override {
        board.SetState(number, English(WordTransferEnd(error, FrontEnd::CommandLine).status));
    }

private:
    LineBoard& board;
    const int number;
};

// Keeps references to the settings and the packet texts, which its threads read, so both must
// outlive it.
class Line {
public:
    Line(const LineSettings& settings, const LogoPacketTexts& texts, LineLog* log)
        : settings(settings), texts(texts), log(log), packetsSha256(PacketsSha256(texts)) {}

    int Run(AdapterWatch& watch) {
        std::cerr << "Waiting for phones in " << watch.Folder().string()
                  << ": plug in their adapters one after another; Ctrl+C ends.\n";
        const StopSignals stopSignals(std::span(&stop, 1));
        const CancelSignal* wake[] = {&stop, &logBroken};
        while (watch.Wait(wake)) {
            // Erasing an upload joins its thread. That wait is short, because done is the last
            // thing the thread sets.
            std::erase_if(uploads, [](const Upload& upload) { return upload.done.load(); });
            for (const AdapterChange& change : watch.Changes())
                Take(change);
        }
        // A broken log lets the uploads under way end, unless a stop
        // signal comes meanwhile.
        while (!stop.Raised()) {
            std::erase_if(uploads, [](const Upload& upload) { return upload.done.load(); });
            if (uploads.empty())
                break;
            stop.Sleep(50ms);
        }
        // Every cancel is raised before the first join, so the uploads wind down side by side
        // rather than one after another.
        for (Upload& upload : uploads)
            upload.cancel.Raise();
        // Joins the threads still running. Only after this may the ledger and the status be read
        // without the mutex.
        uploads.clear();

        const int phones = ledger.Phones();
        const int ready = ledger.Ready();
        std::cout << phones << (phones == 1 ? " phone, " : " phones, ") << ready << (ready == 1 ? " has" : " have")
                  << " the logo\n";
        if (ready < phones)
            PrintError(std::to_string(phones - ready) + " of " + std::to_string(phones) +
                       " phones did not take the logo");
        return status;
    }

private:
    struct Upload {
        CancelSignal cancel;
        std::atomic<bool> done = false;
        std::jthread thread;  // last: it goes first, joined before what it uses
    };

    void Take(const AdapterChange& change) {
        // The ledger is shared with Ended on the upload threads. The lock is dropped before
        // printing and starting, which need only what the arrival holds.
        std::unique_lock lock(mutex);
        LineArrival arrival = ledger.Take(change);
        lock.unlock();
        if (!arrival.refusal.Empty())
            board.Tell(English(arrival.refusal));
        if (arrival.phone)
            Start(std::move(*arrival.phone));
    }

    void Start(LinePhone phone) {
        // The row comes first, since the board ignores reports for a number it does not know.
        board.Add(phone.number, phone.adapter);
        // A list, because the thread keeps a reference to its entry, which must stay valid while
        // others are added and erased.
        Upload& upload = uploads.emplace_back();
        upload.thread = std::jthread([this, &upload, phone = std::move(phone)] {
            RowObserver observer(board, phone.number);
            const std::optional<TransferError> result =
                TransferToPluggedPhone(phone.device, texts, observer, &upload.cancel);
            Ended(phone, result);
            upload.done = true;
        });
    }

    // The log first, so that a phone's line on the screen means its record
    // is on the disk.
    void Ended(const LinePhone& phone, const std::optional<TransferError>& result) {
        // Taken before waiting for the mutex, so the log and the screen both give the time the
        // upload ended.
        const auto now = std::chrono::system_clock::now();
        const std::lock_guard lock(mutex);
        ledger.Ended(result);
        if (result)
            status = CombinedExitStatus(status, TransferExitStatus(result->failure));
        // After the first failed append nothing more is logged and the failure is told once; later
        // uploads still get their lines on the screen.
        if (log != nullptr && !logFailed) {
            const CoreText failure = log->Append(RecordOf(phone, result, now, settings.logoFile, packetsSha256));
            if (!failure.Empty()) {
                logFailed = true;
                status = CombinedExitStatus(status, kExitNotWritten);
                board.Tell(English(failure) + "; the line stops once the uploads under way have ended");
                logBroken.Raise();
            }
        }
        // Still under the mutex, so the lines on stdout come in the same order as the records in
        // the log.
        board.Finish(phone.number, ClockTime(now) + "  " + phone.adapter + "  " + phone.device + "  " +
                                       OneLine(WordTransferEnd(result, FrontEnd::CommandLine)));
    }

    const LineSettings& settings;
    const LogoPacketTexts& texts;
    LineLog* const log;
    const std::string packetsSha256;
    CancelSignal stop;
    // Separate from stop because both end the waiting, but only stop cuts short the uploads under
    // way.
    CancelSignal logBroken;
    LineBoard board;
    std::mutex mutex;  // the ledger, the log and the status
    LineLedger ledger;
    bool logFailed = false;
    int status = kExitOk;
    std::list<Upload> uploads;  // last: the threads end before all else goes
};

}  // namespace

int SendLine(const LineSettings& settings, const LogoPacketTexts& texts) {
    // The log is opened before the watch, so a path that cannot be opened ends the command before
    // any phone is served.
    LineLog log;
    if (settings.logPath)
        if (const CoreText failure = log.Open(*settings.logPath); !failure.Empty()) {
            PrintError(English(failure));
            return kExitNotWritten;
        }
    AdapterWatch watch(settings.folder,
                       settings.newOnly ? AdapterWatch::AtStart::Known : AdapterWatch::AtStart::Plugged);
    if (const int error = watch.Error(); error != 0) {
        PrintError("cannot watch " + watch.Folder().string() + " for adapters: " + std::strerror(error));
        // ENOTDIR means the folder named is not a directory, a mistake in the arguments; other
        // errors count as a port that cannot be opened.
        return error == ENOTDIR ? kExitUsage : kExitPortNotOpened;
    }
    Line line(settings, texts, settings.logPath ? &log : nullptr);
    return line.Run(watch);
}
