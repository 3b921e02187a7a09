// Sentences the Qt-free core hands to the front ends.
//
// How it works: the core never builds a finished sentence for a user. It
// returns a CoreText: an English source text with %1..%9 where values go,
// the context it is translated in, and the values. The command-line tool
// fills the values into the English source; the windows first look the
// source up in the program's translation under its context, then fill in
// the same values, so a translation may put them in another order. Sources
// are marked with QT_TRANSLATE_NOOP, defined here the way Qt defines it, so
// that lupdate finds them while the core stays Qt-free.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

// Who words a sentence for the user: a remedy may point a window's user to
// its menus and a terminal's user to a command.
enum class FrontEnd : unsigned char { Window, CommandLine };

struct CoreText {
    const char* context = "";
    const char* source = "";
    std::vector<std::string> values;

    [[nodiscard]] bool Empty() const { return *source == '\0'; }
};

// The pattern with each %1..%9 replaced by the value of that number; "%%" is
// a percent sign, and a %N without a value stays as it is.
[[nodiscard]] std::string FillIn(std::string_view pattern, const std::vector<std::string>& values);

// The English sentence (what the command-line tool prints).
[[nodiscard]] std::string English(const CoreText& text);
