/*
 * Parses a command line against a table of options and operands, and builds the error messages and
 * help texts from that table. ParseArguments runs a one-use Parser: its loop sorts the words, Long
 * and Short find the rule and the value, and Take checks and stores them. The loop ends at the
 * first error. Operands are counted only once it has ended without one, because a word lent to an
 * optional value may have to go back among them. UsageText and OptionsText format the same table,
 * and NearestWord supplies the hint for an unknown long option.
 */
#include "args/arguments.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

constexpr std::size_t kLineWidth = 80;
// The column where wrapped usage items start; the line break writes one space less, because each
// item brings its own leading space.
constexpr std::size_t kUsageIndent = 9;
constexpr std::size_t kWidestAlignedOption = 24;  // a longer one puts its help on the next line

const OptionRule* FindLong(const CommandGrammar& grammar, std::string_view name) {
    for (const OptionRule& option : grammar.options)
        if (option.name == name)
            return &option;
    return nullptr;
}

const OptionRule* FindShort(const CommandGrammar& grammar, char alias) {
    // Options without a short form all carry '\0', so that value must not count as a match.
    for (const OptionRule& option : grammar.options)
        if (option.alias != '\0' && option.alias == alias)
            return &option;
    return nullptr;
}

// The last separator differs so that one loop serves both uses: ", " with " or " gives "a, b or c"
// in an error, and "|" twice gives "a|b|c" in the help.
std::string JoinChoices(const OptionRule& option, std::string_view separator, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < option.choices.size(); ++i) {
        if (i > 0)
            text += i + 1 == option.choices.size() ? last : separator;
        text += option.choices[i].value;
    }
    return text;
}

// The whole text must be a number: from_chars stops at the first foreign character, so "12x" fails
// the end test, and a value too big for long long sets the error. A leading space or '+' is
// refused too.
std::optional<long long> WholeNumber(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The complaint about a value, or an empty text when the table takes it.
std::string CheckValue(const OptionRule& option, const std::string& value) {
    const std::string name = "--" + option.name;
    // Tested first, so "--port=" is reported as lacking a value rather than as a wrong choice or
    // number. Take skips this function for an optional value left empty.
    if (value.empty())
        return name + " needs a value";
    if (!option.choices.empty()) {
        const auto& choices = option.choices;
        // The match is exact, upper and lower case included.
        if (std::none_of(choices.begin(), choices.end(), [&](const OptionChoice& c) { return c.value == value; }))
            return name + " takes " + JoinChoices(option, ", ", " or ") + ", not '" + value + "'";
    }
    if (option.range) {
        const auto number = WholeNumber(value);
        // Both ends of the range are allowed. The test for a number comes first, because
        // dereferencing an empty optional is undefined.
        if (!number || *number < option.range->low || *number > option.range->high)
            return name + " needs a number from " + std::to_string(option.range->low) + " to " +
                   std::to_string(option.range->high) + ", not '" + value + "'";
    }
    return {};
}

// A long name that looks like a slip gets the nearest option; a word that
// looks like a file name gets the way to give it.
std::string UnknownOption(const CommandGrammar& grammar, const std::string& shown, const std::string& word) {
    std::string error = "unknown option '" + shown + "'";
    if (shown.starts_with("--")) {
        std::vector<std::string> names;
        for (const OptionRule& option : grammar.options)
            names.push_back(option.name);
        // The dashes are cut off because the table's names have none: "--hlep" is compared as
        // "hlep", one swap away from "help".
        if (const auto nearest = NearestWord(shown.substr(2), names))
            return error + "; did you mean '--" + *nearest + "'?";
    }
    // The whole word is searched, not just the option shown, so "-x.bmp" gets the hint through its
    // dot. A program without operands has no use for it.
    if (!grammar.operands.empty() && word.find_first_of("./") != std::string::npos)
        error += "; put '--' before a file name that starts with '-'";
    return error;
}

// Holds the state of one parse. It refers to the grammar and the words without copying them, so
// both must outlive it, and Run moves the result out, so it can be called once.
class Parser {
public:
    Parser(const CommandGrammar& grammar, const std::vector<std::string>& args) : grammar(grammar), args(args) {}

    ParsedArguments Run() {
        bool optionsEnded = false;
        for (i = 0; i < args.size() && parsed.Ok(); ++i) {
            const std::string& word = args[i];
            // An empty word does not start with '-' and so counts as an operand, as does a lone
            // "-".
            if (optionsEnded || word == "-" || !word.starts_with('-')) {
                // Everything from here on is copied unread, dashes included: "send --port X" gives
                // three operands, and the command's own grammar can parse the last two.
                if (grammar.firstOperandEndsOptions) {
                    parsed.operands.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
                    break;
                }
                parsed.operands.push_back(word);
            } else if (word == "--") {
                optionsEnded = true;
            } else if (word.starts_with("--")) {
                Long(word);
            } else {
                Short(word);
            }
        }
        if (parsed.Ok())
            CheckOperands();
        // A member is not moved implicitly on return; without the move the result would be copied.
        return std::move(parsed);
    }

private:
    void Long(const std::string& word) {
        // Only the first '=' separates, so a value may contain more of them. In "--port=A=B" it
        // stands at 6, the name is the 4 characters from 2, and the value is "A=B".
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRule* option = FindLong(grammar, name);
        if (option == nullptr)
            return Fail(UnknownOption(grammar, "--" + name, word));
        if (equals != std::string::npos) {
            if (!option->TakesValue())
                return Fail("--" + name + " takes no value");
            return Take(*option, word.substr(equals + 1));
        }
        if (!option->TakesValue())
            return Take(*option, {});
        // The next word is borrowed for now; whether the operands need it is known only when all
        // words have been read.
        if (option->optionalValue) {
            // The next word, unless it is an option; given back at the end
            // when an operand is missing without it.
            if (i + 1 < args.size() && !args[i + 1].starts_with('-'))
                lentWords.push_back({parsed.options.size(), parsed.operands.size()});
            else
                return Take(*option, {});
            return Take(*option, args[++i]);
        }
        if (i + 1 == args.size())
            return Fail("--" + name + " needs a value");
        // A required value is taken even when it starts with '-', so "--offset -5" reads -5.
        Take(*option, args[++i]);
    }

    // "-h", "-ab" (flags bundled), "-pVALUE" or "-p VALUE".
    void Short(const std::string& word) {
        // Flags are taken one letter at a time until a letter takes a value, which then claims the
        // rest of the word: "-vpX" is the flag v and then p with the value "X".
        for (std::size_t j = 1; j < word.size(); ++j) {
            const OptionRule* option = FindShort(grammar, word[j]);
            // A first letter that is unknown shows the whole word, which may be a file name; a
            // later one shows just its own letter, as the ones before it were recognised.
            if (option == nullptr)
                return Fail(UnknownOption(grammar, j == 1 ? word : std::string{'-', word[j]}, word));
            if (!option->TakesValue()) {
                Take(*option, {});
                continue;
            }
            if (j + 1 < word.size())
                return Take(*option, word.substr(j + 1));
            // Here an optional value comes only from the same word; the next word is left alone
            // and nothing is lent.
            if (option->optionalValue)
                return Take(*option, {});
            if (i + 1 == args.size())
                return Fail("--" + option->name + " needs a value");
            return Take(*option, args[++i]);
        }
    }

    // Stores the option under its long name, whichever form was typed, after checking its value.
    // Flags and optional values left empty have nothing to check.
    void Take(const OptionRule& option, const std::string& value) {
        if (option.TakesValue() && !(option.optionalValue && value.empty()))
            if (std::string complaint = CheckValue(option, value); !complaint.empty())
                return Fail(std::move(complaint));
        parsed.options.emplace_back(option.name, value);
        // Once set it stays set, so a single --help anywhere lifts the operand rules for the whole
        // line.
        standalone = standalone || option.standalone;
    }

    void CheckOperands() {
        if (standalone || grammar.firstOperandEndsOptions)
            return CheckFirstOperand();
        const auto& wanted = grammar.operands;
        // Must run before the counting below, or an operand held by an optional value would be
        // reported as missing.
        GiveBackLentWords();
        if (parsed.operands.size() > wanted.size())
            return Fail("unexpected argument '" + parsed.operands[wanted.size()] + "'");
        std::vector<std::string> missing;
        for (std::size_t k = parsed.operands.size(); k < wanted.size(); ++k)
            if (wanted[k].required)
                missing.push_back(wanted[k].name);
        if (missing.empty())
            return;
        // Names are joined as a sentence: three missing operands give "missing A, B and C", two
        // give "missing A and B".
        std::string text = "missing " + missing.front();
        for (std::size_t k = 1; k < missing.size(); ++k)
            text += (k + 1 == missing.size() ? " and " : ", ") + missing[k];
        Fail(text);
    }

    // Checks no more than the presence of the first operand, as the later words belong to the
    // command. With a standalone option nothing is checked.
    void CheckFirstOperand() {
        if (!standalone && parsed.operands.empty() && !grammar.operands.empty() && grammar.operands.front().required)
            Fail("missing " + grammar.operands.front().name);
    }

    // Words taken as optional values go back, the last first, to where they
    // stood among the operands while required operands are missing.
    void GiveBackLentWords() {
        // With one required operand, "--watch FILE" has lent FILE at option 0, operand 0. No
        // operand is left, so FILE moves to operand 0 and the option's value becomes "". In
        // "--watch DIR FILE" the operand FILE is already there and DIR stays the value.
        const auto required = static_cast<std::size_t>(
            std::count_if(grammar.operands.begin(), grammar.operands.end(), [](const auto& o) { return o.required; }));
        while (!lentWords.empty() && parsed.operands.size() < required) {
            // Going backwards keeps the remaining positions right: an insertion shifts only what
            // stands behind it, and earlier loans stand before it.
            const LentWord lent = lentWords.back();
            lentWords.pop_back();
            std::string& value = parsed.options[lent.option].second;
            parsed.operands.insert(parsed.operands.begin() + static_cast<std::ptrdiff_t>(lent.operand),
                                   std::move(value));
            // A moved-from string has an unspecified value, so it is emptied explicitly to read as
            // "no value given".
            value.clear();
        }
    }

    // Records the error but stops nothing by itself: callers return after it, and the loop in Run
    // ends because Ok() turns false.
    void Fail(std::string error) { parsed.error = std::move(error); }

    // An optional value taken from the next word: the option's place among
    // the options and the number of operands before it.
    struct LentWord {
        std::size_t option;
        std::size_t operand;
    };

    const CommandGrammar& grammar;
    const std::vector<std::string>& args;
    // The word being read. It is a member so that Long and Short can step it past a word they take
    // as a value.
    std::size_t i = 0;
    bool standalone = false;
    std::vector<LentWord> lentWords;
    ParsedArguments parsed;
};

// The text after an option's name on its usage or help line.
std::string ValueText(const OptionRule& option) {
    if (!option.TakesValue())
        return {};
    const std::string value = option.choices.empty() ? option.valueName : JoinChoices(option, "|", "|");
    return option.optionalValue ? " [" + value + "]" : " " + value;
}

std::string OptionName(const OptionRule& option) {
    return (option.alias != '\0' ? std::string{'-', option.alias} + ", " : std::string()) + "--" + option.name;
}

struct HelpLine {
    std::string left;
    std::string help;
};

// Each choice with its own help gets its own line, and the others share one line, joined by "|",
// with the option's help. When every choice has its own help, the option's help is not shown.
std::vector<HelpLine> HelpLines(const OptionRule& option) {
    std::vector<HelpLine> lines;
    std::vector<const OptionChoice*> plain;
    for (const OptionChoice& choice : option.choices) {
        if (choice.help.empty())
            plain.push_back(&choice);
        else
            lines.push_back({"  " + OptionName(option) + " " + choice.value, choice.help});
    }
    if (option.choices.empty()) {
        lines.push_back({"  " + OptionName(option) + ValueText(option), option.help});
    } else if (!plain.empty()) {
        std::string values;
        for (const OptionChoice* choice : plain)
            values += (values.empty() ? "" : "|") + choice->value;
        lines.push_back({"  " + OptionName(option) + " " + values, option.help});
    }
    return lines;
}

}  // namespace

// Names are the long ones, even for an option typed by its alias.
bool ParsedArguments::Has(std::string_view name) const {
    return std::any_of(options.begin(), options.end(), [&](const auto& option) { return option.first == name; });
}

// A flag that was given reads back as an empty string, unlike an option that was not given, which
// yields nothing.
std::optional<std::string> ParsedArguments::Value(std::string_view name) const {
    for (auto option = options.rbegin(); option != options.rend(); ++option)
        if (option->first == name)
            return option->second;
    return std::nullopt;
}

std::vector<std::string> ParsedArguments::Values(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [given, value] : options)
        if (given == name)
            values.push_back(value);
    return values;
}

// Also yields nothing when an optional value was left out, because an empty text is no number.
std::optional<long long> ParsedArguments::Integer(std::string_view name) const {
    const auto value = Value(name);
    return value ? WholeNumber(*value) : std::nullopt;
}

ParsedArguments ParseArguments(const CommandGrammar& grammar, const std::vector<std::string>& args) {
    return Parser(grammar, args).Run();
}

std::string UsageText(const CommandGrammar& grammar) {
    std::vector<std::string> items;
    if (grammar.optionsInOneWord)
        items.emplace_back("[OPTIONS]");
    // Standalone options such as --help are left out of the usage line; OptionsText still lists
    // them.
    for (const OptionRule& option : grammar.options)
        if (!option.standalone && !grammar.optionsInOneWord)
            items.push_back("[--" + option.name + ValueText(option) + "]");
    if (!grammar.operands.empty() && !grammar.firstOperandEndsOptions)
        items.emplace_back("[--]");
    for (const OperandRule& operand : grammar.operands)
        items.push_back(operand.required ? operand.name : "[" + operand.name + "]");

    std::string text = "Usage: " + grammar.program;
    std::size_t column = text.size();
    for (const std::string& item : items) {
        // The 1 is the space before the item. From column 70 an item of 9 characters ends at 80
        // and stays; one of 10 would reach 81 and wraps. Items are never split, even one wider
        // than the line.
        if (column + 1 + item.size() > kLineWidth) {
            text += "\n" + std::string(kUsageIndent - 1, ' ');
            column = kUsageIndent - 1;
        }
        text += " " + item;
        column += 1 + item.size();
    }
    return text + "\n";
}

std::string OptionsText(const CommandGrammar& grammar) {
    std::vector<HelpLine> lines;
    for (const OptionRule& option : grammar.options)
        for (HelpLine& line : HelpLines(option))
            lines.push_back(std::move(line));
    // The help column lies two spaces behind the widest left part of at most 24 characters, so at
    // 26 or less. Longer parts and lines without help are ignored, so that one long option does
    // not push all the help to the right.
    std::size_t column = 0;
    for (const HelpLine& line : lines)
        if (!line.help.empty() && line.left.size() <= kWidestAlignedOption)
            column = std::max(column, line.left.size() + 2);

    std::string text;
    for (const HelpLine& line : lines) {
        text += line.left;
        if (line.help.empty()) {
            text += "\n";
            continue;
        }
        // A left part that leaves less than two spaces before the column puts its help on the next
        // line, still in the same column.
        if (line.left.size() + 2 > column)
            text += "\n" + std::string(column, ' ');
        else
            text += std::string(column - line.left.size(), ' ');
        // A line break inside a help text continues under the help column, not at the margin.
        for (const char c : line.help)
            text += c == '\n' ? "\n" + std::string(column, ' ') : std::string(1, c);
        text += "\n";
    }
    return text;
}

// Passing '\0' leaves out the short form, since both the lookup and the help skip that alias.
OptionRule HelpOption(char alias) {
    OptionRule option{.name = "help", .alias = alias, .help = "show the help and exit"};
    option.standalone = true;
    return option;
}

OptionRule VersionOption() {
    OptionRule option{.name = "version", .help = "show the version and exit"};
    option.standalone = true;
    return option;
}

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Edits (insert, delete, substitute, swap two neighbours) from a to b.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    // Entry d[i][j] is the distance between the first i letters of a and the first j of b. The
    // first row and column are distances to an empty word, which are pure insertions or deletions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // A swap counts as one edit on top of the distance before both letters: "teh" to "the"
            // costs d[1][1] + 1 = 1, where the three other edits alone would need 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> NearestWord(std::string_view word, const std::vector<std::string>& candidates) {
    const std::string typed = Lower(word);
    const std::size_t allowed = typed.size() <= 4 ? 1 : 2;
    std::optional<std::string> nearest;
    // Starting one above the limit lets the single "less than" test below reject words too far
    // away and also keep the earlier of two equals. For a four-letter word it starts at 2, so only
    // distances 0 and 1 pass.
    std::size_t best = allowed + 1;
    for (const std::string& candidate : candidates)
        if (const std::size_t distance = EditDistance(typed, Lower(candidate)); distance < best) {
            best = distance;
            nearest = candidate;
        }
    return nearest;
}
