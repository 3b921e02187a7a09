// cATProtocol::Connect and the line-speed search against a phone that
// answers at one speed only. Each drain waits out a one-second read, and every
// speed tried costs about a second and a half: these tests are slow.
#include "protocol/at_protocol.hpp"
#include "protocol/at_quro_protocol.hpp"
#include "tests/protocol/fake_phone.hpp"
#include "port/line_speed.hpp"
#include "port/port_rs232.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Step = std::pair<std::string, std::uint32_t>;  // line heard, speed it came at

std::vector<Step> Steps(const std::vector<Heard>& heard) {
    std::vector<Step> steps;
    for (const Heard& h : heard)
        steps.emplace_back(h.line, h.speed);
    return steps;
}

// "ATZ" reads its answer with a zero time-out, so a phone that answers a few
// milliseconds late is sent it a second time; at the phone's own speed one
// repetition is not a fault.
std::vector<Step> WithoutRepeatedReset(std::vector<Step> steps, std::uint32_t phoneSpeed) {
    const Step reset{"ATZ\r\n", phoneSpeed};
    for (std::size_t i = 0; i + 1 < steps.size(); ++i)
        if (steps[i] == reset && steps[i + 1] == reset) {
            steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    return steps;
}

void Add(std::vector<Step>& steps, const char* line, std::uint32_t speed, int times) {
    for (int i = 0; i < times; ++i)
        steps.emplace_back(line, speed);
}

// A phone without echo that answers "OK" to everything at its own speed and
// hears nothing at any other.
Responder AnswersAt(std::uint32_t phoneSpeed) {
    return [phoneSpeed](const std::string&, std::uint32_t speed) {
        return speed == phoneSpeed ? Say("\r\nOK\r\n") : Reply{};
    };
}

class ConnectTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(port.Open(pty.SlavePath().c_str())); }
    void TearDown() override { engine.SetPort(nullptr); }

    std::uint32_t LineSpeed() const {
        std::uint32_t output = 0;
        std::uint32_t input = 0;
        EXPECT_TRUE(GetLineSpeed(pty.SlaveFd(), output, input));
        return output;
    }

    PtyPair pty;
    cPortRS232 port;
    cATProtocol engine{&port};
};

TEST_F(ConnectTest, PhoneAnsweringAtTheProfileSpeed) {
    FakePhone phone(pty, AnswersAt(19200));
    const auto start = TestClock::now();
    EXPECT_TRUE(engine.Connect());
    EXPECT_GE(TestClock::now() - start, 2 * 1000ms);  // two drains, each ended by a quiet second
    EXPECT_EQ(WithoutRepeatedReset(Steps(phone.Stop()), 19200),
              (std::vector<Step>{{"ATZ\r\n", 19200}, {"ATE0\r\n", 19200}, {"AT\r\n", 19200}}));
}

TEST_F(ConnectTest, SilentPhoneIsSearchedFor) {
    FakePhone phone(pty, AnswersAt(1200));
    EXPECT_TRUE(engine.Connect());
    std::vector<Step> expected;
    Add(expected, "ATZ\r\n", 19200, 2);
    Add(expected, "ATE0\r\n", 19200, 3);
    Add(expected, "AT\r\n", 19200, 2);
    for (const std::uint32_t speed : {57600u, 19200u}) {
        Add(expected, "ATZ\r\n", speed, 2);
        Add(expected, "AT\r\n", speed, 2);
    }
    Add(expected, "ATZ\r\n", 1200, 1);
    Add(expected, "AT\r\n", 1200, 1);
    Add(expected, "ATE0\r\n", 1200, 1);
    EXPECT_EQ(WithoutRepeatedReset(Steps(phone.Stop()), 1200), expected);
    EXPECT_EQ(LineSpeed(), 1200u);
}

// Like a phone whose reset restores its stored settings: echo comes back on
// with "ATZ" and goes with "ATE0". It echoes a command up to its CR.
Responder EchoingAfterResetAt(std::uint32_t phoneSpeed) {
    return [phoneSpeed, echo = true](const std::string& line, std::uint32_t speed) mutable {
        if (speed != phoneSpeed)
            return Reply{};
        const std::string command = line.substr(0, line.find('\r'));
        const std::string echoed = echo ? command + "\r" : "";
        if (command == "ATZ")
            echo = true;
        else if (command == "ATE0")
            echo = false;
        return Say(echoed + "\r\nOK\r\n");
    };
}

TEST_F(ConnectTest, SearchFindsAPhoneWhoseResetTurnsEchoOn) {
    FakePhone phone(pty, EchoingAfterResetAt(57600));
    // The vendor variant drops what waits before each command, so no echo
    // left over from "ATZ" can pass for the start of the "AT" answer.
    cATQuroProtocol vendor(&port);
    EXPECT_TRUE(vendor.SearchLineSpeed());
    EXPECT_EQ(LineSpeed(), 57600u);
    const auto heard = Steps(phone.Stop());
    // Found at the first speed of the list, where "AT" follows "ATZ" and the
    // phone's echo is then switched off.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), (Step{"ATZ\r\n", 57600}));
    for (const auto& [line, speed] : heard)
        EXPECT_EQ(speed, 57600u) << line;
    EXPECT_EQ(heard.back(), (Step{"ATE0\r\n", 57600}));
    vendor.SetPort(nullptr);
}

TEST_F(ConnectTest, SearchTriesEverySpeedInOrder) {
    FakePhone phone(pty, Script({}));
    EXPECT_FALSE(engine.SearchLineSpeed());
    std::vector<Step> expected;
    for (const std::int32_t speed : LineSpeedList) {
        if (speed == 0)
            break;
        Add(expected, "ATZ\r\n", static_cast<std::uint32_t>(speed), 2);
        Add(expected, "AT\r\n", static_cast<std::uint32_t>(speed), 2);
    }
    EXPECT_EQ(Steps(phone.Stop()), expected);
    EXPECT_EQ(LineSpeed(), 19200u);  // the last speed tried stays
}

TEST_F(ConnectTest, SearchStopsAtASpeedThatCannotBeSet) {
    pty.CloseMaster();  // the adapter is gone: the line settings can no longer be changed
    EXPECT_FALSE(engine.SearchLineSpeed());
    int code = 0;
    std::string text;
    port.LastError(code, text);
    EXPECT_NE(code, 0);
}

// A port that is not a serial port: no speed to search.
class PipePort : public cPort {
public:
    bool Open(const char*) override { return true; }
    bool Close() override { return true; }
    bool SetProfile(std::uint8_t) override { return true; }
    bool Write(const void*, int, std::uint32_t& written, int) override { return (written = 0, true); }
    bool Read(void*, int, std::uint32_t& got, int) override { return (got = 0, false); }
    bool Purge() override { return true; }
    bool SetBreak(bool) override { return false; }
};

TEST(Search, NeedsASerialPort) {
    PipePort pipe;
    cATProtocol engine(&pipe);
    EXPECT_FALSE(engine.SearchLineSpeed());
    engine.SetPort(nullptr);
}

TEST_F(ConnectTest, LineThatNeverFallsSilentFails) {
    NoiseSource noise(pty, "UUUUUUUU");
    const auto start = TestClock::now();
    EXPECT_FALSE(engine.Connect());
    EXPECT_GE(TestClock::now() - start, 2 * cATProtocol::kDrainTimeLimit);  // both drains ran into their limit
}

}  // namespace
