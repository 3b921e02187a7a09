// The production line's log: CSV as RFC 4180 spells it, the checksum a
// standard tool gives, the time in ISO 8601, and a file that is appended to,
// never spoilt.
#include "upload/line_log.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// These tests pin down the production line's log from single fields up to the file on disk. CSV
// quoting, the packets' checksum and the time format are checked first, each against expected text
// or an outside tool. The rest open a LineLog on a path, append records and read the file back as
// raw bytes, so that line ends count. Open has to come first: it writes or checks the header, and
// Append reports an error on a log that did not open.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A file must start with this header to be accepted as a log, unless it is empty.
const std::string kHeader = "time,adapter,device,logo,packets_sha256,result,cause\r\n";

// A comma, a quote, a line feed or a carriage return puts a field in quotes, and a quote inside is
// doubled: the single character \" becomes four. Spaces, semicolons and apostrophes leave a field
// bare, and empty fields keep their commas.
TEST(LineLog, FieldsAreQuotedAsRfc4180Asks) {
    const struct {
        std::vector<std::string> fields;
        std::string record;
    } cases[] = {
        {{"Ready."}, "Ready.\r\n"},
        {{"a", "", "b"}, "a,,b\r\n"},
        {{"", ""}, ",\r\n"},
        {{"a,b"}, "\"a,b\"\r\n"},
        {{"packet 4: the phone answered \"ERROR\""}, "\"packet 4: the phone answered \"\"ERROR\"\"\"\r\n"},
        {{"two\nlines", "cr\rhere"}, "\"two\nlines\",\"cr\rhere\"\r\n"},
        {{" spaced ", "semi;colon", "'quote"}, " spaced ,semi;colon,'quote\r\n"},
        {{"\""}, "\"\"\"\"\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvRecord(c.fields), c.record) << testing::PrintToString(c.fields);
}

// The oracle is sha256sum on the commands as the test spells them.
TEST(LineLog, ThePacketsChecksumIsWhatSha256sumGivesForTheCommands) {
    std::array<std::string, kPacketCount> texts;
    std::string commands;
    for (int n = 0; n < kPacketCount; ++n) {
        texts[static_cast<std::size_t>(n)] = "UGFja2V0" + std::to_string(n) + "+/=";
        // Each command ends in a bare line feed here, not the CR LF used on the line. For n = 0
        // the hashed text is AT+LOGO="UGFja2V00+/=" and a line feed.
        commands += "AT+LOGO=\"" + texts[static_cast<std::size_t>(n)] + "\"\n";
    }
    TempDir dir;
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // sha256sum reads it.
    std::ofstream(dir / "commands", std::ios::binary) << commands;
    const CommandResult sum = RunCommand({"/usr/bin/sha256sum", (dir / "commands").string()});
    ASSERT_EQ(sum.exitStatus, 0) << sum.err;
    // sha256sum prints 64 hex digits and then the file name; only the digits are compared.
    EXPECT_EQ(PacketsSha256(texts), sum.out.substr(0, 64));
}

TEST(LineLog, TimesAreIso8601InTheLocalZoneWithItsOffset) {
    const char* before = std::getenv("TZ");
    // Copied, because the pointer from getenv may no longer hold once setenv changes the variable.
    const std::string kept = before != nullptr ? before : "";
    // 2024-05-01 12:03:22 UTC, in POSIX zones that need no time zone files.
    const auto time = std::chrono::system_clock::from_time_t(1714565002);
    // POSIX zones count westward, so the sign is reversed: CET-1 is one hour ahead of UTC. On 1
    // May its summer time applies, making 12:03 into 14:03, while 3:30 puts the third zone behind,
    // at 08:33.
    const struct {
        const char* zone;
        const char* iso;
    } cases[] = {
        {"UTC0", "2024-05-01T12:03:22+00:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "2024-05-01T14:03:22+02:00"},
        {"<-0330>3:30", "2024-05-01T08:33:22-03:30"},
    };
    for (const auto& c : cases) {
        setenv("TZ", c.zone, 1);
        tzset();
        EXPECT_EQ(LocalIsoTime(time), c.iso) << c.zone;
    }
    // A variable that was not set is removed again, which differs from setting it to an empty
    // string. Later tests in this process depend on the zone too.
    if (before != nullptr)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// Builds a record at a fixed time, the epoch. An empty cause means success, and any other makes it
// a saving error.
LineRecord Record(const std::string& adapter, const std::string& cause = "") {
    return {std::chrono::system_clock::from_time_t(0),  adapter, "/dev/ttyUSB0", "/shop/logo.bmp", "ab12",
            cause.empty() ? "Ready." : "Saving error.", cause};
}

// A new file gets the header, a log of earlier runs only more records.
TEST(LineLog, AppendsToALogOfEarlierRunsAndStartsANewOneWithItsHeader) {
    TempDir dir;
    const fs::path path = dir / "line.csv";
    {
        // The inner scope destroys the first log, so the second open meets the file as a later run
        // would.
        LineLog log;
        ASSERT_TRUE(log.Open(path).Empty());
        EXPECT_EQ(Read(path), kHeader) << "the header is there before any phone";
        ASSERT_TRUE(log.Append(Record("usb-one")).Empty());
    }
    LineLog log;
    ASSERT_TRUE(log.Open(path).Empty());
    ASSERT_TRUE(log.Append(Record("usb-two", "packet 4: the phone answered \"ERROR\"")).Empty());
    const std::string text = Read(path);
    // Computed, not spelled out, because the epoch's local time depends on the machine's zone.
    const std::string time = LocalIsoTime(std::chrono::system_clock::from_time_t(0));
    // The header stands once, and the empty cause of a good record still leaves its comma before
    // the line end.
    EXPECT_EQ(text, kHeader + time + ",usb-one,/dev/ttyUSB0,/shop/logo.bmp,ab12,Ready.,\r\n" + time +
                        ",usb-two,/dev/ttyUSB0,/shop/logo.bmp,ab12,Saving error.,"
                        "\"packet 4: the phone answered \"\"ERROR\"\"\"\r\n");
}

// Anything that is no log (the logo itself, a list of the shop's) is left
// exactly as it was; a record cut short keeps the next one off its line.
TEST(LineLog, RefusesAFileThatIsNoLogAndLeavesItAlone) {
    TempDir dir;
    // The first three are refused, even a header that is right but too short. The cut record gets
    // only the missing line end before the new record, and the empty file gets the header.
    const struct {
        const char* name;
        std::string bytes;
        bool refused;
        std::string after;  // the bytes once a record was added
    } cases[] = {
        {"logo.bmp", "BM\x36\x0c\0\0", true, ""},
        {"notes.csv", "serial,customer\r\n1234,Ana\r\n", true, ""},
        {"short-header.csv", "time,adapter\r\n", true, ""},
        {"cut-short.csv", kHeader + "2024-05-01T12:03:22+00:00,usb-o", false, "\r\n"},
        {"empty.csv", "", false, kHeader},
    };
    for (const auto& c : cases) {
        const fs::path path = dir / c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        LineLog log;
        const CoreText refusal = log.Open(path);
        EXPECT_EQ(!refusal.Empty(), c.refused) << c.name;
        if (c.refused) {
            // The message quotes the header without its final CR LF, hence the two characters
            // taken off.
            EXPECT_EQ(English(refusal), path.string() + " is no log of a production line: it does not start with \"" +
                                            kHeader.substr(0, kHeader.size() - 2) + "\", and it is left as it is");
            EXPECT_EQ(Read(path), c.bytes) << c.name;
            continue;
        }
        ASSERT_TRUE(log.Append(Record("usb-two")).Empty()) << c.name;
        const std::string record =
            CsvRecord(std::vector<std::string>{LocalIsoTime(std::chrono::system_clock::from_time_t(0)), "usb-two",
                                               "/dev/ttyUSB0", "/shop/logo.bmp", "ab12", "Ready.", ""});
        EXPECT_EQ(Read(path), c.bytes + c.after + record) << c.name;
    }
}

TEST(LineLog, ALogThatCannotBeWrittenSaysWhy) {
    TempDir dir;
    // The first two paths cannot be opened for writing. /dev/full opens but fails on every write,
    // so Open has to write the header and notice the failure to give this reason.
    const struct {
        fs::path path;
        std::string reason;
    } cases[] = {
        {dir / "missing" / "line.csv", "No such file or directory"},
        {dir.Path(), "Is a directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        LineLog log;
        EXPECT_EQ(English(log.Open(c.path)), "cannot write the log " + c.path.string() + ": " + c.reason);
        EXPECT_FALSE(log.Append(Record("usb-one")).Empty()) << "a log that did not open takes nothing";
    }
}

// Each record is in the file once Append returns: a process killed right
// after it loses none.
TEST(LineLog, ARecordOutlivesTheProcessThatWroteIt) {
    TempDir dir;
    const fs::path path = dir / "line.csv";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child uses plain checks and _exit, so it neither reports as a second test run nor
        // removes the parent's folder on its way out.
        LineLog log;
        if (!log.Open(path).Empty() || !log.Append(Record("usb-one")).Empty() || !log.Append(Record("usb-two")).Empty())
            _exit(1);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by signal shows the child got through both appends; a failed step would have ended it
    // with exit status 1. SIGKILL runs no destructors, so bytes still held in a buffer would be
    // lost.
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string text = Read(path);
    EXPECT_NE(text.find(",usb-one,"), std::string::npos) << text;
    EXPECT_NE(text.find(",usb-two,"), std::string::npos) << text;
}

}  // namespace
