// Why a serial device could not be opened, and what the user can do.
//
// How it works: the errno of the failed open picks the text. For EACCES the
// device itself is asked (stat) which group owns it and whether that group
// may read and write it, and the group database (getgrgid_r) gives its name,
// usually "dialout". The window shows the texts as the error box's details,
// the command-line tool prints them.
#pragma once

#include <string>

struct OpenAdvice {
    // One or two sentences in a line, starting "<device>: <strerror>".
    std::string cause;
    // What to do about it; "" when nothing useful is known.
    std::string remedy;
};

OpenAdvice AdviseOnOpenFailure(const std::string& device, int error);

// The cause, and the remedy on a line of its own when there is one.
std::string OpenAdviceText(const OpenAdvice& advice);
