// The whole upload (TransferLogo) against a scripted phone on a
// pseudo-terminal: what a cancel does at each point of the packets; and the
// cause line a failed packet gets.
#include "upload/logo_transfer.hpp"
#include "tests/protocol/fake_phone.hpp"
#include "system/cancel_signal.hpp"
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

INSTANTIATE_TEST_SUITE_P(Table, CancelAfterAPacket,
                         testing::Values(CancelCase{"AfterPacket9", 9, TransferFailure::Cancelled, 9},
                                         CancelCase{"AfterTheLastPacket", 10, std::nullopt, 10}),
                         [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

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
    EXPECT_EQ(English(ExplainTransferFailure(GetParam().error).cause), GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cause,
    testing::Values(
        CauseCase{"OneCopyRefused", Packet(1, 1, "ERROR"), "packet 4: the phone answered \"ERROR\""},
        CauseCase{"BothRefused", Packet(2, 2, "ERROR"), "packet 4: the phone answered \"ERROR\" to both copies"},
        CauseCase{"ThreeRefused", Packet(3, 3, "+CME ERROR: 100"),
                  "packet 4: the phone answered \"+CME ERROR: 100\" to all 3 copies"},
        CauseCase{"OneOfTwoRefused", Packet(2, 1, "ERROR"),
                  "packet 4: the phone answered \"ERROR\" to one copy and did not answer the other"},
        CauseCase{"OneOfThreeRefused", Packet(3, 1, "ERROR"),
                  "packet 4: the phone answered \"ERROR\" to 1 of 3 copies and did not answer the others"},
        CauseCase{"OnlyEchoed", Packet(2, 0, "", true),
                  "packet 4: the phone sent the command back but did not answer it"},
        CauseCase{"Silent", Packet(2, 0), "packet 4: the phone did not answer"},
        CauseCase{"AdapterPulled", Packet(1, 0, "", false, EIO), "packet 4: the adapter or cable went away"},
        CauseCase{"AdapterGoneAfterARefusal", Packet(2, 1, "ERROR", false, ENXIO),
                  "packet 4: the adapter or cable went away"}),
    [](const testing::TestParamInfo<CauseCase>& info) { return std::string(info.param.name); });

}  // namespace
