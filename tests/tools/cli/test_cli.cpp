// zedovude-cli check, packets and preview, run as a user runs them.
#include "logo/logo_codes.hpp"
#include "port/port_rs232.hpp"
#include "tests/support/env_guard.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"
#include "tools/sim/logo_assembly.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

namespace {

// Has to be an absolute path: some tests run the tool in a temporary folder and still pass this
// file.
const std::string kSample = std::string(ZEDOVUDE_SOURCE_DIR) + "/assets/sample-logo.bmp";

// Takes the arguments without the program name and puts the tool's path in front, since RunCommand
// starts argv[0].
CommandResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), ZEDOVUDE_CLI);
    return RunCommand(args);
}

// A newline at the very end adds no empty last line, so the number of entries is the number of
// lines printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

RgbPicture Picture(int width, int height, std::uint32_t rgb) {
    return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), rgb)};
}

// googletest builds a new fixture object for each test, so files saved by one test are not there
// in the next.
class CliFiles : public testing::Test {
protected:
    // Returns the full path. Tests that need a bare name on the command line ignore it and run the
    // tool with the folder as its working directory.
    std::string Save(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        WriteBytes(dir_ / name, bytes);
        return (dir_ / name).string();
    }

    TempDir dir_;
};

TEST_F(CliFiles, CheckTellsWhatItFound) {
    const auto ok = Cli({"check", kSample});
    EXPECT_EQ(ok.exitStatus, 0) << ok.err;
    EXPECT_NE(ok.out.find("100 x 58 pixels, 4 bits per pixel"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("Pixels that would turn white: 0"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("Valid logo file."), std::string::npos);

    auto picture = Picture(100, 58, 0xFFFFFF);
    // Indices 0 to 9 and 100 to 109 are the first ten pixels of the first two rows, as a row is
    // 100 pixels: 20 red pixels on white, the number expected below.
    for (int x = 0; x < 10; ++x)
        picture.pixels[static_cast<std::size_t>(x)] = picture.pixels[static_cast<std::size_t>(100 + x)] = 0xFF0000;
    const auto r = Cli({"check", Save("red.bmp", EncodeWithPpmtobmp(picture, 4))});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("Pixels that would turn white: 20"), std::string::npos) << r.out;
}

TEST_F(CliFiles, RefusedAndUnreadableFiles) {
    // Status 1 stands for a BMP that was read but does not fit a logo, status 2 for a file that
    // could not be read as a BMP. Each bad picture breaks a single rule, so the message names that
    // rule and no other.
    struct Case {
        std::string file;
        int status;
        std::string says;
    } cases[] = {
        {Save("wide.bmp", EncodeWithPpmtobmp(Picture(101, 58, 0), 4)), 1,
         "Invalid logo file. The picture is 101 pixels wide"},
        {Save("high.bmp", EncodeWithPpmtobmp(Picture(100, 57, 0), 4)), 1,
         "Invalid logo file. The picture is 57 pixels high"},
        {Save("true.bmp", EncodeWithPpmtobmp(Picture(100, 58, 0), 24)), 1,
         "Invalid logo file. The file has 24 bits per pixel"},
        {Save("junk.bmp", {'G', 'I', 'F', '8', '9', 'a'}), 2, "Not a BMP file."},
        {(dir_ / "missing.bmp").string(), 2, "No such file or directory"},
    };
    for (const auto& c : cases) {
        for (const char* command : {"check", "packets", "preview"}) {
            const auto r = Cli({command, c.file});
            EXPECT_EQ(r.exitStatus, c.status) << command << ' ' << c.file;
            // Both streams are searched together here; which stream the reason belongs on is the
            // matter of the next test.
            EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << command << ' ' << r.out << r.err;
        }
    }
}

// Results go to standard output; failures to standard error, once, with the
// tool's name in front.
TEST_F(CliFiles, FailuresAreToldOnceOnStandardError) {
    // The size is right and only the depth is wrong, so the depth is what the message has to name.
    const std::string oneBit = Save("one.bmp", EncodeWithPpmtobmp(Picture(100, 58, 0), 1));
    for (const char* command : {"check", "packets", "preview"}) {
        const auto r = Cli({command, oneBit});
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_NE(r.err.find("zedovude-cli: " + oneBit +
                             ": Invalid logo file. The file has 1 bit per pixel; a logo file has 4 (16 colours)."),
                  std::string::npos)
            << command << ": " << r.err;
        EXPECT_EQ(r.out.find("Invalid logo file."), std::string::npos) << command << ": " << r.out;
    }
    // check still prints on standard output what it found in the file, even though it refuses it.
    EXPECT_NE(Cli({"check", oneBit}).out.find("100 x 58 pixels, 1 bit per pixel"), std::string::npos);

    const std::string folder = dir_.Path().string();
    const auto r = Cli({"check", folder});
    EXPECT_EQ(r.exitStatus, 2);
    // Comparing the whole stream, not a part of it, is what shows that the path is not repeated in
    // front of the message.
    EXPECT_EQ(r.err, "zedovude-cli: Cannot read file '" + folder + "': Is a directory.\n") << "the path once";
}

TEST_F(CliFiles, DoubleDashEndsTheOptions) {
    const std::string dashed = Save("-x.bmp", ReadBytes(kSample));
    // The tool runs inside the folder so that the argument really begins with a dash; the full
    // path would begin with '/' and prove nothing.
    const auto r = RunCommand({ZEDOVUDE_CLI, "check", "--", "-x.bmp"}, {}, dir_.Path().string());
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("Valid logo file."), std::string::npos) << r.out;
}

// A bare port name is the device of that name in /dev, as 'ports' lists it,
// never a file in the current folder; COM names and paths keep their meaning.
TEST(PortNames, BareNamesAreDevicesInDev) {
    // Maps com2 to a known path until the test ends, so the expected value does not depend on the
    // environment the tests were started in.
    const EnvGuard com2("ZEDOVUDE_COM2", "/dev/pts/7");
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"ttyS0", "/dev/ttyS0"},          {"ttyUSB0", "/dev/ttyUSB0"}, {"com2", "/dev/pts/7"},
        {"/dev/ttyACM1", "/dev/ttyACM1"}, {"./ttyS0", "./ttyS0"},      {"pts/3", "pts/3"},
    };
    // A slash decides the cases that stay as they are: "pts/3" and "./ttyS0" have one, while
    // "ttyS0" has none and gets "/dev/" in front.
    for (const auto& c : cases)
        EXPECT_EQ(cPortRS232::DevicePath(c.name), c.path) << c.name;
}

TEST_F(CliFiles, SendNeverOpensABareNameInTheCurrentFolder) {
    const std::string name = "zedovude-no-such-port";
    // Puts a file of the port's name where the tool runs. If the name were taken as a relative
    // path the open would succeed, so the "No such file" below shows that it was not.
    Save(name, {'A', 'T', '\n'});
    const auto r = RunCommand({ZEDOVUDE_CLI, "send", kSample, "--port", name}, {}, dir_.Path().string());
    EXPECT_EQ(r.exitStatus, 3) << r.err;
    EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(dir_ / name), (std::vector<std::uint8_t>{'A', 'T', '\n'})) << "the file is left alone";
}

// A full disk or a closed pipe is a failure, never success.
TEST(Cli, OutputThatCannotBeWrittenFails) {
    for (const char* command : {"check", "packets", "preview"}) {
        // The shell is there only for the redirection: $0 is the tool and $1 the sample. With exec
        // the tool takes the shell's place, so the exit status is the tool's own. Writes to
        // /dev/full fail with "no space left".
        const auto r = RunCommand(
            {"/bin/sh", "-c", std::string("exec \"$0\" ") + command + " \"$1\" >/dev/full", ZEDOVUDE_CLI, kSample});
        EXPECT_EQ(r.exitStatus, 6) << command;
        EXPECT_NE(r.err.find("zedovude-cli: cannot write the output"), std::string::npos) << command << ": " << r.err;
    }
}

TEST(Cli, UsageErrorsAndHelp) {
    // In turn: no command, no file, one file too many, and an unknown option. The usage text goes
    // to standard error here, but to standard output when help was asked for.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{}, {"check"}, {"check", "a", "b"}, {"packets", "--bogus"}}) {
        const auto r = Cli(args);
        EXPECT_EQ(r.exitStatus, 64);
        EXPECT_NE(r.err.find("Usage: zedovude-cli"), std::string::npos) << r.err;
    }
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"check", "--help"}, {"packets", "--help"}, {"preview", "--help"}}) {
        const auto r = Cli(args);
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_NE(r.out.find("Usage: zedovude-cli"), std::string::npos) << r.out;
    }
}

// The help's list of commands is a table: every summary starts in one
// column, two spaces after the widest command and its operands, and no line
// is wider than a terminal.
TEST(Cli, HelpListsTheCommandsInOneColumn) {
    const auto r = Cli({"--help"});
    ASSERT_EQ(r.exitStatus, 0);
    // "Commands:\n" is 10 characters, so the list starts 10 after its position. The length
    // subtracts 9 rather than 10 to keep the newline that ends the last command's line.
    const std::string list =
        r.out.substr(r.out.find("Commands:\n") + 10, r.out.find("\n\nOptions:") - r.out.find("Commands:\n") - 9);
    const auto lines = Lines(list);
    ASSERT_EQ(lines.size(), 6U) << list;
    std::size_t widest = 0;
    // The search starts at 2 to pass the line's own indent, which would match at 0. In "  convert
    // PICTURE OUT.bmp  turn" it finds the gap at 25, so the summaries have to start in column 27.
    for (const std::string& line : lines)
        widest = std::max(widest, line.find("  ", 2));  // the end of the command and its operands
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find_first_not_of(' ', line.find("  ", 2)), widest + 2) << line;
        EXPECT_LE(line.size(), 79U) << line;
    }
    EXPECT_TRUE(list.find("  convert PICTURE OUT.bmp  turn") != std::string::npos) << list;
}

// A mistyped command gets one line: the nearest command when it is a slip
// of the fingers, and where the commands are listed; never the whole help.
TEST(Cli, MistypedCommandNamesTheNearest) {
    // Swapped letters, one letter missing and wrong case are near enough for a suggestion. "chk"
    // lacks two letters of "check" and gets none, which fixes how far the guess may go. The word
    // after help is looked up in the same way.
    const struct {
        std::vector<std::string> args;
        std::string word;
        std::string nearest;  // empty: nothing is near enough
    } cases[] = {
        {{"chek", kSample}, "chek", "check"},
        {{"CHECK", kSample}, "CHECK", "check"},
        {{"snd", kSample}, "snd", "send"},
        {{"prots"}, "prots", "ports"},
        {{"convret", "a.jpg", "b.bmp"}, "convret", "convert"},
        {{"preveiw", kSample}, "preveiw", "preview"},
        {{"packet", kSample}, "packet", "packets"},
        {{"hlep"}, "hlep", "help"},
        {{"help", "chek"}, "chek", "check"},
        {{"frobnicate"}, "frobnicate", ""},
        {{"x"}, "x", ""},
        {{"chk"}, "chk", ""},
        {{"help", "help"}, "help", ""},
    };
    for (const auto& c : cases) {
        const auto r = Cli(c.args);
        EXPECT_EQ(r.exitStatus, 64) << c.word;
        EXPECT_EQ(r.out, "") << c.word;
        // Built in full, since an exact match is what proves that nothing more, such as the usage
        // text, is printed. With a nearest command "See" starts a new sentence; without one "see"
        // continues the first.
        const std::string expected = "zedovude-cli: unknown command '" + c.word + "'; " +
                                     (c.nearest.empty() ? "see" : "did you mean '" + c.nearest + "'? See") +
                                     " 'zedovude-cli --help'.\n";
        EXPECT_EQ(r.err, expected) << c.word;
    }
}

// A picture that is no BMP, or a BMP the phone cannot take, ends with the
// command that makes a logo of it; the hint, run as written, does.
TEST_F(CliFiles, RefusedFilesSayHowToMakeALogo) {
    const std::vector<std::uint8_t> jpeg = ReadBytes(std::string(ZEDOVUDE_SOURCE_DIR) + "/docs/screenshots/photo.jpg");
    Save("photo.jpg", jpeg);
    // The space and the apostrophe test the quoting in the hint: a shell has to read the name back
    // as one argument.
    Save("my photo's.jpg", jpeg);
    Save("big.bmp", EncodeWithPpmtobmp(Picture(200, 116, 0x808080), 24));
    Save("logo.bmp", EncodeWithPpmtobmp(Picture(100, 58, 0), 1));
    // The hint for logo.bmp names new-logo.bmp as its output, so that the source is not
    // overwritten. In the quoted name, '\'' closes the quotes, adds an apostrophe and opens them
    // again.
    const struct {
        std::string file;
        int status;
        std::string hint;
    } cases[] = {
        // First: the others' hints write logo.bmp.
        {"logo.bmp", 1, "zedovude-cli convert logo.bmp new-logo.bmp makes a logo of it."},
        {"photo.jpg", 2, "zedovude-cli convert photo.jpg logo.bmp makes one."},
        {"my photo's.jpg", 2, "zedovude-cli convert 'my photo'\\''s.jpg' logo.bmp makes one."},
        {"big.bmp", 1, "zedovude-cli convert big.bmp logo.bmp makes a logo of it."},
    };
    const std::string folder = dir_.Path().string();
    for (const auto& c : cases) {
        // send is given no port. Two lines on standard error, with no "Connecting..." among them,
        // show that the file is refused before an upload starts.
        for (const char* command : {"check", "packets", "preview", "send"}) {
            const auto r = RunCommand({ZEDOVUDE_CLI, command, c.file}, {}, folder);
            EXPECT_EQ(r.exitStatus, c.status) << command << ' ' << c.file;
            const auto lines = Lines(r.err);
            // Has to stop the test on failure, because both lines are indexed below.
            ASSERT_EQ(lines.size(), 2U) << command << ' ' << r.err;
            EXPECT_TRUE(lines[0].starts_with("zedovude-cli: " + c.file + ": ")) << r.err;
            EXPECT_EQ(lines[1], c.hint) << command;
        }
        // Cutting at " make" serves both endings, "makes one." and "makes a logo of it.", and
        // leaves the bare command.
        std::string hinted = c.hint.substr(0, c.hint.find(" make"));
        // The tool's name becomes "$0", which the shell fills with the path under test, so the
        // hint works without the tool being on PATH. "zedovude-cli convert photo.jpg logo.bmp"
        // runs as "$0" convert photo.jpg logo.bmp.
        hinted.replace(0, std::string("zedovude-cli").size(), "\"$0\"");
        const auto made = RunCommand({"/bin/sh", "-c", hinted, ZEDOVUDE_CLI}, {}, folder);
        ASSERT_EQ(made.exitStatus, 0) << hinted << ": " << made.err;
        const std::string out = c.file == "logo.bmp" ? "new-logo.bmp" : "logo.bmp";
        EXPECT_EQ(RunCommand({ZEDOVUDE_CLI, "check", out}, {}, folder).exitStatus, 0) << hinted;
        // Without this the next case could pass its check on a logo left by the one before.
        std::filesystem::remove(dir_.Path() / out);
    }
}

// A file that is no picture at all (a text, random bytes) is refused
// without the hint: converting it would fail too.
TEST_F(CliFiles, FilesThatAreNoPictureGetNoConvertHint) {
    const std::string text = "root:x:0:0:root:/root:/bin/bash\n";
    Save("passwd", std::vector<std::uint8_t>(text.begin(), text.end()));
    // The same text under a .bmp name must get the same answer: the content decides, not the
    // extension.
    Save("notes.bmp", std::vector<std::uint8_t>(text.begin(), text.end()));
    Save("noise.bmp", {0x00, 0x13, 0x7f, 0xee, 0x42, 0x00, 0x01, 0x99});
    const std::string folder = dir_.Path().string();
    for (const char* file : {"passwd", "notes.bmp", "noise.bmp"})
        for (const char* command : {"check", "packets", "preview", "send"}) {
            const auto r = RunCommand({ZEDOVUDE_CLI, command, file}, {}, folder);
            EXPECT_EQ(r.exitStatus, 2) << command << ' ' << file;
            // An exact match, so a second line with a hint would fail the test.
            EXPECT_EQ(r.err, "zedovude-cli: " + std::string(file) + ": Not a BMP file.\n") << command;
        }
}

// A --port meant as a COM port that is none says what COM numbers there are
// and what a device looks like, before the file is read: a usage error.
// Any other missing device is the cable's fault, and the upload says so.
TEST_F(CliFiles, PortNamesThatAreNoComPort) {
    // An empty nearest means that no name may be suggested: the word is com with a number out of
    // range or with none. The others are slips that lead to one valid port.
    const struct {
        std::string port;
        std::string nearest;
    } mistakes[] = {
        {"com5", ""},      {"COM5", ""},     {"com0", ""},     {"com", ""},      {"Com12", ""},
        {"com-1", "com1"}, {"con2", "com2"}, {"cmo1", "com1"}, {"coml", "com1"}, {"cm3", "com3"},
    };
    const std::string missing = (dir_.Path() / "missing.bmp").string();
    for (const auto& m : mistakes) {
        // The missing file would give status 2 if it were read first; getting 64 for both files
        // shows that the port name is judged earlier.
        for (const std::string& file : {kSample, missing}) {
            const auto r = Cli({"send", file, "--port", m.port});
            EXPECT_EQ(r.exitStatus, 64) << m.port << ": " << r.err;
            EXPECT_TRUE(r.err.starts_with("zedovude-cli: no port '" + m.port + "': ")) << r.err;
            EXPECT_NE(r.err.find("COM numbers run from 1 to 4 (com1 .. com4)"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("/dev/ttyUSB0"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("ttyS0"), std::string::npos) << r.err;
            // Compares two truths: the question must appear exactly when the table has a nearest
            // name, so an unwanted suggestion fails too.
            EXPECT_EQ(r.err.find("did you mean") != std::string::npos, !m.nearest.empty()) << r.err;
            if (!m.nearest.empty()) {
                EXPECT_NE(r.err.find("did you mean '" + m.nearest + "'?"), std::string::npos) << r.err;
            }
        }
        // The bad name comes second, after a device that does not exist. Status 64 instead of 3
        // shows that the ports are all judged before the first is opened.
        const auto batch = Cli({"send", kSample, "--port", "/dev/zedovude-no-such-port", "--port", m.port});
        EXPECT_EQ(batch.exitStatus, 64) << m.port << ": " << batch.err;
    }

    // Makes com3 a valid COM name whose device is missing. The four spellings below lead to the
    // same path, so they must fail alike, as a connection error without the advice on COM numbers.
    const EnvGuard com3("ZEDOVUDE_COM3", "/dev/zedovude-no-such-port");
    for (const char* port : {"com3", "COM3", "/dev/zedovude-no-such-port", "zedovude-no-such-port"}) {
        const auto r = Cli({"send", kSample, "--port", port});
        EXPECT_EQ(r.exitStatus, 3) << port << ": " << r.err;
        EXPECT_EQ(r.err.find("COM numbers"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
    }
}

// An upload's failure starts with the tool's name, as every failure on
// standard error does; the window's words follow as they are.
TEST(Cli, UploadFailureCarriesTheToolsName) {
    const auto r = Cli({"send", kSample, "--port", "/dev/zedovude-no-such-port"});
    EXPECT_EQ(r.exitStatus, 3);
    EXPECT_EQ(r.out, "");
    // Only the failure carries the tool's name; the progress line before it does not. The match is
    // on the beginning, which leaves open what follows the cause.
    EXPECT_TRUE(r.err.starts_with("Connecting...\n"
                                  "zedovude-cli: Connection error.\n"
                                  "Cannot open communication port.\n"
                                  "Please check cable and communication port.\n"
                                  "Cause: /dev/zedovude-no-such-port: No such file or directory"))
        << r.err;
}

// Each command's help lists the exit statuses that command can end with,
// and only those; the overall help lists them all.
TEST(Cli, EachHelpListsItsOwnExitStatuses) {
    // Written in the order the help must list them, since the numbers are compared as one string.
    const std::string all = "0 1 2 3 4 5 6 64 130 143";
    const struct {
        std::vector<std::string> args;
        std::string statuses;
    } cases[] = {
        {{"--help"}, all},
        {{"check", "--help"}, "0 1 2 6 64"},
        {{"convert", "--help"}, "0 2 6 64"},
        {{"packets", "--help"}, "0 1 2 6 64"},
        {{"ports", "--help"}, "0 6 64"},
        {{"preview", "--help"}, "0 1 2 6 64"},
        {{"send", "--help"}, all},
        {{"help", "ports"}, "0 6 64"},
    };
    // Takes a number that has a space, a colon, a newline or the start of the text before it, and
    // a space and a small letter after it. In " 3 no port" it finds 3; in "com1 or" it finds
    // nothing, because the digit follows a letter.
    const std::regex status(R"((?:^|[ :\n])(\d+) [a-z])");
    for (const auto& c : cases) {
        const auto r = Cli(c.args);
        ASSERT_EQ(r.exitStatus, 0) << c.args.front();
        // Searching only after this heading keeps numbers from the rest of the help out of the
        // list.
        const std::size_t start = r.out.find("Exit status:");
        ASSERT_NE(start, std::string::npos) << r.out;
        const std::string listed = r.out.substr(start + std::string("Exit status:").size());
        std::string numbers;
        // Group 1 holds the digits without the character before them. They are joined in the order
        // found, so a missing, additional, repeated or misplaced status changes the string.
        for (auto it = std::sregex_iterator(listed.begin(), listed.end(), status); it != std::sregex_iterator(); ++it)
            numbers += (numbers.empty() ? "" : " ") + (*it)[1].str();
        EXPECT_EQ(numbers, c.statuses) << c.args.front() << ' ' << (c.args.size() > 1 ? c.args[1] : "");
    }
}

// The sample's pixels as two-bit codes, read by ImageMagick rather than by
// the reader under test.
LogoCodes SampleCodes() {
    const RgbPicture picture = ReadReferencePicture(kSample).picture;
    // Picture and codes share one index, so the picture must hold at least as many pixels as a
    // logo has codes, in the same order.
    LogoCodes codes{};
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = LogoColourCode(picture.pixels[i]);
    return codes;
}

TEST(Cli, PacketsAreTheTenUploadCommands) {
    const auto r = Cli({"packets", kSample});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto lines = Lines(r.out);
    // Stops the test here on a wrong count, as the loop below indexes ten lines.
    ASSERT_EQ(lines.size(), 10u);
    // The phone simulator's own checks decode every command.
    LogoAssembly assembly;
    // Packets count from 1 and lines from 0, so packet n is on line n - 1; the sequence number
    // inside the packet must agree.
    for (int n = 1; n <= 10; ++n) {
        const std::string& line = lines[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(line.size(), 222u);
        ASSERT_TRUE(line.starts_with("AT+LOGO=")) << line;
        // Skips the 8 characters of "AT+LOGO=", which leaves 214 of the 222 for the argument.
        const PacketCheck check = CheckLogoArgument(std::string_view(line).substr(8));
        ASSERT_EQ(check.fault, PacketFault::None) << "packet " << n;
        ASSERT_EQ(check.sequence, n);
        assembly.Take(n, check.piece);
    }
    // Every piece has to be in before the codes are compared; a gap would otherwise show up as
    // wrong pixels.
    ASSERT_TRUE(assembly.Complete());
    EXPECT_EQ(assembly.Codes(), SampleCodes());
}

TEST(Cli, PlainPreviewShowsEveryPixel) {
    const auto r = Cli({"preview", kSample});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 58u);
    const LogoCodes codes = SampleCodes();
    // The code is the index into this string: 0 gives a space, 1 '.', 2 '+' and 3 '#'.
    const std::string chars = " .+#";
    for (int y = 0; y < 58; ++y) {
        // White pixels at the end of a row are printed as spaces too, so a row that is trimmed
        // fails here before it is indexed.
        ASSERT_EQ(lines[y].size(), 100u);
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(lines[y][x], chars[CodeAt(codes, x, y)]) << x << ',' << y;
    }
}

}  // namespace
