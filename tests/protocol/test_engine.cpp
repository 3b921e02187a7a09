// cATProtocol against a scripted phone on a pseudo-terminal.
#include "protocol/at_protocol.hpp"
#include "tests/protocol/fake_phone.hpp"
#include "protocol/mobile_error.hpp"
#include "port/port_rs232.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

cFrame Text(const char* text) {
    cFrame frame;
    frame.SetText(text);
    return frame;
}

// Rounds down to whole milliseconds, so a lower bound is never met by rounding: 149.9 ms counts as
// 149 and fails a check for 150.
std::chrono::milliseconds Since(TestClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(TestClock::now() - start);
}

// The engine with its echo flag in reach of the tests.
class Engine : public cATProtocol {
public:
    using cATProtocol::cATProtocol;
    using cATProtocol::echoOff;
};

// What the callbacks saw: the record's status at every call.
std::vector<IOFrameStatus> seen;
// Copies the status at the moment of the call, because the engine goes on changing the record
// afterwards. Only the status is kept, so the calls before and after sending look alike: both show
// iosSending.
void Note(cIOFrame* frame) {
    seen.push_back(frame->status);
}

class EngineTest : public testing::Test {
protected:
    void SetUp() override {
        // The list is a global that outlives each test, so what an earlier test noted has to go
        // first.
        seen.clear();
        ASSERT_TRUE(port.Open(pty.SlavePath().c_str()));
        // Most scripted phones here send no echo. With the flag left false the engine would try to
        // read the command back before it looks for the answer.
        engine.echoOff = true;
    }
    // The closing "ATZ" has a test of its own; elsewhere it only costs time.
    void TearDown() override { engine.SetPort(nullptr); }

    // A generous read time-out costs nothing when the phone answers.
    static cIOFrame Record(const char* command, std::uint32_t readTimeout = 1000, std::uint8_t attempts = 1) {
        cIOFrame record;
        record.command.SetText(command);
        record.writeTimeout = 500;
        record.readTimeout = readTimeout;
        // A single attempt by default, so a failure shows at once and is not covered up by a
        // repetition.
        record.attempts = attempts;
        return record;
    }

    // The order matters: the engine is given the port's address and the port opens the pair's
    // slave side. Destruction runs the other way, engine first and terminal last.
    PtyPair pty;
    cPortRS232 port;
    Engine engine{&port};
};

// ---------------------------------------------------------------- no port

TEST(EngineWithoutPort, EveryOperationFailsAndTouchesNothing) {
    Engine engine(nullptr);
    cIOFrame record;
    record.command.SetText("AT");
    record.callback = Note;
    // Sets all four callback flags, so any step that announced itself would show up in the list.
    record.flags = 0x0F;
    seen.clear();
    EXPECT_FALSE(engine.Transact(record));
    // Without a port not even the line end is added to the command.
    EXPECT_EQ(FrameView(record.command), "AT");
    EXPECT_EQ(record.status, iosIdle);
    EXPECT_TRUE(seen.empty());

    EXPECT_FALSE(engine.Connect());
    EXPECT_FALSE(engine.SearchLineSpeed());
    EXPECT_FALSE(engine.Reset());
    EXPECT_FALSE(engine.IsAlive());
    EXPECT_FALSE(engine.SetEcho(true));
    EXPECT_FALSE(engine.echoOff);  // Reset and SetEcho left it alone
    EXPECT_FALSE(engine.SendFrame(Text("AT")));
    EXPECT_FALSE(engine.SendLineEnd());
    EXPECT_FALSE(engine.WaitLineStart(10));
    cFrame answer;
    cFrame expected = Text("?");
    EXPECT_FALSE(engine.MatchAnswer(answer, expected, 10));
    EXPECT_FALSE(engine.ExpectText(Text("OK"), 10));
    // Nothing expected counts as found before the port matters, so this call succeeds where the
    // one above fails.
    EXPECT_TRUE(engine.ExpectText(cFrame(), 10));
    engine.PollUnsolicited();
}

// ---------------------------------------------------------------- the command on the wire

struct WireCase {
    const char* name;
    const char* command;
    // The exact bytes the phone must hear, line end included.
    std::string onWire;
};

// EngineTest already is a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class CommandOnTheWire : public EngineTest, public testing::WithParamInterface<WireCase> {};

TEST_P(CommandOnTheWire, EndsInOneLineEnd) {
    FakePhone phone(pty, Script({Say("\r\nOK\r\n")}));
    cIOFrame record = Record(GetParam().command);
    EXPECT_TRUE(engine.Transact(record));
    EXPECT_EQ(phone.Lines(), std::vector<std::string>{GetParam().onWire});
    EXPECT_EQ(FrameView(record.command), GetParam().onWire);  // the line end stays in the record
    EXPECT_EQ(record.status, iosSent);
    EXPECT_EQ(FrameView(record.answer), "");
}

// Only a final LF counts as a line end. "AT\n" goes out as it is, while "AT\r" still gets CR LF
// and becomes "AT\r\r\n". An empty command becomes a bare CR LF.
INSTANTIATE_TEST_SUITE_P(Table, CommandOnTheWire,
                         testing::Values(WireCase{"Plain", "AT", "AT\r\n"}, WireCase{"EndsInLF", "AT\n", "AT\n"},
                                         WireCase{"EndsInCR", "AT\r", "AT\r\r\n"}, WireCase{"Empty", "", "\r\n"}),
                         [](const testing::TestParamInfo<WireCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- answers

int handlerCalls = 0;
// Collects the text of all calls in a row. Handler has no argument through which a test could pass
// its own storage, so this and the call counter are globals, and a test that uses them clears them
// first.
std::string handed;
int Handler(const char* text, std::int32_t length, std::int32_t reserved) {
    ++handlerCalls;
    handed.append(text, static_cast<std::size_t>(length));
    EXPECT_EQ(reserved, 0);
    // The text has to be terminated as well as counted, so a handler may treat it as a C string.
    EXPECT_EQ(text[length], '\0');
    return 1;
}

struct AnswerCase {
    const char* name;
    std::string phone;     // what the phone has sent
    // Empty accepts any successful answer and drops its text, "?" accepts any text and keeps it,
    // and anything else has to occur somewhere in the text. An answer without text passes whatever
    // is expected.
    const char* expected;  // expectedAnswer
    bool result;
    std::string answer;
    // Text that lacks what was expected goes to the handler, and the engine then reads on for
    // another answer. Skipped lines such as RING are not handed over.
    std::string handed;  // text given to the unsolicited handler
};

class Answer : public EngineTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(Answer, IsMatched) {
    const AnswerCase& c = GetParam();
    engine.unsolicitedHandler = Handler;
    handlerCalls = 0;
    handed.clear();
    // The bytes are waiting before the match begins, so the 100 ms time-out only matters once they
    // run out.
    ASSERT_TRUE(pty.Send(c.phone));
    // Shows whether the frame was touched. It keeps "stale" when no line ever starts, and is
    // emptied or filled once an answer has been read.
    cFrame answer = Text("stale");
    cFrame expected = Text(c.expected);
    EXPECT_EQ(engine.MatchAnswer(answer, expected, 100), c.result);
    EXPECT_EQ(FrameView(answer), c.answer);
    EXPECT_EQ(handed, c.handed);
}

// One info line and its OK; the text is "+CSQ: 21,0\r". In NextAnswerHasIt that text lacks "+CREG"
// and goes to the handler, and the answer after it supplies "+CREG: 1\r".
const std::string kInfo = "\r\n+CSQ: 21,0\r\n\r\nOK\r\n";

// How each line is classified is the parser's table; these rows are what
// the engine adds on the line: the opening CR LF, time-outs, expectations,
// the handler and the next answer.
INSTANTIATE_TEST_SUITE_P(
    Table, Answer,
    testing::Values(
        AnswerCase{.name = "Ok", .phone = "\r\nOK\r\n", .expected = "", .result = true, .answer = "", .handed = ""},
        AnswerCase{.name = "ExtendedErrorEndsTheAnswer",
                   .phone = "\r\n+CME ERROR: 10\r\n",
                   .expected = "",
                   .result = false,
                   .answer = "",
                   .handed = ""},
        AnswerCase{.name = "RingSkipped",
                   .phone = "\r\nRING\r\n\r\nOK\r\n",
                   .expected = "?",
                   .result = true,
                   .answer = "",
                   .handed = ""},
        AnswerCase{
            .name = "NoLineStart", .phone = "OK\r\n", .expected = "", .result = false, .answer = "stale", .handed = ""},
        // An echo left on although it was switched off comes before the
        // answer and is passed over; a CR LF that ends it opens nothing.
        AnswerCase{.name = "EchoNotReadBack",
                   .phone = "AT\r\r\nOK\r\n",
                   .expected = "",
                   .result = true,
                   .answer = "",
                   .handed = ""},
        AnswerCase{.name = "EchoWithItsLineEnd",
                   .phone = "AT+CSQ\r\n\r\n+CSQ: 9,0\r\n\r\nOK\r\n",
                   .expected = "?",
                   .result = true,
                   .answer = "+CSQ: 9,0\r",
                   .handed = ""},
        AnswerCase{.name = "EchoAndNoAnswer",
                   .phone = "AT\r",
                   .expected = "",
                   .result = false,
                   .answer = "stale",
                   .handed = ""},
        AnswerCase{.name = "Silence", .phone = "", .expected = "", .result = false, .answer = "stale", .handed = ""},
        AnswerCase{.name = "CutOffOkStillCounts",
                   .phone = "\r\nOK",
                   .expected = "",
                   .result = true,
                   .answer = "",
                   .handed = ""},
        AnswerCase{.name = "InfoNotTested", .phone = kInfo, .expected = "", .result = true, .answer = "", .handed = ""},
        AnswerCase{
            .name = "InfoAny", .phone = kInfo, .expected = "?", .result = true, .answer = "+CSQ: 21,0\r", .handed = ""},
        AnswerCase{.name = "InfoPartOf",
                   .phone = kInfo,
                   .expected = "CSQ: 2",
                   .result = true,
                   .answer = "+CSQ: 21,0\r",
                   .handed = ""},
        AnswerCase{.name = "InfoWithoutExpectedGoesToHandler",
                   .phone = kInfo,
                   .expected = "+CREG",
                   .result = false,
                   .answer = "",
                   .handed = "+CSQ: 21,0\r"},
        AnswerCase{.name = "NextAnswerHasIt",
                   .phone = kInfo + "\r\n+CREG: 1\r\n\r\nOK\r\n",
                   .expected = "+CREG",
                   .result = true,
                   .answer = "+CREG: 1\r",
                   .handed = "+CSQ: 21,0\r"},
        AnswerCase{.name = "NoTextPassesAnyExpectation",
                   .phone = "\r\nOK\r\n",
                   .expected = "+CREG",
                   .result = true,
                   .answer = "",
                   .handed = ""}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// Noise before an answer is passed over. From a phone that has not answered
// on this line speed it most likely means the wrong speed: the read does not
// wait out its time-out after the noise, only takes what follows at once.
TEST_F(EngineTest, NoiseIsPassedOverAndEndsTheWaitOfAPhoneNotHeardYet) {
    const std::string noise("\x00\x80\xF8", 3);
    cFrame answer;
    cFrame expected;
    ASSERT_TRUE(pty.Send(noise));
    const auto start = TestClock::now();
    EXPECT_FALSE(engine.MatchAnswer(answer, expected, 2000));
    EXPECT_LT(Since(start), 1000ms);
    ASSERT_TRUE(pty.Send(noise + "\r\nOK\r\n"));
    EXPECT_TRUE(engine.MatchAnswer(answer, expected, 2000));
    ASSERT_TRUE(pty.Send(noise + "\r\nERROR\r\n"));
    EXPECT_FALSE(engine.MatchAnswer(answer, expected, 2000));
    EXPECT_EQ(engine.LastFinalLine(), "ERROR");
}

// ---------------------------------------------------------------- transactions

TEST_F(EngineTest, ErrorFailsAfterEveryAttemptWithSameBytes) {
    FakePhone phone(pty, [](const std::string&, std::uint32_t) { return Say("\r\nERROR\r\n"); });
    cIOFrame record = Record("AT", 1000, 3);
    EXPECT_FALSE(engine.Transact(record));
    // The first attempt leaves CR LF in the record. Since the command then ends in LF, later
    // attempts add nothing and the bytes stay the same.
    EXPECT_EQ(phone.Lines(), (std::vector<std::string>{"AT\r\n", "AT\r\n", "AT\r\n"}));
    // iosSent says that the command was written, not that the phone accepted it; the return value
    // tells that.
    EXPECT_EQ(record.status, iosSent);
}

TEST_F(EngineTest, SilentPhoneGetsEachAttemptAfterItsPause) {
    FakePhone phone(pty, Script({}));
    cIOFrame record = Record("AT", 100, 2);
    const auto start = TestClock::now();
    EXPECT_FALSE(engine.Transact(record));
    const auto took = Since(start);
    const auto& heard = phone.Stop();
    // Stops the test here if a line is missing, as the checks below index both entries.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].line, "AT\r\n");
    EXPECT_EQ(heard[1].line, "AT\r\n");
    // Each attempt pauses 50 ms before it writes.
    EXPECT_GE(heard[0].at - start, 50ms);
    // The first attempt waits out the read time-out before the second pauses.
    EXPECT_GE(heard[1].at - heard[0].at, 100ms + 50ms);
    // Two attempts of 50 ms pause and 100 ms silence, then the closing 100 ms pause: 400 ms at
    // least.
    EXPECT_GE(took, 2 * (50ms + 100ms) + 100ms);
    EXPECT_EQ(record.status, iosSent);
}

TEST_F(EngineTest, EndsWithTheHundredMillisecondPause) {
    FakePhone phone(pty, Script({Say("\r\nOK\r\n")}));
    cIOFrame record = Record("AT");
    const auto start = TestClock::now();
    EXPECT_TRUE(engine.Transact(record));
    // The 50 ms pause before sending and the 100 ms one at the end apply even when the phone
    // answers at once.
    EXPECT_GE(Since(start), 150ms);
}

TEST_F(EngineTest, EchoIsReadBackBeforeTheAnswer) {
    engine.echoOff = false;
    // The echo is the command up to its CR, and the CR LF after it opens the answer. With echoOff
    // set, bytes of this shape fail, as the EchoNotReadBack row shows.
    FakePhone phone(pty, Script({Say("AT+CSQ\r\r\n+CSQ: 9,0\r\n\r\nOK\r\n")}));
    cIOFrame record = Record("AT+CSQ");
    record.expectedAnswer.SetText("?");
    EXPECT_TRUE(engine.Transact(record));
    EXPECT_EQ(FrameView(record.answer), "+CSQ: 9,0\r");
}

TEST_F(EngineTest, SlowEchoIsReadInTwoStepsWithAPause) {
    engine.echoOff = false;
    // The echo breaks off after "AT"; its CR and the whole answer follow 700 ms later.
    FakePhone phone(pty, Script({{Chunk{0ms, "AT"}, Chunk{700ms, "\r\r\nOK\r\n"}}}));
    cIOFrame record = Record("AT");
    const auto start = TestClock::now();
    EXPECT_TRUE(engine.Transact(record));
    // 50 ms before sending, 1000 ms between the two reads of the echo and 100 ms at the end.
    EXPECT_GE(Since(start), 50ms + 1000ms + 100ms);
}

TEST_F(EngineTest, EchoThatNeverCompletesPurgesAndFailsTheAttempt) {
    engine.echoOff = false;
    // One byte of an echo that should run to the CR, and then silence.
    FakePhone phone(pty, Script({Say("A")}));
    cIOFrame record = Record("AT");
    record.callback = Note;
    record.flags = iofOnFailure;
    EXPECT_FALSE(engine.Transact(record));
    // The write itself went through, so the status stays iosSent although the attempt failed.
    EXPECT_EQ(record.status, iosSent);
    EXPECT_TRUE(seen.empty());  // this failure calls nobody back
}

TEST_F(EngineTest, EchoLongerThanItsBufferFailsTheAttempt) {
    engine.echoOff = false;
    // With CR LF the command is two bytes longer than the echo buffer. The phone echoes it in full
    // and adds OK, so the length alone makes the attempt fail.
    const std::string command(cATProtocol::kEchoBufferSize, 'A');  // 1026 bytes with CR LF
    FakePhone phone(pty, Script({Say(command + "\r\r\nOK\r\n")}));
    cIOFrame record = Record(command.c_str());
    EXPECT_FALSE(engine.Transact(record));
    EXPECT_EQ(record.status, iosSent);
}

TEST_F(EngineTest, SetEchoFlipsTheFlagBeforeSending) {
    // "ATE1" goes out with the echo still expected, so its echo is read back;
    // "ATE0" goes out with the echo already off.
    FakePhone phone(pty, Script({Say("ATE1\r\r\nOK\r\n"), Say("\r\nOK\r\n")}));
    // The fixture starts with echoOff set, so this call has to clear it before "ATE1" goes out;
    // otherwise the scripted echo would be taken for the start of the answer.
    EXPECT_TRUE(engine.SetEcho(true));
    EXPECT_FALSE(engine.echoOff);
    EXPECT_TRUE(engine.SetEcho(false));
    EXPECT_TRUE(engine.echoOff);
    EXPECT_EQ(phone.Lines(), (std::vector<std::string>{"ATE1\r\n", "ATE0\r\n"}));
}

TEST_F(EngineTest, IsAliveAndResetSendTheirCommands) {
    // Starts from false so that the change made by Reset can be seen.
    engine.echoOff = false;
    FakePhone phone(pty, Script({Say("\r\nOK\r\n"), Say("\r\nOK\r\n")}));
    engine.Reset();  // not asserted: it reads its answer with a zero time-out, a race with any phone
    EXPECT_TRUE(engine.echoOff);
    EXPECT_TRUE(engine.IsAlive());
    EXPECT_EQ(phone.Lines(), (std::vector<std::string>{"ATZ\r\n", "AT\r\n"}));
}

TEST_F(EngineTest, DestructorSendsReset) {
    FakePhone phone(pty, Script({}));
    { Engine closing(&port); }
    // The engine's destructor sends the reset at the end of the inner block. The phone stays
    // silent, so both attempts of the reset are heard.
    EXPECT_EQ(phone.Lines(), (std::vector<std::string>{"ATZ\r\n", "ATZ\r\n"}));
}

// Unlike Transact, SendFrame adds CR LF even to text that already ends in LF. The phone splits
// what it hears at each LF, so "AT\n" arrives as two lines, "AT\n" and "\r\n"; the empty frame
// gives the last "\r\n".
TEST_F(EngineTest, SendFrameAlwaysAddsALineEnd) {
    FakePhone phone(pty, Script({}));
    EXPECT_TRUE(engine.SendFrame(Text("AT+X")));
    EXPECT_TRUE(engine.SendFrame(Text("AT\n")));
    EXPECT_TRUE(engine.SendFrame(cFrame()));
    // SendFrame does not wait for an answer, so the phone's side gets a moment to hear the last
    // line.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(phone.Lines(), (std::vector<std::string>{"AT+X\r\n", "AT\n", "\r\n", "\r\n"}));
}

TEST_F(EngineTest, PollUnsolicitedHandsOverTextAndSendsNothing) {
    engine.unsolicitedHandler = Handler;
    handlerCalls = 0;
    handed.clear();
    FakePhone phone(pty, Script({}));
    engine.PollUnsolicited();  // silence: nothing happens
    EXPECT_EQ(handlerCalls, 0);
    // Two whole answers in one go. Each one makes a call of its own, and the OK lines are left out
    // of the text handed over.
    ASSERT_TRUE(pty.Send("\r\n+CREG: 1\r\n\r\nOK\r\n\r\n+CREG: 5\r\n\r\nOK\r\n"));
    engine.PollUnsolicited();
    EXPECT_EQ(handlerCalls, 2);
    EXPECT_EQ(handed, "+CREG: 1\r+CREG: 5\r");
    // The phone is there only to prove that polling writes nothing.
    EXPECT_TRUE(phone.Lines().empty());
}

// ---------------------------------------------------------------- callbacks and flags

struct CallbackCase {
    const char* name;
    std::uint8_t flags;
    // One reply for each command the phone hears, in order.
    std::vector<Reply> phone;
    std::uint8_t attempts;
    bool result;
    // The status at each call, in order.
    std::vector<IOFrameStatus> seen;
};

class Callbacks : public EngineTest, public testing::WithParamInterface<CallbackCase> {};

TEST_P(Callbacks, ComeInOrder) {
    const CallbackCase& c = GetParam();
    FakePhone phone(pty, Script(c.phone));
    cIOFrame record = Record("AT", 1000, c.attempts);
    record.callback = Note;
    record.flags = c.flags;
    EXPECT_EQ(engine.Transact(record), c.result);
    EXPECT_EQ(seen, c.seen);
}

const Reply kOk = Say("\r\nOK\r\n");
const Reply kError = Say("\r\nERROR\r\n");

// A full attempt makes three calls: before sending, after sending and on the outcome. The first
// two show iosSending and the last iosSent, whether the answer was OK or ERROR, so an ERROR
// followed by an OK gives six. The bits of 0x70 select no callback at all.
INSTANTIATE_TEST_SUITE_P(
    Table, Callbacks,
    testing::Values(CallbackCase{"AllOnSuccess", 0x0F, {kOk}, 1, true, {iosSending, iosSending, iosSent}},
                    CallbackCase{"AllOnFailureThenSuccess",
                                 0x0F,
                                 {kError, kOk},
                                 2,
                                 true,
                                 {iosSending, iosSending, iosSent, iosSending, iosSending, iosSent}},
                    CallbackCase{"OnlyBeforeSend", iofBeforeSend, {kError, kError}, 2, false, {iosSending, iosSending}},
                    CallbackCase{"OnlyAfterSend", iofAfterSend, {kOk}, 1, true, {iosSending}},
                    CallbackCase{"OnlyOnSuccess", iofOnSuccess, {kError, kOk}, 2, true, {iosSent}},
                    CallbackCase{"OnlyOnFailure", iofOnFailure, {kError, kOk}, 2, true, {iosSent}},
                    CallbackCase{"MeaninglessBits", 0x70, {kOk}, 1, true, {}}),
    [](const testing::TestParamInfo<CallbackCase>& info) { return std::string(info.param.name); });

TEST_F(EngineTest, FlagsWithoutCallbackCallNobody) {
    FakePhone phone(pty, Script({kOk}));
    cIOFrame record = Record("AT");
    // Every callback flag is set while the callback itself is left unset, so the engine has to
    // check for one before it calls.
    record.flags = 0x0F;
    EXPECT_TRUE(engine.Transact(record));
}

TEST_F(EngineTest, FailedWriteMarksTheRecordFailed) {
    pty.CloseMaster();  // the adapter is gone: writes fail
    cIOFrame record = Record("AT", 100, 2);
    record.callback = Note;
    record.flags = 0x0F;
    EXPECT_FALSE(engine.Transact(record));
    // In each attempt the call before sending comes first and then the failure call. The call
    // after sending is left out, because nothing was sent.
    EXPECT_EQ(seen, (std::vector<IOFrameStatus>{iosSending, iosFailed, iosSending, iosFailed}));
    EXPECT_EQ(record.status, iosFailed);
}

TEST_F(EngineTest, DeleteWhenDoneFreesTheRecord) {
    FakePhone phone(pty, Script({kOk}));
    // The record has to come from new, because iofDeleteWhenDone makes the engine delete it.
    auto* record = new cIOFrame(Record("AT"));
    record->callback = Note;
    record->flags = iofDeleteWhenDone | iofOnSuccess;
    EXPECT_TRUE(engine.Transact(*record));  // the record is gone; the sanitizer build checks for a leak
    // Looks at the noted status, as the record itself may no longer be read.
    EXPECT_EQ(seen, std::vector<IOFrameStatus>{iosSent});
}

// ---------------------------------------------------------------- errors

// Matches by ExpectText, which raises when no line starts.
class ExpectingEngine : public Engine {
public:
    using Engine::Engine;
    // Sits in the place where Transact matches answers, so an error raised by ExpectText comes up
    // in the middle of an attempt. The answer frame is left alone.
    bool MatchAnswer(cFrame&, cFrame& expected, int timeoutMs) override { return ExpectText(expected, timeoutMs); }
};

TEST_F(EngineTest, RaisedErrorFailsEveryAttempt) {
    ExpectingEngine expecting(&port);
    // SetUp prepared only the fixture's own engine; this second one on the same port needs the
    // flag too.
    expecting.echoOff = true;
    FakePhone phone(pty, Script({}));
    cIOFrame record = Record("AT", 100, 2);
    // Something has to be expected, because ExpectText returns true without reading when the frame
    // is empty, and then nothing would be raised.
    record.expectedAnswer.SetText("OK");
    record.callback = Note;
    record.flags = iofOnFailure;
    EXPECT_FALSE(expecting.Transact(record));
    // A raised error marks the record failed even though its command was written. A plain ERROR
    // answer or a silent phone leaves iosSent.
    EXPECT_EQ(record.status, iosFailed);
    EXPECT_EQ(FrameView(record.errorText), "Mobile phone does not answer.");
    EXPECT_EQ(seen, (std::vector<IOFrameStatus>{iosFailed, iosFailed}));
    EXPECT_EQ(phone.Lines().size(), 2u);
    // Takes the port away so that the destructor does not send a reset to the silent phone.
    expecting.SetPort(nullptr);
}

// Shared by all uses of the callback below, so a test sets it to zero before it starts.
int raiseCount = 0;
// Notes the call before raising, so the list also holds calls that ended in an error. Only the
// first call raises; later ones return normally.
void RaiseOnceThenNote(cIOFrame* frame) {
    Note(frame);
    if (raiseCount++ == 0)
        throw EMobileError("first attempt refused", 0);
}
// Raises something other than EMobileError, which the engine treats differently: no further
// attempt, and a fixed text in place of the error's own.
void RaiseOther(cIOFrame* frame) {
    Note(frame);
    throw std::runtime_error("not a phone error");
}
void RaiseAlways(cIOFrame* frame) {
    Note(frame);
    throw EMobileError("every time", 0);
}

TEST_F(EngineTest, ErrorOnFirstAttemptThenSuccessKeepsTheText) {
    FakePhone phone(pty, Script({kOk}));
    cIOFrame record = Record("AT", 1000, 2);
    raiseCount = 0;
    record.callback = RaiseOnceThenNote;
    // The callback runs before the write, so raising there costs the attempt without a byte going
    // out.
    record.flags = iofBeforeSend;
    EXPECT_TRUE(engine.Transact(record));
    // The text of the failed attempt survives the later success. Only the return value says how
    // the transaction ended, not an empty or filled errorText.
    EXPECT_EQ(FrameView(record.errorText), "first attempt refused");
    EXPECT_EQ(record.status, iosSent);
    EXPECT_EQ(phone.Lines(), std::vector<std::string>{"AT\r\n"});  // the first attempt never wrote
}

TEST_F(EngineTest, OtherExceptionEndsAtOnceAndKeepsTheRecord) {
    FakePhone phone(pty, Script({kOk, kOk}));
    // Two attempts are allowed and the script holds two answers, yet no second attempt may follow.
    auto* record = new cIOFrame(Record("AT", 100, 2));
    record->callback = RaiseOther;
    record->flags = iofBeforeSend | iofOnFailure | iofDeleteWhenDone;
    EXPECT_FALSE(engine.Transact(*record));  // the raising failure callback does not escape either
    // The record can still be read despite iofDeleteWhenDone: after this kind of error it stays
    // with the caller, who deletes it at the end of the test.
    EXPECT_EQ(record->status, iosFailed);
    EXPECT_EQ(FrameView(record->errorText), "Undefined error occurred in protocol level.");
    // The call before sending raises, which brings on the failure call, and that raises again. No
    // second iosSending follows, so the attempts ended there.
    EXPECT_EQ(seen, (std::vector<IOFrameStatus>{iosSending, iosFailed}));
    EXPECT_TRUE(phone.Lines().empty());
    delete record;
}

TEST_F(EngineTest, ErrorRaisedAfterAMatchEndsTheTransaction) {
    // The success callback raising must not restart the attempts.
    FakePhone phone(pty, [](const std::string&, std::uint32_t) { return kOk; });
    cIOFrame record = Record("AT");
    record.callback = RaiseAlways;
    record.flags = iofOnSuccess | iofOnFailure;
    // The phone did say OK, but the error raised by the success callback decides the result and
    // leaves its text in the record.
    EXPECT_FALSE(engine.Transact(record));
    EXPECT_EQ(FrameView(record.errorText), "every time");
    EXPECT_EQ(record.status, iosFailed);
    EXPECT_EQ(phone.Lines().size(), 1u);
}

struct ExpectCase {
    const char* name;
    std::string phone;
    const char* expected;
    bool result;
};

class ExpectLine : public EngineTest, public testing::WithParamInterface<ExpectCase> {};

TEST_P(ExpectLine, IsTested) {
    ASSERT_TRUE(pty.Send(GetParam().phone));
    EXPECT_EQ(engine.ExpectText(Text(GetParam().expected), 100), GetParam().result);
}

// The line is tested from behind the opening CR LF up to its CR. Without a CR it fails even if the
// text is there, while a missing LF does no harm. In the last row the wanted text lies behind 300
// other bytes, more than the line buffer takes. A line did start in every row, so a miss returns
// false and raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpectLine,
    testing::Values(ExpectCase{"Contains", "\r\n+CSQ: 9,0\r\n", "CSQ", true},
                    ExpectCase{"Lacks", "\r\n+CSQ: 9,0\r\n", "CREG", false},
                    ExpectCase{"NoCR", "\r\n+CSQ: 9,0\n", "CSQ", false}, ExpectCase{"Empty", "\r\n\n", "CSQ", false},
                    ExpectCase{"CutOff", "\r\n+CSQ: 9,0\r", "CSQ", true},
                    ExpectCase{"LongerThanItsBuffer", "\r\n" + std::string(300, 'x') + "CSQ\r\n", "CSQ", false}),
    [](const testing::TestParamInfo<ExpectCase>& info) { return std::string(info.param.name); });

TEST_F(EngineTest, ExpectTextRaisesWhenNoLineStarts) {
    try {
        engine.ExpectText(Text("OK"), 100);
        // Reached only if ExpectText returns, with either result.
        FAIL() << "no error raised";
    } catch (const EMobileError& error) {
        EXPECT_STREQ(error.Message(), "Mobile phone does not answer.");
        EXPECT_EQ(error.Code(), 0);
    }
}

TEST_F(EngineTest, ExpectTextWithNothingExpectedReadsNothing) {
    ASSERT_TRUE(pty.Send("\r\nOK\r\n"));
    EXPECT_TRUE(engine.ExpectText(cFrame(), 100));
    // Finding the opening CR LF proves that the call before it took nothing from the line.
    EXPECT_TRUE(engine.WaitLineStart(100));  // the bytes are still there
}

// ---------------------------------------------------------------- a line that never falls silent

// At 1200 baud a long answer takes longer than the answer's base time
// limit; the limit grows with the line's byte time, so it still arrives.
TEST_F(EngineTest, LongAnswerAtALowSpeedIsReadWhole) {
    // A pseudo-terminal does not slow its bytes to the set speed. The setting gives the engine its
    // byte time, and the delays below supply the pace.
    ASSERT_TRUE(port.SetBaudRate(1200));
    const std::string line(700, 'x');
    // 700 bytes in pieces of 12 make 59 pieces, the last of 4 bytes. At 90 ms each the line takes
    // about 5.3 s, close to the pace of 1200 baud, where 12 bytes of ten bits need 100 ms.
    Reply slow{{Chunk{0ms, "\r\n"}}};
    for (std::size_t at = 0; at < line.size(); at += 12)
        slow.push_back(Chunk{90ms, line.substr(at, 12)});
    slow.push_back(Chunk{0ms, "\r\n\r\nOK\r\n"});
    FakePhone phone(pty, Script({slow}));
    cIOFrame record = Record("AT+LONG");
    record.expectedAnswer.SetText("?");
    EXPECT_TRUE(engine.Transact(record));
    EXPECT_EQ(FrameView(record.answer), line + "\r");
}

TEST_F(EngineTest, EndlessRingsFailAfterTheAnswerTimeLimit) {
    // Unsolicited lines never end an answer, and as they keep coming the 200 ms read time-out
    // never runs out. Only the limit on the whole answer stops the reading.
    NoiseSource noise(pty, "\r\nRING\r\n");
    cFrame answer;
    cFrame expected;
    const auto start = TestClock::now();
    EXPECT_FALSE(engine.MatchAnswer(answer, expected, 200));
    EXPECT_GE(Since(start), cATProtocol::kAnswerTimeLimit);
}

// Text lines come without end but no result code does, so the answer is never whole. The text
// gathered so far is not passed on, and the frame comes back empty.
TEST_F(EngineTest, EndlessTextFails) {
    NoiseSource noise(pty, "\r\n+CREG: 1\r\n");
    cFrame answer;
    cFrame expected = Text("?");
    EXPECT_FALSE(engine.MatchAnswer(answer, expected, 200));
    EXPECT_EQ(FrameView(answer), "");
}

TEST_F(EngineTest, EndlessLineFails) {
    // Opens a line first, since the digits that follow hold no CR LF to start one, nor a CR to end
    // it.
    ASSERT_TRUE(pty.Send("\r\n"));
    NoiseSource noise(pty, "0123456789");
    cFrame answer;
    cFrame expected;
    EXPECT_FALSE(engine.MatchAnswer(answer, expected, 200));
}

TEST_F(EngineTest, EndlessUnmatchedAnswersFail) {
    engine.unsolicitedHandler = Handler;
    handlerCalls = 0;
    handed.clear();
    // Every answer here is whole and ends in OK, but none contains "+CSQ". Each goes to the
    // handler and the engine tries the next, until it gives up.
    NoiseSource noise(pty, "\r\n+CREG: 1\r\n\r\nOK\r\n");
    cFrame answer;
    cFrame expected = Text("+CSQ");
    EXPECT_FALSE(engine.MatchAnswer(answer, expected, 200));
    // More than one call shows that reading went on after the first answer that did not match.
    EXPECT_GT(handlerCalls, 1);
}

// ---------------------------------------------------------------- late and lost answers

// A packet sent up to twice with iofAwaitLateAnswer, the phone answering
// strictly in order. With a read time-out T, the first copy is repeated after
// T of silence; "late" answers come at 3 T, after the second copy went out.
// Whatever the timing, the packet is taken exactly when one of its own
// copies was answered OK, and no answer of the packet's is ever taken for
// the command after it.
constexpr std::uint32_t kT = 500;
// The phone hears the copy and never answers it.
const Reply kLost = {};
// 750 ms: past the 500 ms time-out, so the second copy is already out, but well before the late
// answers at 1500 ms.
const Reply kOkAfterTheReadTimeOut = {Chunk{std::chrono::milliseconds(kT * 3 / 2), "\r\nOK\r\n"}};
const Reply kLateOk = {Chunk{std::chrono::milliseconds(3 * kT), "\r\nOK\r\n"}};
const Reply kLateError = {Chunk{std::chrono::milliseconds(3 * kT), "\r\nERROR\r\n"}};
// The second copy's answer, a moment after the phone heard it.
const Reply kSecondOk = {Chunk{100ms, "\r\nOK\r\n"}};
const Reply kSecondError = {Chunk{100ms, "\r\nERROR\r\n"}};

struct CopiesCase {
    const char* name;
    // Its length is also the number of copies the engine has to send, no more and no fewer.
    std::vector<Reply> copies;  // the phone's answer to each copy of the packet it is sent
    bool taken;
    AnswerOutcome outcome;  // how the packet's own answer that decided ended
    // A bound on the transaction's time, well below what a needless wait
    // for an answer not owed would add; 0 for none.
    std::chrono::milliseconds within{0};
};

class Copies : public EngineTest, public testing::WithParamInterface<CopiesCase> {};

TEST_P(Copies, TakenExactlyOnAnOkOfItsOwn) {
    const CopiesCase& c = GetParam();
    const std::string command = "AT+LOGO=\"packet\"";
    // Every command after the packet is refused: it fails unless an answer
    // of the packet's is taken for its own.
    auto copy = std::make_shared<std::size_t>(0);
    // The counter sits behind a shared pointer, so copies of the responder go on counting
    // together. The case and the command are captured by reference; both are declared before the
    // phone and so outlive it.
    FakePhone phone(pty, [&c, copy, &command](const std::string& line, std::uint32_t) {
        if (line != command + "\r\n")
            return kError;
        return *copy < c.copies.size() ? c.copies[(*copy)++] : Reply{};
    });
    cIOFrame record = Record(command.c_str(), kT, 2);
    record.flags = iofAwaitLateAnswer;
    const auto start = TestClock::now();
    EXPECT_EQ(engine.Transact(record), c.taken);
    const auto took = Since(start);
    EXPECT_EQ(engine.LastOutcome(), c.outcome);
    // A refusal leaves the phone's final line in errorText; the other outcomes are not checked for
    // a text.
    if (c.outcome == AnswerOutcome::Refused) {
        EXPECT_EQ(FrameView(record.errorText), "ERROR");
    }
    if (c.within > 0ms) {
        EXPECT_LT(took, c.within);
    }

    // Waits as long as the latest answer takes, so an OK still owed to the packet would arrive in
    // time to be mistaken for this command's. The phone refuses the command itself, so success
    // could only come from such a leftover.
    cIOFrame next = Record("AT", 3 * kT);
    EXPECT_FALSE(engine.Transact(next)) << "an answer to the packet was read as the next command's";
    const auto lines = phone.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), command + "\r\n"), static_cast<long>(c.copies.size()));
}

// An OK to either copy is enough. In LateOkThenError the OK comes at 1500 ms and the second copy's
// ERROR after it, and the packet still counts as taken. One ERROR without any OK makes it Refused,
// and no answer at all makes it Silent. OkAtOnce has to finish within 2 × 500 ms, which leaves no
// room for waiting on a second answer.
INSTANTIATE_TEST_SUITE_P(
    Table, Copies,
    testing::Values(CopiesCase{"OkAtOnce", {kOk}, true, AnswerOutcome::Ok, 2ms * kT},
                    CopiesCase{"ErrorThenOk", {kError, kSecondOk}, true, AnswerOutcome::Ok},
                    CopiesCase{"OkAfterTheReadTimeOut", {kOkAfterTheReadTimeOut, kSecondOk}, true, AnswerOutcome::Ok},
                    CopiesCase{"LostThenOk", {kLost, kSecondOk}, true, AnswerOutcome::Ok},
                    CopiesCase{"LateOkThenOk", {kLateOk, kSecondOk}, true, AnswerOutcome::Ok},
                    CopiesCase{"LateErrorThenOk", {kLateError, kSecondOk}, true, AnswerOutcome::Ok},
                    CopiesCase{"LateOkThenError", {kLateOk, kSecondError}, true, AnswerOutcome::Ok},
                    CopiesCase{"LateErrorThenError", {kLateError, kSecondError}, false, AnswerOutcome::Refused},
                    CopiesCase{"LostThenError", {kLost, kSecondError}, false, AnswerOutcome::Refused},
                    CopiesCase{"LostThenLost", {kLost, kLost}, false, AnswerOutcome::Silent}),
    [](const testing::TestParamInfo<CopiesCase>& info) { return std::string(info.param.name); });

}  // namespace
