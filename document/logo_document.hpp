// The logo being prepared: the one logo that every window shows, the editor
// changes, Save writes and Send uploads.
//
// How it works: LogoDocument holds the four-grey codes, the name shown for
// them, the file they belong to (when any), whether they hold changes not yet
// saved, and where they came from. The main window, the editor and the Import
// window are views of it: they read it and ask it for changes, and every
// change that it takes raises its revision, so a view redraws when the
// revision it last showed is behind. While a transfer runs the document is
// locked: the transfer sends a snapshot taken when Send was pressed, every
// change is refused with DocumentRefusal::Locked, and afterwards the
// document still holds exactly what the phone received. Qt-free, so its
// rules are tested without windows; app/document/logo_document_model.hpp signals its
// changes to the windows.
#pragma once

#include "logo/logo_codes.hpp"
#include "wording/core_text.hpp"

#include <cstdint>
#include <optional>
#include <string>

enum class DocumentOrigin { None, Opened, Imported, Edited };

// Why the document refused a change.
enum class DocumentRefusal { None, Locked, NothingLoaded };

class LogoDocument {
public:
    // Whether a valid logo is loaded (the one sign the Send command reads).
    [[nodiscard]] bool Loaded() const { return loaded; }
    [[nodiscard]] const LogoCodes& Codes() const { return codes; }
    // The name the main window shows: the file's name, the imported
    // picture's name with ".bmp", or "Untitled.bmp".
    [[nodiscard]] const std::string& Name() const { return name; }
    // The logo file Save writes to; empty when the logo has none yet.
    [[nodiscard]] const std::string& FilePath() const { return filePath; }
    // Whether the codes differ from those last opened or saved (an import
    // never was; a drawing from nothing started from the blank logo):
    // drawing and undoing back to them leaves the document unmodified.
    [[nodiscard]] bool Modified() const { return loaded && (!savedCodes || *savedCodes != codes); }
    [[nodiscard]] DocumentOrigin Origin() const { return origin; }
    [[nodiscard]] bool Locked() const { return locked; }
    // Raised by every change taken; views compare it with the one they show.
    [[nodiscard]] std::uint64_t Revision() const { return revision; }

    // An accepted Open of a logo file: its codes, saved as they are.
    [[nodiscard]] DocumentRefusal Open(const LogoCodes& fileCodes, const std::string& path);
    // A refused Open: nothing is loaded any more (the codes stay, unsendable).
    [[nodiscard]] DocumentRefusal Reject();
    // A logo made from a picture; it has no file until it is saved.
    [[nodiscard]] DocumentRefusal Import(const LogoCodes& madeCodes, const std::string& pictureName);
    // A change made in the editor. Starts a white, untitled logo when none
    // is loaded.
    [[nodiscard]] DocumentRefusal Edit(const LogoCodes& editedCodes);
    // The codes were written to path (Save or Save As): the document now
    // belongs to that file and holds no unsaved changes. While locked only
    // its own file may be written (the document cannot change its file).
    [[nodiscard]] DocumentRefusal Saved(const std::string& path);
    // Send: locks the document and returns the codes to upload, or nothing
    // when no logo is loaded or a transfer already runs.
    [[nodiscard]] std::optional<LogoCodes> BeginTransfer();
    // The transfer ended, however it ended.
    void EndTransfer();

private:
    [[nodiscard]] DocumentRefusal Change();

    LogoCodes codes{};
    std::string name;
    std::string filePath;
    std::optional<LogoCodes> savedCodes;  // what the file holds, when there is one
    bool loaded = false;
    bool locked = false;
    DocumentOrigin origin = DocumentOrigin::None;
    std::uint64_t revision = 0;
};

// The last part of a path ("shop.bmp" of "/home/me/shop.bmp").
[[nodiscard]] std::string FileNameOf(const std::string& path);
// The name a logo made from a picture gets: its base name with ".bmp".
[[nodiscard]] std::string LogoNameForPicture(const std::string& pictureName);

// The name of a logo drawn from nothing; the windows show it translated.
inline constexpr char kUntitledLogoName[] = QT_TRANSLATE_NOOP("LogoDocument", "Untitled.bmp");
