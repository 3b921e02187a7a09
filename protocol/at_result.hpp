// The AT result codes and how a line is told apart from them.
#pragma once

#include <cstdint>

enum AtResult : std::uint8_t {
    arOk = 0,
    arConnect = 1,
    arRing = 2,
    arNoCarrier = 3,
    arError = 4,
    arNoDialtone = 5,
    arBusy = 6,
    arFcError = 7,
    arText = 8,  // an information line, no result code yet
};

inline constexpr const char* ResultCodeTexts[8] = {
    "OK", "CONNECT", "RING", "NO CARRIER", "ERROR", "NO DIALTONE", "BUSY", "+FCERROR",
};

// The result code a whole line is (case-sensitive), arRing for any line with
// "+CMTI" in it, arText otherwise.
AtResult ClassifyResultLine(const char* line);
