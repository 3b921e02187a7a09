// A program left running in the background while a test plays the user
// around it: its output read as it comes, signals sent, its end awaited.
//
// How it works: the program is spawned without a shell, standard input
// from /dev/null, standard output and error into files of a temporary
// folder, which Out() and Err() read back whole at any time. The
// destructor kills it if it is still running.
#pragma once

#include "tests/support/bmp_encoders.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class BackgroundCommand {
public:
    // extraEnv entries ("NAME=value") replace the inherited ones of their name.
    explicit BackgroundCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});
    ~BackgroundCommand();
    BackgroundCommand(const BackgroundCommand&) = delete;
    BackgroundCommand& operator=(const BackgroundCommand&) = delete;

    [[nodiscard]] pid_t Pid() const { return pid; }
    [[nodiscard]] std::string Out() const;
    [[nodiscard]] std::string Err() const;

    // Polls every 10 ms until the test holds or the time-out passes.
    bool WaitUntil(const std::function<bool()>& holds, std::chrono::milliseconds timeout) const;
    void Signal(int signal) const;
    // The exit status (128 + the signal for one that killed it) once it
    // ended, or nullopt after the time-out.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

private:
    TempDir dir;
    pid_t pid = -1;
    std::optional<int> exitStatus;
};
