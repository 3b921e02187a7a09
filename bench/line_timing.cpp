// line_timing: the production line (zedovude-cli send --watch) against real
// ulo-sim phones plugged in as links into a folder of its own.
//
// How it works: first the time one phone takes alone (send --port, from
// the start of the command to the phone's saved logo, the median of a few);
// then twenty phones plugged one every 0.5 s into a line that waits: each
// phone's time from its link to its saved logo against that single upload
// (the goal: at most 1.10 x), and the reaction from the link to the port
// being opened (an inotify watch on each pseudo-terminal sees the open; the
// goal: under 0.5 s, median and worst). Last, the line's cost while it
// waits with no phone for a minute (utime + stime from /proc, and its
// context switches: no polling means none), beside a shell loop that looks
// at the folder every 0.5 s, as a shop might otherwise do it. Figures, not
// assertions. Usage: line_timing [PHONES [IDLE_SECONDS [RUNS]]]
#include "tests/support/background_command.hpp"
#include "tests/support/bmp_encoders.hpp"
#include "tests/support/run_command.hpp"
#include "tests/support/sim_process.hpp"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Wall = std::chrono::system_clock;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

const std::string kSample = std::string(ZEDOVUDE_SOURCE_DIR) + "/assets/sample-logo.bmp";

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// When the file was last written, on the wall clock; nullopt while it is
// not there.
std::optional<Wall::time_point> Written(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return std::nullopt;
    const auto since = std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    return Wall::time_point(std::chrono::duration_cast<Wall::duration>(since));
}

// A phone that saves its logo, and when it had it.
struct Phone {
    explicit Phone(const fs::path& saved)
        : saved(saved), sim(std::make_unique<SimProcess>(ULO_SIM, std::vector<std::string>{"--save", saved.string()})) {
    }
    fs::path saved;
    std::unique_ptr<SimProcess> sim;
};

// One phone alone, from the command's start to the phone's saved logo.
double SingleUpload(const fs::path& dir, int run) {
    Phone phone(dir / ("single" + std::to_string(run) + ".bmp"));
    const auto start = Wall::now();
    RunCommand({ZEDOVUDE_CLI, "send", kSample, "--port", phone.sim->Device()});
    const auto saved = Written(phone.saved);
    return saved ? Seconds(*saved - start).count() : -1;
}

// The first time each pseudo-terminal is opened after the watch is set.
class OpenWatch {
public:
    explicit OpenWatch(const std::vector<std::string>& devices) : fd(::inotify_init1(IN_CLOEXEC)) {
        for (std::size_t i = 0; i < devices.size(); ++i)
            watches[::inotify_add_watch(fd, devices[i].c_str(), IN_OPEN)] = i;
        opened.resize(devices.size());
        thread = std::jthread([this](std::stop_token stop) { Read(stop); });
    }
    ~OpenWatch() {
        thread.request_stop();
        thread.join();
        ::close(fd);
    }
    std::vector<std::optional<Clock::time_point>> opened;

private:
    void Read(const std::stop_token& stop) {
        alignas(inotify_event) char buffer[4096];
        while (!stop.stop_requested()) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 100) <= 0)
                continue;
            const auto now = Clock::now();
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (const auto found = watches.find(event->wd); found != watches.end() && !opened[found->second])
                    opened[found->second] = now;
            }
        }
    }

    int fd;
    std::map<int, std::size_t> watches;
    std::jthread thread;
};

// utime + stime of a process and its reaped children, in seconds, and its
// threads' context switches.
struct Cost {
    double cpu = 0;
    long switches = 0;
};

Cost CostOf(pid_t pid) {
    Cost cost;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    const std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
    // After the name: state is field 3; utime, stime, cutime, cstime are 14..17.
    if (field.size() > 14)
        for (int i = 11; i <= 14; ++i)
            cost.cpu += std::stod(field[static_cast<std::size_t>(i)]) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:"))
                cost.switches += std::stol(line.substr(line.find(':') + 1));
    }
    return cost;
}

}  // namespace

int main(int argc, char** argv) {
    const int phones = argc > 1 ? std::atoi(argv[1]) : 20;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 60;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    TempDir dir;

    std::vector<double> singles;
    for (int run = 0; run < runs; ++run)
        singles.push_back(SingleUpload(dir.Path(), run));
    const double single = Median(singles);
    std::printf("one phone alone: %.0f ms from the command's start to its saved logo (median of %d)\n", single * 1000,
                runs);

    // The line, waiting before the first phone is plugged in.
    const fs::path folder = dir / "by-id";
    fs::create_directory(folder);
    std::vector<std::unique_ptr<Phone>> line;
    std::vector<std::string> devices;
    for (int i = 0; i < phones; ++i) {
        line.push_back(std::make_unique<Phone>(dir / ("line" + std::to_string(i) + ".bmp")));
        devices.push_back(line.back()->sim->Device());
    }
    BackgroundCommand cli({ZEDOVUDE_CLI, "send", kSample, "--watch", folder.string()});
    cli.WaitUntil([&] { return cli.Err().find("Waiting for phones") != std::string::npos; }, 10s);
    OpenWatch opens(devices);
    std::vector<Wall::time_point> pluggedWall;
    std::vector<Clock::time_point> plugged;
    for (int i = 0; i < phones; ++i) {
        if (i > 0)
            std::this_thread::sleep_for(500ms);
        pluggedWall.push_back(Wall::now());
        plugged.push_back(Clock::now());
        fs::create_symlink(devices[static_cast<std::size_t>(i)], folder / ("usb-phone-" + std::to_string(i)));
    }
    cli.WaitUntil(
        [&] { return std::ranges::all_of(line, [](const auto& phone) { return Written(phone->saved).has_value(); }); },
        120s);
    std::vector<double> ratios;
    std::vector<double> reactions;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (const auto saved = Written(line[i]->saved))
            ratios.push_back(Seconds(*saved - pluggedWall[i]).count() / single);
        if (opens.opened[i])
            reactions.push_back(Seconds(*opens.opened[i] - plugged[i]).count());
    }
    cli.Signal(SIGINT);
    cli.Wait(10s);
    std::printf("%d phones plugged one every 0.5 s: %zu have the logo, each within %.3f x one phone's time after "
                "it was plugged (median %.3f x; goal at most 1.10 x)\n",
                phones, ratios.size(), ratios.empty() ? 0.0 : *std::ranges::max_element(ratios),
                ratios.empty() ? 0.0 : Median(ratios));
    std::printf("reaction from the link to the port opened: median %.1f ms, worst %.1f ms of %zu (goal under 500 ms)\n",
                reactions.empty() ? 0.0 : Median(reactions) * 1000,
                reactions.empty() ? 0.0 : *std::ranges::max_element(reactions) * 1000, reactions.size());

    // Waiting with no phone: the line beside a loop that looks every 0.5 s.
    const fs::path empty = dir / "empty";
    fs::create_directory(empty);
    BackgroundCommand idle({ZEDOVUDE_CLI, "send", kSample, "--watch", empty.string()});
    BackgroundCommand polling({"/bin/sh", "-c", "while :; do ls \"$0\" >/dev/null; sleep 0.5; done", empty.string()});
    idle.WaitUntil([&] { return idle.Err().find("Waiting for phones") != std::string::npos; }, 10s);
    const Cost lineBefore = CostOf(idle.Pid());
    const Cost pollBefore = CostOf(polling.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    const Cost lineAfter = CostOf(idle.Pid());
    const Cost pollAfter = CostOf(polling.Pid());
    idle.Signal(SIGINT);
    idle.Wait(10s);
    const auto share = [&](const Cost& before, const Cost& after) {
        return (after.cpu - before.cpu) / idleSeconds * 100;
    };
    std::printf("waiting %d s with no phone: the line %.3f %% of one core, %ld context switches (goal under "
                "0.1 %%); a shell loop looking every 0.5 s %.3f %%\n",
                idleSeconds, share(lineBefore, lineAfter), lineAfter.switches - lineBefore.switches,
                share(pollBefore, pollAfter));
    return 0;
}
