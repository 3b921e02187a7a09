#include "app/upload/transfer_runner.hpp"

#include "system/cancel_signal.hpp"
#include "upload/production_line.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

// The worker thread and what it shares with the window's thread.
class TTransferRunner::Run : public TransferObserver {
public:
    Run(TTransferRunner& runner, std::string portName, LogoPacketTexts texts, PortKind kind)
        : runner(&runner), holdFailure(runner.hold == FailureHold::UntilShown),
          thread([this, portName = std::move(portName), texts = std::move(texts), kind] {
              std::optional<TransferError> result = kind == PortKind::JustPlugged
                                                        ? TransferToPluggedPhone(portName, texts, *this, &cancel)
                                                        : TransferLogo(portName.c_str(), texts, *this, &cancel);
              Post({Step::Kind::Ended, 0, {}, std::move(result)});
          }) {}
    ~Run() override {
        Cancel();
        Join();
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    void Cancel() {
        cancel.Raise();
        FailureShown();  // a cancel ends everything at once, box or not
    }
    void FailureShown() {
        const std::lock_guard lock(mutex);
        failureShown = true;
        shownChanged.notify_all();
    }
    void Join() {
        if (thread.joinable())
            thread.join();
    }
    // Set on the worker before the failure is posted, so a cancel asked for
    // while the step is on its way is refused as well.
    bool HasFailed() const { return failed; }

    void TryingSpeed(int baud) override { Post({Step::Kind::TryingSpeed, baud}); }
    void Saving() override { Post({Step::Kind::Saving}); }
    void PacketTaken(int sequence) override { Post({Step::Kind::PacketTaken, sequence}); }
    void Failing(const TransferError& error) override {
        failed = true;
        Post({Step::Kind::Failing, 0, error});
        if (!holdFailure)
            return;
        std::unique_lock lock(mutex);
        shownChanged.wait(lock, [this] { return failureShown; });
    }
    void Failed(const TransferError& error) override { Post({Step::Kind::Failed, 0, error}); }
    void Finished() override { Post({Step::Kind::Finished}); }

private:
    void Post(Step step) {
        QMetaObject::invokeMethod(
            runner, [runner = runner, step = std::move(step)] { runner->Queue(step); }, Qt::QueuedConnection);
    }

    TTransferRunner* runner;
    const bool holdFailure;
    CancelSignal cancel;
    std::mutex mutex;
    std::condition_variable shownChanged;
    bool failureShown = false;
    std::atomic<bool> failed = false;
    std::thread thread;  // last: it starts once everything it uses exists
};

TTransferRunner::TTransferRunner(StepShower show, FailureHold hold, QObject* parent)
    : QObject(parent), show(std::move(show)), hold(hold) {}

// A runner that goes while a transfer runs stops it first; the thread must
// not outlive the runner its steps are posted to.
TTransferRunner::~TTransferRunner() = default;

void TTransferRunner::Start(const std::string& portName, const LogoPacketTexts& texts, PortKind kind) {
    if (!run)
        run = std::make_unique<Run>(*this, portName, texts, kind);
}

void TTransferRunner::Cancel() {
    if (run)
        run->Cancel();
}

bool TTransferRunner::UserMayCancel() const {
    return run && !run->HasFailed();
}

void TTransferRunner::FailureShown() {
    if (run)
        run->FailureShown();
}

void TTransferRunner::Queue(Step step) {
    pending.push_back(std::move(step));
    if (applying)
        return;  // a box is up; its step's followers wait
    applying = true;
    while (!pending.empty()) {
        const Step next = std::move(pending.front());
        pending.pop_front();
        if (next.kind == Step::Kind::Ended)
            run.reset();  // the thread has posted its last step: it ends now
        show(next);
    }
    applying = false;
}
