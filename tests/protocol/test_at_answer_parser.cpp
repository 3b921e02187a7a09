// The answer parser on its own: bytes in, the answer out, no port.
#include "protocol/at_answer_parser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds the answer by value, because the parser that Parse runs is gone by the time the test looks
// at it. The status is either Complete or Broken, since Parse keeps going while more is needed.
struct ParsedAnswer {
    AtAnswerParser::Status status;
    AtAnswer answer;
    std::size_t consumed;  // bytes fed before the answer was whole
};

// Feeds the bytes until the answer is whole; past the end of the input every
// read fails, as a time-out would.
ParsedAnswer Parse(const std::string& bytes) {
    AtAnswerParser parser;
    auto status = AtAnswerParser::Status::NeedMore;
    std::size_t at = 0;
    // The index moves only when a byte is fed. Once the input is used up, Cut() is called without
    // moving it, so consumed never exceeds the input's length. The cast keeps bytes above 127 from
    // turning negative where char is signed.
    while (status == AtAnswerParser::Status::NeedMore)
        status = at < bytes.size() ? parser.Feed(static_cast<std::uint8_t>(bytes[at++])) : parser.Cut();
    return {status, parser.Answer(), at};
}

// The defaults describe a plain OK, so a row names only what differs from that.
struct AnswerRow {
    const char* name;
    std::string bytes;  // after the opening CR LF
    AtAnswerParser::Status status = AtAnswerParser::Status::Complete;
    AtResult result = arOk;
    std::string finalLine = "OK";
    // Each text line is kept with its CR and without its LF, and the blank CR LF between lines
    // leaves nothing: "first\r\n\r\nsecond\r\n" becomes "first\rsecond\r".
    std::string text = "";
    std::vector<std::string> unsolicited = {};
};

using enum AtAnswerParser::Status;

const AnswerRow kRows[] = {
    {.name = "Ok", .bytes = "OK\r\n"},
    {.name = "Error", .bytes = "ERROR\r\n", .result = arError, .finalLine = "ERROR"},
    {.name = "Connect", .bytes = "CONNECT\r\n", .result = arConnect, .finalLine = "CONNECT"},
    {.name = "NoCarrier", .bytes = "NO CARRIER\r\n", .result = arNoCarrier, .finalLine = "NO CARRIER"},
    {.name = "NoDialtone", .bytes = "NO DIALTONE\r\n", .result = arNoDialtone, .finalLine = "NO DIALTONE"},
    {.name = "Busy", .bytes = "BUSY\r\n", .result = arBusy, .finalLine = "BUSY"},
    {.name = "FcError", .bytes = "+FCERROR\r\n", .result = arFcError, .finalLine = "+FCERROR"},
    {.name = "CmeError", .bytes = "+CME ERROR: 10\r\n", .result = arError, .finalLine = "+CME ERROR: 10"},
    {.name = "CmsError", .bytes = "+CMS ERROR: 304\r\n", .result = arError, .finalLine = "+CMS ERROR: 304"},
    {.name = "CmeErrorInWords",
     .bytes = "+CME ERROR: SIM not inserted\r\n",
     .result = arError,
     .finalLine = "+CME ERROR: SIM not inserted"},
    {.name = "LowerCaseOkIsText",
     .bytes = "ok\r\n",
     .status = Broken,
     .result = arError,
     .finalLine = "",
     .text = "ok\r"},
    {.name = "RingSkipped", .bytes = "RING\r\n\r\nOK\r\n", .unsolicited = {"RING"}},
    {.name = "NewMessageSkipped", .bytes = "+CMTI: \"SM\",3\r\n\r\nOK\r\n", .unsolicited = {"+CMTI: \"SM\",3"}},
    {.name = "RingThenSilence",
     .bytes = "RING\r\n",
     .status = Broken,
     .result = arError,
     .finalLine = "",
     .unsolicited = {"RING"}},
    {.name = "Silence", .bytes = "", .status = Broken, .result = arError, .finalLine = ""},
    {.name = "CutOffOkStillCounts", .bytes = "OK"},
    {.name = "CutOffBeforeTheLf", .bytes = "OK\r"},
    {.name = "AnyByteStandsForTheLf", .bytes = "OK\rX"},
    {.name = "Info", .bytes = "+CSQ: 21,0\r\n\r\nOK\r\n", .text = "+CSQ: 21,0\r"},
    {.name = "TwoLines", .bytes = "first\r\n\r\nsecond\r\n\r\nOK\r\n", .text = "first\rsecond\r"},
    {.name = "LineWithoutLeadingLineEnd", .bytes = "first\r\nsecond\r\nOK\r\n", .text = "first\rsecond\r"},
    {.name = "ResultCodeWithMoreIsText", .bytes = "CONNECT 9600\r\n\r\nOK\r\n", .text = "CONNECT 9600\r"},
    {.name = "ErrorAfterText",
     .bytes = "+CSQ: 21,0\r\n\r\nERROR\r\n",
     .result = arError,
     .finalLine = "ERROR",
     .text = "+CSQ: 21,0\r"},
    {.name = "CrInFirstPlaceStaysInTheLine", .bytes = "\rx\r\n\r\nOK\r\n", .text = "\rx\r"},
};

class AnswerTable : public testing::TestWithParam<AnswerRow> {};

TEST_P(AnswerTable, Parses) {
    const AnswerRow& row = GetParam();
    const ParsedAnswer parsed = Parse(row.bytes);
    EXPECT_EQ(parsed.status, row.status);
    // A broken answer has no final line to judge, so result and finalLine count only in Complete
    // rows. Text and unsolicited lines are compared either way: RingThenSilence still has to
    // report its "RING".
    if (parsed.status == Complete) {
        EXPECT_EQ(parsed.answer.result, row.result);
        EXPECT_EQ(parsed.answer.finalLine, row.finalLine);
    }
    EXPECT_EQ(parsed.answer.text, row.text);
    EXPECT_EQ(parsed.answer.unsolicited, row.unsolicited);
}

// The row's name becomes the end of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, AnswerTable, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<AnswerRow>& info) { return std::string(info.param.name); });

TEST(AnswerParser, StopsAtTheEndOfItsAnswer) {
    // What follows belongs to the next answer and is left unread.
    const std::string bytes = "OK\r\n\r\nERROR\r\n";
    // Four bytes are O, K, CR and LF.
    EXPECT_EQ(Parse(bytes).consumed, 4u);
}

TEST(AnswerParser, LinesAndTextAreBounded) {
    const std::string endless(AtAnswerParser::kLineBufferSize, 'x');
    EXPECT_EQ(Parse(endless).status, Broken) << "a line as long as its buffer";
    // One byte shorter and the line still fits, so the OK after it completes the answer.
    EXPECT_EQ(Parse(std::string(AtAnswerParser::kLineBufferSize - 1, 'x') + "\r\n\r\nOK\r\n").status, Complete);

    std::string manyLines;
    const std::string line(1000, 'y');
    for (int i = 0; i < 40; ++i)
        manyLines += line + "\r\n";
    // A proper OK ends the input, so running out of bytes is not what breaks this answer.
    EXPECT_EQ(Parse(manyLines + "OK\r\n").status, Broken) << "40000 bytes of text";
}

TEST(AnswerParser, EveryByteValueIsSafe) {
    std::string all;
    // An int counter can reach 256 and end the loop, which an eight-bit one could not.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // In each pass byte 13 is a CR and byte 14 is taken in the LF's place. Bytes 15 to 255 of the
    // second pass then form an open line, which the added CR LF ends, so that OK stands on a line
    // of its own.
    const ParsedAnswer parsed = Parse(all + all + "\r\nOK\r\n");
    EXPECT_EQ(parsed.status, Complete);
    EXPECT_EQ(parsed.answer.result, arOk);
}

}  // namespace
