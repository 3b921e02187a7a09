/*
 * Changes the document in all-or-nothing steps: a method that can refuse tests the lock or the
 * loaded flag before it writes a field, so a refused call leaves everything as it was. The saved
 * codes and the loaded flag are kept in step, because Modified is worked out from them and not
 * stored. BeginTransfer sets the lock, and until EndTransfer clears it changes are refused.
 */
#include "document/logo_document.hpp"

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LogoNameForPicture(const std::string& pictureName) {
    const std::string file = FileNameOf(pictureName);
    const auto dot = file.find_last_of('.');
    // A leading dot starts no extension: "shop.tar.png" gives "shop.tar.bmp", ".png" gives
    // ".png.bmp", and a path ending in a slash gives "Untitled.bmp".
    const std::string base = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
    return (base.empty() ? std::string("Untitled") : base) + ".bmp";
}

DocumentRefusal LogoDocument::Change() {
    if (locked)
        return DocumentRefusal::Locked;
    ++revision;
    return DocumentRefusal::None;
}

DocumentRefusal LogoDocument::Open(const LogoCodes& fileCodes, const std::string& path) {
    if (const auto refusal = Change(); refusal != DocumentRefusal::None)
        return refusal;
    codes = fileCodes;
    filePath = path;
    name = FileNameOf(path);
    savedCodes = fileCodes;
    loaded = true;
    origin = DocumentOrigin::Opened;
    return DocumentRefusal::None;
}

DocumentRefusal LogoDocument::Reject() {
    if (const auto refusal = Change(); refusal != DocumentRefusal::None)
        return refusal;
    loaded = false;
    savedCodes.reset();
    filePath.clear();
    name.clear();
    origin = DocumentOrigin::None;
    return DocumentRefusal::None;
}

DocumentRefusal LogoDocument::Import(const LogoCodes& madeCodes, const std::string& pictureName) {
    if (const auto refusal = Change(); refusal != DocumentRefusal::None)
        return refusal;
    codes = madeCodes;
    filePath.clear();
    // Without saved codes Modified is true at once, even for a blank picture.
    savedCodes.reset();
    name = LogoNameForPicture(pictureName);
    loaded = true;
    origin = DocumentOrigin::Imported;
    return DocumentRefusal::None;
}

DocumentRefusal LogoDocument::Edit(const LogoCodes& editedCodes) {
    if (locked)
        return DocumentRefusal::Locked;
    // The loaded test matters after Reject, which keeps the old codes: an edit equal to them must
    // still start a new document.
    if (loaded && editedCodes == codes)
        return DocumentRefusal::None;  // nothing changed: still saved if it was
    ++revision;
    if (!loaded) {
        filePath.clear();
        // A drawing starts on the blank logo: drawn back to blank, there is
        // nothing to save.
        savedCodes = LogoCodes{};
        name = kUntitledLogoName;
        loaded = true;
    }
    codes = editedCodes;
    origin = DocumentOrigin::Edited;
    return DocumentRefusal::None;
}

DocumentRefusal LogoDocument::Saved(const std::string& path) {
    if (!loaded)
        return DocumentRefusal::NothingLoaded;
    if (locked && path != filePath)
        return DocumentRefusal::Locked;
    // The codes stay the same, but the name and the modified state may change, so views must
    // redraw.
    ++revision;
    filePath = path;
    name = FileNameOf(path);
    savedCodes = codes;
    return DocumentRefusal::None;
}

std::optional<LogoCodes> LogoDocument::BeginTransfer() {
    if (!loaded || locked)
        return std::nullopt;
    locked = true;
    ++revision;
    return codes;
}

void LogoDocument::EndTransfer() {
    if (!locked)
        return;
    locked = false;
    ++revision;
}
