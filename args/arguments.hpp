// One command-line grammar for every program: zedovude, zedovude-cli and its
// commands, ulo-sim.
//
// How it works: a program describes its command line in a CommandGrammar, a
// table of options (long name, short alias, value name, the values or the
// range it takes, help) and its operands by name. ParseArguments walks the
// words as getopt_long does with permutation: options and operands may come
// in any order; "--name value", "--name=value", "-x value" and "-xvalue" are
// alike; an option whose value may be left out takes the next word only when
// the operands can do without it; flags may be bundled ("-ab"); "--" ends the options, so a file named
// "-x.bmp" can follow it; "-" alone is an operand (standard input or output).
// Long names must be given whole: an abbreviation would silently change its
// meaning the day a longer option is added. Values are checked against the
// table here, once for every program, so a command only reads what is valid.
// The usage line and the option list of the help texts are made from the same
// table, and the bash completion is tested against it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A value an option takes from a fixed list; help is what it does, or empty
// when its name says enough (the help text then lists it with the others).
struct OptionChoice {
    std::string value{};
    std::string help{};
};

struct IntegerRange {
    long long low{};
    long long high{};
};

struct OptionRule {
    std::string name{};                   // the long name, without the dashes
    char alias = '\0';                    // the short alias, or '\0'
    std::string valueName{};              // "N", "NAME"...; empty for a flag
    std::string help{};                   // lines after the first are indented under it
    std::vector<OptionChoice> choices{};  // when the value comes from a fixed list
    std::optional<IntegerRange> range{};  // when the value is a whole number
    bool standalone = false;              // --help, --version: the operands are not required
    // The value may be left out ("--watch" alone, read back as ""): it is
    // then "--name=VALUE", or the next word when that does not start with '-'
    // and is not needed as an operand ("--watch DIR FILE", but "--watch FILE"
    // leaves FILE the operand).
    bool optionalValue = false;

    bool TakesValue() const { return !valueName.empty() || !choices.empty(); }
};

struct OperandRule {
    std::string name{};  // "FILE", "OUT.bmp"
    bool required = true;
};

struct CommandGrammar {
    std::string program{};  // as the usage line names it: "zedovude-cli send"
    std::vector<OperandRule> operands{};
    std::vector<OptionRule> options{};
    // The first operand and every word after it are left as they are, for a
    // command to parse (zedovude-cli COMMAND ...).
    bool firstOperandEndsOptions = false;
    // The usage line says "[OPTIONS]" rather than naming each option, for a
    // program with many (the help lists them all anyway).
    bool optionsInOneWord = false;
};

// The words of a command line, taken apart; error is empty when they are
// valid.
struct ParsedArguments {
    std::vector<std::pair<std::string, std::string>> options;  // long name and value, as given
    std::vector<std::string> operands;
    std::string error;

    bool Ok() const { return error.empty(); }
    bool Has(std::string_view name) const;
    // The last value given, for an option given once at most.
    std::optional<std::string> Value(std::string_view name) const;
    // Every value given, in order, for an option that may be repeated.
    std::vector<std::string> Values(std::string_view name) const;
    // The last value of an option with a range, already checked.
    std::optional<long long> Integer(std::string_view name) const;
};

// args excludes the program name (and the command name).
ParsedArguments ParseArguments(const CommandGrammar& grammar, const std::vector<std::string>& args);

// "Usage: zedovude-cli send [--port NAME] [--] FILE\n", wrapped at 80 columns.
std::string UsageText(const CommandGrammar& grammar);

// The option list: one line or more for each option, help aligned.
std::string OptionsText(const CommandGrammar& grammar);

// The --help option every program has ("-h" where given).
OptionRule HelpOption(char alias = 'h');
OptionRule VersionOption();

// The candidate nearest to a mistyped word, for a "did you mean" hint: the
// fewest letters added, dropped, changed or swapped with a neighbour, case
// ignored; none when even the nearest is too far to be a slip of the fingers
// (more than one edit for a word of up to four letters, more than two for a
// longer one). A tie goes to the earlier candidate.
std::optional<std::string> NearestWord(std::string_view word, const std::vector<std::string>& candidates);
