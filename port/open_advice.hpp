// Why a serial device could not be opened, and what the user can do.
//
// How it works: the errno of the failed open picks the sentences. For
// EACCES the device itself is asked (stat) which group owns it and whether
// that group may read and write it, and the group database (getgrgid_r)
// gives its name, usually "dialout". The sentences are CoreTexts whose
// values are the device, the system's error text, the group or the owner:
// the window translates them into the error box's details, the
// command-line tool prints them in English.
#pragma once

#include "wording/core_text.hpp"

#include <string>

struct OpenAdvice {
    // One or two sentences in a line, starting "<device>: <strerror>".
    CoreText cause;
    // What to do about it; empty when nothing useful is known.
    CoreText remedy;
};

// The remedy speaks of the front end's own way to see the ports: the COM
// ports menu in a window, 'zedovude-cli ports' on a terminal.
OpenAdvice AdviseOnOpenFailure(const std::string& device, int error, FrontEnd frontEnd);
