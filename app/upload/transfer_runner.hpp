// TTransferRunner: one upload of the ten packet texts at a time, run on its
// own thread, its steps handed back to the window's thread in order.
//
// How it works: the worker thread owns the port and the protocol (inside
// TransferLogo) for the transfer's whole length; every hook becomes a Step
// posted to the thread of the runner as a queued call, and the last one
// (Ended) says the thread is about to end. Steps are applied one at a time:
// a step that shows a box (a failure) lets the ones behind it wait until the
// box is closed. A failure also holds the worker until the window has shown
// it, so the phone hears "ATZ" and the port is released only once the user
// has dismissed the box, unless the transfer is cancelled. From the failure
// on, the user can no longer cancel: that would only cut off the "ATZ".
#pragma once

#include "logo/packets.hpp"
#include "upload/logo_transfer.hpp"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <string>

class TTransferRunner : public QObject {
    Q_OBJECT

public:
    // One step of a transfer, as the worker thread reports it.
    struct Step {
        enum class Kind { TryingSpeed, Saving, PacketTaken, Failing, Failed, Finished, Ended };
        Kind kind;
        int number = 0;  // the line speed (TryingSpeed) or the packet's sequence number (PacketTaken)
        TransferError error{};
    };
    // Shows a step in the window. After Failing the window calls
    // FailureShown once the user has seen it; when Ended arrives the
    // transfer is over and Running() is false.
    using StepShower = std::function<void(const Step&)>;

    explicit TTransferRunner(StepShower show, QObject* parent = nullptr);
    ~TTransferRunner() override;

    // Starts an upload unless one runs.
    void Start(const std::string& portName, const LogoPacketTexts& texts);
    bool Running() const { return run != nullptr; }
    // Asks a running transfer to stop; it ends within milliseconds.
    void Cancel();
    // While it runs, until it fails.
    bool UserMayCancel() const;
    // The failure's box was dismissed: the protocol (which sends "ATZ") and
    // the port may go now.
    void FailureShown();

private:
    class Run;

    void Queue(Step step);

    StepShower show;
    std::unique_ptr<Run> run;
    std::deque<Step> pending;
    bool applying = false;
};
