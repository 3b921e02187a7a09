// The logo drawn as text, for terminals and logs.
//
// How it works: without colour, one character a pixel ('#' black, '+' dark
// grey, '.' light grey, ' ' white), one line a row. With colour, two pixel
// rows a line: the upper half block takes the top pixel as its foreground and
// the one below as its background, in 24-bit colour escapes; 58 rows make 29
// lines, each ending in a colour reset.
#pragma once

#include "logo/logo_codes.hpp"

#include <string>

[[nodiscard]] std::string PreviewText(const LogoCodes& codes, bool colour);
