// TAdapterWatcher: the adapters plugged in and pulled out, told on the
// window's thread.
//
// How it works: a thread of its own waits on the AdapterWatch
// (port/adapter_watch.hpp) and hands each batch of changes to the window's
// thread as a queued call, so the window never blocks on the folder; the
// watch itself wakes only when the folder changes. Going, the watcher
// raises its stop signal and waits for the thread; changes still on their
// way go with it.
#pragma once

#include "port/adapter_watch.hpp"
#include "system/cancel_signal.hpp"

#include <QObject>

#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

class TAdapterWatcher : public QObject {
    Q_OBJECT

public:
    using ChangesShower = std::function<void(const std::vector<AdapterChange>&)>;

    TAdapterWatcher(const std::filesystem::path& folder, AdapterWatch::AtStart atStart, ChangesShower show,
                    QObject* parent = nullptr);
    ~TAdapterWatcher() override;
    TAdapterWatcher(const TAdapterWatcher&) = delete;
    TAdapterWatcher& operator=(const TAdapterWatcher&) = delete;

    // As AdapterWatch::Error: 0 while the folder is watched or waited for.
    [[nodiscard]] int Error() const { return watch.Error(); }
    [[nodiscard]] const std::filesystem::path& Folder() const { return watch.Folder(); }

private:
    AdapterWatch watch;
    CancelSignal stop;
    ChangesShower show;
    std::thread thread;  // last: it starts once everything it uses exists
};
