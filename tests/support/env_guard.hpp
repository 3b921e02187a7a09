// Sets or clears an environment variable for one test and puts the old state
// back when it goes.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class EnvGuard {
public:
    // Sets the variable to value; with no value, unsets it.
    explicit EnvGuard(const char* variable, const std::optional<std::string>& value = std::nullopt)
        : variable(variable) {
        if (const char* old = std::getenv(variable))
            previous = old;
        if (value)
            setenv(variable, value->c_str(), 1);
        else
            unsetenv(variable);
    }
    ~EnvGuard() {
        if (previous)
            setenv(variable, previous->c_str(), 1);
        else
            unsetenv(variable);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* variable;
    std::optional<std::string> previous;
};
