// What the file commands decide about a logo document, apart from dialogs
// and disks: where Save writes, what Save As proposes, what name a chosen
// file gets, and how the list of recent files is kept.
//
// How it works: plain functions of the document and of strings (paths are
// the bytes the file system takes), so the rules are tested as a table. The
// windows' one file service (app/document/logo_files.hpp) asks these and then does
// the dialogs, the writing and the remembering.
#pragma once

#include "document/logo_document.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

enum class SaveCommand { Save, SaveAs };

// The file a save writes without asking: the document's own file for Save;
// nothing when a file must be chosen (Save As, or a logo that has no file).
[[nodiscard]] std::optional<std::string> FileToSaveWithoutAsking(const LogoDocument& document, SaveCommand command);

// Where the question for a file starts: the document's own file, else its
// name in the folder saved to last (or just its name, when there is none).
[[nodiscard]] std::string SuggestedSavePath(const LogoDocument& document, const std::string& lastSaveFolder);

// A chosen file whose name has no extension gets ".bmp", as the dialogs add
// it; any other name is taken as the user typed it.
[[nodiscard]] std::string WithLogoExtension(const std::string& chosenPath);

// Whether the document may be written to path now: while a transfer locks
// it, only to its own file (the document cannot move meanwhile).
[[nodiscard]] bool MaySaveTo(const LogoDocument& document, const std::string& path);

// The recent files, newest first, once path was used: path moves to the
// front, no path appears twice, empty entries go, and at most count stay.
[[nodiscard]] std::vector<std::string> WithRecentFile(std::vector<std::string> recent, const std::string& path,
                                                      std::size_t count);
// The recent files as kept (by hand, or by an older version): the same
// clean-up without a new entry.
[[nodiscard]] std::vector<std::string> RecentFilesAsKept(std::vector<std::string> recent, std::size_t count);
