// The whole upload (TransferLogo) against a scripted phone on a
// pseudo-terminal: the commands that carry a logo's packets, what a cancel
// does at each point of the packets, and the cause line a failed packet gets.
#include "upload/logo_transfer.hpp"
#include "tests/protocol/fake_phone.hpp"
#include "system/cancel_signal.hpp"
#include "upload/transfer_words.hpp"
#include "wording/core_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

// The packet texts do not matter to a phone that answers everything OK.
std::array<std::string, kPacketCount> PacketTexts() {
    std::array<std::string, kPacketCount> texts;
    for (int n = 0; n < kPacketCount; ++n)
        texts[static_cast<std::size_t>(n)] = "packet" + std::to_string(n + 1);
    return texts;
}

// Raises the cancel from the hook that reports packet cancelAt taken, and
// notes what the transfer reported.
class CancellingObserver : public TransferObserver {
public:
    CancellingObserver(CancelSignal& cancel, int cancelAt) : cancel(cancel), cancelAt(cancelAt) {}

    void PacketTaken(int sequence) override {
        taken.push_back(sequence);
        if (sequence == cancelAt)
            cancel.Raise();
    }
    void Finished() override { finished = true; }

    std::vector<int> taken;
    bool finished = false;

private:
    CancelSignal& cancel;
    int cancelAt;
};

struct CancelCase {
    const char* name;
    int cancelAt;                            // the packet whose OK the cancel follows
    std::optional<TransferFailure> failure;  // nullopt: success
    int packetsSent;                         // AT+LOGO commands the phone heard
};

class CancelAfterAPacket : public testing::TestWithParam<CancelCase> {};

TEST_P(CancelAfterAPacket, StopsBeforeTheNextOneOrSucceedsAfterTheLast) {
    const CancelCase& c = GetParam();
    PtyPair pty;
    FakePhone phone(pty, [](const std::string&, std::uint32_t) { return Say("\r\nOK\r\n"); });
    CancelSignal cancel;
    CancellingObserver observer(cancel, c.cancelAt);

    const auto error = TransferLogo(pty.SlavePath().c_str(), PacketTexts(), observer, &cancel);

    ASSERT_EQ(error.has_value(), c.failure.has_value());
    if (error) {
        EXPECT_EQ(error->failure, *c.failure);
    }
    EXPECT_EQ(observer.finished, !c.failure.has_value());
    std::vector<int> taken(static_cast<std::size_t>(c.cancelAt));
    std::iota(taken.begin(), taken.end(), 1);
    EXPECT_EQ(observer.taken, taken);
    const auto lines = phone.Lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("AT+LOGO="); }),
        c.packetsSent);
}

// The texts of an all-black logo (made by Python's base64 module from the
// packets' bytes) for packets 1 and 10.
constexpr const char* kBlackPacket1 =
    "AQpkOv////////////////////////////////////////////////////////////////////////////////////////////////////"
    "///////////////////////////////////////////////////////////////////////////////////////////////////3gblhQ=";
constexpr const char* kBlackPacket10 =
    "CgpkOv//////////////////////////////////////////////////////////////////Dw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw"
    "8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PDw8PD/4IOF0=";

// Each packet goes on the line in its own command, in order: AT+LOGO=, then
// its text in double quotes, 222 characters before the line end.
TEST(TransferLogo, SendsEachPacketInItsOwnCommand) {
    LogoCodes black;
    black.fill(3);
    const LogoPacketTexts texts = PacketTextsFor(black);
    PtyPair pty;
    FakePhone phone(pty, [](const std::string&, std::uint32_t) { return Say("\r\nOK\r\n"); });
    TransferObserver observer;
    ASSERT_FALSE(TransferLogo(pty.SlavePath().c_str(), texts, observer).has_value());

    std::vector<std::string> commands;
    for (const std::string& line : phone.Lines())
        if (line.starts_with("AT+LOGO"))
            commands.push_back(line);
    ASSERT_EQ(commands.size(), 10u);
    for (int n = 1; n <= kPacketCount; ++n) {
        EXPECT_EQ(commands[n - 1], "AT+LOGO=\"" + texts[n - 1] + "\"\r\n") << "packet " << n;
        EXPECT_EQ(commands[n - 1].size(), 222u + 2) << "packet " << n;
    }
    EXPECT_EQ(commands[0], std::string("AT+LOGO=\"") + kBlackPacket1 + "\"\r\n");
    EXPECT_EQ(commands[9], std::string("AT+LOGO=\"") + kBlackPacket10 + "\"\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, CancelAfterAPacket,
                         testing::Values(CancelCase{"AfterPacket9", 9, TransferFailure::Cancelled, 9},
                                         CancelCase{"AfterTheLastPacket", 10, std::nullopt, 10}),
                         [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

// A line whose adapter was unplugged or whose cable was pulled says so,
// while connecting and during the packets; other errors of the line keep
// the system's words. Both front ends get the same cause.
TEST(ExplainTransferFailure, ALineThatWentAwaySaysSo) {
    const struct {
        TransferFailure failure;
        int systemError;
        std::string cause;
    } cases[] = {
        {TransferFailure::PacketRefused, EIO, "packet 3: the adapter or cable went away (Input/output error)"},
        {TransferFailure::PacketRefused, ENXIO, "packet 3: the adapter or cable went away (No such device or address)"},
        {TransferFailure::PacketRefused, ENODEV, "packet 3: the adapter or cable went away (No such device)"},
        {TransferFailure::PacketRefused, EINVAL, "packet 3: Invalid argument"},
        {TransferFailure::NoResponse, EIO, "/dev/ttyUSB0: the adapter or cable went away (Input/output error)"},
        {TransferFailure::NoResponse, EINVAL, "/dev/ttyUSB0: the line failed: Invalid argument"},
    };
    for (const auto& c : cases) {
        TransferError error;
        error.failure = c.failure;
        error.device = "/dev/ttyUSB0";
        error.packet = 3;
        error.systemError = c.systemError;
        for (const FrontEnd frontEnd : {FrontEnd::Window, FrontEnd::CommandLine})
            EXPECT_EQ(English(WordTransferEnd(error, frontEnd).cause), c.cause) << c.systemError;
    }
}

// A port that cannot be opened gets a remedy in the terms of the front end
// that shows it: a window's user is sent to its menu, not to a terminal.
TEST(ExplainTransferFailure, RemedyInTheFrontEndsTerms) {
    TransferError error;
    error.failure = TransferFailure::PortNotOpened;
    error.device = "/dev/zedovude-no-such-port";
    error.systemError = ENOENT;
    const std::string window = English(WordTransferEnd(error, FrontEnd::Window).remedy);
    const std::string terminal = English(WordTransferEnd(error, FrontEnd::CommandLine).remedy);
    EXPECT_NE(window.find("COM ports menu"), std::string::npos) << window;
    EXPECT_EQ(window.find("zedovude-cli"), std::string::npos) << window;
    EXPECT_NE(terminal.find("zedovude-cli ports"), std::string::npos) << terminal;
}

// What the cause line says for what the phone did with a packet's copies,
// the line's state aside.
struct CauseCase {
    const char* name;
    TransferError error;
    const char* says;
};

TransferError Packet(int copies, int refusals, const char* phoneText = "", bool echoed = false, int systemError = 0) {
    TransferError error;
    error.failure = TransferFailure::PacketRefused;
    error.packet = 4;
    error.copies = copies;
    error.refusals = refusals;
    error.phoneText = phoneText;
    error.echoed = echoed;
    error.systemError = systemError;
    return error;
}

class Cause : public testing::TestWithParam<CauseCase> {};

TEST_P(Cause, SaysWhatThePhoneDid) {
    EXPECT_EQ(English(ExplainTransferFailure(GetParam().error, FrontEnd::CommandLine).cause), GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cause,
    testing::Values(CauseCase{"OneCopyRefused", Packet(1, 1, "ERROR"), "packet 4: the phone answered \"ERROR\""},
                    CauseCase{"BothRefused", Packet(2, 2, "ERROR"),
                              "packet 4: the phone answered \"ERROR\" to both copies"},
                    CauseCase{"ThreeRefused", Packet(3, 3, "+CME ERROR: 100"),
                              "packet 4: the phone answered \"+CME ERROR: 100\" to all 3 copies"},
                    CauseCase{"OneOfTwoRefused", Packet(2, 1, "ERROR"),
                              "packet 4: the phone answered \"ERROR\" to one copy and did not answer the other"},
                    CauseCase{"OneOfThreeRefused", Packet(3, 1, "ERROR"),
                              "packet 4: the phone answered \"ERROR\" to 1 of 3 copies and did not answer the others"},
                    CauseCase{"OnlyEchoed", Packet(2, 0, "", true),
                              "packet 4: the phone sent the command back but did not answer it"},
                    CauseCase{"Silent", Packet(2, 0), "packet 4: the phone did not answer"},
                    CauseCase{"AdapterPulled", Packet(1, 0, "", false, EIO),
                              "packet 4: the adapter or cable went away (Input/output error)"},
                    CauseCase{"AdapterGoneAfterARefusal", Packet(2, 1, "ERROR", false, ENXIO),
                              "packet 4: the adapter or cable went away (No such device or address)"}),
    [](const testing::TestParamInfo<CauseCase>& info) { return std::string(info.param.name); });

}  // namespace
