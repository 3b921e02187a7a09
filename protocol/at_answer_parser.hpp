// AtAnswerParser: the phone's answer to one AT command, byte by byte, with
// no port in sight.
//
// How it works: the engine reads the answer's opening CR LF itself, then
// feeds every further byte to Feed() and tells Cut() when a read came back
// empty (a time-out or a dead line). The answer is a run of lines: a line
// ends at a CR that is not its first byte (a CR in first place stays in the
// line), and the one byte after that CR (the LF) is dropped unseen; a read
// that fails ends a line where it stands. A leading CR LF is dropped from a
// line. Each line is then one of:
//   - a final result: one of the eight result codes, the whole line, or an
//     extended error report "+CME ERROR: ..." / "+CMS ERROR: ..."; it ends
//     the answer;
//   - an unsolicited line (RING, or any line with "+CMTI" in it), skipped;
//   - information text, collected with one CR after each line.
// The answer is Broken when nothing came where a line should start, or when
// a line or the text would outgrow its buffer.
#pragma once

#include "protocol/at_result.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct AtAnswer {
    AtResult result = arError;  // the final result code; arError for an extended error and for a broken answer
    std::string finalLine;      // the final result line as it came, e.g. "OK", "+CME ERROR: 10"; empty when broken
    std::string text;           // the information lines, each followed by one CR
    std::vector<std::string> unsolicited;  // the skipped lines, in order

    bool Ok() const { return result == arOk; }
};

class AtAnswerParser {
public:
    static constexpr std::size_t kLineBufferSize = 32768;  // one line, its CR included
    static constexpr std::size_t kTextBufferSize = 32768;  // the information text of one answer

    enum class Status { NeedMore, Complete, Broken };

    // One byte of the answer, after its opening CR LF.
    Status Feed(std::uint8_t byte);
    // A read that came back empty: the line ends where it stands.
    Status Cut();

    // The answer so far; whole once Feed or Cut said Complete.
    const AtAnswer& Answer() const { return answer; }

private:
    Status EndLine();

    AtAnswer answer;
    std::string line;
    bool lineEnded = false;  // its CR came (or a read failed); the next byte is the LF
};

// The final result a whole line is, if it is one: a result code other than
// RING, or an extended error report.
bool IsFinalResultLine(const std::string& line, AtResult& result);

// How many whole final result lines (each ended by its CR) the bytes hold:
// for input read and thrown away, which still answers commands.
std::size_t CountFinalResults(std::string_view bytes);
