// The main window: the logo preview over a picture of the phone, the Open,
// Send to phone and Help buttons, the COM port menu, a progress bar and a
// status bar.
//
// How it works: the layout (positions, texts, fonts, colours, menus and
// shortcuts) is QLMain.ui; the window builds it, applies the pixel font
// heights, fixes its size and connects every handler by hand. Its one job is
// to show the program's one logo document (TLogoDocumentModel) and route the
// commands to the parts that carry them out, in app/main_window/: the file
// part (TFileCommands: Open, Open or Import, a drop, Open Recent, a file
// handed over, Import, Save), which words what the file service (TLogoFiles)
// reports; the transfer presenter (TTransferPresenter), which shows an upload
// with the cursor, the progress bar, the status text, the speed and the
// port on the status bar's right and error boxes, and makes the commands
// that would change the logo or the port wait; and the COM items
// (TComMenu). The document alone says whether a logo is loaded, and LogoBMP
// shows exactly while one is; the title names it with the desktop's mark
// while it is unsaved. Each word button's tip says what it does and its key,
// Send's tip and description the port it uses; the buttons take the focus
// with Tab. The window places the guidelines beside itself and the About
// window on its centre, and opens one editor on the document. It stays alive
// during a transfer: Escape anywhere or File > Cancel upload (until the
// transfer has failed) and closing the window cancel it. Closing asks once
// about unsaved changes and ends every window.
#pragma once

#include "ui_QLMain.h"

#include <QMainWindow>
#include <QPointer>

#include <span>

class TComMenu;
class TFileCommands;
class TLogoDocumentModel;
class TLogoFiles;
class TTransferPresenter;

class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The Open command: choose a BMP file, load, check and pack it.
    void OpenLogo();
    // The Send to phone command: starts the upload of the loaded logo on the
    // chosen port; it runs on, and the window with it.
    void SendLogo();
    // Copies "com1".."com4" for the first checked COM item into buffer, with
    // its NUL; leaves it alone when no item is checked or the name and its
    // NUL would not fit (five bytes always hold them).
    void GetPortName(std::span<char> buffer) const;

    // A file given from outside (the command line): a BMP file the Open
    // way, any other picture through the Import window.
    void OpenOrImport(const QString& path);
    // A file handed over by a second copy ("Open with"): opened now, or once
    // the running transfer has ended or the modal window was closed. Raises
    // the window either way.
    void OpenGivenFile(const QString& path);

    // The logo image: the view bmpBackground places over the phone's
    // display, hidden while no logo is loaded.
    TLogoView* LogoBMP = nullptr;
    // Cancel upload on the window, shown while an upload may be cancelled.
    TSpeedButton* CancelBtn = nullptr;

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
    void AddCommands();
    void NameControls();
    // Each word button's tip: what it does and its key.
    void SetButtonTips();
    // "COM 1 (/dev/ttyS0)": the checked COM item and the device it opens.
    QString PortShown() const;
    // The chosen port on the status bar, in Send's tip and its description.
    void ShowPort();
    void ShowDocument();
    void SetLogoNameCaption(const QString& text);
    void TransferEnded();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ConnectHandlers();
    void CentreOnDesktop();
    void ShowGuidelines();

    TLogoDocumentModel* document;
    TLogoFiles* files;
    TTransferPresenter* transfer = nullptr;
    TFileCommands* fileCommands = nullptr;
    TComMenu* comMenu = nullptr;
    QAction* mniEdit = nullptr;
    QAction* mniCancelUpload = nullptr;
    bool closeWhenStopped = false;
    bool centred = false;
    QString caption;  // the window's own title, before any logo's name
    QPointer<QWidget> editor;
};

// The program's main window. The entry point owns the window and points this
// at it for its whole life.
extern TForm1* Form1;
