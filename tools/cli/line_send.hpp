// send --watch: a production line, the logo to each phone as its adapter is
// plugged in.
//
// How it works: an AdapterWatch over the folder wakes the main thread when
// an adapter is plugged in or pulled out; the LineLedger
// (upload/production_line.hpp) says which entries are phones, and each
// phone's upload runs on a thread of its own with a CancelSignal of its
// own, TransferToPluggedPhone, as a single send's but for a moment's
// patience with a port that will not open yet. While they run, standard
// error has a row per upload, redrawn in place on a terminal (otherwise a
// line per step, "ADAPTER: text"); as each ends, standard output gets its
// line (the time, the adapter, the device, "Ready." or the failure with its
// cause) and the log its record, flushed to the disk. SIGINT or SIGTERM
// stops the waiting and cancels the uploads under way; a log that cannot
// be written stops the waiting too, but lets them end. Then a summary:
// "12 phones, 11 have the logo", and the exit status: 0 when every phone
// took the logo, else the lowest status of those that did not (130 or 143
// when an upload was cut short), 6 when the log failed.
#pragma once

#include "logo/packets.hpp"

#include <filesystem>
#include <optional>
#include <string>

struct LineSettings {
    std::filesystem::path folder;        // the folder of adapter links watched
    bool newOnly = false;                // the adapters there at the start get nothing
    std::optional<std::string> logPath;  // the CSV log, when one is kept
    std::string logoFile;                // as the log names it
};

// Runs the line until a stop signal; the exit status.
int SendLine(const LineSettings& settings, const LogoPacketTexts& texts);
