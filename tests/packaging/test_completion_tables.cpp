// The bash completion of zedovude-cli offers what the program's own tables
// hold: every command, every option of every command, and every value of an
// option that takes one from a list.
#include "tests/support/run_command.hpp"
#include "tools/cli/cli_grammar.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

// Runs the completion script in bash on the words typed after the program's name, the last being
// the one to complete, and reads one offer per line. The result is a set, so the order and
// repetition of lines do not count.
std::set<std::string> Offered(std::vector<std::string> words) {
    // Offered({""}) runs bash, the script, the completion file, "zedovude-cli" and "", in that
    // order.
    words.insert(words.begin(), {"/bin/bash", COMPLETE_SCRIPT, COMPLETION_FILE, "zedovude-cli"});
    const CommandResult r = RunCommand(words);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    std::set<std::string> offered;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        offered.insert(line);
    return offered;
}

std::set<std::string> LongNames(const CommandGrammar& grammar) {
    std::set<std::string> names;
    for (const OptionRule& option : grammar.options)
        names.insert("--" + option.name);
    return names;
}

std::set<std::string> ValuesOf(const OptionRule& option) {
    std::set<std::string> values;
    for (const OptionChoice& choice : option.choices)
        values.insert(choice.value);
    return values;
}

TEST(CompletionTables, EveryCommandAndTheProgramsOptions) {
    std::set<std::string> expected = LongNames(CliProgramGrammar());
    // Commands and the program's own options are offered together for an empty first word, so both
    // go into one set and nothing extra may appear.
    for (const CliCommand& command : CliCommands())
        expected.insert(command.name);
    EXPECT_EQ(Offered({""}), expected);
}

TEST(CompletionTables, EveryOptionOfEveryCommand) {
    for (const CliCommand& command : CliCommands())
        EXPECT_EQ(Offered({command.name, "--"}), LongNames(command.grammar)) << command.name;
}

// Both spellings: bash splits "--fit=" into "--fit", "=" and the value.
TEST(CompletionTables, EveryValueOfEveryListedOption) {
    int lists = 0;
    for (const CliCommand& command : CliCommands()) {
        for (const OptionRule& option : command.grammar.options) {
            // An option without choices has no fixed values to compare.
            if (option.choices.empty())
                continue;
            ++lists;
            const std::string name = "--" + option.name;
            EXPECT_EQ(Offered({command.name, name, ""}), ValuesOf(option)) << command.name << ' ' << name;
            EXPECT_EQ(Offered({command.name, name, "="}), ValuesOf(option)) << command.name << ' ' << name;
            const std::string first = option.choices.front().value;
            // The prefix is a whole value, and longer values may begin with it too, so the check
            // is for membership and not for equality.
            const std::set<std::string> byPrefix = Offered({command.name, name, "=", first});
            EXPECT_TRUE(byPrefix.contains(first)) << command.name << ' ' << name;
        }
    }
    // Without this count the test would pass with nothing checked if the tables held no lists.
    EXPECT_GE(lists, 2) << "fit and dither at least";
}

}  // namespace
