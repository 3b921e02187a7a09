/*
 * Settles paths and names from a logo document and plain strings, without touching a disk. Both
 * recent-file functions end in one clean-up pass, so the rules on duplicates, empty entries and
 * length stand in one place.
 */
#include "document/file_rules.hpp"

#include <algorithm>

std::optional<std::string> FileToSaveWithoutAsking(const LogoDocument& document, SaveCommand command) {
    if (command == SaveCommand::SaveAs || document.FilePath().empty())
        return std::nullopt;
    return document.FilePath();
}

std::string SuggestedSavePath(const LogoDocument& document, const std::string& lastSaveFolder) {
    if (!document.FilePath().empty())
        return document.FilePath();
    if (lastSaveFolder.empty())
        return document.Name();
    // A folder already ending in a slash gets no second one: "/" gives "/shop.bmp".
    const bool endsInSlash = lastSaveFolder.back() == '/';
    return lastSaveFolder + (endsInSlash ? "" : "/") + document.Name();
}

std::string WithLogoExtension(const std::string& chosenPath) {
    const std::string name = FileNameOf(chosenPath);
    const auto dot = name.find_last_of('.');
    // ".hidden" has no extension, "logo." has an empty one: both get ".bmp".
    if (name.empty() || (dot != std::string::npos && dot != 0 && dot + 1 < name.size()))
        return chosenPath;
    // The dot goes first, so "logo." becomes "logo.bmp", not "logo..bmp". An empty name has
    // already returned, which keeps back() valid.
    return (name.back() == '.' ? chosenPath.substr(0, chosenPath.size() - 1) : chosenPath) + ".bmp";
}

bool MaySaveTo(const LogoDocument& document, const std::string& path) {
    return document.Loaded() && (!document.Locked() || path == document.FilePath());
}

std::vector<std::string> RecentFilesAsKept(std::vector<std::string> recent, std::size_t count) {
    std::vector<std::string> kept;
    for (auto& path : recent) {
        if (kept.size() == count)
            break;
        // The first occurrence wins: using c on the list a, b, c gives c, a, b, c and then c, a,
        // b.
        if (!path.empty() && std::find(kept.begin(), kept.end(), path) == kept.end())
            kept.push_back(std::move(path));
    }
    return kept;
}

std::vector<std::string> WithRecentFile(std::vector<std::string> recent, const std::string& path, std::size_t count) {
    recent.insert(recent.begin(), path);
    return RecentFilesAsKept(std::move(recent), count);
}
