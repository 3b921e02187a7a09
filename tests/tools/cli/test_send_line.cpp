// zedovude-cli send --watch: a production line in a folder of the test's
// own, real ulo-sim phones plugged in and pulled out as links that appear
// and go; what each phone stored is read back from its --save, how often
// it was spoken to from its log, the log file through Python's csv module.
#include "logo/bmp_reader.hpp"
#include "port/port_rs232.hpp"
#include "tests/support/background_command.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"
#include "tests/support/sim_process.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kSample = std::string(ZEDOVUDE_SOURCE_DIR) + "/assets/sample-logo.bmp";
// Loose bounds, against a freeze: an upload takes a few seconds.
constexpr auto kUploadTime = 60s;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The line of standard output that starts with a time and names the adapter.
std::vector<std::string> LinesOf(const std::string& out, const std::string& adapter) {
    std::vector<std::string> lines;
    const std::regex line("^\\d\\d:\\d\\d:\\d\\d  " + adapter + "  .*$");
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);)
        if (std::regex_match(text, line))
            lines.push_back(text);
    return lines;
}

// A phone: a simulator that saves what it stores.
class Phone {
public:
    explicit Phone(std::vector<std::string> options = {}) {
        options.insert(options.end(), {"--save", (dir / "saved.bmp").string()});
        sim = std::make_unique<SimProcess>(ULO_SIM, options);
    }
    const std::string& Device() const { return sim->Device(); }
    bool HoldsTheSample() const {
        std::error_code error;
        return fs::exists(dir / "saved.bmp", error) &&
               LoadBmpFile((dir / "saved.bmp").string()).Pixels() == LoadBmpFile(kSample).Pixels();
    }
    // How often the host opened its line, and how many logos it stored.
    std::size_t Sessions() const { return Count(sim->Log(), "the host opened the line"); }
    std::size_t Logos() const { return Count(sim->Log(), "logo complete"); }
    std::string Log() const { return sim->Log(); }

private:
    TempDir dir;
    std::unique_ptr<SimProcess> sim;
};

// The folder the line watches, the log and the line itself.
class Line {
public:
    enum class Log { Kept, None };
    explicit Line(Log log = Log::None) {
        fs::create_directory(Folder());
        std::vector<std::string> argv = {ZEDOVUDE_CLI, "send", kSample, "--watch", Folder().string()};
        if (log == Log::Kept)
            argv.insert(argv.end(), {"--log", LogPath().string()});
        cli = std::make_unique<BackgroundCommand>(argv);
    }
    fs::path Folder() const { return dir / "by-id"; }
    fs::path LogPath() const { return dir / "line.csv"; }
    void Plug(const std::string& name, const Phone& phone) const {
        fs::create_symlink(phone.Device(), Folder() / name);
    }
    void Pull(const std::string& name) const { fs::remove(Folder() / name); }
    bool Waiting() const {
        return cli->WaitUntil([&] { return Contains(cli->Err(), "Waiting for phones in"); }, 10s);
    }
    // Until the adapter's count-th line is on standard output.
    bool Ended(const std::string& adapter, std::size_t count = 1) const {
        return cli->WaitUntil([&] { return LinesOf(cli->Out(), adapter).size() >= count; }, kUploadTime);
    }

    TempDir dir;
    std::unique_ptr<BackgroundCommand> cli;
};

// The log's records, each a list of fields, as Python's csv module reads
// them (an oracle of its own for the quoting).
std::vector<std::vector<std::string>> CsvRows(const fs::path& path) {
    const CommandResult r = RunCommand({"/usr/bin/python3", "-c",
                                        "import csv, sys\n"
                                        "for row in csv.reader(open(sys.argv[1], newline='')):\n"
                                        "    sys.stdout.write('\\x1f'.join(row) + '\\x1e')\n",
                                        path.string()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    std::vector<std::vector<std::string>> rows;
    std::istringstream records(r.out);
    for (std::string record; std::getline(records, record, '\x1e');) {
        std::vector<std::string> fields;
        std::istringstream in(record);
        for (std::string field; std::getline(in, field, '\x1f');)
            fields.push_back(field);
        if (record.ends_with('\x1f'))
            fields.emplace_back();
        rows.push_back(fields);
    }
    return rows;
}

std::string Sha256Sum(const std::string& text) {
    TempDir dir;
    std::ofstream(dir / "text", std::ios::binary) << text;
    return RunCommand({"/usr/bin/sha256sum", (dir / "text").string()}).out.substr(0, 64);
}

// Three phones plugged one after another, the second refusing packet 4:
// each is sent to once, the log has their three records as each ended, and
// the status is the refusal's.
TEST(Line, ThreePhonesOneAfterAnotherEachOnceWithTheirRecords) {
    Phone first;
    Phone refusing({"--refuse", "4"});
    Phone third;
    Line line(Line::Log::Kept);
    ASSERT_TRUE(line.Waiting()) << line.cli->Err();
    EXPECT_EQ(CsvRows(line.LogPath()).size(), 1U) << "the header, before any phone";

    const std::pair<std::string, const Phone*> phones[] = {
        {"usb-Maker_Adapter_A1-if00-port0", &first},
        {"usb-Maker_Adapter_B2-if00-port0", &refusing},
        {"usb-Maker_Adapter_C3-if00-port0", &third},
    };
    for (std::size_t i = 0; i < std::size(phones); ++i) {
        line.Plug(phones[i].first, *phones[i].second);
        ASSERT_TRUE(line.Ended(phones[i].first)) << line.cli->Err();
        EXPECT_EQ(CsvRows(line.LogPath()).size(), i + 2) << "written as the phone ended";
    }
    // Left plugged, none of them is sent to again.
    std::this_thread::sleep_for(1s);
    line.cli->Signal(SIGINT);
    EXPECT_EQ(line.cli->Wait(10s), 5) << line.cli->Err();

    const std::string out = line.cli->Out();
    EXPECT_EQ(LinesOf(out, phones[0].first).front().substr(8),
              "  " + phones[0].first + "  " + first.Device() + "  Ready.");
    EXPECT_EQ(LinesOf(out, phones[1].first).front().substr(8),
              "  " + phones[1].first + "  " + refusing.Device() +
                  "  Saving error.  Cause: packet 4: the phone answered \"ERROR\" to both copies");
    EXPECT_TRUE(out.ends_with("3 phones, 2 have the logo\n")) << out;
    EXPECT_TRUE(Contains(line.cli->Err(), "zedovude-cli: 1 of 3 phones did not take the logo\n"));
    for (const auto& [name, phone] : phones) {
        EXPECT_EQ(LinesOf(out, name).size(), 1U) << name;
        EXPECT_EQ(phone->Sessions(), 1U) << name << "\n" << phone->Log();
    }
    EXPECT_TRUE(first.HoldsTheSample());
    EXPECT_FALSE(refusing.HoldsTheSample());
    EXPECT_TRUE(third.HoldsTheSample());

    const auto rows = CsvRows(line.LogPath());
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"time", "adapter", "device", "logo", "packets_sha256", "result", "cause"}));
    const std::string sha = Sha256Sum(RunCommand({ZEDOVUDE_CLI, "packets", kSample}).out);
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)");
    const std::string results[] = {"Ready.", "Saving error.", "Ready."};
    const std::string causes[] = {"", "packet 4: the phone answered \"ERROR\" to both copies", ""};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& row = rows[i + 1];
        ASSERT_EQ(row.size(), 7U) << i;
        EXPECT_TRUE(std::regex_match(row[0], iso)) << row[0];
        EXPECT_EQ(row[1], phones[i].first);
        EXPECT_EQ(row[2], phones[i].second->Device());
        EXPECT_EQ(row[3], kSample);
        EXPECT_EQ(row[4], sha);
        EXPECT_EQ(row[5], results[i]);
        EXPECT_EQ(row[6], causes[i]);
    }
}

// A phone left plugged gets nothing more, a second link to it neither;
// pulled out and plugged in again it is a new phone. An entry that is no
// serial device is told and the line waits on. Stopped while idle with
// every phone done, the line ends well.
TEST(Line, PluggedAgainIsANewPhoneAndWhatIsNoDeviceIsTold) {
    Phone phone;
    Line line;
    ASSERT_TRUE(line.Waiting()) << line.cli->Err();
    std::ofstream(line.Folder() / "notes.txt") << "no adapter";
    ASSERT_TRUE(line.cli->WaitUntil(
        [&] {
            return Contains(line.cli->Err(), "zedovude-cli: notes.txt is a file, not a serial device: nothing is "
                                             "sent to it\n");
        },
        10s))
        << line.cli->Err();

    line.Plug("usb-one", phone);
    ASSERT_TRUE(line.Ended("usb-one")) << line.cli->Err();
    line.Plug("usb-one-too", phone);
    ASSERT_TRUE(line.cli->WaitUntil([&] { return Contains(line.cli->Err(), "usb-one-too leads to"); }, 10s));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(phone.Sessions(), 1U) << phone.Log();

    line.Pull("usb-one-too");
    line.Pull("usb-one");
    std::this_thread::sleep_for(200ms);
    line.Plug("usb-one", phone);
    ASSERT_TRUE(line.Ended("usb-one", 2)) << line.cli->Err();
    EXPECT_EQ(phone.Sessions(), 2U) << phone.Log();
    EXPECT_EQ(phone.Logos(), 2U);

    line.cli->Signal(SIGTERM);
    EXPECT_EQ(line.cli->Wait(10s), 0) << line.cli->Err();
    EXPECT_TRUE(line.cli->Out().ends_with("2 phones, 2 have the logo\n")) << line.cli->Out();
    EXPECT_FALSE(Contains(line.cli->Err(), "did not take the logo"));
}

// Ctrl+C while two phones are storing a packet and a third is silent:
// every upload stops at once, each port is free, the line says so.
TEST(Line, InterruptMidUploadReleasesEveryPort) {
    Phone slow({"--store-delay", "5000"});
    Phone slower({"--store-delay", "5000"});
    Phone silent({"--silent"});
    Line line;
    ASSERT_TRUE(line.Waiting()) << line.cli->Err();
    line.Plug("usb-slow", slow);
    line.Plug("usb-slower", slower);
    line.Plug("usb-silent", silent);
    ASSERT_TRUE(line.cli->WaitUntil(
        [&] {
            return Contains(slow.Log(), "(packet 1)") && Contains(slower.Log(), "(packet 1)") &&
                   Contains(silent.Log(), "heard ATE0");
        },
        kUploadTime));
    const auto sent = std::chrono::steady_clock::now();
    line.cli->Signal(SIGINT);
    EXPECT_EQ(line.cli->Wait(10s), 130) << line.cli->Err();
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 2s);  // loose: a cancel takes milliseconds
    const std::string out = line.cli->Out();
    for (const auto& [name, phone] : {std::pair{"usb-slow", &slow}, {"usb-slower", &slower}, {"usb-silent", &silent}}) {
        ASSERT_EQ(LinesOf(out, name).size(), 1U) << out;
        EXPECT_TRUE(LinesOf(out, name).front().ends_with("  Cancelled.")) << out;
        cPortRS232 next;
        EXPECT_TRUE(next.Open(phone->Device().c_str())) << name << " is free";
    }
    EXPECT_TRUE(out.ends_with("3 phones, 0 have the logo\n")) << out;
}

// By default the line watches a folder that may not be there until the
// first adapter is: here ZEDOVUDE_WATCH_DIR names one two levels deep. The
// logo comes first, so the optional DIR of --watch is left out.
TEST(Line, TheDefaultFolderMissingAtTheStartIsWaitedFor) {
    TempDir dir;
    const fs::path folder = dir / "serial" / "by-id";
    Phone phone;
    BackgroundCommand cli({ZEDOVUDE_CLI, "send", "--watch", kSample, "--new-only"},
                          {"ZEDOVUDE_WATCH_DIR=" + folder.string()});
    ASSERT_TRUE(cli.WaitUntil([&] { return Contains(cli.Err(), "Waiting for phones in " + folder.string()); }, 10s))
        << cli.Err();
    fs::create_directories(folder);
    fs::create_symlink(phone.Device(), folder / "usb-first");
    ASSERT_TRUE(cli.WaitUntil([&] { return LinesOf(cli.Out(), "usb-first").size() == 1; }, kUploadTime)) << cli.Err();
    EXPECT_TRUE(phone.HoldsTheSample());
    cli.Signal(SIGINT);
    EXPECT_EQ(cli.Wait(10s), 0) << cli.Err();
}

// Adapters plugged in before the line started get the logo unless
// --new-only; then only one plugged in afterwards does.
TEST(Line, AdaptersThereAtTheStartUnlessNewOnly) {
    for (const bool newOnly : {false, true}) {
        Phone early;
        Phone late;
        TempDir dir;
        fs::create_directory(dir / "by-id");
        fs::create_symlink(early.Device(), dir / "by-id" / "usb-early");
        std::vector<std::string> argv = {ZEDOVUDE_CLI, "send", kSample, "--watch", (dir / "by-id").string()};
        if (newOnly)
            argv.emplace_back("--new-only");
        BackgroundCommand cli(argv);
        ASSERT_TRUE(cli.WaitUntil([&] { return Contains(cli.Err(), "Waiting for phones"); }, 10s));
        fs::create_symlink(late.Device(), dir / "by-id" / "usb-late");
        ASSERT_TRUE(cli.WaitUntil([&] { return LinesOf(cli.Out(), "usb-late").size() == 1; }, kUploadTime));
        if (!newOnly) {
            ASSERT_TRUE(cli.WaitUntil([&] { return LinesOf(cli.Out(), "usb-early").size() == 1; }, kUploadTime));
        }
        cli.Signal(SIGINT);
        EXPECT_EQ(cli.Wait(10s), 0) << cli.Err();
        EXPECT_EQ(early.HoldsTheSample(), !newOnly) << newOnly;
        EXPECT_EQ(early.Sessions(), newOnly ? 0U : 1U) << newOnly;
        EXPECT_TRUE(late.HoldsTheSample()) << newOnly;
    }
}

// A log that cannot be written, a folder that is none and options that do
// not go together stop the line before any phone hears a thing.
TEST(Line, WhatStopsTheLineBeforeAnyPhoneIsSent) {
    Phone phone;
    TempDir dir;
    fs::create_directory(dir / "by-id");
    fs::create_symlink(phone.Device(), dir / "by-id" / "usb-one");
    std::ofstream(dir / "notes.csv") << "serial,customer\r\n";
    const std::string folder = (dir / "by-id").string();
    const struct {
        std::vector<std::string> args;
        int status;
        std::string error;
    } cases[] = {
        {{"--watch", folder, "--log", (dir / "missing" / "line.csv").string()},
         6,
         "zedovude-cli: cannot write the log " + (dir / "missing" / "line.csv").string() +
             ": No such file or directory\n"},
        {{"--watch", folder, "--log", "/dev/full"}, 6, "cannot write the log /dev/full: No space left on device\n"},
        {{"--watch", folder, "--log", (dir / "notes.csv").string()}, 6, "notes.csv is no log of a production line"},
        {{"--watch", (dir / "notes.csv").string()}, 64, "for adapters: Not a directory\n"},
        {{"--watch", folder, "--port", "com1"}, 64, "--watch waits for the phones' adapters: it takes no --port"},
        {{"--watch", folder, "--all"}, 64, "it takes no --port or --all"},
        {{"--log", (dir / "line.csv").string()}, 64, "--new-only and --log go with --watch"},
        {{"--new-only", "--port", "com1"}, 64, "--new-only and --log go with --watch"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {ZEDOVUDE_CLI, "send", kSample};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandResult r = RunCommand(argv);
        EXPECT_EQ(r.exitStatus, c.status) << r.err;
        EXPECT_TRUE(Contains(r.err, c.error)) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(phone.Sessions(), 0U) << phone.Log();
    std::ifstream notes(dir / "notes.csv", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), {}), "serial,customer\r\n");
    EXPECT_FALSE(fs::exists(dir / "line.csv"));
}

}  // namespace
