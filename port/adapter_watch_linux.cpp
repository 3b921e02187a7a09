#include "port/adapter_watch.hpp"

#include "system/unique_fd.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <poll.h>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kFolderEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Above a folder not there yet: only its making (or a move into place)
// matters, and the watched folder going in turn.
constexpr std::uint32_t kAboveEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// An entry as it was seen: a link by where it leads (udev may put a new
// link in place of one that leads to the same device), anything else by
// its inode.
struct LinkIdentity {
    std::string target;
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const LinkIdentity&) const = default;
};

std::optional<LinkIdentity> IdentityOf(const fs::path& entry) {
    struct stat status {};
    if (::lstat(entry.c_str(), &status) != 0)
        return std::nullopt;
    if (!S_ISLNK(status.st_mode))
        return LinkIdentity{{}, status.st_dev, status.st_ino};
    std::error_code error;
    return LinkIdentity{fs::read_symlink(entry, error).string(), 0, 0};
}

// Where a link leads, also when nothing is there (yet).
fs::path LinkTarget(const fs::path& link) {
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    if (error)
        return link;
    const fs::path resolved = fs::weakly_canonical(link.parent_path() / target, error);
    return error ? link.parent_path() / target : resolved;
}

CoreText LineText(const char* source, std::vector<std::string> values) {
    return {"Line", source, std::move(values)};
}

}  // namespace

fs::path DefaultAdapterFolder() {
    if (const char* folder = std::getenv("ZEDOVUDE_WATCH_DIR"); folder != nullptr && *folder != '\0')
        return folder;
    return "/dev/serial/by-id";
}

class AdapterWatch::Impl {
public:
    Impl(fs::path watched, AtStart atStart)
        : folder(fs::absolute(std::move(watched))), inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (!inotify) {
            error = errno;
            return;
        }
        Arm();
        if (atStart == AtStart::Known)
            known = Scan();
        scanPending = atStart == AtStart::Plugged;
    }

    bool Wait(std::span<const CancelSignal* const> wake) {
        const auto raised = [&] {
            return std::ranges::any_of(wake, [](const CancelSignal* signal) { return signal->Raised(); });
        };
        while (!raised()) {
            if (scanPending)
                return true;
            std::vector<pollfd> entries{{inotify.Get(), POLLIN, 0}};
            for (const CancelSignal* signal : wake)
                entries.push_back({signal->Fd(), POLLIN, 0});
            const int ready = ::ppoll(entries.data(), entries.size(), nullptr, nullptr);
            if (ready < 0 && errno != EINTR)
                return !raised();
            if (ready > 0 && (entries[0].revents & POLLIN) != 0)
                return !raised();
        }
        return false;
    }

    std::vector<AdapterChange> Changes() {
        bool rearm = ReadEvents();
        if (rearm || folderWatch < 0)
            Arm();
        if (!scanPending)
            return {};
        scanPending = false;
        std::map<std::string, LinkIdentity> now = Scan();
        // An entry removed since the last look is a new one if it is back.
        const auto changed = [&](const std::map<std::string, LinkIdentity>& other, const std::string& name,
                                 const LinkIdentity& identity) {
            const auto found = other.find(name);
            return found == other.end() || found->second != identity || gone.contains(name);
        };
        std::vector<AdapterChange> changes;
        for (const auto& [name, identity] : known)
            if (changed(now, name, identity))
                changes.push_back({AdapterChange::Kind::Unplugged, name, folder / name});
        for (const auto& [name, identity] : now)
            if (changed(known, name, identity))
                changes.push_back({AdapterChange::Kind::Plugged, name, folder / name});
        known = std::move(now);
        gone.clear();
        return changes;
    }

    const fs::path folder;
    int error = 0;

private:
    // Reads every event waiting; true when the watches must be set anew
    // (the folder or the one above it went, or the folder may be there now).
    bool ReadEvents() {
        bool rearm = false;
        alignas(inotify_event) std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t got = ::read(inotify.Get(), buffer.data(), buffer.size());
            if (got <= 0)
                return rearm;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if ((event->mask & IN_Q_OVERFLOW) != 0) {
                    scanPending = true;
                    rearm = true;
                } else if (event->wd == folderWatch) {
                    scanPending = true;
                    if ((event->mask & (IN_DELETE | IN_MOVED_FROM)) != 0 && event->len > 0)
                        gone.insert(event->name);
                    if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) != 0) {
                        Forget(folderWatch, event->mask);
                        rearm = true;
                    }
                } else if (event->wd == aboveWatch) {
                    if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) != 0)
                        Forget(aboveWatch, event->mask);
                    rearm = true;
                }
            }
        }
    }

    // A watch whose folder went; one that moved away must be let go here.
    void Forget(int& watch, std::uint32_t mask) {
        if ((mask & IN_IGNORED) == 0)
            ::inotify_rm_watch(inotify.Get(), watch);
        watch = -1;
    }

    // Watches the folder when it is there, else the nearest folder above it
    // that is; a new watch makes the next Changes() read the folder.
    void Arm() {
        if (folderWatch >= 0)
            return;
        if (WatchFolder())
            return;
        if (errno != ENOENT) {
            error = errno;
            return;
        }
        for (fs::path above = folder.parent_path();; above = above.parent_path()) {
            const int watch = ::inotify_add_watch(inotify.Get(), above.c_str(), kAboveEvents);
            if (watch >= 0) {
                if (aboveWatch >= 0 && aboveWatch != watch)
                    ::inotify_rm_watch(inotify.Get(), aboveWatch);
                aboveWatch = watch;
                // The folder may have been made before this watch was.
                WatchFolder();
                return;
            }
            if (errno != ENOENT || above == above.root_path()) {
                error = errno;
                return;
            }
        }
    }

    bool WatchFolder() {
        const int watch = ::inotify_add_watch(inotify.Get(), folder.c_str(), kFolderEvents);
        if (watch < 0)
            return false;
        folderWatch = watch;
        scanPending = true;
        if (aboveWatch >= 0)
            ::inotify_rm_watch(inotify.Get(), aboveWatch);
        aboveWatch = -1;
        return true;
    }

    // The entries there now; none while the folder is not watched.
    std::map<std::string, LinkIdentity> Scan() const {
        std::map<std::string, LinkIdentity> entries;
        if (folderWatch < 0)
            return entries;
        std::error_code failure;
        for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure)) {
            std::string name = it->path().filename().string();
            if (name.starts_with('.'))
                continue;
            if (auto identity = IdentityOf(it->path()))
                entries.emplace(std::move(name), std::move(*identity));
        }
        return entries;
    }

    UniqueFd inotify;
    int folderWatch = -1;
    int aboveWatch = -1;
    bool scanPending = false;
    std::map<std::string, LinkIdentity> known;
    std::set<std::string> gone;  // names removed or renamed away since the last look
};

AdapterWatch::AdapterWatch(fs::path folder, AtStart atStart)
    : impl(std::make_unique<Impl>(std::move(folder), atStart)) {}

AdapterWatch::~AdapterWatch() = default;

int AdapterWatch::Error() const {
    return impl->error;
}

const fs::path& AdapterWatch::Folder() const {
    return impl->folder;
}

bool AdapterWatch::Wait(std::span<const CancelSignal* const> wake) {
    return impl->Wait(wake);
}

std::vector<AdapterChange> AdapterWatch::Changes() {
    return impl->Changes();
}

PluggedEntry LookAtEntry(const fs::path& entry, const SystemRoots& roots) {
    PluggedEntry plugged;
    struct stat status {};
    if (::lstat(entry.c_str(), &status) != 0)
        return plugged;
    const std::string name = entry.filename().string();
    fs::path device = S_ISLNK(status.st_mode) ? LinkTarget(entry) : entry;
    plugged.device = device.string();
    // By its name, whatever is there: no line ever goes to the console's port.
    if (SerialPortKindOf(device.filename().string()) == SerialPortKind::BuiltInUart) {
        plugged.kind = PluggedEntry::Kind::BuiltInPort;
        plugged.refusal = LineText(
            QT_TRANSLATE_NOOP("Line", "%1 leads to %2, a built-in serial port: only adapters that are plugged in "
                                      "get the logo"),
            {name, plugged.device});
        return plugged;
    }
    // A link to a device not there yet is the adapter's; opening it tells.
    if (::stat(entry.c_str(), &status) != 0 || S_ISCHR(status.st_mode)) {
        plugged.kind = PluggedEntry::Kind::SerialDevice;
        plugged.port = FindSerialPort(plugged.device, roots);
        return plugged;
    }
    plugged.kind = PluggedEntry::Kind::NotADevice;
    if (S_ISREG(status.st_mode))
        plugged.refusal =
            LineText(QT_TRANSLATE_NOOP("Line", "%1 is a file, not a serial device: nothing is sent to it"), {name});
    else if (S_ISDIR(status.st_mode))
        plugged.refusal =
            LineText(QT_TRANSLATE_NOOP("Line", "%1 is a folder, not a serial device: nothing is sent to it"), {name});
    else
        plugged.refusal =
            LineText(QT_TRANSLATE_NOOP("Line", "%1 is not a serial device: nothing is sent to it"), {name});
    return plugged;
}
