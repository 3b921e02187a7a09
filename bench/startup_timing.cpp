// Time to the first frame and peak memory of window programs, side by
// side: each is started RUNS times, by turns, with
// ZEDOVUDE_EXIT_AFTER_FIRST_FRAME set, so that it ends as soon as its first
// frame is drawn; the time is from fork to its end, the memory its peak
// resident set (wait4). All run on the same display in the same empty home,
// runtime and settings folders. Prints the medians and each program's ratio
// to the first, the baseline.
// Usage: startup_timing RUNS BASELINE PROGRAM...   (on an X display)
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Run {
    double ms = 0;
    double cpuMs = 0;  // user and system time: steadier than the wall clock on a busy machine
    double peakMb = 0;
};

double Ms(const timeval& time) {
    return double(time.tv_sec) * 1000 + double(time.tv_usec) / 1000;
}

// One start to the first frame; exits the benchmark when the program fails.
Run StartOnce(const char* program) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(program, program, nullptr);
        ::_exit(127);
    }
    // A program that never draws is stopped after a while rather than waited for.
    const int watch = int(::syscall(SYS_pidfd_open, child, 0));
    pollfd ended{watch, POLLIN, 0};
    if (watch >= 0 && ::poll(&ended, 1, 30000) == 0) {
        std::fprintf(stderr, "startup_timing: %s drew no frame within 30 s\n", program);
        ::kill(child, SIGKILL);
    }
    if (watch >= 0)
        ::close(watch);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_timing: %s failed (status %d)\n", program, status);
        std::exit(1);
    }
    return {took.count(), Ms(usage.ru_utime) + Ms(usage.ru_stime), double(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A fresh folder for the programs' home, runtime files and settings, so that
// no running copy, remembered file or window place changes what they do.
std::string PrivateFolders() {
    char folder[] = "/tmp/startup-timing-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        std::perror("startup_timing: mkdtemp");
        std::exit(1);
    }
    const std::string home = folder;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    return home;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "Usage: startup_timing RUNS BASELINE PROGRAM...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::vector<const char*> programs(argv + 2, argv + argc);
    const std::string home = PrivateFolders();
    ::setenv("ZEDOVUDE_EXIT_AFTER_FIRST_FRAME", "1", 1);
    for (const char* program : programs)  // the files in the page cache
        StartOnce(program);
    std::vector<std::vector<Run>> seen(programs.size());
    for (int i = 0; i < runs; ++i) {
        for (std::size_t p = 0; p < programs.size(); ++p)
            seen[p].push_back(StartOnce(programs[p]));
    }
    std::filesystem::remove_all(home);

    std::vector<Run> medians;
    for (const std::vector<Run>& starts : seen) {
        std::vector<double> times, cpus, peaks;
        for (const Run& run : starts) {
            times.push_back(run.ms);
            cpus.push_back(run.cpuMs);
            peaks.push_back(run.peakMb);
        }
        medians.push_back({Median(times), Median(cpus), Median(peaks)});
    }
    std::printf("Start-up to the first frame, median of %d starts each, by turns on one display:\n", runs);
    std::printf("  %-34s %10s %10s %12s\n", "", "time", "CPU time", "peak RSS");
    const auto name = [&](std::size_t p) { return std::filesystem::path(programs[p]).filename().string(); };
    for (std::size_t p = 0; p < programs.size(); ++p)
        std::printf("  %-34s %7.1f ms %7.1f ms %8.1f MiB\n", name(p).c_str(), medians[p].ms, medians[p].cpuMs,
                    medians[p].peakMb);
    const Run& base = medians.front();
    for (std::size_t p = 1; p < programs.size(); ++p)
        std::printf("  %-34s %7.2f x  %7.2f x  %8.2f x\n", (name(p) + " / " + name(0)).c_str(), medians[p].ms / base.ms,
                    medians[p].cpuMs / base.cpuMs, medians[p].peakMb / base.peakMb);
    return 0;
}
