#include "app/QLMain.hpp"

#include "app/batch/batch_window.hpp"
#include "app/document/logo_document_model.hpp"
#include "app/document/logo_files.hpp"
#include "app/editor/edit_window.hpp"
#include "app/main_window/com_menu.hpp"
#include "app/main_window/file_commands.hpp"
#include "app/main_window/transfer_presenter.hpp"
#include "app/main_window/window_messages.hpp"
#include "app/remembered.hpp"
#include "forms/about.hpp"
#include "forms/guideLines.hpp"
#include "widgets/pixel_fonts.hpp"
#include "widgets/window_placement.hpp"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>
#include <cerrno>
#include <array>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

// LogoName sizes itself to its text and keeps its right edge here; it may
// reach left to where the progress bar starts, no further.
constexpr int kLogoNameRight = 392;
constexpr int kLogoNameRoom = 392 - 160;

const char kGeometryKey[] = "windows/main";
const char kEditorGeometryKey[] = "windows/editor";

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), document(new TLogoDocumentModel(this)), files(new TLogoFiles(*document, this)) {
    setupUi(this);
    LogoBMP = bmpBackground->Logo();
    LogoBMP->setObjectName(QStringLiteral("LogoBMP"));
    LogoBMP->hide();
    caption = windowTitle();
    ApplyPixelFonts(*this);
    AddCommands();
    transfer = new TTransferPresenter(*document, {*this, *StatusBar, *ProgressBar, *mniCancelUpload, *CancelBtn}, this);
    fileCommands = new TFileCommands(*files, *transfer, {*this, *mniFile, *mniEdit, *StatusBar, *LogoBMP}, this);
    transfer->SetWaiting({{mniOpen, &fileCommands->ImportCommand(), mniUpload, COM1, COM2, COM3, COM4},
                          {&fileCommands->RecentMenu()},
                          {BrowseBtn, UploadBtn}});
    connect(transfer, &TTransferPresenter::Ended, this, &TForm1::TransferEnded);
    connect(document, &TLogoDocumentModel::Changed, this, &TForm1::ShowDocument);
    NameControls();
    ShowStatus(*StatusBar, tr("No logo file"));
    comMenu = new TComMenu(*COMports1, {COM1, COM2, COM3, COM4}, this);
    connect(comMenu, &TComMenu::Changed, this, &TForm1::ShowPort);
    SetButtonTips();
    ShowPort();
    ConnectHandlers();
    setAcceptDrops(true);
    // The client area is 400 x 274 below the menu bar; nothing resizes it.
    setFixedSize(400, mnuMainMenu->heightForWidth(400) + 274);
    CentreOnDesktop();
    // Escape cancels a transfer from any of the program's windows, whatever
    // widget has the focus.
    qApp->installEventFilter(this);
}

// A window that goes while a transfer runs stops it first; the thread must
// not outlive the window its steps are shown in.
TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    delete transfer;
}

void TForm1::AddCommands() {
    // The file part's commands go before Edit, the rest around Send.
    mniEdit = new QAction(tr("&Edit logo..."), this);
    mniEdit->setObjectName(QStringLiteral("mniEdit"));
    mniEdit->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    mniFile->insertAction(mniUpload, mniEdit);
    mniCancelUpload = new QAction(tr("&Cancel upload"), this);
    mniCancelUpload->setObjectName(QStringLiteral("mniCancelUpload"));
    mniCancelUpload->setShortcut(QKeySequence(Qt::Key_Escape));
    // The filter below does the work; the item shows the key and is there
    // for the mouse.
    mniCancelUpload->setShortcutContext(Qt::WidgetShortcut);
    mniCancelUpload->setEnabled(false);
    mniFile->insertAction(mniExit, mniCancelUpload);
    // While an upload may be cancelled, the button says so on the window,
    // with its key, below the file name and the bar: where no control of
    // the window stands.
    CancelBtn = new TSpeedButton(pnlClient);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(240, 176, 150, 29);
    auto* sendSeveral = new QAction(tr("Send to se&veral phones..."), this);
    sendSeveral->setObjectName(QStringLiteral("mniSendSeveral"));
    mniFile->insertAction(mniCancelUpload, sendSeveral);
    connect(sendSeveral, &QAction::triggered, this, [this] { ShowBatchWindow(*document, this); });
    mniFile->insertSeparator(mniExit);
}

void TForm1::NameControls() {
    // The buttons show their words; a screen reader gets the same words.
    const std::array<std::pair<QAbstractButton*, QString>, 3> buttons{
        {{BrowseBtn, tr("Open file")}, {UploadBtn, tr("Send to phone")}, {HelpBtn, tr("Help")}}};
    for (const auto& [button, words] : buttons) {
        button->setText(words);
        button->setAccessibleName(words);
    }
    CancelBtn->setText(tr("Cancel (%1)").arg(mniCancelUpload->shortcut().toString(QKeySequence::NativeText)));
    CancelBtn->setAccessibleName(tr("Cancel upload"));
    CancelBtn->setToolTip(tr("Stop the upload and release the port"));
    bmpBackground->setAccessibleName(tr("The phone"));
    LogoBMP->setAccessibleName(tr("Logo as the phone shows it"));
    ProgressBar->setAccessibleName(tr("Upload progress"));
    // Reached with Tab too; the words stay as they are, a dotted frame
    // shows the focus.
    setTabOrder(BrowseBtn, UploadBtn);
    setTabOrder(UploadBtn, HelpBtn);
    setTabOrder(HelpBtn, CancelBtn);
}

void TForm1::SetButtonTips() {
    const auto withKey = [](const QString& tip, const QAction* action) {
        return tr("%1 (%2)").arg(tip, action->shortcut().toString(QKeySequence::NativeText));
    };
    BrowseBtn->setToolTip(withKey(tr("Open a logo file"), mniOpen));
    UploadBtn->setToolTip(withKey(tr("Send the logo to the phone on %1").arg(PortShown()), mniUpload));
    HelpBtn->setToolTip(withKey(tr("Show the help"), mniGuidelines));
}

QString TForm1::PortShown() const {
    const std::optional<ComPort> port = comMenu->ChosenPort();
    if (!port)
        return {};
    const QString shown = tr("COM %1 (%2)").arg(port->number).arg(QString::fromLocal8Bit(port->device));
    // Said before Send, not found out after it.
    return DeviceAccessError(port->device) == ENOENT ? tr("%1: no device").arg(shown) : shown;
}

void TForm1::ShowPort() {
    const QString port = PortShown();
    const std::optional<ComPort> chosen = comMenu->ChosenPort();
    transfer->ShowPort(port, chosen ? tr("COM %1").arg(chosen->number) : QString());
    UploadBtn->setAccessibleDescription(tr("Send the logo to the phone on %1").arg(port));
    if (UploadBtn->isEnabled())
        SetButtonTips();
}

void TForm1::ConnectHandlers() {
    connect(BrowseBtn, &QAbstractButton::clicked, this, &TForm1::BrowseBtnClick);
    connect(UploadBtn, &QAbstractButton::clicked, this, &TForm1::UploadBtnClick);
    connect(HelpBtn, &QAbstractButton::clicked, this, &TForm1::HelpBtnClick);
    connect(mniOpen, &QAction::triggered, this, &TForm1::mniOpenClick);
    connect(&fileCommands->ImportCommand(), &QAction::triggered, this, &TForm1::mniImportClick);
    connect(mniEdit, &QAction::triggered, this, &TForm1::mniEditClick);
    connect(mniUpload, &QAction::triggered, this, &TForm1::mniUploadClick);
    connect(mniExit, &QAction::triggered, this, &TForm1::mniExitClick);
    connect(mniGuidelines, &QAction::triggered, this, &TForm1::mniGuidelinesClick);
    connect(mniAbout, &QAction::triggered, this, &TForm1::mniAboutClick);
    connect(COM1, &QAction::triggered, this, &TForm1::COM1Click);
    connect(COM2, &QAction::triggered, this, &TForm1::COM2Click);
    connect(COM3, &QAction::triggered, this, &TForm1::COM3Click);
    connect(COM4, &QAction::triggered, this, &TForm1::COM4Click);
}

void TForm1::CentreOnDesktop() {
    if (const QScreen* desktop = QGuiApplication::primaryScreen())
        move(CentredOn(desktop->availableGeometry(), size()));
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (centred)
        return;
    centred = true;
    if (remembered::RestoreGeometry(*this, kGeometryKey))
        return;  // where the user left it last time
    // The frame, not the client area, is centred, once the window manager
    // has put one around the window.
    const QScreen* desktop = screen();
    if (desktop == nullptr)
        return;
    const QRect area = desktop->availableGeometry();
    PlaceByFrame(*this, [area](const QSize& outerSize) { return CentredOn(area, outerSize); });
}

bool TForm1::event(QEvent* event) {
    // The status bar shows one simple text that only the commands set; the
    // empty status tip of a hovered menu item must not wipe it.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && editor && watched == editor)
        remembered::SaveGeometry(*editor, kEditorGeometryKey);
    if (event->type() == QEvent::KeyPress && transfer->UserMayCancel() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && watched->isWidgetType()) {
        // Let an open menu or a box close too; the transfer stops either way.
        transfer->Cancel();
        return QApplication::activePopupWidget() == nullptr && QApplication::activeModalWidget() == nullptr;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && transfer->UserMayCancel()) {
        transfer->Cancel();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closing during a transfer cancels it; the window closes once the
    // transfer has let go of the port.
    if (transfer->Running()) {
        closeWhenStopped = true;
        transfer->Cancel();
        event->ignore();
        return;
    }
    // One question for the whole program; Cancel keeps every window.
    if (!files->MaybeSave(this)) {
        event->ignore();
        return;
    }
    remembered::SaveGeometry(*this, kGeometryKey);
    // The program ends with this window: no other may stay behind.
    if (editor)
        editor->close();
    if (QLGuidelines != nullptr)
        QLGuidelines->close();
    QMainWindow::closeEvent(event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (fileCommands->AcceptsDrop(*event->mimeData()))
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    fileCommands->Drop(*event->mimeData());
    event->acceptProposedAction();
}

void TForm1::TransferEnded() {
    SetButtonTips();
    // Send again is one key away, as before the upload: the focus left Send
    // when it waited. In a window that is not active it lands there once the
    // window is active again; no other window is raised for it.
    UploadBtn->setFocus(Qt::OtherFocusReason);
    if (closeWhenStopped)
        close();
    else
        fileCommands->OpenWaitingFile();
}

void TForm1::OpenOrImport(const QString& path) {
    fileCommands->OpenOrImport(path);
}

void TForm1::OpenGivenFile(const QString& path) {
    fileCommands->OpenGivenFile(path);
}

void TForm1::OpenLogo() {
    fileCommands->OpenLogo();
}

// The main window shows the document: the preview and the name, LogoBMP
// exactly while a logo is loaded.
void TForm1::ShowDocument() {
    // The title names the logo, with the desktop's mark while it holds
    // changes not saved (an imported logo has no file yet).
    setWindowTitle(document->Loaded() ? tr("%1[*] - %2").arg(document->Name(), caption) : caption);
    setWindowModified(document->Modified());
    if (!document->Loaded()) {
        LogoName->hide();
        SetLogoNameCaption(tr("No logo file."));
        LogoBMP->hide();
        return;
    }
    bmpBackground->SetCodes(document->Codes());
    LogoBMP->setAccessibleName(tr("Logo as the phone shows it: %1").arg(document->Name()));
    LogoName->show();
    SetLogoNameCaption(document->Name());
    LogoBMP->show();
    if (document->Origin() == DocumentOrigin::Edited)
        ShowStatus(*StatusBar, tr("Ready."));  // a drawing made from nothing is a logo now
}

void TForm1::SetLogoNameCaption(const QString& text) {
    // A long name is shortened in the middle to the room the label has; the
    // whole name stays in its tip.
    const QString shown = LogoName->fontMetrics().elidedText(text, Qt::ElideMiddle, kLogoNameRoom);
    LogoName->setText(shown);
    LogoName->setToolTip(shown == text ? QString() : text);
    LogoName->adjustSize();
    LogoName->move(kLogoNameRight - LogoName->width(), LogoName->y());
}

void TForm1::SendLogo() {
    char portName[5] = "";
    GetPortName(portName);
    // The device the COM stands for as the menu shows it, the user's choice
    // of device included.
    transfer->Send(comMenu->DeviceOf(portName));
}

void TForm1::GetPortName(std::span<char> buffer) const {
    const auto name = comMenu->PortName();
    if (!name || name->size() >= buffer.size())
        return;
    std::ranges::copy(*name, buffer.begin());
    buffer[name->size()] = '\0';
}

void TForm1::BrowseBtnClick() {
    OpenLogo();
}
void TForm1::mniOpenClick() {
    OpenLogo();
}
void TForm1::mniImportClick() {
    fileCommands->ImportPicture();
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

void TForm1::mniEditClick() {
    // One editor, on the document: a second Ctrl+E raises it.
    if (editor) {
        editor->show();
        editor->raise();
        editor->activateWindow();
        return;
    }
    auto* window = new TEditWindow(*document, *files, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    editor = window;
    if (remembered::RestoreGeometry(*window, kEditorGeometryKey))
        window->show();
    else
        window->ShowCentredOn(*this);
}

void TForm1::HelpBtnClick() {
    ShowGuidelines();
}

void TForm1::mniGuidelinesClick() {
    ShowGuidelines();
}

void TForm1::ShowGuidelines() {
    if (QLGuidelines == nullptr)
        return;
    // The main window's keys keep working while the guidelines window has
    // the focus.
    QLGuidelines->LendKeys(*mnuMainMenu, {mniOpen, &fileCommands->ImportCommand(), mniEdit, mniUpload, mniGuidelines});
    QLGuidelines->ShowBeside(*this);
}

void TForm1::mniAboutClick() {
    if (AboutBox != nullptr)
        AboutBox->ShowCentredOn(*this);
}

// The COM items form one exclusive group; the choice is kept for the next
// start (TComMenu).
void TForm1::COM1Click() {
    comMenu->Choose(1);
}
void TForm1::COM2Click() {
    comMenu->Choose(2);
}
void TForm1::COM3Click() {
    comMenu->Choose(3);
}
void TForm1::COM4Click() {
    comMenu->Choose(4);
}
