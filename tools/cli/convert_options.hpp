// The options of zedovude-cli convert and the settings they make.
//
// How it works: an option is a row in ConvertCommandRow()'s table (its
// values or range checked by the grammar) and a line in ConvertSettingsOf()
// that reads it; the fit and dither values and their help come from the
// conversion's own mode tables.
#pragma once

#include "convert/convert.hpp"
#include "tools/cli/cli_grammar.hpp"

CliCommand ConvertCommandRow();

// The settings asked for by arguments that ConvertCommandRow().grammar accepted.
ConvertSettings ConvertSettingsOf(const ParsedArguments& args);
