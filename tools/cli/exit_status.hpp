// The exit statuses of zedovude-cli, in one table that the help texts are
// made from.
#pragma once

#include <span>
#include <string>

enum ExitStatus : int {
    kExitOk = 0,
    kExitInvalidLogo = 1,
    kExitUnreadable = 2,
    kExitPortNotOpened = 3,
    kExitNoResponse = 4,
    kExitPacketRefused = 5,
    kExitNotWritten = 6,
    kExitUsage = 64,
    kExitInterrupted = 130,  // 128 + SIGINT, as a shell reports it
    kExitTerminated = 143,   // 128 + SIGTERM
};

struct ExitStatusMeaning {
    ExitStatus status;
    const char* meaning;
};

inline constexpr ExitStatusMeaning kExitStatusMeanings[] = {
    {kExitOk, "success"},
    {kExitInvalidLogo, "invalid logo"},
    {kExitUnreadable, "unreadable file"},
    {kExitPortNotOpened, "port cannot be opened"},
    {kExitNoResponse, "phone does not respond"},
    {kExitPacketRefused, "packet refused or line failed"},
    {kExitNotWritten, "output cannot be written"},
    {kExitUsage, "usage"},
    {kExitInterrupted, "cancelled by SIGINT"},
    {kExitTerminated, "cancelled by SIGTERM"},
};

// "Exit status: 0 success, 1 invalid logo, ..." wrapped at 80 columns, for
// the statuses given in the table's order; all of them when none are given.
std::string ExitStatusHelp(std::span<const ExitStatus> statuses = {});
