#include "upload/production_line.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kSettleTime = 3s;
constexpr auto kOpenRetry = 100ms;

// Why a port just plugged in may not open yet, and open a moment later.
bool PassingOpenFailure(int error) {
    constexpr std::array kPassing = {ENOENT, ENXIO, ENODEV, EACCES, EBUSY};
    return std::ranges::find(kPassing, error) != kPassing.end();
}

// Hands every step on but a failed open that is to be tried again.
class SettlingObserver : public TransferObserver {
public:
    SettlingObserver(TransferObserver& observer, Clock::time_point settled, const CancelSignal* cancel)
        : observer(observer), settled(settled), cancel(cancel) {}

    [[nodiscard]] bool Retry() const { return retry; }

    void TryingSpeed(int baud) override { observer.TryingSpeed(baud); }
    void Saving() override { observer.Saving(); }
    void PacketTaken(int sequence) override { observer.PacketTaken(sequence); }
    void Failing(const TransferError& error) override {
        retry = error.failure == TransferFailure::PortNotOpened && PassingOpenFailure(error.systemError) &&
                Clock::now() + kOpenRetry < settled && (cancel == nullptr || !cancel->Raised());
        if (!retry)
            observer.Failing(error);
    }
    void Failed(const TransferError& error) override {
        if (!retry)
            observer.Failed(error);
    }
    void Finished() override { observer.Finished(); }

private:
    TransferObserver& observer;
    const Clock::time_point settled;
    const CancelSignal* cancel;
    bool retry = false;
};

}  // namespace

LineArrival LineLedger::Take(const AdapterChange& change) {
    if (change.kind == AdapterChange::Kind::Unplugged) {
        plugged.erase(change.name);
        return {};
    }
    const PluggedEntry entry = LookAtEntry(change.entry, roots);
    if (entry.kind == PluggedEntry::Kind::Gone)
        return {};
    if (entry.kind != PluggedEntry::Kind::SerialDevice)
        return {std::nullopt, entry.refusal};
    for (const auto& [name, device] : plugged)
        if (device == entry.device && name != change.name) {
            plugged[change.name] = entry.device;
            return {std::nullopt,
                    {"Line",
                     QT_TRANSLATE_NOOP("Line", "%1 leads to %2, as %3 does, which is plugged in already: the "
                                               "adapter gets the logo once"),
                     {change.name, entry.device, name}}};
        }
    plugged[change.name] = entry.device;
    return {LinePhone{++numbered, change.name, change.entry.string(), entry.device, entry.port}, {}};
}

void LineLedger::Ended(const std::optional<TransferError>& result) {
    ++ended;
    if (!result)
        ++ready;
}

std::optional<TransferError> TransferToPluggedPhone(const std::string& device,
                                                    std::span<const std::string, kPacketCount> texts,
                                                    TransferObserver& observer, const CancelSignal* cancel) {
    const auto settled = Clock::now() + kSettleTime;
    for (;;) {
        SettlingObserver settling(observer, settled, cancel);
        std::optional<TransferError> result = TransferLogo(device.c_str(), texts, settling, cancel);
        if (!settling.Retry())
            return result;
        // A cancel meanwhile ends the next try at once, as a cancel.
        if (cancel != nullptr)
            cancel->Sleep(kOpenRetry);
        else
            std::this_thread::sleep_for(kOpenRetry);
    }
}
