// Writes the COMMANDS and EXIT STATUS sections of zedovude-cli(1) as
// help2man include text: every command with its operands, what it does,
// each of its options and its exit statuses, and every exit status with
// its meaning, from the same tables its --help is made from, so the page
// cannot fall behind the program.
#include "tools/cli/cli_grammar.hpp"
#include "tools/cli/exit_status.hpp"

#include <cctype>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Text as roff shows it: dashes and backslashes escaped, and no line that a
// leading dot or quote would make a request.
std::string Roff(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        if ((c == '.' || c == '\'') && (out.size() == 1 || out[out.size() - 2] == '\n'))
            out.insert(out.size() - 1, "\\&");
    }
    return out;
}

// Help text wrapped for the terminal, as one paragraph per blank line; its
// indented lines are a table, kept as they are.
std::string Paragraphs(std::string_view text) {
    std::string out;
    std::string paragraph;
    bool table = false;
    const auto endParagraph = [&] {
        if (!paragraph.empty())
            out += Roff(paragraph) + "\n";
        paragraph.clear();
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const bool tableLine = line.starts_with("  ");
        if (tableLine != table) {
            endParagraph();
            out += tableLine ? ".nf\n" : ".fi\n";
            table = tableLine;
        }
        if (tableLine) {
            out += Roff(line) + "\n";
        } else if (line.empty()) {
            endParagraph();
            out += ".PP\n";
        } else {
            paragraph += (paragraph.empty() ? "" : " ") + std::string(line);
        }
    }
    endParagraph();
    if (table)
        out += ".fi\n";
    return out;
}

std::string OneLine(std::string text) {
    while (text.ends_with('\n'))
        text.pop_back();
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

void Option(const OptionRule& option) {
    const std::string name = "\\fB\\-\\-" + Roff(option.name) + "\\fR";
    std::string plain;
    for (const OptionChoice& choice : option.choices) {
        if (choice.help.empty()) {
            plain += (plain.empty() ? "" : "|") + choice.value;
            continue;
        }
        std::cout << ".TP\n" << name << " \\fB" << Roff(choice.value) << "\\fR\n" << Roff(OneLine(choice.help)) << '\n';
    }
    if (!option.choices.empty() && plain.empty())
        return;
    std::cout << ".TP\n" << name;
    if (!plain.empty())
        std::cout << " \\fB" << Roff(plain) << "\\fR";
    else if (!option.valueName.empty() && option.optionalValue)
        std::cout << " [\\fI" << Roff(option.valueName) << "\\fR]";
    else if (!option.valueName.empty())
        std::cout << " \\fI" << Roff(option.valueName) << "\\fR";
    std::cout << '\n';
    if (!option.help.empty())
        std::cout << Roff(OneLine(option.help)) << '\n';
}

// "Check a BMP file against the logo rules.", from the overall help's line.
std::string Sentence(std::string text) {
    if (!text.empty())
        text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    return text + ".";
}

}  // namespace

int main() {
    std::cout << "[COMMANDS]\n";
    for (const CliCommand& command : CliCommands()) {
        std::cout << ".SS \"" << Roff(command.name);
        for (const OperandRule& operand : command.grammar.operands)
            std::cout << ' ' << Roff(operand.name);
        std::cout << "\"\n" << Roff(Sentence(command.summary)) << "\n.PP\n" << Paragraphs(command.about);
        for (const OptionRule& option : command.grammar.options)
            if (option.name != "help")
                Option(option);
        if (!command.epilogue.empty())
            std::cout << ".PP\n" << Paragraphs(command.epilogue);
        std::cout << ".PP\n" << Roff(OneLine(ExitStatusHelp(command.exitStatuses))) << '\n';
    }
    std::cout << "[EXIT STATUS]\n";
    for (const auto& [status, meaning] : kExitStatusMeanings)
        std::cout << ".TP\n.B " << status << '\n' << Roff(Sentence(meaning)) << '\n';
    std::cout << ".PP\nSending to several phones, the lowest status of the phones that failed (3\n"
                 "before 4 before 5), unless the upload was cancelled.\n";
    return std::cout.good() ? 0 : 1;
}
