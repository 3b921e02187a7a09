// The windows' wording of the core's sentences.
//
// How it works: the core's source text is looked up in the loaded
// translations under its own context, and the values are filled into the
// translation the same way the command-line tool fills them into English.
#pragma once

#include "wording/core_text.hpp"

#include <QString>

#include <initializer_list>

QString Worded(const CoreText& text);
// The texts that are not empty, worded, a line each (a cause and its remedy).
QString WordedLines(std::initializer_list<CoreText> texts);
