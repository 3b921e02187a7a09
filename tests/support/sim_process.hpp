// The phone simulator (ulo-sim) running in the background for a test.
//
// How it works: the program is spawned with its standard output on a pipe,
// from which the first line (the device path it serves) is read, and its
// standard error in a temporary file, read back by Log(). The destructor
// kills it if it is still running.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class SimProcess {
public:
    // Starts program (the ulo-sim binary) with options and waits up to 5 s
    // for the device path; Device() is empty when none came.
    SimProcess(const std::string& program, const std::vector<std::string>& options);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& Device() const { return device; }

    // The exit status once the program has ended, or nullopt after the time-out.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

    // SIGTERM, then Wait up to 5 s.
    std::optional<int> Stop();

    // What the program wrote on standard error so far.
    std::string Log() const;

private:
    std::string ReadLine(std::chrono::milliseconds timeout);

    std::filesystem::path logPath;
    pid_t pid = -1;
    int stdoutFd = -1;
    std::string device;
    std::optional<int> exitStatus;
};
