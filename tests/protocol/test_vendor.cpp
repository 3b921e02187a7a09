// cATQuroProtocol: the scan of waiting input, the mode flags and the three
// answer markers, against a pseudo-terminal.
#include "protocol/at_quro_protocol.hpp"
#include "tests/protocol/fake_phone.hpp"
#include "port/port_rs232.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Passes the size explicitly, so a NUL in the text does not end the frame early.
cFrame Text(const std::string& text) {
    cFrame frame;
    frame.Set(text.data(), static_cast<std::uint32_t>(text.size()));
    return frame;
}

// The using-declarations make these members public, so that tests can set the flags by hand and
// read them back. The inherited constructors allow Vendor to be built on a port or on nullptr.
class Vendor : public cATQuroProtocol {
public:
    using cATQuroProtocol::busy;
    using cATQuroProtocol::cATQuroProtocol;
    using cATQuroProtocol::echoOff;
    using cATQuroProtocol::showTextParams;
    using cATQuroProtocol::textMode;
};

// A real port that counts its purges.
class CountingPort : public cPortRS232 {
public:
    // Counts first and then purges for real, so the input queue is emptied just as it would be
    // without the counter.
    bool Purge() override {
        ++purges;
        return cPortRS232::Purge();
    }
    int purges = 0;
};

// Joins a pseudo-terminal, the port opened on its slave side and the protocol object on that port.
// Members are destroyed in reverse order, so vendor goes before the port it points to.
class VendorTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(port.Open(pty.SlavePath().c_str()));
        vendor.echoOff = true;
    }
    // Runs before the members are destroyed. With the port still attached, the destructor of
    // vendor would send its ATZ resets to the terminal, as DestructorResetsWithoutAScan shows.
    void TearDown() override { vendor.SetPort(nullptr); }

    // Puts bytes into the port's input queue, as if the phone had sent them unasked.
    void Pending(const std::string& bytes) {
        ASSERT_TRUE(pty.Send(bytes));
        // Bytes cross the terminal with a delay, so the queue is polled for up to one second.
        // Without the wait a scan could run before the input is there, and the purge counts would
        // depend on timing.
        const auto deadline = TestClock::now() + 1s;
        while (port.InQueueCount() < static_cast<int>(bytes.size()) && TestClock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(port.InQueueCount(), static_cast<int>(bytes.size()));
    }

    // What is still waiting in the input queue.
    // What is left on the line. Bytes the phone wrote may still be on their
    // way through the terminal, so read until the line has been quiet a while.
    std::string Leftover() {
        std::string rest;
        char byte = 0;
        std::uint32_t got = 0;
        // Reads byte by byte, and each byte starts a new wait of 50. The first read that fails
        // ends the loop, so an empty line gives an empty string.
        while (port.Read(&byte, 1, got, 50))
            rest += byte;
        return rest;
    }

    PtyPair pty;
    CountingPort port;
    Vendor vendor{&port};
};

// ---------------------------------------------------------------- scan of waiting input

struct ScanCase {
    // One row: pending is the input waiting before the command, and purges tells how often the
    // port must be purged during the whole transaction.
    const char* name;
    std::string pending;
    int purges;
};

class Scan : public VendorTest, public testing::WithParamInterface<ScanCase> {};

TEST_P(Scan, DropsWaitingInputBeforeTheTransaction) {
    // The phone has a single answer to give, so a transaction that took old bytes for the answer
    // to AT and sent it again would show in the lines below.
    FakePhone phone(pty, Script({Say("\r\nOK\r\n")}));
    Pending(GetParam().pending);
    cIOFrame record;
    record.command.SetText("AT");
    record.readTimeout = 1000;
    EXPECT_TRUE(vendor.Transact(record));  // the answer is read, not the old bytes
    EXPECT_EQ(port.purges, GetParam().purges);
    EXPECT_EQ(phone.Lines(), std::vector<std::string>{"AT\r\n"});
}

// An indication for the "SM" store costs no purge, one for "ME" costs one, and a RING ahead of
// "ME" brings it back to none. The NUL row gives its length of 18 because the text starts with a
// NUL and would otherwise be an empty string.
INSTANTIATE_TEST_SUITE_P(
    Table, Scan,
    testing::Values(ScanCase{"Nothing", "", 0}, ScanCase{"RingAndSimMessage", "\r\nRING\r\n\r\n+CMTI: \"SM\",3\r\n", 0},
                    ScanCase{"SimMessage", "\r\n+CMTI: \"SM\",3\r\n", 0}, ScanCase{"Report", "\r\n+CREG: 1\r\n", 0},
                    ScanCase{"RingHidesOtherStore", "\r\nRING\r\n\r\n+CMTI: \"ME\",3\r\n", 0},
                    ScanCase{"OtherStore", "\r\n+CMTI: \"ME\",3\r\n", 1}, ScanCase{"NoQuote", "\r\n+CMTI: SM,3\r\n", 1},
                    ScanCase{"StoreCutShort", "\r\n+CMTI: \"S", 1},
                    ScanCase{"NulBeforeIndication", std::string("\0\r\n+CMTI: \"ME\",3\r\n", 18), 1}),
    [](const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// An answer still owed to a repeated copy arrives before the next command
// and is thrown away by the scan: it still settles what is owed, so the
// next command's answer is taken as its own at once.
TEST_F(VendorTest, AnswersAmongTheScannedBytesSettleWhatIsOwed) {
    const std::string packet = "AT+LOGO=\"1\"";
    // The first OK takes 450 ms, longer than the 300 ms read timeout, so a second copy of the
    // packet goes out. Two copies then stand against one accepted OK, which leaves one answer
    // owed.
    FakePhone phone(pty, Script({{Chunk{450ms, "\r\nOK\r\n"}}, {Chunk{20ms, "\r\nOK\r\n"}}, Say("\r\nOK\r\n")}));
    cIOFrame first;
    first.command.SetText(packet.c_str());
    first.readTimeout = 300;
    first.attempts = 2;
    ASSERT_TRUE(vendor.Transact(first));
    ASSERT_EQ(vendor.AnswersOwed(), 1u);
    const auto deadline = TestClock::now() + 2s;
    // The late "\r\nOK\r\n" is 6 bytes long. Waiting for all of them makes sure that the scan
    // before the next command meets the whole answer, not a part of it.
    while (port.InQueueCount() < 6 && TestClock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    cIOFrame next;
    next.command.SetText("AT");
    next.readTimeout = 1000;
    EXPECT_TRUE(vendor.Transact(next));
    EXPECT_EQ(vendor.AnswersOwed(), 0u);
    // Two copies of the packet but a single AT: the second command was not repeated.
    EXPECT_EQ(phone.Lines(), (std::vector<std::string>{packet + "\r\n", packet + "\r\n", "AT\r\n"}));
}

TEST_F(VendorTest, ScanWhileBusyDoesNothing) {
    Pending("\r\n+CMTI: \"ME\",3\r\n");
    // Set by hand to imitate a running transaction. The same pending bytes cost one purge in the
    // OtherStore row, so a count of 0 here is due to this flag.
    vendor.busy = true;
    vendor.ScanPendingInput();
    EXPECT_EQ(port.purges, 0);
    EXPECT_EQ(Leftover(), "\r\n+CMTI: \"ME\",3\r\n");
    vendor.busy = false;
}

// ---------------------------------------------------------------- mode flags

struct ModeCase {
    // One row: the commands run in order on the same object, and the two flags are the state after
    // the last of them.
    const char* name;
    std::vector<const char*> commands;
    bool textMode;
    bool showTextParams;
};

class Modes : public testing::TestWithParam<ModeCase> {};

TEST_P(Modes, FollowTheCommandsEvenWhenTheyFail) {
    // With no port nothing can be sent, yet the flags must still change, so they follow the text
    // of the command and not the phone's answer.
    Vendor vendor(nullptr);  // every transaction fails at once
    for (const char* command : GetParam().commands) {
        cIOFrame record;
        record.command.SetText(command);
        EXPECT_FALSE(vendor.Transact(record));
    }
    EXPECT_EQ(vendor.textMode, GetParam().textMode);
    EXPECT_EQ(vendor.showTextParams, GetParam().showTextParams);
    // A failed transaction must release busy too, or later scans would do nothing.
    EXPECT_FALSE(vendor.busy);
}

// A value other than 0 or 1 leaves text mode off. In a chained line the second command counts only
// with its own AT: "AT+CMGF=1;+CSDH=1" does not turn the header values on. If one line holds both
// CMGF=1 and CMGF=0, text mode wins.
INSTANTIATE_TEST_SUITE_P(Table, Modes,
                         testing::Values(ModeCase{"None", {"AT", "AT+CMGF=2"}, false, false},
                                         ModeCase{"TextLowerCase", {"at+cmgf=1"}, true, false},
                                         ModeCase{"TextThenPdu", {"AT+CMGF=1", "AT+CMGF=0"}, false, false},
                                         ModeCase{"Headers", {"AT+CSDH=1"}, false, true},
                                         ModeCase{"HeadersOff", {"AT+CSDH=1", "AT+CSDH=0"}, false, false},
                                         ModeCase{"BothInOne", {"AT+CMGF=1;AT+CSDH=1"}, true, true},
                                         ModeCase{"ChainedWithoutAT", {"AT+CMGF=1;+CSDH=1"}, true, false},
                                         ModeCase{"TextWinsOverPdu", {"AT+CMGF=1;AT+CMGF=0"}, true, false}),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- markers

const std::string kHeader =
    "+CMGR: \"REC READ\",\"+31612345678\",,\"07/01/01,12:00:00+04\",145,4,0,0,\"+31653131316\",145,5";
// Five bytes, matching the final 5 of kHeader. The line end in the middle tells reading by length,
// which keeps "\r\n", from reading by lines, which gives "Hi\r!\r".
const std::string kBody = "Hi\r\n!";

// One row: the flags and the expectation going in, the bytes from the phone, then the result, both
// frames afterwards and what stays unread on the line.
struct MarkerCase {
    const char* name;
    bool textMode, showTextParams;
    const char* expected;
    std::string phone;
    bool result;
    std::string answer;  // the answer frame starts as "old"
    std::string expectedAfter;
    std::string leftover;
};

class Marker : public VendorTest, public testing::WithParamInterface<MarkerCase> {};

TEST_P(Marker, ReadsItsAnswer) {
    const MarkerCase& c = GetParam();
    vendor.textMode = c.textMode;
    vendor.showTextParams = c.showTextParams;
    ASSERT_TRUE(pty.Send(c.phone));
    // The old text shows whether the answer frame was written: rows that must leave it alone
    // expect "old" again.
    cFrame answer = Text("old");
    cFrame expected = Text(c.expected);
    EXPECT_EQ(vendor.MatchAnswer(answer, expected, 100), c.result);
    EXPECT_EQ(FrameView(answer), c.answer);
    // A marker is used up and leaves the expectation empty, whatever the result. A text that is
    // not a marker, such as "*sms*" or "OK", stays.
    EXPECT_EQ(FrameView(expected), c.expectedAfter);
    EXPECT_EQ(Leftover(), c.leftover);
}

const std::string kMessage = "\r\n" + kHeader + "\r\n" + kBody + "\r\n\r\nOK\r\n";

// The leftovers show how far each marker reads. The prompt takes 4 bytes, the length of "\r\n> ",
// so "\r\nERROR\r\n" leaves "ROR\r\n"; the confirmation first takes 5, the length of "\r\n+CM",
// and leaves "OR\r\n". An overlong header line uses up kMarkerAnswerSize of its bytes, an overlong
// confirmation one byte fewer, counted from its "+".
INSTANTIATE_TEST_SUITE_P(
    Table, Marker,
    testing::Values(
        MarkerCase{"Message", true, true, "*SMS*", kMessage, true, kHeader + "\r\n" + kBody, "", ""},
        MarkerCase{"MessageWithoutHeaderValues", true, false, "*SMS*", kMessage, true, kHeader + "\r" + "Hi\r" + "!\r",
                   "", ""},
        MarkerCase{"MessageInPduMode", false, true, "*SMS*", kMessage, true, kHeader + "\rHi\r!\r", "", ""},
        MarkerCase{"NoMessage", true, true, "*SMS*", "\r\nOK\r\n", true, "old", "", ""},
        MarkerCase{"MessageError", true, true, "*SMS*", "\r\nERROR\r\n", false, "old", "", ""},
        MarkerCase{"MessageWithoutFinalOk", true, true, "*SMS*",
                   "\r\n" + kHeader + "\r\n" + kBody + "\r\n\r\nERROR\r\n", false, kHeader + "\r\n" + kBody, "",
                   "ROR\r\n"},
        MarkerCase{"MessageBodyCutShort", true, true, "*SMS*", "\r\n" + kHeader + "\r\nHi", false, "old", "", ""},
        MarkerCase{"LengthNotANumber", true, true, "*SMS*", "\r\n+CMGR: x,5a\r\nHello", false, "old", "", "Hello"},
        MarkerCase{"HeaderWithoutComma", true, true, "*SMS*", "\r\n+CMGR: 5\r\nHello", false, "old", "", "Hello"},
        MarkerCase{"BodyBeyondTheBuffer", true, true, "*SMS*", "\r\n+CMGR: x,9000\r\nHello", false, "old", "", "Hello"},
        MarkerCase{"HeaderBeyondTheBuffer", true, true, "*SMS*", "\r\n" + std::string(9000, 'x'), false, "old", "",
                   std::string(9000 - kMarkerAnswerSize, 'x')},
        MarkerCase{"Prompt", false, false, "*SMS:SEND*", "\r\n> ", true, "> ", "", ""},
        MarkerCase{"PromptRefused", false, false, "*SMS:SEND*", "\r\nERROR\r\n", false, "old", "", "ROR\r\n"},
        MarkerCase{"PromptWithoutLineStart", false, false, "*SMS:SEND*", "> ", false, "old", "", ""},
        MarkerCase{"Confirmation", false, false, "*SMS:ENDSEND*", "\r\n+CMGS: 12\r\n\r\nOK\r\n", true, "+CMGS: 12\n",
                   "", "\r\nOK\r\n"},
        MarkerCase{"ConfirmationError", false, false, "*SMS:ENDSEND*", "\r\n+CMS ERROR: 500\r\n", true,
                   "+CMS ERROR: 500\n", "", ""},
        MarkerCase{"ConfirmationMissing", false, false, "*SMS:ENDSEND*", "\r\nERROR\r\n", false, "old", "", "OR\r\n"},
        MarkerCase{"ConfirmationWithoutLF", false, false, "*SMS:ENDSEND*", "\r\n+CMGS: 12\rX", false, "old", "", ""},
        MarkerCase{"ConfirmationBeyondTheBuffer", false, false, "*SMS:ENDSEND*", "\r\n+CM" + std::string(9000, 'x'),
                   false, "old", "", std::string(9003 - kMarkerAnswerSize + 1, 'x')},
        MarkerCase{"NotAMarker", true, true, "*sms*", "\r\n*sms*\r\n\r\nOK\r\n", true, "*sms*\r", "*sms*", ""},
        MarkerCase{"PlainExpectation", true, true, "OK", "\r\nOK\r\n", true, "", "OK", ""}),
    [](const testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

TEST_F(VendorTest, MarkerServesOnlyTheFirstAttempt) {
    // The 4 bytes "\r\nXY" are not the prompt, so the first attempt fails and uses up the marker.
    // The second attempt then succeeds on a plain OK, which the prompt marker would have refused.
    FakePhone phone(pty, Script({Say("\r\nXY"), Say("\r\nOK\r\n")}));
    cIOFrame record;
    record.command.SetText("AT+CMGS=\"+31612345678\"");
    record.expectedAnswer.SetText("*SMS:SEND*");
    record.readTimeout = 1000;
    record.attempts = 2;
    EXPECT_TRUE(vendor.Transact(record));
    EXPECT_EQ(FrameView(record.expectedAnswer), "");
    EXPECT_EQ(phone.Lines().size(), 2u);
}

TEST_F(VendorTest, DestructorResetsWithoutAScan) {
    // With an empty script the resets get no answer. The inner scope destroys closing before the
    // checks, so the two lines are what its destructor sent; the fixture's own vendor sends
    // nothing in this test.
    FakePhone phone(pty, Script({}));
    { Vendor closing(&port); }
    EXPECT_EQ(phone.Lines(), (std::vector<std::string>{"ATZ\r\n", "ATZ\r\n"}));
    EXPECT_EQ(port.purges, 1);  // Reset's own purge
}

}  // namespace
