// TFileCommands: the main window's file part. Open (its dialog and a file
// given by path), Open or Import, a file dropped on the window, Open Recent,
// a file handed over by a second copy of the program, Import picture, and
// Save and Save As.
//
// How it works: the file service (TLogoFiles) does the work and the asking
// (before unsaved changes go, which file to write), and this part runs the
// dialogs and words what the service reports: an accepted file's "Ready.",
// a refused one's box with the rule's reason (the logo image keeps the
// refused picture, hidden), the reader's words in the application's standard
// display for a file it cannot decode, on the status bar that nothing opened
// while a transfer (this window's or another's) holds the logo, and nothing
// for a file that is not there, a cancelled dialog or changes the user kept
// (but a file handed over, or given at start, that cannot be opened gets the
// reader's words as one that cannot be decoded does: never silence).
// The Open and Import dialogs are made afresh each time (TOpenPictureDialog,
// named "OpenPictureDialog" and "ImportPictureDialog"), so nothing of them
// can outlive the command, and start in the folder each was last left in. A
// file from outside (the command line, a drop, Open Recent) goes the Open
// way when it is a BMP file and through the Import window otherwise, told
// by its first bytes, read by its name's bytes (app/file_names.hpp). A file
// handed over raises the window; it waits while a transfer runs (the status
// bar says so) or a modal window is up, the newest waiting one winning. The
// commands go into the File menu before the item the window names; Save and
// Save As are enabled while a logo is loaded that no transfer holds, and
// Open Recent is filled as it opens, a file gone since shown greyed.
#pragma once

#include "app/document/logo_files.hpp"
#include "logo/logo_codes.hpp"

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMimeData;
class QStatusBar;
class QWidget;
class TLogoView;
class TTransferPresenter;

class TFileCommands : public QObject {
    Q_OBJECT

public:
    // What the part works in: the window (the dialogs' and boxes' parent),
    // its File menu with the item the commands go before, its status bar and
    // the logo image.
    struct Controls {
        QWidget& window;
        QMenu& fileMenu;
        QAction& before;
        QStatusBar& statusBar;
        TLogoView& logo;
    };

    TFileCommands(TLogoFiles& files, const TTransferPresenter& transfer, Controls controls, QObject* parent = nullptr);

    // The commands a transfer makes wait.
    QAction& ImportCommand() const { return *importCommand; }
    QMenu& RecentMenu() const { return *recentMenu; }

    // The Open command: the dialog, then the file chosen.
    void OpenLogo();
    // The Open command on a file (its name as app/file_names.hpp holds it),
    // without the dialog.
    void OpenFile(const QString& path, TLogoFiles::Missing missing = TLogoFiles::Missing::Silent);
    // A file given from outside: a BMP file as OpenFile takes it, any other
    // picture through the Import window.
    void OpenOrImport(const QString& path, TLogoFiles::Missing missing = TLogoFiles::Missing::Silent);
    // The Import command: its dialog, then the Import window.
    void ImportPicture();
    // A file handed over by a second copy: opened now, or once the running
    // transfer has ended or the modal window was closed.
    void OpenGivenFile(const QString& path);
    // After a transfer: the file handed over meanwhile, if any.
    void OpenWaitingFile();

    // A drag may drop a local file while no transfer runs.
    bool AcceptsDrop(const QMimeData& dragged) const;
    void Drop(const QMimeData& dropped);

private:
    void AddCommands(QMenu& fileMenu, QAction& before);
    void FillRecentMenu();
    void ShowDocument();
    void ImportPicture(const QString& path);
    void UseLogo(const LogoCodes& codes, const QString& name);
    // Opens fileAfterDialog once no modal window is up any more.
    void OpenAfterDialogs();
    void SetStatusText(const QString& text);

    TLogoFiles& files;
    const TTransferPresenter& transfer;
    Controls controls;
    QAction* importCommand = nullptr;
    QAction* saveCommand = nullptr;
    QAction* saveAsCommand = nullptr;
    QMenu* recentMenu = nullptr;
    QString fileAfterTransfer;
    QString fileAfterDialog;  // handed over while a modal window was up
};
