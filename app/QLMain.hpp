// The main window: the logo preview over a picture of the phone, the Open,
// Send to phone and Help buttons, the COM port menu, a progress bar and a
// status bar.
//
// How it works: the layout (positions, texts, fonts, colours, menus and
// shortcuts) is QLMain.ui; the window builds it, applies the pixel font
// heights, fixes its size and connects every handler by hand. It owns the
// program's one logo document (TLogoDocumentModel) and shows it: a logo is
// loaded exactly when LogoBMP is not hidden, and PackedLogo and the packet
// texts are fed from the document. OpenLogo loads, checks and packs a BMP
// file into it; Import and the editor change it too. SendLogo locks the
// document and runs the upload of its snapshot (TransferLogo) on a worker
// thread that owns the port and the protocol; the transfer's steps come
// back as queued calls and are shown one after the other, in the order the
// transfer made them, with the cursor, the progress bar (busy while the line
// speed is searched), the status text, the line speed being tried on the
// status bar's right and error boxes; after a failure the worker waits until
// its box is dismissed. The window stays alive meanwhile: Escape anywhere or
// File > Cancel upload (until the transfer has failed) and closing the window
// cancel the transfer; the commands that would change the logo or the port
// wait until it has ended. Closing asks once about unsaved changes and ends
// every window.
#pragma once

#include "app/logo_document_model.hpp"
#include "logo/logo_codes.hpp"
#include "ui_QLMain.h"
#include "upload/logo_transfer.hpp"

#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class TLogoFiles;
class TOpenPictureDialog;

class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The Open command: choose a BMP file, load, check and pack it.
    void OpenLogo();
    // The Open command on a given file, without the dialog (a file named on
    // the command line or dropped on the window).
    void OpenLogoFile(const QString& path);
    // A file given from outside (the command line, a drop): a BMP file as
    // OpenLogoFile takes it, any other picture through the Import window.
    void OpenOrImport(const QString& path);
    // Takes a logo made by the Import or Edit window; name is the picture it
    // was made from, or the name the editor gave it.
    void UseLogo(const LogoCodes& codes, const QString& name);
    // The logo being prepared, which every window shows and Send uploads.
    TLogoDocumentModel& Document() { return *document; }
    // Saving it and the files used, for every window.
    TLogoFiles& Files() { return *files; }
    // A file handed over by a second copy ("Open with"): opened now, or once
    // the running transfer has ended or the open dialog was closed. Raises
    // the window either way.
    void OpenGivenFile(const QString& path);

    // The Send to phone command: starts the upload of the loaded logo on the
    // chosen port; it runs on until TransferRunning() is false.
    void SendLogo();
    bool TransferRunning() const;
    // Asks a running transfer to stop; it ends within milliseconds.
    void CancelTransfer();
    // Whether Escape and File > Cancel upload stop the transfer: while it
    // runs, until it fails. A failure's box must not cut off the phone's
    // reset that follows it.
    bool UserMayCancel() const;
    // Copies "com1".."com4" for the first checked COM item into buffer (at
    // least 5 bytes); leaves it alone when no item is checked.
    void GetPortName(char* buffer) const;

    // The status bar's one simple text.
    QString StatusText() const;

    // How OpenLogo asks for a file: the path chosen, or nothing when the
    // user cancelled. By default (or given none) it runs a fresh
    // OpenPictureDialog; tests choose without a modal dialog.
    using FileChooser = std::function<std::optional<QString>()>;
    void SetFileChooser(FileChooser chooser);

    // The Open dialog while it runs; null otherwise. A fresh one each time,
    // so nothing of it (a completion list) can outlive the command.
    TOpenPictureDialog* OpenPictureDialog = nullptr;
    QAction* mniSave = nullptr;
    QAction* mniSaveAs = nullptr;
    QAction* mniImport = nullptr;
    QAction* mniEdit = nullptr;
    QAction* mniCancelUpload = nullptr;
    QMenu* mniRecent = nullptr;
    // The status bar's right-hand part: the line speed being tried while
    // connecting, the one found while saving; empty otherwise.
    QLabel* SpeedLabel = nullptr;

    // The event handlers.
    void BrowseBtnClick();
    void mniOpenClick();
    void mniImportClick();
    void mniEditClick();
    void UploadBtnClick();
    void mniUploadClick();
    void mniExitClick();
    void HelpBtnClick();
    void mniGuidelinesClick();
    void mniAboutClick();
    void COM1Click();
    void COM2Click();
    void COM3Click();
    void COM4Click();
    void COMports1AboutToShow();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Opens fileAfterDialog once no dialog is open any more.
    void OpenAfterDialogs();
    class TransferRun;
    struct TransferStep;

    void AddImportCommand();
    void AddRecentMenu();
    void AddSaveCommands();
    void AddSpeedLabel();
    void NameControls();
    void FillRecentMenu();
    void ShowDocument();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ConnectHandlers();
    void RestorePortChoice();
    void RememberPortChoice() const;
    void CentreOnDesktop();
    void ShowGuidelines();
    std::optional<QString> RunOpenPictureDialog();
    void RejectLogo(const QString& reason);
    void ImportPicture(const QString& path);
    void SetLogoNameCaption(const QString& text);
    void SetStatusText(const QString& text);
    void SetProgressBackgroundWhite();
    // The bar counts 0..100 again, no longer busy.
    void StopProgressBusy();
    void ShowLineSpeed(const QString& text);
    void SetCommandsEnabled(bool enabled);
    void ShowErrorBox(const QString& text, QMessageBox::Icon icon, const QString& details = {});
    // The transfer's steps, in their order, one at a time: a step that shows
    // a box lets the next ones wait until the box is closed.
    void QueueTransferStep(TransferStep step);
    void ApplyTransferStep(const TransferStep& step);
    void ShowFailing(const TransferError& error);

    FileChooser chooseFile;
    std::unique_ptr<TransferRun> transfer;
    std::deque<TransferStep> pendingSteps;
    bool applyingSteps = false;
    bool closeWhenStopped = false;
    bool centred = false;
    TLogoDocumentModel* document;
    TLogoFiles* files;
    QString caption;  // the window's own title, before any logo's name
    QPointer<QWidget> editor;
    QString fileAfterTransfer;
    QString fileAfterDialog;  // handed over while a dialog was open
    int lineSpeed = 0;        // the last one the transfer tried
};

// The program's main window. The entry point owns the window and points this
// at it for its whole life.
extern TForm1* Form1;
