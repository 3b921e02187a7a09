#include "app/batch/adapter_watcher.hpp"

#include <utility>

TAdapterWatcher::TAdapterWatcher(const std::filesystem::path& folder, AdapterWatch::AtStart atStart, ChangesShower show,
                                 QObject* parent)
    : QObject(parent), watch(folder, atStart), show(std::move(show)), thread([this] {
          const CancelSignal* wake[] = {&stop};
          while (watch.Wait(wake)) {
              std::vector<AdapterChange> changes = watch.Changes();
              if (changes.empty())
                  continue;
              QMetaObject::invokeMethod(
                  this, [this, changes = std::move(changes)] { this->show(changes); }, Qt::QueuedConnection);
          }
      }) {}

// The thread ends before the object does; Qt drops the calls it posted
// that were not delivered yet.
TAdapterWatcher::~TAdapterWatcher() {
    stop.Raise();
    thread.join();
}
