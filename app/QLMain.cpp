#include "app/QLMain.hpp"

#include "forms/about.hpp"
#include "logo/bmp_reader.hpp"
#include "forms/guideLines.hpp"
#include "logo/logo.hpp"
#include "upload/logo_transfer.hpp"
#include "app/open_picture_dialog.hpp"
#include "logo/packets.hpp"
#include "port/port_rs232.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScreen>

#include <array>
#include <cstring>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

// LogoName sizes itself to its text and keeps its right edge here.
constexpr int kLogoNameRight = 392;

const char kNoLogoFileOpen[] = "No logo file open.";

}  // namespace

// Shows the steps of one upload on the window, in the order the user sees
// them; TransferLogo calls these hooks at fixed points of the sequence.
class TForm1::TransferSteps : public TransferObserver {
public:
    explicit TransferSteps(TForm1& form) : form(form) {}

    void Saving() override {
        form.SetProgressBackgroundWhite();
        form.ProgressBar->setValue(0);
        form.ProgressBar->show();
        form.SetStatusText("Saving to phone.");
    }

    void PacketTaken(int) override {
        // The bar repaints at once, although no other event runs.
        form.ProgressBar->setValue(form.ProgressBar->value() + 10);
    }

    // Runs while the port (and the protocol) still exist.
    void Failing(const TransferError& error) override {
        switch (error.failure) {
        case TransferFailure::PortNotOpened:
            form.SetStatusText(TransferStatusText(error.failure));
            form.unsetCursor();
            form.ProgressBar->hide();
            QCoreApplication::processEvents();
            form.ShowErrorBox(TransferMessageText(error.failure), QMessageBox::Critical);
            break;
        case TransferFailure::NoResponse:
            form.SetStatusText(TransferStatusText(error.failure));
            form.ShowErrorBox(TransferMessageText(error.failure), QMessageBox::Critical);
            form.unsetCursor();
            form.ProgressBar->hide();
            QCoreApplication::processEvents();
            break;
        case TransferFailure::PacketRefused:
            form.SetStatusText(TransferStatusText(error.failure));
            form.unsetCursor();
            QCoreApplication::processEvents();
            form.ShowErrorBox(TransferMessageText(error.failure), QMessageBox::Critical);
            break;
        }
    }

    // Runs after the protocol and the port were destroyed.
    void Failed(const TransferError& error) override {
        if (error.failure == TransferFailure::PacketRefused) {
            form.ProgressBar->setValue(0);
            form.ProgressBar->hide();
        }
    }

    void Finished() override {
        form.SetStatusText("Ready.");
        form.unsetCursor();
        QCoreApplication::processEvents();
        form.ProgressBar->setValue(0);
        form.ProgressBar->hide();
    }

private:
    TForm1& form;
};

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setupUi(this);
    ApplyPixelFonts();
    OpenPictureDialog = new TOpenPictureDialog(this);
    chooseFile = [this] { return RunOpenPictureDialog(); };
    SetStatusText("No logo file");
    SetPortToolTips();
    ConnectHandlers();
    // The client area is 400 x 274 below the menu bar; nothing resizes it.
    setFixedSize(400, mnuMainMenu->heightForWidth(400) + 274);
    CentreOnDesktop();
}

TForm1::~TForm1() = default;

void TForm1::ApplyPixelFonts() {
    // Designer files store point sizes; this window is laid out in pixels and
    // does not follow the desktop's font scaling.
    QList<QWidget*> widgets{this};
    widgets += findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QVariant pixels = widget->property("fontPixelSize");
        if (!pixels.isValid())
            continue;
        QFont font = widget->font();
        font.setPixelSize(pixels.toInt());
        widget->setFont(font);
    }
}

void TForm1::ConnectHandlers() {
    connect(BrowseBtn, &QAbstractButton::clicked, this, &TForm1::BrowseBtnClick);
    connect(UploadBtn, &QAbstractButton::clicked, this, &TForm1::UploadBtnClick);
    connect(HelpBtn, &QAbstractButton::clicked, this, &TForm1::HelpBtnClick);
    connect(mniOpen, &QAction::triggered, this, &TForm1::mniOpenClick);
    connect(mniUpload, &QAction::triggered, this, &TForm1::mniUploadClick);
    connect(mniExit, &QAction::triggered, this, &TForm1::mniExitClick);
    connect(mniGuidelines, &QAction::triggered, this, &TForm1::mniGuidelinesClick);
    connect(mniAbout, &QAction::triggered, this, &TForm1::mniAboutClick);
    connect(COM1, &QAction::triggered, this, &TForm1::COM1Click);
    connect(COM2, &QAction::triggered, this, &TForm1::COM2Click);
    connect(COM3, &QAction::triggered, this, &TForm1::COM3Click);
    connect(COM4, &QAction::triggered, this, &TForm1::COM4Click);
}

void TForm1::SetPortToolTips() {
    // The captions stay "COM 1".."COM 4"; the tip names the device behind it.
    const std::array<std::pair<QAction*, const char*>, 4> items{
        {{COM1, "com1"}, {COM2, "com2"}, {COM3, "com3"}, {COM4, "com4"}}};
    for (const auto& [item, name] : items)
        item->setToolTip(QString::fromLocal8Bit(cPortRS232::DevicePath(name)));
}

void TForm1::CentreOnDesktop() {
    if (const QScreen* desktop = QGuiApplication::primaryScreen())
        move(desktop->geometry().center() - rect().center());
}

bool TForm1::event(QEvent* event) {
    // The status bar shows one simple text that only the commands set; the
    // empty status tip of a hovered menu item must not wipe it.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

QString TForm1::StatusText() const {
    return StatusBar->currentMessage();
}

void TForm1::SetStatusText(const QString& text) {
    StatusBar->showMessage(text);
}

void TForm1::SetFileChooser(FileChooser chooser) {
    chooseFile = std::move(chooser);
}

std::optional<QString> TForm1::RunOpenPictureDialog() {
    if (OpenPictureDialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = OpenPictureDialog->selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

void TForm1::SetLogoNameCaption(const QString& text) {
    LogoName->setText(text);
    LogoName->adjustSize();
    LogoName->move(kLogoNameRight - LogoName->width(), LogoName->y());
}

void TForm1::SetProgressBackgroundWhite() {
    QPalette palette = ProgressBar->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    ProgressBar->setPalette(palette);
}

void TForm1::ShowErrorBox(const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, "Error", text, QMessageBox::Ok, this);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TForm1::OpenLogo() {
    const std::optional<QString> chosen = chooseFile();
    if (!chosen)
        return;
    const QFileInfo file(*chosen);
    if (!file.isFile())
        return;
    // A file that cannot be decoded throws here, before anything changed.
    LogoBMP->SetPicture(LoadBmpFile(QFile::encodeName(file.filePath()).toStdString()));
    if (!AcceptLogoImage(LogoBMP->Picture())) {
        RejectLogo();
        return;
    }
    PackLogo(LogoBMP->Picture());
    LogoBMP->Changed();
    BuildLogoPackets();
    LogoName->show();
    SetLogoNameCaption(file.fileName());
    LogoBMP->show();
    SetStatusText("Ready.");
}

void TForm1::RejectLogo() {
    // PackedLogo and the packet texts keep the last accepted logo; with
    // LogoBMP hidden they cannot be sent.
    LogoName->hide();
    SetLogoNameCaption("No logo file.");
    LogoBMP->hide();
    SetStatusText("No logo file.");
    ShowErrorBox("Invalid logo file.", QMessageBox::Warning);
}

void TForm1::SendLogo() {
    if (LogoBMP->isHidden()) {
        SetStatusText(kNoLogoFileOpen);
        ShowErrorBox(kNoLogoFileOpen, QMessageBox::Warning);
        return;
    }
    setCursor(Qt::WaitCursor);
    SetProgressBackgroundWhite();
    SetStatusText("Connecting...");
    ProgressBar->show();
    // Draw the cursor, the text and the bar before the port blocks the window.
    QCoreApplication::processEvents();

    char portName[5] = "";
    GetPortName(portName);
    TransferSteps steps(*this);
    TransferLogo(portName, LogoPacketTextStrings(), steps);
}

void TForm1::GetPortName(char* buffer) const {
    const std::array<std::pair<const QAction*, const char*>, 4> items{
        {{COM1, "com1"}, {COM2, "com2"}, {COM3, "com3"}, {COM4, "com4"}}};
    for (const auto& [item, name] : items) {
        if (item->isChecked()) {
            std::memcpy(buffer, name, std::strlen(name) + 1);
            return;
        }
    }
}

void TForm1::BrowseBtnClick() {
    OpenLogo();
}
void TForm1::mniOpenClick() {
    OpenLogo();
}
void TForm1::UploadBtnClick() {
    SendLogo();
}
void TForm1::mniUploadClick() {
    SendLogo();
}
void TForm1::mniExitClick() {
    close();
}

void TForm1::HelpBtnClick() {
    if (QLGuidelines != nullptr)
        QLGuidelines->ShowBeside(*this);
}

void TForm1::mniGuidelinesClick() {
    if (QLGuidelines != nullptr)
        QLGuidelines->ShowBeside(*this);
}

void TForm1::mniAboutClick() {
    if (AboutBox != nullptr)
        AboutBox->ShowCentredOn(*this);
}

// The COM items form one exclusive group: checking one clears the others.
void TForm1::COM1Click() {
    COM1->setChecked(true);
}
void TForm1::COM2Click() {
    COM2->setChecked(true);
}
void TForm1::COM3Click() {
    COM3->setChecked(true);
}
void TForm1::COM4Click() {
    COM4->setChecked(true);
}
