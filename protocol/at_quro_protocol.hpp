// cATQuroProtocol: the AT engine as the logo upload uses it, with the
// phone vendor's additions.
//
// How it works: every Transact first reads and throws away what the phone
// sent unasked (ScanPendingInput; a new-message indication for a store other
// than the SIM, or unreadable input, purges the port; answers among those
// bytes still count against what the engine is owed), then runs the engine's
// Transact, then notes from the command text whether SMS text mode
// ("AT+CMGF=") and full text-mode headers ("AT+CSDH=") are in force. Three
// marker expectations make MatchAnswer read SMS answers that result codes
// cannot frame: "*SMS*" (a stored message, whose header ends in the body's
// length), "*SMS:SEND*" (the "> " prompt) and "*SMS:ENDSEND*" (the "+CM..."
// confirmation line). A marker is erased from the caller's frame when used.
#pragma once

#include "protocol/at_protocol.hpp"
#include "protocol/vendor_scan.hpp"

#include <chrono>
#include <cstddef>
#include <string>

class cPortRS232;

class cATQuroProtocol : public cATProtocol {
public:
    explicit cATQuroProtocol(cPortRS232* port);
    ~cATQuroProtocol() override;

    bool Transact(cIOFrame& frame) override;
    bool MatchAnswer(cFrame& answer, cFrame& expected, int timeoutMs) override;

    void ScanPendingInput();

protected:
    bool textMode = false;        // "AT+CMGF=1" was sent last
    bool showTextParams = false;  // "AT+CSDH=1" was sent last
    bool busy = false;            // a scan or the engine's transaction is running

private:
    bool ReadPrompt(cFrame& answer, int timeoutMs);
    bool ReadConfirmation(cFrame& answer, int timeoutMs);
    bool ReadStoredMessage(cFrame& answer, int timeoutMs);
    void NoteModes(std::string command);
    // Reads on to the end of a line the scan caught half-way, for at most
    // kFinishLineLimit.
    void FinishLine(std::string& bytes);
    static constexpr std::chrono::milliseconds kFinishLineLimit{500};
};
