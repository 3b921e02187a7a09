#include "tools/cli/exit_status.hpp"

#include <iterator>

std::string ExitStatusHelp() {
    constexpr std::size_t kWidth = 80;
    constexpr std::size_t kCount = std::size(kExitStatusMeanings);
    std::string text;
    std::string line = "Exit status:";
    for (std::size_t i = 0; i < kCount; ++i) {
        const auto& [status, meaning] = kExitStatusMeanings[i];
        const std::string item = std::to_string(status) + " " + meaning + (i + 1 == kCount ? "." : ",");
        if (line.size() + 1 + item.size() > kWidth) {
            text += line + '\n';
            line = item;
        } else {
            line += " " + item;
        }
    }
    return text + line + '\n';
}
