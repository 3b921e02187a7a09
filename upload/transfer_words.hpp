// What a user is told of an upload, in one place for every front end: the
// status line of each step, and how the upload ended.
//
// How it works: each text is a CoreText in the context "Transfer" (the
// cause and the remedy in their own, from ExplainTransferFailure), so the
// windows translate it and the command-line tool prints its English. How
// the texts are laid out (a box, a row, lines on a terminal) is each front
// end's own; which of them there are is decided here: a success and a
// cancel have a status line only, a failure its message, its cause and,
// when one is known, its remedy.
#pragma once

#include "upload/logo_transfer.hpp"
#include "wording/core_text.hpp"

#include <optional>

// The status lines while the transfer runs: the phone is sought
// ("Connecting..."), the packets go ("Saving to phone."), and the phone has
// the logo ("Ready.").
[[nodiscard]] CoreText ConnectingStatus();
[[nodiscard]] CoreText SavingStatus();
[[nodiscard]] CoreText ReadyStatus();

struct TransferEndWords {
    CoreText status;   // "Ready.", "Connection error.", "Saving error." or "Cancelled."
    CoreText message;  // the failure's own words for its box; empty for a success or a cancel
    CoreText cause;    // what is known of why; empty for a success or a cancel
    CoreText remedy;   // what to do about it; empty when nothing useful is known
};

// How a transfer ended, from what TransferLogo returned: nothing when the
// phone took the logo, else the failure; the remedy in the front end's terms.
[[nodiscard]] TransferEndWords WordTransferEnd(const std::optional<TransferError>& result, FrontEnd frontEnd);
