/*
 * Picks the asked-for rows from the shared table and joins them into wrapped help text; the order
 * is the table's, whatever order the caller gives.
 */
#include "tools/cli/exit_status.hpp"

#include <algorithm>
#include <vector>

std::string ExitStatusHelp(std::span<const ExitStatus> statuses) {
    constexpr std::size_t kWidth = 80;
    std::vector<ExitStatusMeaning> listed;
    for (const ExitStatusMeaning& meaning : kExitStatusMeanings)
        if (statuses.empty() || std::ranges::find(statuses, meaning.status) != statuses.end())
            listed.push_back(meaning);
    std::string text;
    std::string line = "Exit status:";
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const auto& [status, meaning] = listed[i];
        const std::string item = std::to_string(status) + " " + meaning + (i + 1 == listed.size() ? "." : ",");
        // The 1 is the joining space, so a line may reach exactly 80 characters; an item moves
        // whole to the next line.
        if (line.size() + 1 + item.size() > kWidth) {
            text += line + '\n';
            line = item;
        } else {
            line += " " + item;
        }
    }
    return text + line + '\n';
}
