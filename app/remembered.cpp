/*
 * Reads and writes the program's settings, with a fresh QSettings in each function, so nothing is
 * cached here and a value written is what the next read finds. Functions that load and save the
 * same thing share a key, and a changed key loses what users have stored under the old one. Recent
 * files pass through byte strings, because the list rules work on std::string while the settings
 * hold QString. Window places are checked against the present screens before they are used.
 */
#include "app/remembered.hpp"

#include "app/file_names.hpp"
#include "document/file_rules.hpp"
#include "widgets/window_placement.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <filesystem>

namespace remembered {

namespace {

// These strings are the stored keys, one for each kind, so the dialogs' folders do not overwrite
// each other.
QString FolderKey(Folder kind) {
    switch (kind) {
    case Folder::OpenLogo: return QStringLiteral("folders/open");
    case Folder::ImportPicture: return QStringLiteral("folders/import");
    case Folder::SaveLogo: return QStringLiteral("folders/save");
    }
    return {};
}

const char kRecentKey[] = "recent/files";
const char kPortKey[] = "port/com";
const char kBatchPortsKey[] = "port/batch";
const char kLineLogKey[] = "line/log";
const char kLineLogKeptKey[] = "line/logKept";

std::vector<std::string> PathBytes(const QStringList& paths) {
    std::vector<std::string> bytes;
    for (const QString& path : paths)
        bytes.push_back(FileNameBytes(path).toStdString());
    return bytes;
}

QStringList PathStrings(const std::vector<std::string>& bytes) {
    QStringList paths;
    for (const std::string& path : bytes)
        paths.append(FileNameString(QByteArray::fromStdString(path)));
    return paths;
}

// The frame must overlap a screen by 100 pixels in width, and the point 20 right and 10 down from
// its corner must lie on that same screen. On a screen 1920 wide from 0, a wide frame at x = 1800
// passes with 120 pixels, one at 1850 fails with 70, and one at -30 fails because its point falls
// at -10.
bool OnSomeScreen(const QRect& frame) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersected(frame).width() >= 100 &&
            screen->availableGeometry().contains(frame.topLeft() + QPoint(20, 10)))
            return true;
    }
    return false;
}

// Position counts as well as size: a 1920 x 1080 screen kept at (1920, 0) does not match one of
// the same size at (0, 0).
bool ScreenIsThere(const QRect& geometry) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&geometry](const QScreen* screen) { return screen->geometry() == geometry; });
}

}  // namespace

// The folder is looked up on disk at each call, since it may have been removed since it was kept.
QString LastFolder(Folder kind) {
    const QString folder = QSettings().value(FolderKey(kind)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberFolderOf(Folder kind, const QString& filePath) {
    QSettings().setValue(FolderKey(kind), QFileInfo(filePath).absolutePath());
}

QStringList RecentFiles() {
    // The stored list goes through RecentFilesAsKept on every read, and AddRecentFile builds on
    // this result instead of the raw setting.
    return PathStrings(RecentFilesAsKept(PathBytes(QSettings().value(kRecentKey).toStringList()), kRecentFileCount));
}

void AddRecentFile(const QString& filePath) {
    std::error_code error;
    // Made absolute so that the entry still names the same file when the program is next started
    // from another directory.
    const std::string path = std::filesystem::absolute(FileNameBytes(filePath).toStdString(), error).string();
    QSettings().setValue(kRecentKey, PathStrings(WithRecentFile(PathBytes(RecentFiles()), path, kRecentFileCount)));
}

void ClearRecentFiles() {
    QSettings().remove(kRecentKey);
}

// All checks come before the first change, so a false return leaves the window as it was. A place
// kept without a screen entry skips only the screen comparison.
bool RestoreGeometry(QWidget& window, const QString& key) {
    const QSettings settings;
    const QRect frame = settings.value(key + QStringLiteral("/frame")).toRect();
    const QSize size = settings.value(key + QStringLiteral("/size")).toSize();
    const QRect screen = settings.value(key + QStringLiteral("/screen")).toRect();
    if (!frame.isValid() || !OnSomeScreen(frame) || (screen.isValid() && !ScreenIsThere(screen)))
        return false;
    // Kept from a larger screen, or from one with other panels, the frame is
    // brought inside the available area of the screen it stands on now:
    // smaller where the window may shrink, then moved in.
    const QRect area = AvailableAreaFor(window, frame);
    // What the window's borders and title add: a frame of 816 x 639 around a size of 800 x 600
    // gives 16 x 39. Negative differences become 0.
    const QSize decoration = size.isValid() ? (frame.size() - size).expandedTo(QSize(0, 0)) : QSize();
    QSize outer = frame.size();
    // A window whose minimum and maximum sizes are equal is only moved, never resized.
    if (size.isValid() && window.minimumSize() != window.maximumSize()) {
        // The minimum is applied last and so wins over the area. With an area of 1280 x 720 and a
        // decoration of 16 x 39, a kept 1600 x 900 becomes 1264 x 681, if the minimum is no
        // larger, and outer comes to 1280 x 720.
        window.resize(size.boundedTo(area.size() - decoration).expandedTo(window.minimumSize()));
        outer = window.size() + decoration;
    }
    // For a top-level window, move places the frame's corner and not the contents', which is why
    // the frame's corner and the outer size are used.
    window.move(KeptInside(area, frame.topLeft(), outer));
    return true;
}

// Both the frame and the inner size are kept, because RestoreGeometry needs their difference to
// know the decoration.
void SaveGeometry(const QWidget& window, const QString& key) {
    QSettings settings;
    settings.setValue(key + QStringLiteral("/frame"), window.frameGeometry());
    settings.setValue(key + QStringLiteral("/size"), window.size());
    if (const QScreen* screen = window.screen())
        settings.setValue(key + QStringLiteral("/screen"), screen->geometry());
}

int PortChoice() {
    // COM 1 is the choice until one is stored.
    return QSettings().value(kPortKey, 1).toInt();
}

void RememberPortChoice(int comNumber) {
    QSettings().setValue(kPortKey, comNumber);
}

QString ComDevice(int comNumber) {
    return QSettings().value(QStringLiteral("ports/com%1Device").arg(comNumber)).toString();
}

void RememberComDevice(int comNumber, const QString& device) {
    QSettings settings;
    const QString key = QStringLiteral("ports/com%1Device").arg(comNumber);
    // The automatic device is stored as no entry at all, which ComDevice reads back as an empty
    // string.
    if (device.isEmpty())
        settings.remove(key);
    else
        settings.setValue(key, device);
}

QStringList BatchPorts() {
    return QSettings().value(kBatchPortsKey).toStringList();
}

void RememberBatchPorts(const QStringList& devices) {
    QSettings().setValue(kBatchPortsKey, devices);
}

QString LineLogFile() {
    return QSettings().value(kLineLogKey).toString();
}

void RememberLineLogFile(const QString& path) {
    QSettings().setValue(kLineLogKey, path);
}

bool LineLogKept() {
    return QSettings().value(kLineLogKeptKey, false).toBool();
}

void RememberLineLogKept(bool kept) {
    QSettings().setValue(kLineLogKeptKey, kept);
}

namespace {

// Gives for example "import/drawing/fit"; a kind other than Drawing goes under photograph.
QString ImportKey(PictureKind kind, const char* name) {
    const char* folder = kind == PictureKind::Drawing ? "import/drawing/" : "import/photograph/";
    return QLatin1String(folder) + QLatin1String(name);
}

}  // namespace

ImportChoices LastImportChoices(PictureKind kind) {
    const QSettings settings;
    ImportChoices choices;
    // The size key carries no kind, so the last call to RememberImportChoices sets it for both
    // kinds.
    choices.size = settings.value(QStringLiteral("import/size")).toSize();
    // No default is given for fit and dither: an invalid QVariant tells the caller that none was
    // ever kept, while the fields below fall back to false or 0.
    choices.fit = settings.value(ImportKey(kind, "fit"));
    choices.dither = settings.value(ImportKey(kind, "dither"));
    choices.autoTone = settings.value(ImportKey(kind, "autoTone"), false).toBool();
    choices.brightness = settings.value(ImportKey(kind, "brightness"), 0).toInt();
    choices.contrast = settings.value(ImportKey(kind, "contrast"), 0).toInt();
    choices.invert = settings.value(ImportKey(kind, "invert"), false).toBool();
    return choices;
}

void RememberImportChoices(PictureKind kind, const ImportChoices& choices) {
    QSettings settings;
    settings.setValue(QStringLiteral("import/size"), choices.size);
    settings.setValue(ImportKey(kind, "fit"), choices.fit);
    settings.setValue(ImportKey(kind, "dither"), choices.dither);
    settings.setValue(ImportKey(kind, "autoTone"), choices.autoTone);
    settings.setValue(ImportKey(kind, "brightness"), choices.brightness);
    settings.setValue(ImportKey(kind, "contrast"), choices.contrast);
    settings.setValue(ImportKey(kind, "invert"), choices.invert);
}

}  // namespace remembered
