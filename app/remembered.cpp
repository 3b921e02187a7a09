#include "app/remembered.hpp"

#include "forms/window_placement.hpp"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace remembered {

namespace {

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

bool OnSomeScreen(const QRect& frame) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersected(frame).width() >= 100 &&
            screen->availableGeometry().contains(frame.topLeft() + QPoint(20, 10)))
            return true;
    }
    return false;
}

}  // namespace

QString LastFolder(Folder kind) {
    const QString folder = QSettings().value(FolderKey(kind)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberFolderOf(Folder kind, const QString& filePath) {
    QSettings().setValue(FolderKey(kind), QFileInfo(filePath).absolutePath());
}

QStringList RecentFiles() {
    return QSettings().value(kRecentKey).toStringList();
}

void AddRecentFile(const QString& filePath) {
    const QString path = QFileInfo(filePath).absoluteFilePath();
    QStringList files = RecentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFileCount)
        files.removeLast();
    QSettings().setValue(kRecentKey, files);
}

void ClearRecentFiles() {
    QSettings().remove(kRecentKey);
}

bool RestoreGeometry(QWidget& window, const QString& key) {
    const QSettings settings;
    const QRect frame = settings.value(key + QStringLiteral("/frame")).toRect();
    const QSize size = settings.value(key + QStringLiteral("/size")).toSize();
    if (!frame.isValid() || !OnSomeScreen(frame))
        return false;
    // Kept from a larger screen, or from one with other panels, the frame is
    // brought inside the available area of the screen it stands on now:
    // smaller where the window may shrink, then moved in.
    const QRect area = AvailableAreaFor(window, frame);
    const QSize decoration = size.isValid() ? (frame.size() - size).expandedTo(QSize(0, 0)) : QSize();
    QSize outer = frame.size();
    if (size.isValid() && window.minimumSize() != window.maximumSize()) {
        window.resize(size.boundedTo(area.size() - decoration).expandedTo(window.minimumSize()));
        outer = window.size() + decoration;
    }
    window.move(KeptInside(area, frame.topLeft(), outer));
    return true;
}

void SaveGeometry(const QWidget& window, const QString& key) {
    QSettings settings;
    settings.setValue(key + QStringLiteral("/frame"), window.frameGeometry());
    settings.setValue(key + QStringLiteral("/size"), window.size());
}

int PortChoice() {
    return QSettings().value(kPortKey, 1).toInt();
}

void RememberPortChoice(int comNumber) {
    QSettings().setValue(kPortKey, comNumber);
}

QStringList BatchPorts() {
    return QSettings().value(kBatchPortsKey).toStringList();
}

void RememberBatchPorts(const QStringList& devices) {
    QSettings().setValue(kBatchPortsKey, devices);
}

}  // namespace remembered
