// The watch over a folder of adapter links, on a real folder of the test's
// own with real links and real inotify: what is reported as plugged and
// unplugged, a folder that is not there yet or goes, and what an entry
// stands for.
#include "port/adapter_watch.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/pty_pair.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Kind = AdapterChange::Kind;

// A change as the tests write it: "+name" plugged, "-name" unplugged.
std::vector<std::string> Spelled(const std::vector<AdapterChange>& changes) {
    std::vector<std::string> spelled;
    for (const AdapterChange& change : changes)
        spelled.push_back((change.kind == Kind::Plugged ? "+" : "-") + change.name);
    return spelled;
}

// Waits up to the time-out (loose: against a freeze) and returns the first
// changes reported; none when the watch stayed asleep that long.
std::vector<std::string> NextChanges(AdapterWatch& watch, std::chrono::milliseconds timeout = 5s) {
    CancelSignal timer;
    std::jthread alarm([&timer, timeout](std::stop_token stop) {
        for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
            if (stop.stop_requested())
                return;
            std::this_thread::sleep_for(5ms);
        }
        timer.Raise();
    });
    const CancelSignal* wake[] = {&timer};
    while (watch.Wait(wake))
        if (auto changes = watch.Changes(); !changes.empty())
            return Spelled(changes);
    return {};
}

class Folder {
public:
    Folder() : path(dir / "by-id") { fs::create_directory(path); }
    const fs::path& Path() const { return path; }
    void Link(const std::string& name, const fs::path& target = "/dev/null") const {
        fs::create_symlink(target, path / name);
    }
    void Remove(const std::string& name) const { fs::remove(path / name); }

    TempDir dir;
    fs::path path;
};

using Changes = std::vector<std::string>;

TEST(AdapterWatch, EntriesThereAtTheStartArePluggedOrKnownAsAsked) {
    Folder folder;
    folder.Link("usb-b");
    folder.Link("usb-a");
    AdapterWatch plugged(folder.Path(), AdapterWatch::AtStart::Plugged);
    EXPECT_EQ(plugged.Error(), 0);
    EXPECT_EQ(NextChanges(plugged), (Changes{"+usb-a", "+usb-b"}));
    EXPECT_EQ(NextChanges(plugged, 200ms), Changes{}) << "reported once";

    AdapterWatch known(folder.Path(), AdapterWatch::AtStart::Known);
    EXPECT_EQ(NextChanges(known, 200ms), Changes{});
    folder.Remove("usb-a");
    EXPECT_EQ(NextChanges(known), (Changes{"-usb-a"}));
}

// Plugged, left plugged while others come and go, pulled out, plugged in
// again: each a change of its own, none of them twice.
TEST(AdapterWatch, EachPlugAndPullOnce) {
    Folder folder;
    AdapterWatch watch(folder.Path(), AdapterWatch::AtStart::Plugged);
    EXPECT_EQ(NextChanges(watch, 200ms), Changes{});
    folder.Link("usb-one");
    EXPECT_EQ(NextChanges(watch), (Changes{"+usb-one"}));
    folder.Link("usb-two");
    EXPECT_EQ(NextChanges(watch), (Changes{"+usb-two"}));
    folder.Remove("usb-two");
    EXPECT_EQ(NextChanges(watch), (Changes{"-usb-two"}));
    folder.Remove("usb-one");
    EXPECT_EQ(NextChanges(watch), (Changes{"-usb-one"}));
    folder.Link("usb-one");
    EXPECT_EQ(NextChanges(watch), (Changes{"+usb-one"}));
}

// Pulled out and plugged in again before the watch looks: still a new
// adapter, since the link is another one.
TEST(AdapterWatch, APlugBetweenTwoLooksIsStillSeen) {
    Folder folder;
    folder.Link("usb-one");
    AdapterWatch watch(folder.Path(), AdapterWatch::AtStart::Known);
    folder.Remove("usb-one");
    folder.Link("usb-one", "/dev/zero");
    EXPECT_EQ(NextChanges(watch), (Changes{"-usb-one", "+usb-one"}));
    folder.Remove("usb-one");
    folder.Link("usb-one", "/dev/zero");  // the same target, a new link
    EXPECT_EQ(NextChanges(watch), (Changes{"-usb-one", "+usb-one"}));
}

// udev makes a link under a hidden name and renames it into place.
TEST(AdapterWatch, LinksOnTheirWayIntoPlaceAreLeftOut) {
    Folder folder;
    AdapterWatch watch(folder.Path(), AdapterWatch::AtStart::Plugged);
    folder.Link(".#usb-one1a2b3c");
    EXPECT_EQ(NextChanges(watch, 300ms), Changes{});
    fs::rename(folder.Path() / ".#usb-one1a2b3c", folder.Path() / "usb-one");
    EXPECT_EQ(NextChanges(watch), (Changes{"+usb-one"}));
    // A new link put in place of one that leads to the same device is the
    // same adapter; one that leads elsewhere is another.
    folder.Link(".#usb-one4d5e6f");
    fs::rename(folder.Path() / ".#usb-one4d5e6f", folder.Path() / "usb-one");
    EXPECT_EQ(NextChanges(watch, 300ms), Changes{});
    folder.Link(".#usb-one7a8b9c", "/dev/zero");
    fs::rename(folder.Path() / ".#usb-one7a8b9c", folder.Path() / "usb-one");
    EXPECT_EQ(NextChanges(watch), (Changes{"-usb-one", "+usb-one"}));
}

// /dev/serial/by-id is there only while an adapter is: the watch waits for
// the folder (and the folders above it) to be made, and for it again once
// it went.
TEST(AdapterWatch, AFolderNotThereYetIsWaitedFor) {
    TempDir dir;
    const fs::path folder = dir / "serial" / "by-id";
    AdapterWatch watch(folder, AdapterWatch::AtStart::Plugged);
    EXPECT_EQ(watch.Error(), 0);
    EXPECT_EQ(NextChanges(watch, 200ms), Changes{});
    fs::create_directory(dir / "serial");
    EXPECT_EQ(NextChanges(watch, 200ms), Changes{});
    fs::create_directory(folder);
    fs::create_symlink("/dev/null", folder / "usb-one");
    EXPECT_EQ(NextChanges(watch), (Changes{"+usb-one"}));

    fs::remove_all(dir / "serial");
    EXPECT_EQ(NextChanges(watch), (Changes{"-usb-one"}));
    fs::create_directories(folder);
    fs::create_symlink("/dev/null", folder / "usb-one");
    EXPECT_EQ(NextChanges(watch), (Changes{"+usb-one"}));
}

TEST(AdapterWatch, AFolderThatCannotBeWatchedSaysWhy) {
    TempDir dir;
    std::ofstream(dir / "file") << "not a folder";
    EXPECT_EQ(AdapterWatch(dir / "file", AdapterWatch::AtStart::Plugged).Error(), ENOTDIR);
    EXPECT_EQ(AdapterWatch(dir / "file" / "below", AdapterWatch::AtStart::Plugged).Error(), ENOTDIR);
}

// Nothing wakes the watch but a change or a signal: no time-outs, no polls.
TEST(AdapterWatch, SleepsUntilWokenAndARaisedSignalEndsTheWait) {
    Folder folder;
    AdapterWatch watch(folder.Path(), AdapterWatch::AtStart::Known);
    CancelSignal stop;
    const CancelSignal* wake[] = {&stop};
    std::jthread raiser([&stop] {
        std::this_thread::sleep_for(300ms);
        stop.Raise();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(watch.Wait(wake));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 290ms);
    EXPECT_FALSE(watch.Wait(wake)) << "a raised signal stays raised";
}

TEST(AdapterWatch, TheDefaultFolderIsByIdUnlessTheEnvironmentNamesOne) {
    const char* before = std::getenv("ZEDOVUDE_WATCH_DIR");
    const std::string kept = before != nullptr ? before : "";
    unsetenv("ZEDOVUDE_WATCH_DIR");
    EXPECT_EQ(DefaultAdapterFolder(), fs::path("/dev/serial/by-id"));
    setenv("ZEDOVUDE_WATCH_DIR", "", 1);
    EXPECT_EQ(DefaultAdapterFolder(), fs::path("/dev/serial/by-id"));
    setenv("ZEDOVUDE_WATCH_DIR", "/tmp/links", 1);
    EXPECT_EQ(DefaultAdapterFolder(), fs::path("/tmp/links"));
    if (before != nullptr)
        setenv("ZEDOVUDE_WATCH_DIR", kept.c_str(), 1);
    else
        unsetenv("ZEDOVUDE_WATCH_DIR");
}

// What an entry stands for is read from the link, nothing is opened. The
// built-in port is a file named as one in the test's folder: no test comes
// near this machine's own serial ports.
TEST(LookAtEntry, TellsADeviceFromWhatIsNone) {
    Folder folder;
    PtyPair pty;
    const fs::path& f = folder.Path();
    const auto real = [](const fs::path& path) { return fs::weakly_canonical(path).string(); };
    std::ofstream(f / "file") << "text";
    fs::create_directory(f / "folder");
    ASSERT_EQ(::mkfifo((f / "pipe").c_str(), 0600), 0);
    std::ofstream(folder.dir / "ttyS0") << "stands for a built-in port";
    folder.Link("usb-pty", pty.SlavePath());
    folder.Link("usb-later", folder.dir / "not-yet");
    folder.Link("usb-uart", "../ttyS0");
    folder.Link("usb-file", "../by-id/file");

    const struct {
        std::string name;
        PluggedEntry::Kind kind;
        std::string device;
        std::string refusal;
    } cases[] = {
        {"usb-pty", PluggedEntry::Kind::SerialDevice, pty.SlavePath(), ""},
        {"usb-later", PluggedEntry::Kind::SerialDevice, real(folder.dir / "not-yet"), ""},
        {"usb-uart", PluggedEntry::Kind::BuiltInPort, real(folder.dir / "ttyS0"),
         "usb-uart leads to " + real(folder.dir / "ttyS0") +
             ", a built-in serial port: only adapters that are plugged in get the logo"},
        {"file", PluggedEntry::Kind::NotADevice, (f / "file").string(),
         "file is a file, not a serial device: nothing is sent to it"},
        {"usb-file", PluggedEntry::Kind::NotADevice, real(f / "file"),
         "usb-file is a file, not a serial device: nothing is sent to it"},
        {"folder", PluggedEntry::Kind::NotADevice, (f / "folder").string(),
         "folder is a folder, not a serial device: nothing is sent to it"},
        {"pipe", PluggedEntry::Kind::NotADevice, (f / "pipe").string(),
         "pipe is not a serial device: nothing is sent to it"},
        {"gone", PluggedEntry::Kind::Gone, "", ""},
    };
    for (const auto& c : cases) {
        const PluggedEntry entry = LookAtEntry(f / c.name);
        EXPECT_EQ(entry.kind, c.kind) << c.name;
        EXPECT_EQ(entry.device, c.device) << c.name;
        EXPECT_EQ(English(entry.refusal), c.refusal) << c.name;
        EXPECT_FALSE(entry.port) << c.name << ": a pseudo-terminal is no listed port";
    }
}

}  // namespace
