// The command-line tool's English for a transfer's failure: the same status
// lines and messages as the window's untranslated ones.
#pragma once

#include "upload/logo_transfer.hpp"

#include <string>

// The status line, e.g. "Connection error.".
const char* TransferStatusWords(TransferFailure failure);
// The message; "" for a cancel, which has a status line only.
const char* TransferMessageWords(TransferFailure failure);
// "Cause: ..." and, when there is one, "Remedy: ...", a line each.
std::string TransferCauseWords(const TransferError& error);
// The status line and, but for a cancel, the cause and remedy, on one line:
// "Connection error.  Cause: /dev/ttyUSB1: no answer to AT at any line speed",
// two spaces between the parts.
std::string TransferOneLineWords(const TransferError& error);
