// The main window: the logo preview over a picture of the phone, the Open,
// Send to phone and Help buttons, the COM port menu, a progress bar and a
// status bar.
//
// How it works: the layout (positions, texts, fonts, colours, menus and
// shortcuts) is QLMain.ui; the window builds it, applies the pixel font
// heights, fixes its size and connects every handler by hand. The window keeps
// no state beyond its controls: a logo is loaded exactly when LogoBMP is not
// hidden, and the chosen port is the checked COM item. OpenLogo loads, checks
// and packs a BMP file; SendLogo uploads the packet texts through
// TransferLogo and shows each step with the cursor, the progress bar, the
// status text and error boxes.
#pragma once

#include "ui_QLMain.h"

#include <QMainWindow>
#include <QMessageBox>

#include <functional>
#include <optional>

class TOpenPictureDialog;

class TForm1 : public QMainWindow, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The Open command: choose a BMP file, load, check and pack it.
    void OpenLogo();
    // The Send to phone command: upload the loaded logo on the chosen port.
    void SendLogo();
    // Copies "com1".."com4" for the first checked COM item into buffer (at
    // least 5 bytes); leaves it alone when no item is checked.
    void GetPortName(char* buffer) const;

    // The status bar's one simple text.
    QString StatusText() const;

    // How OpenLogo asks for a file: the path chosen, or nothing when the
    // user cancelled. By default it runs OpenPictureDialog; tests choose
    // without a modal dialog.
    using FileChooser = std::function<std::optional<QString>()>;
    void SetFileChooser(FileChooser chooser);

    TOpenPictureDialog* OpenPictureDialog = nullptr;

    // The event handlers.
    void BrowseBtnClick();
    void mniOpenClick();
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

private:
    class TransferSteps;

    void ApplyPixelFonts();
    void ConnectHandlers();
    void SetPortToolTips();
    void CentreOnDesktop();
    std::optional<QString> RunOpenPictureDialog();
    void RejectLogo();
    void SetLogoNameCaption(const QString& text);
    void SetStatusText(const QString& text);
    void SetProgressBackgroundWhite();
    void ShowErrorBox(const QString& text, QMessageBox::Icon icon);

    FileChooser chooseFile;
};

// The program's main window. The entry point owns the window and points this
// at it for its whole life.
extern TForm1* Form1;
