// Every program's command line in one grammar: for each command of each
// program, --help, "--", an unknown option, a missing value and a file whose
// name starts with '-', run as a user runs them (the window's program only
// as far as it goes without a window).
#include "app/start/command_line.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"
#include "tools/sim/options.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs tables of command lines as child processes and compares each outcome with its row. A test
// hands its rows one at a time to Check, which looks at the exit status, the start of standard
// output and a piece of standard error. The rows of one test share a folder that the fixture makes
// anew for each test, so a file one row writes is still there for the next. Command lines that
// would start the simulator or open the window are parsed in the test's own process instead.
const std::string kSample = std::string(ZEDOVUDE_SOURCE_DIR) + "/assets/sample-logo.bmp";

struct Case {
    std::vector<std::string> argv;  // the program first
    // In these tables 0 is success or help, 64 a refused command line, 2 a named file that is not
    // there and 3 a port that did not open.
    int status;
    std::string out;  // what standard output starts with; empty: nothing
    // Looked for anywhere in the text, so an empty string matches whatever was written and leaves
    // standard error unchecked.
    std::string err;  // what standard error holds
};

// Runs each case in a folder holding the sample logo as "-x.bmp".
class Grammar : public testing::Test {
protected:
    // dir_ is built before this body runs, although it is declared further down, so the copy has a
    // folder to go to.
    Grammar() { WriteBytes(dir_.Path() / "-x.bmp", ReadBytes(kSample)); }

    void Check(const Case& c) {
        std::string line;
        for (const auto& word : c.argv)
            line += word + ' ';
        // The variable names a port that does not exist, so a send row without --port ends in
        // status 3 with this path in its message, whatever is plugged into the machine.
        const CommandResult r = RunCommand(c.argv, {"ZEDOVUDE_COM1=/nonexistent/port"}, dir_.Path().string());
        EXPECT_EQ(r.exitStatus, c.status) << line << '\n' << r.out << r.err;
        // starts_with is true for an empty prefix, so a row that expects no output needs its own
        // exact comparison.
        if (c.out.empty())
            EXPECT_EQ(r.out, "") << line;
        else
            EXPECT_TRUE(r.out.starts_with(c.out)) << line << '\n' << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << line << '\n' << r.err;
    }

    TempDir dir_;
};

const std::string cli = ZEDOVUDE_CLI;
const std::string sim = ULO_SIM;

TEST_F(Grammar, EveryCommandOfTheCli) {
    // After "--" each word is a file name: in convert -- -x.bmp y.bmp --fit the last word is a
    // third name, hence "unexpected argument" and not "needs a value". Without it the first
    // offending word is reported, as in packets -x.bmp --bogus. Where the expected text runs over
    // a newline into "Usage:", nothing may stand between the two; the check --port row uses this
    // to show that an option of send is not suggested for check.
    const Case cases[] = {
        // zedovude-cli itself
        {{cli, "--help"}, 0, "Usage: zedovude-cli", ""},
        {{cli, "--", "--help"}, 64, "", "unknown command '--help'"},
        {{cli, "--bogus", "check", kSample}, 64, "", "zedovude-cli: unknown option '--bogus'\nUsage: zedovude-cli"},
        {{cli, "-x.bmp"}, 64, "", "unknown option '-x.bmp'"},
        // check, packets, preview
        {{cli, "check", "--help"}, 0, "Usage: zedovude-cli check", ""},
        {{cli, "check", "--", "--help"}, 2, "", "--help"},
        {{cli, "check", "--bogus", "-x.bmp"}, 64, "", "unknown option '--bogus'\nUsage: zedovude-cli check"},
        {{cli, "check", "-x.bmp"}, 64, "", "put '--' before a file name"},
        {{cli, "check", "--", "-x.bmp"}, 0, "-x.bmp: 100 x 58 pixels", ""},
        {{cli, "packets", "--help"}, 0, "Usage: zedovude-cli packets", ""},
        {{cli, "packets", "--", "--help"}, 2, "", "--help"},
        {{cli, "packets", "-x.bmp", "--bogus"}, 64, "", "unknown option '-x.bmp'"},
        {{cli, "packets", "--", "-x.bmp"}, 0, "AT+LOGO=", ""},
        {{cli, "preview", "--help"}, 0, "Usage: zedovude-cli preview", ""},
        {{cli, "preview", "--", "--help"}, 2, "", "--help"},
        {{cli, "preview", "--bogus"}, 64, "", "unknown option '--bogus'\nUsage: zedovude-cli preview"},
        {{cli, "preview", "--", "-x.bmp"}, 0, "    ", ""},
        // convert
        {{cli, "convert", "--help"}, 0, "Usage: zedovude-cli convert", ""},
        {{cli, "convert", "--", "-x.bmp", "-y.bmp"}, 0, "", ""},
        {{cli, "convert", "--", "--help", "-y.bmp"}, 2, "", "--help"},
        {{cli, "convert", "--", "-x.bmp"}, 64, "", "missing OUT.bmp\nUsage: zedovude-cli convert"},
        {{cli, "convert", "--sharpen", "--", "-x.bmp", "y.bmp"}, 64, "", "unknown option '--sharpen'"},
        {{cli, "convert", "--", "-x.bmp", "y.bmp", "--fit"}, 64, "", "unexpected argument '--fit'"},
        {{cli, "convert", "--fit"}, 64, "", "--fit needs a value"},
        {{cli, "convert", "-x.bmp", "y.bmp", "--dither"}, 64, "", "unknown option '-x.bmp'"},
        {{cli, "convert", "--dither=none", "--invert", "--", "-x.bmp", "-z.bmp"}, 0, "", ""},
        // ports
        {{cli, "ports", "--help"}, 0, "Usage: zedovude-cli ports", ""},
        {{cli, "ports", "--", "-x.bmp"}, 64, "", "unexpected argument '-x.bmp'\nUsage: zedovude-cli ports"},
        {{cli, "ports", "--bogus"}, 64, "", "unknown option '--bogus'"},
        {{cli, "ports", "--help=all"}, 64, "", "--help takes no value"},
        // send: the port is tried only once the file has passed, so 3 says it did
        {{cli, "send", "--help"}, 0, "Usage: zedovude-cli send", ""},
        {{cli, "send", "--", "--help"}, 2, "", "--help"},
        {{cli, "send", "--bogus", "--", "-x.bmp"}, 64, "", "unknown option '--bogus'\nUsage: zedovude-cli send"},
        {{cli, "send", "--", "-x.bmp", "--port"}, 64, "", "unexpected argument '--port'"},
        {{cli, "send", "-x.bmp", "--port"}, 64, "", "unknown option '-x.bmp'"},
        {{cli, "send", "--", "-x.bmp"}, 3, "", "/nonexistent/port"},
        {{cli, "send", "--port", "/nonexistent/other", "--", "-x.bmp"}, 3, "", "/nonexistent/other"},
        {{cli, "send", "-x.bmp", "--port"}, 64, "", "unknown option '-x.bmp'"},
        {{cli, "send", "--", "-x.bmp", "--port="}, 64, "", "unexpected argument '--port='"},
        {{cli, "send", "--port=", "--", "-x.bmp"}, 64, "", "--port needs a value"},
        // a slip of the fingers gets the nearest option, of that command only
        {{cli, "send", "--prot", "com1", "--", "-x.bmp"}, 64, "", "unknown option '--prot'; did you mean '--port'?\n"},
        {{cli, "send", "--al", "--", "-x.bmp"}, 64, "", "unknown option '--al'; did you mean '--all'?\n"},
        {{cli, "convert", "--ditehr=none", "--", "-x.bmp", "y.bmp"}, 64, "", "did you mean '--dither'?"},
        {{cli, "check", "--port", "com1"}, 64, "", "unknown option '--port'\nUsage: zedovude-cli check"},
        {{cli, "--verison"}, 64, "", "unknown option '--verison'; did you mean '--version'?"},
    };
    for (const Case& c : cases)
        Check(c);
}

// The rows run as processes are refused or answered with help, so each is expected to end by
// itself. An accepted line would start a phone, which is why the last check calls ParseCommandLine
// directly.
TEST_F(Grammar, TheSimulator) {
    const Case cases[] = {
        {{sim, "--help"}, 0, "Usage: ulo-sim", ""},
        {{sim, "--", "--help"}, 64, "", "ulo-sim: unexpected argument '--help'\nUsage: ulo-sim"},
        {{sim, "--bogus"}, 64, "", "ulo-sim: unknown option '--bogus'\nUsage: ulo-sim"},
        {{sim, "--refsue", "4"}, 64, "", "ulo-sim: unknown option '--refsue'; did you mean '--refuse'?"},
        {{sim, "--speed"}, 64, "", "--speed needs a value"},
        {{sim, "--", "-x.bmp"}, 64, "", "unexpected argument '-x.bmp'"},
        {{sim, "-x.bmp"}, 64, "", "unknown option '-x.bmp'"},
    };
    for (const Case& c : cases)
        Check(c);
    // "--" alone ends the options and leaves a phone to run.
    EXPECT_EQ(ParseCommandLine({"--delay", "5", "--"}).action, ParsedCommandLine::Action::Run);
}

// The window's program: what it answers without a window, and the file it
// would open.
TEST_F(Grammar, TheProgram) {
#ifdef ZEDOVUDE_EXE
    // Built without ZEDOVUDE_EXE, the test skips the process rows and still checks the parser
    // below.
    const std::string program = ZEDOVUDE_EXE;
    const Case cases[] = {
        {{program, "--help"}, 0, "Usage: zedovude", ""},
        {{program, "--bogus"}, 64, "", "zedovude: unknown option '--bogus'\nUsage: zedovude"},
        {{program, "-x.bmp"}, 64, "", "put '--' before a file name"},
        {{program, "a.bmp", "b.bmp"}, 64, "", "unexpected argument 'b.bmp'"},
        {{program, "--version=1"}, 64, "", "--version takes no value"},
    };
    for (const Case& c : cases)
        Check(c);
#endif
    using Action = ProgramCommandLine::Action;
    // A lone "-" counts as a file name, while "-x.bmp" needs "--" before it. Help wins over a file
    // named earlier, and the file is then empty, as it is after a usage error.
    const struct {
        std::vector<std::string> args;
        Action action;
        std::string file;
    } parses[] = {
        {{}, Action::Run, ""},
        {{"logo.bmp"}, Action::Run, "logo.bmp"},
        {{"--", "-x.bmp"}, Action::Run, "-x.bmp"},
        {{"--", "--help"}, Action::Run, "--help"},
        {{"-"}, Action::Run, "-"},
        {{"logo.bmp", "--help"}, Action::Help, ""},
        {{"-x.bmp"}, Action::UsageError, ""},
    };
    for (const auto& p : parses) {
        const ProgramCommandLine line = ParseProgramCommandLine(p.args);
        // back() must not be called on an empty vector, and the first row has no words, hence
        // "(none)".
        EXPECT_EQ(line.action, p.action) << (p.args.empty() ? "(none)" : p.args.back());
        EXPECT_EQ(line.file, p.file) << (p.args.empty() ? "(none)" : p.args.back());
    }
}

}  // namespace
