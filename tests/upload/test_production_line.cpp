// The production line's core against real ulo-sim phones behind links in a
// folder of the test's own: which entries become phones, and an upload to
// a port that cannot be opened at once.
#include "upload/line_log.hpp"
#include "upload/production_line.hpp"
#include "logo/bmp_reader.hpp"
#include "logo/logo_codes.hpp"
#include "port/port_rs232.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/sim_process.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// These tests follow a plugged adapter from its folder entry to its line in the log. LineLedger
// turns plug and unplug changes into numbered phones or refusals and counts how they ended, and
// RecordOf turns one ending into a log record. TransferToPluggedPhone is then run against
// simulated phones whose port is busy or not there yet, with an observer noting the steps. Success
// is judged by the logo the phone saved as well as by the returned value.
const std::string kSample = std::string(ZEDOVUDE_SOURCE_DIR) + "/assets/sample-logo.bmp";

// Goes from the sample image to its codes and on to the packet texts, so each transfer here sends
// the same logo.
LogoPacketTexts SampleTexts() {
    return PacketTextsFor(CodesOf(LoadBmpFile(kSample)));
}

// The change carries the entry's bare file name as the adapter and its full path as the entry.
AdapterChange Plugged(const fs::path& entry) {
    return {AdapterChange::Kind::Plugged, entry.filename().string(), entry};
}

AdapterChange Unplugged(const fs::path& entry) {
    return {AdapterChange::Kind::Unplugged, entry.filename().string(), entry};
}

// A phone that saves what it stored, and whether that is the sample.
class SavingPhone {
public:
    explicit SavingPhone(std::vector<std::string> options = {}) {
        // The save path lies in this phone's own folder, so two phones in one test do not
        // overwrite each other's logo.
        options.insert(options.end(), {"--save", (dir / "saved.bmp").string()});
        sim = std::make_unique<SimProcess>(ULO_SIM, options);
    }
    const std::string& Device() const { return sim->Device(); }
    bool HoldsTheSample() const {
        std::error_code error;
        // The error_code form does not throw, and a file not yet saved simply gives false. Pixels
        // are compared, not file bytes, so a different BMP encoding of the same picture would
        // pass.
        return fs::exists(dir / "saved.bmp", error) &&
               LoadBmpFile((dir / "saved.bmp").string()).Pixels() == LoadBmpFile(kSample).Pixels();
    }

private:
    // Declared before the process, so it is destroyed after it: the folder outlives the SimProcess
    // that saves into it.
    TempDir dir;
    std::unique_ptr<SimProcess> sim;
};

// The steps a transfer reported, as words.
class Steps : public TransferObserver {
public:
    void Saving() override { seen.push_back("saving"); }
    void Failing(const TransferError& error) override {
        // The system error is kept in the word, so a test can tell a busy port from other
        // failures.
        seen.push_back("failing " + std::to_string(error.systemError));
    }
    void Failed(const TransferError&) override { seen.push_back("failed"); }
    void Finished() override { seen.push_back("finished"); }
    std::vector<std::string> seen;
};

TEST(LineLedger, EachPluggedAdapterIsOnePhoneUntilItIsPulledOut) {
    TempDir dir;
    SavingPhone one;
    SavingPhone two;
    fs::create_symlink(one.Device(), dir / "usb-one");
    fs::create_symlink(two.Device(), dir / "usb-two");
    // Two names for one device: the ledger has to compare where links lead, not what they are
    // called.
    fs::create_symlink(one.Device(), dir / "usb-one-again");
    std::ofstream(dir / "notes.txt") << "no adapter";

    LineLedger ledger;
    const auto first = ledger.Take(Plugged(dir / "usb-one"));
    ASSERT_TRUE(first.phone);
    EXPECT_EQ(first.phone->number, 1);
    EXPECT_EQ(first.phone->adapter, "usb-one");
    EXPECT_EQ(first.phone->entry, (dir / "usb-one").string());
    EXPECT_EQ(first.phone->device, one.Device());
    EXPECT_TRUE(first.refusal.Empty());

    // A plain file is refused with a reason, and no phone comes of it.
    const auto notes = ledger.Take(Plugged(dir / "notes.txt"));
    EXPECT_FALSE(notes.phone);
    EXPECT_EQ(English(notes.refusal), "notes.txt is a file, not a serial device: nothing is sent to it");

    // Another link to an adapter that is plugged in is that adapter.
    const auto again = ledger.Take(Plugged(dir / "usb-one-again"));
    EXPECT_FALSE(again.phone);
    EXPECT_EQ(English(again.refusal), "usb-one-again leads to " + one.Device() +
                                          ", as usb-one does, which is plugged in already: the adapter gets the "
                                          "logo once");

    const auto second = ledger.Take(Plugged(dir / "usb-two"));
    ASSERT_TRUE(second.phone);
    EXPECT_EQ(second.phone->number, 2) << "an entry refused takes no number";

    // Pulled out and plugged in again: a new phone.
    EXPECT_FALSE(ledger.Take(Unplugged(dir / "usb-one")).phone);
    // This name never became a phone, so its removal yields nothing either.
    EXPECT_FALSE(ledger.Take(Unplugged(dir / "usb-one-again")).phone);
    const auto back = ledger.Take(Plugged(dir / "usb-one"));
    ASSERT_TRUE(back.phone);
    // Numbers are not given out again: the same adapter was 1 before and is now 3.
    EXPECT_EQ(back.phone->number, 3);

    EXPECT_FALSE(ledger.Take(Plugged(dir / "gone")).phone);
    // An entry that has vanished by the time it is looked at gives neither phone nor refusal,
    // unlike the text file above.
    EXPECT_TRUE(ledger.Take(Plugged(dir / "gone")).refusal.Empty()) << "an entry gone again says nothing";

    // No error means the phone is ready. Three endings with one error among them give 3 phones and
    // 2 ready.
    ledger.Ended(std::nullopt);
    ledger.Ended(TransferError{});
    ledger.Ended(std::nullopt);
    EXPECT_EQ(ledger.Phones(), 3);
    EXPECT_EQ(ledger.Ready(), 2);
}

TEST(LineLedger, APhonesRecordHasItsAdapterDeviceResultAndCause) {
    const LinePhone phone{.number = 4,
                          .adapter = "usb-FTDI_A1B2C3-if00-port0",
                          .entry = "/dev/serial/by-id/usb-FTDI_A1B2C3-if00-port0",
                          .device = "/dev/ttyUSB0"};
    // Only the fields that shape the cause are filled in: packet 4 and the text ERROR become the
    // sentence expected below.
    TransferError refused;
    refused.failure = TransferFailure::PacketRefused;
    refused.device = "/dev/ttyUSB0";
    refused.packet = 4;
    refused.phoneText = "ERROR";
    const auto ended = std::chrono::system_clock::now();
    const LineRecord failed = RecordOf(phone, refused, ended, "/shop/logo.bmp", "ab12");
    EXPECT_EQ(failed.adapter, "usb-FTDI_A1B2C3-if00-port0");
    EXPECT_EQ(failed.device, "/dev/ttyUSB0");
    EXPECT_EQ(failed.logo, "/shop/logo.bmp");
    EXPECT_EQ(failed.packetsSha256, "ab12");
    // The time is the one handed in, not one taken when the record is made.
    EXPECT_EQ(failed.time, ended);
    EXPECT_EQ(failed.result, "Saving error.");
    EXPECT_EQ(failed.cause, "packet 4: the phone answered \"ERROR\"");
    // Without an error the result changes to ready and the cause is empty.
    const LineRecord ready = RecordOf(phone, std::nullopt, ended, "/shop/logo.bmp", "ab12");
    EXPECT_EQ(ready.result, "Ready.");
    EXPECT_EQ(ready.cause, "");
}

// A port another holds for a while, or a device that comes a moment after
// its link: the upload goes once it can, and the failed opens are unseen.
TEST(TransferToPluggedPhone, WaitsBrieflyForAPortToBeOpenable) {
    TempDir dir;
    {
        SavingPhone phone;
        // Held by pointer so that the thread below can close the port in mid-test by destroying
        // the object.
        auto holder = std::make_unique<cPortRS232>();
        ASSERT_TRUE(holder->Open(phone.Device().c_str()));
        // Declared after the holder, so the thread is joined before the pointer it refers to goes
        // away. The 800 ms make the first attempts to open the port fail.
        std::jthread release([&holder] {
            std::this_thread::sleep_for(800ms);
            holder.reset();
        });
        Steps steps;
        EXPECT_EQ(TransferToPluggedPhone(phone.Device(), SampleTexts(), steps, nullptr), std::nullopt);
        // No failing step may appear between the two, although the port was busy at first.
        EXPECT_EQ(steps.seen, (std::vector<std::string>{"saving", "finished"}));
        EXPECT_TRUE(phone.HoldsTheSample());
    }
    {
        SavingPhone phone;
        // The path does not exist when the transfer starts; the link appears half a second later.
        const fs::path later = dir / "later";
        std::jthread make([&] {
            std::this_thread::sleep_for(500ms);
            fs::create_symlink(phone.Device(), later);
        });
        Steps steps;
        EXPECT_EQ(TransferToPluggedPhone(later.string(), SampleTexts(), steps, nullptr), std::nullopt);
        EXPECT_EQ(steps.seen, (std::vector<std::string>{"saving", "finished"}));
        EXPECT_TRUE(phone.HoldsTheSample());
    }
}

TEST(TransferToPluggedPhone, APortThatStaysBusyFailsOnceAndACancelEndsTheWait) {
    SavingPhone phone;
    cPortRS232 holder;
    // This port stays open to the end of the test, so both transfers below find it busy
    // throughout.
    ASSERT_TRUE(holder.Open(phone.Device().c_str()));
    Steps steps;
    auto start = Clock::now();
    const auto busy = TransferToPluggedPhone(phone.Device(), SampleTexts(), steps, nullptr);
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->failure, TransferFailure::PortNotOpened);
    EXPECT_EQ(busy->systemError, EBUSY);
    // However often the port was tried, the observer hears of one failure only, with the system
    // error of a busy port.
    EXPECT_EQ(steps.seen, (std::vector<std::string>{"failing " + std::to_string(EBUSY), "failed"}));
    // The lower bound shows that the transfer kept trying and did not give up at the first
    // refusal.
    EXPECT_GE(Clock::now() - start, 2900ms) << "it was given its few seconds";
    EXPECT_LT(Clock::now() - start, 10s);  // loose, against a freeze

    CancelSignal cancel;
    // A fresh observer, so the steps of the first transfer do not mix with those of the cancelled
    // one.
    Steps cancelled;
    // Raised after 300 ms, well inside a wait that was just seen to last at least 2.9 seconds.
    std::jthread raise([&cancel] {
        std::this_thread::sleep_for(300ms);
        cancel.Raise();
    });
    start = Clock::now();
    const auto result = TransferToPluggedPhone(phone.Device(), SampleTexts(), cancelled, &cancel);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->failure, TransferFailure::Cancelled);
    // Two seconds is less than the full wait, so ending sooner proves that the signal cut it
    // short.
    EXPECT_LT(Clock::now() - start, 2s);
    // Neither attempt got the port, so the phone must not have saved the logo.
    EXPECT_FALSE(phone.HoldsTheSample());
}

}  // namespace
