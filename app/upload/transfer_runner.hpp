// TTransferRunner: the upload of the ten packet texts to one port, run on its
// own thread, its steps handed back to the window's thread in order and its
// typed result at the end. The main window's transfer presenter has one; the
// window that sends to several phones has one per port, and one per phone of
// its production line.
//
// How it works: the worker thread owns the port and the protocol (inside
// TransferLogo) for the transfer's whole length, with a CancelSignal of its
// own; every hook becomes a Step posted to the thread of the runner as a
// queued call, and the last one (Ended, with what TransferLogo returned)
// says the thread is about to end. Steps are applied one at a time: a step
// that shows a box (a failure) lets the ones behind it wait until the box is
// closed. A runner made with FailureHold::UntilShown also holds the worker
// at a failure until the window has shown it, so the phone hears "ATZ" and
// the port is released only once the user has dismissed the box, unless the
// transfer is cancelled. From the failure on, the user can no longer cancel:
// that would only cut off the "ATZ". A runner that goes while its transfer
// runs cancels it and waits for the thread.
#pragma once

#include "logo/packets.hpp"
#include "upload/logo_transfer.hpp"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TTransferRunner : public QObject {
    Q_OBJECT

public:
    // One step of a transfer, as the worker thread reports it.
    struct Step {
        enum class Kind { TryingSpeed, Saving, PacketTaken, Failing, Failed, Finished, Ended };
        Kind kind;
        int number = 0;         // the line speed (TryingSpeed) or the packet's sequence number (PacketTaken)
        TransferError error{};  // Failing, Failed
        // Ended: what the transfer came to, nothing when the phone took the logo.
        std::optional<TransferError> result{};
    };
    // Shows a step in the window. After Failing a runner that holds the
    // failure waits for FailureShown; when Ended arrives the transfer is
    // over and Running() is false.
    using StepShower = std::function<void(const Step&)>;
    // Whether a failure holds the worker, and with it the phone's reset and
    // the port, until the window calls FailureShown (it shows a box), or the
    // transfer ends at once (the window only notes the failure).
    enum class FailureHold { UntilShown, None };

    TTransferRunner(StepShower show, FailureHold hold, QObject* parent = nullptr);
    ~TTransferRunner() override;

    // What the port is: named by the user, or the device of an adapter just
    // plugged in, which may need a moment before it opens
    // (TransferToPluggedPhone).
    enum class PortKind { Named, JustPlugged };

    // Starts an upload unless one runs.
    void Start(const std::string& portName, const LogoPacketTexts& texts, PortKind kind = PortKind::Named);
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
    FailureHold hold;
    std::unique_ptr<Run> run;
    std::deque<Step> pending;
    bool applying = false;
};
