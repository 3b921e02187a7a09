// What the program remembers between runs, in one place: the chosen port
// and the device chosen for each COM,
// the last folder of each file dialog, the recently used files, each
// window's size and place, the Import window's choices and the batch
// window's ports and log. Everything lives in QSettings
// (~/.config/zedovude/Zedovude.conf); tests run in Qt's test mode, away from
// the user's own settings.
#pragma once

#include "convert/convert.hpp"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace remembered {

enum class Folder { OpenLogo, ImportPicture, SaveLogo };

// The folder a dialog of that kind was last left in; empty when never (or
// when it is gone).
QString LastFolder(Folder kind);
// Remembers the folder of the file chosen.
void RememberFolderOf(Folder kind, const QString& filePath);

inline constexpr int kRecentFileCount = 8;
// The last logos and pictures used, newest first.
QStringList RecentFiles();
void AddRecentFile(const QString& filePath);
void ClearRecentFiles();

// A window's size and place under its key, with the geometry of the screen
// it stood on; Restore returns false when none was kept, when it would not
// be on any screen now, or when no screen of that geometry is there any more
// (a place kept on a larger screen is no place to look on a smaller one),
// and brings what it restores inside the screen's available area.
bool RestoreGeometry(QWidget& window, const QString& key);
void SaveGeometry(const QWidget& window, const QString& key);

int PortChoice();
void RememberPortChoice(int comNumber);
// The device chosen for COM comNumber (1..4) in the COM ports menu; empty
// for the automatic one.
QString ComDevice(int comNumber);
void RememberComDevice(int comNumber, const QString& device);

// What the Import window was last left with, for each kind of picture
// (convert/convert.hpp's KindOf): a photograph starts from the choices last
// made for a photograph, a drawing from those for a drawing. The combo
// boxes' values are kept as they are; the window's size is one for both.
using PictureKind = ::PictureKind;
struct ImportChoices {
    QSize size;  // invalid when never kept
    QVariant fit;
    QVariant dither;
    bool autoTone = false;
    int brightness = 0;
    int contrast = 0;
    bool invert = false;
};
ImportChoices LastImportChoices(PictureKind kind);
void RememberImportChoices(PictureKind kind, const ImportChoices& choices);

// The devices checked in the window that sends to several phones.
QStringList BatchPorts();
void RememberBatchPorts(const QStringList& devices);

// That window's log of its production line: the file, kept when the log
// is switched off, and whether it is kept.
QString LineLogFile();
void RememberLineLogFile(const QString& path);
bool LineLogKept();
void RememberLineLogKept(bool kept);

}  // namespace remembered
