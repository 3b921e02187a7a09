// The shared grammar on its own: getopt_long's spellings, "--" and "-", the
// values checked against the table, and the help made from it.
#include "args/arguments.hpp"

#include <gtest/gtest.h>

namespace {

using Options = std::vector<std::pair<std::string, std::string>>;
using Words = std::vector<std::string>;

// Builds the table once, on the first call, and hands the same constant object to each test that
// asks for it. The entries are picked to collide or to be bare: "quiet" is the beginning of
// "quietly", "cover" and "all" have no help text, and OUT is the operand that may be left out. The
// order of the options matters too, because the usage and help texts compared further down list
// them in this order.
const CommandGrammar& Grammar() {
    static const CommandGrammar grammar{.program = "tool",
                                        .operands = {{"IN"}, {"OUT", false}},
                                        .options = {
                                            {.name = "port", .alias = 'p', .valueName = "NAME", .help = "the port"},
                                            {.name = "fit", .choices = {{"contain", "all of it"}, {"cover", ""}}},
                                            {.name = "level", .valueName = "N", .range = IntegerRange{-5, 5}},
                                            {.name = "quiet", .alias = 'q', .help = "say less"},
                                            {.name = "all", .alias = 'a'},
                                            {.name = "quietly"},
                                            HelpOption(),
                                        }};
    return grammar;
}

TEST(Arguments, TakesEverySpelling) {
    // Each row gives the words and what must come back. Options are listed in the order they were
    // typed, under their long name even when the alias was used, with an empty string where no
    // value belongs; a repeated option stays in the list twice. Take "-qpcom1": q takes no value,
    // so the next letter is read as another option, and p takes the rest of the word, which gives
    // quiet and then port with "com1".
    const struct {
        Words words;
        Options options;
        Words operands;
    } cases[] = {
        {{"in", "--port", "ttyS0"}, {{"port", "ttyS0"}}, {"in"}},
        {{"--port=ttyS0", "in"}, {{"port", "ttyS0"}}, {"in"}},
        {{"-p", "ttyS0", "in"}, {{"port", "ttyS0"}}, {"in"}},
        {{"-pttyS0", "in"}, {{"port", "ttyS0"}}, {"in"}},
        {{"-qa", "in"}, {{"quiet", ""}, {"all", ""}}, {"in"}},
        {{"-qpcom1", "in"}, {{"quiet", ""}, {"port", "com1"}}, {"in"}},
        {{"--port=a=b", "in"}, {{"port", "a=b"}}, {"in"}},
        // A value is the next word whatever it looks like, as getopt takes it.
        {{"--port", "--help", "in"}, {{"port", "--help"}}, {"in"}},
        {{"--port", "-", "in"}, {{"port", "-"}}, {"in"}},
        // Operands and options mixed; "-" is an operand; "--" ends the options.
        {{"in", "--quiet", "out"}, {{"quiet", ""}}, {"in", "out"}},
        {{"-", "-"}, {}, {"-", "-"}},
        {{"--", "-x.bmp", "--quiet"}, {}, {"-x.bmp", "--quiet"}},
        {{"--quiet", "--", "--"}, {{"quiet", ""}}, {"--"}},
        {{"--level", "-5", "in"}, {{"level", "-5"}}, {"in"}},
        {{"--fit", "cover", "--fit=contain", "in"}, {{"fit", "cover"}, {"fit", "contain"}}, {"in"}},
        {{"--quietly", "in"}, {{"quietly", ""}}, {"in"}},
        // --help needs no operand.
        {{"--help"}, {{"help", ""}}, {}},
        {{"-h", "in", "out"}, {{"help", ""}}, {"in", "out"}},
    };
    for (const auto& c : cases) {
        const ParsedArguments parsed = ParseArguments(Grammar(), c.words);
        // The first word labels a failure, so each row of this table must have at least one word;
        // front() on an empty list is undefined.
        EXPECT_TRUE(parsed.Ok()) << c.words.front() << ": " << parsed.error;
        EXPECT_EQ(parsed.options, c.options) << c.words.front();
        EXPECT_EQ(parsed.operands, c.operands) << c.words.front();
    }
}

// The whole message is compared, so a change of wording in the parser has to be made here as well.
// A message about a missing value uses the long name even for "-p". A number too long for any
// integer type gets the same answer as 6, which is just one above the range, and "+2" is refused
// although 2 lies within it.
TEST(Arguments, RefusesBadUseWithAClearMessage) {
    const struct {
        Words words;
        std::string error;
    } cases[] = {
        {{"in", "--bogus"}, "unknown option '--bogus'"},
        {{"in", "--bogus=1"}, "unknown option '--bogus'"},
        {{"in", "--por", "x"}, "unknown option '--por'; did you mean '--port'?"},  // no abbreviations
        {{"-x.bmp"}, "unknown option '-x.bmp'; put '--' before a file name that starts with '-'"},
        {{"in", "-qx"}, "unknown option '-x'"},
        {{"in", "--port"}, "--port needs a value"},
        {{"in", "-p"}, "--port needs a value"},
        {{"in", "--port="}, "--port needs a value"},
        {{"in", "--port", ""}, "--port needs a value"},
        {{"in", "--quiet=yes"}, "--quiet takes no value"},
        {{"in", "--help=1"}, "--help takes no value"},
        {{"in", "--fit", "fill"}, "--fit takes contain or cover, not 'fill'"},
        {{"in", "--fit=Cover"}, "--fit takes contain or cover, not 'Cover'"},
        {{"in", "--level", "6"}, "--level needs a number from -5 to 5, not '6'"},
        {{"in", "--level", "1.5"}, "--level needs a number from -5 to 5, not '1.5'"},
        {{"in", "--level", "2x"}, "--level needs a number from -5 to 5, not '2x'"},
        {{"in", "--level", "+2"}, "--level needs a number from -5 to 5, not '+2'"},
        {{"in", "--level", "99999999999999999999999"},
         "--level needs a number from -5 to 5, not '99999999999999999999999'"},
        {{}, "missing IN"},
        {{"--quiet"}, "missing IN"},
        {{"in", "out", "more"}, "unexpected argument 'more'"},
        {{"--", "in", "out", "-x.bmp"}, "unexpected argument '-x.bmp'"},
    };
    for (const auto& c : cases) {
        const ParsedArguments parsed = ParseArguments(Grammar(), c.words);
        EXPECT_EQ(parsed.error, c.error) << (c.words.empty() ? "(none)" : c.words.back());
    }
}

// Operands are filled from the left: with "a" given, PICTURE is served and only OUT.bmp is
// reported. With nothing given, both names are joined in one message.
TEST(Arguments, NamesEveryMissingOperand) {
    const CommandGrammar grammar{.program = "tool", .operands = {{"PICTURE"}, {"OUT.bmp"}}};
    EXPECT_EQ(ParseArguments(grammar, {}).error, "missing PICTURE and OUT.bmp");
    EXPECT_EQ(ParseArguments(grammar, {"a"}).error, "missing OUT.bmp");
}

// The command's own words are left alone, options looking ones included.
TEST(Arguments, AFirstOperandCanEndTheOptions) {
    const CommandGrammar grammar{.program = "tool",
                                 .operands = {{"COMMAND"}, {"ARGUMENTS", false}},
                                 .options = {HelpOption(), VersionOption()},
                                 .firstOperandEndsOptions = true};
    // "check" is the first operand, so what follows is no longer read as options: even the "--"
    // stays in the list instead of being swallowed.
    EXPECT_EQ(ParseArguments(grammar, {"check", "--bogus", "--", "x"}).operands,
              (Words{"check", "--bogus", "--", "x"}));
    // Before the first operand "--" still has its usual meaning: it is dropped, and "--help"
    // becomes the command word rather than the option.
    EXPECT_EQ(ParseArguments(grammar, {"--", "--help"}).operands, (Words{"--help"}));
    EXPECT_EQ(ParseArguments(grammar, {"--version", "check"}).options, (Options{{"version", ""}}));
    EXPECT_EQ(ParseArguments(grammar, {}).error, "missing COMMAND");
    // Options ahead of the command are still checked against the table, so the flag does not let
    // unknown ones through there.
    EXPECT_EQ(ParseArguments(grammar, {"--bogus", "check"}).error, "unknown option '--bogus'");
}

// A value that may be left out takes the next word only when the operands
// can spare it: "--watch DIR FILE" and "--watch FILE" both mean what they say.
TEST(Arguments, AnOptionalValueLeavesTheOperandsTheirWords) {
    // FILE is the single operand, so one word must always remain for it. In "--watch a --watch b"
    // the first option may take "a" because "b" is still to come; the second must leave "b" for
    // FILE and gets an empty value.
    const CommandGrammar grammar{.program = "tool",
                                 .operands = {{"FILE"}},
                                 .options = {{.name = "watch", .valueName = "DIR", .optionalValue = true},
                                             {.name = "quiet"},
                                             {.name = "port", .valueName = "NAME"}}};
    const struct {
        Words words;
        Options options;
        Words operands;
    } cases[] = {
        {{"f", "--watch"}, {{"watch", ""}}, {"f"}},
        {{"--watch", "f"}, {{"watch", ""}}, {"f"}},
        {{"--watch", "d", "f"}, {{"watch", "d"}}, {"f"}},
        {{"f", "--watch", "d"}, {{"watch", "d"}}, {"f"}},
        {{"--watch=d", "f"}, {{"watch", "d"}}, {"f"}},
        {{"--watch=", "f"}, {{"watch", ""}}, {"f"}},
        {{"--watch", "--quiet", "f"}, {{"watch", ""}, {"quiet", ""}}, {"f"}},
        {{"--watch", "-", "f"}, {{"watch", ""}}, {"-", "f"}},
        {{"--watch", "d", "--port", "p", "f"}, {{"watch", "d"}, {"port", "p"}}, {"f"}},
        {{"--watch", "a", "--watch", "b"}, {{"watch", "a"}, {"watch", ""}}, {"b"}},
        {{"--", "f", "--watch"}, {}, {"f", "--watch"}},
    };
    for (const auto& c : cases) {
        const ParsedArguments parsed = ParseArguments(grammar, c.words);
        const std::string line = testing::PrintToString(c.words);
        // Rows that list two operands are expected to fail, since the grammar has room for one.
        // The message must name the last of them: for "--watch - f" the "-" is not taken as the
        // value, so it fills FILE and 'f' is the word refused.
        if (c.operands.size() > 1) {  // one operand too many: the word is not lent away
            EXPECT_EQ(parsed.error, "unexpected argument '" + c.operands.back() + "'") << line;
            continue;
        }
        EXPECT_TRUE(parsed.Ok()) << line << ": " << parsed.error;
        EXPECT_EQ(parsed.options, c.options) << line;
        EXPECT_EQ(parsed.operands, c.operands) << line;
    }
    EXPECT_EQ(ParseArguments(grammar, {"--watch"}).error, "missing FILE");
    // Only one word is lent: "d" goes to the option, "f" fills FILE, and "g" has no place left.
    EXPECT_EQ(ParseArguments(grammar, {"--watch", "d", "f", "g"}).error, "unexpected argument 'g'");
    EXPECT_EQ(UsageText(grammar), "Usage: tool [--watch [DIR]] [--quiet] [--port NAME] [--] FILE\n");
    // The first 16 characters are exactly this line with its newline, so an option without help
    // text must end right after its label, with no padding.
    EXPECT_EQ(OptionsText(grammar).substr(0, 16), "  --watch [DIR]\n");
}

// When an option is repeated, Value and Integer give the last one, here "b" and -3, while Values
// keeps them all in the order typed. An option that was not given yields nullopt, which differs
// from the empty string of one given without a value.
TEST(Arguments, ReadsValuesBack) {
    const ParsedArguments parsed =
        ParseArguments(Grammar(), {"--level", "2", "in", "--port", "a", "--level=-3", "--port", "b", "-q"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.Value("port"), "b");
    EXPECT_EQ(parsed.Values("port"), (Words{"a", "b"}));
    EXPECT_EQ(parsed.Integer("level"), -3);
    EXPECT_TRUE(parsed.Has("quiet"));
    EXPECT_FALSE(parsed.Has("all"));
    EXPECT_EQ(parsed.Value("fit"), std::nullopt);
}

TEST(Arguments, HelpIsMadeFromTheTable) {
    // The first line is 77 characters long and "[--quietly]" with its space would make it 89, so
    // the text wraps between options, never inside one. "--help" is left out of the usage line but
    // does appear in the options list.
    EXPECT_EQ(UsageText(Grammar()), "Usage: tool [--port NAME] [--fit contain|cover] [--level N] [--quiet] [--all]\n"
                                    "         [--quietly] [--] IN [OUT]\n");
    // Each choice of "fit" gets a line of its own. The help column is set by the widest label,
    // "-p, --port NAME", plus two spaces, and the shorter labels are padded to it; those without
    // help end at the label.
    EXPECT_EQ(OptionsText(Grammar()), "  -p, --port NAME  the port\n"
                                      "  --fit contain    all of it\n"
                                      "  --fit cover\n"
                                      "  --level N\n"
                                      "  -q, --quiet      say less\n"
                                      "  -a, --all\n"
                                      "  --quietly\n"
                                      "  -h, --help       show the help and exit\n");
}

}  // namespace

namespace {

// The "did you mean" hint: a slip of the fingers (one edit up to four
// letters, two beyond), case ignored, a swap of neighbours being one edit.
TEST(NearestWord, FindsSlipsAndNothingElse) {
    // The length of the typed word sets the limit. "chk" has three letters and is two insertions
    // from "check", so there is no hint; "chckk" has five and is also two edits away, so there is
    // one. "sned" is found only because swapping neighbours counts as one edit: as two
    // replacements it would exceed the limit for four letters.
    const std::vector<std::string> commands{"help", "check", "convert", "packets", "ports", "preview", "send"};
    const struct {
        std::string word;
        std::optional<std::string> nearest;
    } cases[] = {
        {"chek", "check"},      {"CHECK", "check"},      {"chekc", "check"},
        {"cheeck", "check"},    {"snd", "send"},         {"sned", "send"},
        {"prots", "ports"},     {"port", "ports"},       {"convrt", "convert"},
        {"cnovert", "convert"}, {"packet", "packets"},   {"preveiw", "preview"},
        {"hlep", "help"},       {"chk", std::nullopt},   {"sd", std::nullopt},
        {"x", std::nullopt},    {"", std::nullopt},      {"frobnicate", std::nullopt},
        {"chckk", "check"},     {"prvwx", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestWord(c.word, commands), c.nearest) << c.word;
    // Both candidates are one inserted letter away, so the order of the list decides.
    EXPECT_EQ(NearestWord("pots", {"ports", "posts"}), "ports") << "a tie goes to the earlier";
    EXPECT_EQ(NearestWord("anything", {}), std::nullopt);
}

}  // namespace
