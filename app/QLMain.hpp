// The main window: the logo preview over a picture of the phone, the Open,
// Send to phone and Help buttons, the COM port menu, a progress bar and a
// status bar.
//
// How it works: the layout (positions, texts, fonts, colours, menus and
// shortcuts) is QLMain.ui; the window builds it, applies the pixel font
// heights, fixes its size and connects every handler by hand. Its one job is
// to show the program's one logo document (TLogoDocumentModel) and route the
// commands: the document alone says whether a logo is loaded, and LogoBMP
// shows exactly while one is; the title names it with the desktop's mark
// while it is unsaved, and Send makes its packets from the codes the document
// hands it. The rest is done by named parts, each in
// a folder of app/ or app/ itself: saving and the files used by TLogoFiles (which
// asks before anything replaces unsaved changes), the COM items by TComMenu,
// the upload by TTransferRunner, whose steps the window shows one after the
// other with the cursor, the progress bar (busy while the line speed is
// searched), the status text, the speed being tried on the status bar's
// right and error boxes, in the core's words (WordTransferEnd). Outside a transfer the status bar's right names the
// port Send will use and its device, as Send's tip and description do; a
// successful upload tells a screen reader so in the status bar's
// description. The word buttons take the focus with Tab. OpenLogo loads and checks a BMP file into the
// document; Import and the editor change it too. The window stays alive
// during a transfer: Escape anywhere or File > Cancel upload (until the
// transfer has failed) and closing the window cancel it; the commands that
// would change the logo or the port wait until it has ended. Closing asks
// once about unsaved changes and ends every window.
#pragma once

#include "app/document/logo_document_model.hpp"
#include "app/upload/transfer_runner.hpp"
#include "logo/logo_codes.hpp"
#include "ui_QLMain.h"
#include "upload/logo_transfer.hpp"

#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <span>

class TComMenu;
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
    // Takes a logo made by the Import window; name is the picture it was
    // made from.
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
    // Copies "com1".."com4" for the first checked COM item into buffer, with
    // its NUL; leaves it alone when no item is checked or the name and its
    // NUL would not fit (five bytes always hold them).
    void GetPortName(std::span<char> buffer) const;

    // The status bar's one simple text.
    QString StatusText() const;

    // How OpenLogo asks for a file: the path chosen, or nothing when the
    // user cancelled. By default (or given none) it runs a fresh
    // OpenPictureDialog; tests choose without a modal dialog.
    using FileChooser = std::function<std::optional<QString>()>;
    void SetFileChooser(FileChooser chooser);

    // The logo image: the view bmpBackground places over the phone's
    // display, hidden while no logo is loaded.
    TLogoView* LogoBMP = nullptr;
    // The Open dialog while it runs; null otherwise. A fresh one each time,
    // so nothing of it (a completion list) can outlive the command.
    TOpenPictureDialog* OpenPictureDialog = nullptr;
    // The Import command's dialog while it runs, the same kind; null otherwise.
    TOpenPictureDialog* ImportPictureDialog = nullptr;
    QAction* mniSave = nullptr;
    QAction* mniSaveAs = nullptr;
    QAction* mniImport = nullptr;
    QAction* mniEdit = nullptr;
    QAction* mniCancelUpload = nullptr;
    QMenu* mniRecent = nullptr;
    // The status bar's right-hand part: the line speed being tried while
    // connecting, the one found while saving; empty otherwise.
    QLabel* SpeedLabel = nullptr;
    // Beside it while no transfer runs: the port Send to phone will use.
    QLabel* PortLabel = nullptr;
    // "COM 1 (/dev/ttyS0)": the checked COM item and the device it opens.
    QString PortShown() const;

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
    using TransferStep = TTransferRunner::Step;

    void AddImportCommand();
    void AddRecentMenu();
    void AddSaveCommands();
    void AddStatusLabels();
    // The chosen port in the status bar, Send's tip and its description.
    void ShowPort();
    // Each word button's tip: what it does and its key.
    void SetButtonTips();
    void NameControls();
    void FillRecentMenu();
    void ShowDocument();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ConnectHandlers();
    void CentreOnDesktop();
    void ShowGuidelines();
    std::optional<QString> RunOpenPictureDialog();
    void RejectLogo(const QString& reason);
    void ImportPicture(const QString& path);
    void SetLogoNameCaption(const QString& text);
    void SetStatusText(const QString& text);
    // The status text, and a screen reader told what it means.
    void SetStatusText(const QString& text, const QString& announced);
    void SetProgressBackgroundWhite();
    // The bar counts 0..100 again, no longer busy.
    void StopProgressBusy();
    void ShowLineSpeed(const QString& text);
    void SetCommandsEnabled(bool enabled);
    // `reason` shows below the text; `details` under Show Details.
    void ShowErrorBox(const QString& text, QMessageBox::Icon icon, const QString& details = {},
                      const QString& reason = {});
    // A step of the transfer, shown as the user knows it; they come in
    // their order, one at a time.
    void ShowTransferStep(const TransferStep& step);
    void ShowFailing(const TransferError& error);

    FileChooser chooseFile;
    bool closeWhenStopped = false;
    bool centred = false;
    TLogoDocumentModel* document;
    TLogoFiles* files;
    TTransferRunner* transfer;
    TComMenu* comMenu = nullptr;
    QString caption;  // the window's own title, before any logo's name
    QPointer<QWidget> editor;
    QString fileAfterTransfer;
    QString fileAfterDialog;  // handed over while a dialog was open
    int lineSpeed = 0;        // the last one the transfer tried
};

// The program's main window. The entry point owns the window and points this
// at it for its whole life.
extern TForm1* Form1;
