#include "app/QLMain.hpp"

#include "app/application.hpp"
#include "app/batch/batch_window.hpp"
#include "app/remembered.hpp"
#include "app/worded.hpp"
#include "app/editor/edit_window.hpp"
#include "app/import/import_dialog.hpp"
#include "app/document/logo_files.hpp"
#include "app/main_window/com_menu.hpp"
#include "app/open/open_picture_dialog.hpp"
#include "forms/about.hpp"
#include "forms/guideLines.hpp"
#include "widgets/pixel_fonts.hpp"
#include "widgets/window_placement.hpp"
#include "logo/bmp_reader.hpp"
#include "logo/logo_file.hpp"
#include "logo/logo.hpp"
#include "logo/logo_globals.hpp"
#include "logo/packets.hpp"
#include "upload/transfer_words.hpp"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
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

// The file chosen in Open's or Import's dialog, its folder remembered for
// next time; `shown` points at the dialog while it is up, for tests.
std::optional<QString> ChooseIn(TOpenPictureDialog& dialog, TOpenPictureDialog*& shown, remembered::Folder kept) {
    shown = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    shown = nullptr;
    const QStringList files = dialog.selectedFiles();
    if (!accepted || files.isEmpty())
        return std::nullopt;
    remembered::RememberFolderOf(kept, files.first());
    return files.first();
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), document(new TLogoDocumentModel(this)), files(new TLogoFiles(*document, this)),
      transfer(new TTransferRunner([this](const TTransferRunner::Step& step) { ShowTransferStep(step); },
                                   TTransferRunner::FailureHold::UntilShown, this)) {
    setupUi(this);
    LogoBMP = bmpBackground->Logo();
    LogoBMP->setObjectName(QStringLiteral("LogoBMP"));
    LogoBMP->hide();
    caption = windowTitle();
    ApplyPixelFonts(*this);
    AddImportCommand();
    AddRecentMenu();
    AddSaveCommands();
    AddStatusLabels();
    connect(document, &TLogoDocumentModel::Changed, this, &TForm1::ShowDocument);
    NameControls();
    SetFileChooser({});
    SetStatusText(tr("No logo file"));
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

// A window that goes while a transfer runs stops it first (the runner's
// own end); the thread must not outlive the window its steps are shown in.
TForm1::~TForm1() {
    delete transfer;
}

void TForm1::AddImportCommand() {
    mniImport = new QAction(tr("&Import picture..."), this);
    mniImport->setObjectName(QStringLiteral("mniImport"));
    mniImport->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    mniFile->insertAction(mniUpload, mniImport);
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
    auto* sendSeveral = new QAction(tr("Send to se&veral phones..."), this);
    sendSeveral->setObjectName(QStringLiteral("mniSendSeveral"));
    mniFile->insertAction(mniCancelUpload, sendSeveral);
    connect(sendSeveral, &QAction::triggered, this, [this] { ShowBatchWindow(*document, this); });
    mniFile->insertSeparator(mniExit);
}

void TForm1::AddSaveCommands() {
    // Ctrl+S is Send to phone here; Save has no key of its own, Save As the
    // usual one.
    mniSave = new QAction(tr("&Save"), this);
    mniSave->setObjectName(QStringLiteral("mniSave"));
    mniFile->insertAction(mniImport, mniSave);
    mniSaveAs = new QAction(tr("Save &As..."), this);
    mniSaveAs->setObjectName(QStringLiteral("mniSaveAs"));
    mniSaveAs->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    mniFile->insertAction(mniImport, mniSaveAs);
    mniFile->insertSeparator(mniImport);
    mniSave->setEnabled(false);  // until a logo is loaded
    mniSaveAs->setEnabled(false);
    connect(mniSave, &QAction::triggered, this, [this] { files->Save(this); });
    connect(mniSaveAs, &QAction::triggered, this, [this] { files->SaveAs(this); });
    connect(files, &TLogoFiles::Saved, this, &TForm1::FillRecentMenu);
}

void TForm1::AddStatusLabels() {
    // The status bar gives its permanent widgets only 14 of its 19 pixels,
    // from the third one down: the speed and the port are set a little
    // smaller than the message and sit on the bottom, so that no descender
    // is cut off. The last keeps as far from the right edge as the message
    // does from the left.
    const auto label = [this](const char* name) {
        auto* label = new QLabel(StatusBar);
        label->setObjectName(QLatin1String(name));
        QFont font = label->font();
        font.setPixelSize(13);
        label->setFont(font);
        label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        label->setContentsMargins(0, 0, 6, 0);
        StatusBar->addPermanentWidget(label);
        return label;
    };
    SpeedLabel = label("SpeedLabel");
    PortLabel = label("PortLabel");
}

void TForm1::NameControls() {
    // The buttons show their words; a screen reader gets the same words.
    const std::array<std::pair<QAbstractButton*, QString>, 3> buttons{
        {{BrowseBtn, tr("Open file")}, {UploadBtn, tr("Send to phone")}, {HelpBtn, tr("Help")}}};
    for (const auto& [button, words] : buttons) {
        button->setText(words);
        button->setAccessibleName(words);
    }
    bmpBackground->setAccessibleName(tr("The phone"));
    LogoBMP->setAccessibleName(tr("Logo as the phone shows it"));
    ProgressBar->setAccessibleName(tr("Upload progress"));
    // Reached with Tab too; the words stay as they are, a dotted frame
    // shows the focus.
    setTabOrder(BrowseBtn, UploadBtn);
    setTabOrder(UploadBtn, HelpBtn);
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
    return port ? tr("COM %1 (%2)").arg(port->number).arg(QString::fromLocal8Bit(port->device)) : QString();
}

void TForm1::ShowPort() {
    // A long device path is shortened in the middle; the whole stays in the tip.
    constexpr int kPortRoom = 240;
    const QString port = PortShown();
    PortLabel->setText(PortLabel->fontMetrics().elidedText(port, Qt::ElideMiddle, kPortRoom));
    PortLabel->setToolTip(tr("Send to phone uses %1").arg(port));
    PortLabel->setAccessibleName(tr("Port: %1").arg(port));
    UploadBtn->setAccessibleDescription(tr("Send the logo to the phone on %1").arg(port));
    if (UploadBtn->isEnabled())
        SetButtonTips();
}

void TForm1::AddRecentMenu() {
    mniRecent = new QMenu(tr("Open &Recent"), this);
    mniRecent->setObjectName(QStringLiteral("mniRecent"));
    mniFile->insertMenu(mniImport, mniRecent);
    // Filled as it opens, so the start reads no list nor looks at its files.
    connect(mniRecent, &QMenu::aboutToShow, this, &TForm1::FillRecentMenu);
}

void TForm1::FillRecentMenu() {
    // Made again at every opening: a file gone since is shown greyed.
    mniRecent->clear();
    const QStringList files = remembered::RecentFiles();
    for (const QString& path : files) {
        const QFileInfo file(path);
        QAction* item = mniRecent->addAction(file.fileName());
        item->setToolTip(path);
        item->setEnabled(file.isFile());
        connect(item, &QAction::triggered, this, [this, path] { OpenOrImport(path); });
    }
    if (!files.isEmpty())
        mniRecent->addSeparator();
    QAction* clear = mniRecent->addAction(tr("&Clear list"));
    clear->setEnabled(!files.isEmpty());
    connect(clear, &QAction::triggered, this, [] { remembered::ClearRecentFiles(); });
    mniRecent->setToolTipsVisible(true);
}

void TForm1::ConnectHandlers() {
    connect(BrowseBtn, &QAbstractButton::clicked, this, &TForm1::BrowseBtnClick);
    connect(UploadBtn, &QAbstractButton::clicked, this, &TForm1::UploadBtnClick);
    connect(HelpBtn, &QAbstractButton::clicked, this, &TForm1::HelpBtnClick);
    connect(mniOpen, &QAction::triggered, this, &TForm1::mniOpenClick);
    connect(mniImport, &QAction::triggered, this, &TForm1::mniImportClick);
    connect(mniEdit, &QAction::triggered, this, &TForm1::mniEditClick);
    connect(mniUpload, &QAction::triggered, this, &TForm1::mniUploadClick);
    connect(mniExit, &QAction::triggered, this, &TForm1::mniExitClick);
    connect(mniGuidelines, &QAction::triggered, this, &TForm1::mniGuidelinesClick);
    connect(mniAbout, &QAction::triggered, this, &TForm1::mniAboutClick);
    connect(COM1, &QAction::triggered, this, &TForm1::COM1Click);
    connect(COM2, &QAction::triggered, this, &TForm1::COM2Click);
    connect(COM3, &QAction::triggered, this, &TForm1::COM3Click);
    connect(COM4, &QAction::triggered, this, &TForm1::COM4Click);
    connect(mniCancelUpload, &QAction::triggered, this, [this] {
        if (UserMayCancel())
            CancelTransfer();
    });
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
    if (event->type() == QEvent::KeyPress && UserMayCancel() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && watched->isWidgetType()) {
        // Let an open menu or a box close too; the transfer stops either way.
        CancelTransfer();
        return QApplication::activePopupWidget() == nullptr && QApplication::activeModalWidget() == nullptr;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && UserMayCancel()) {
        CancelTransfer();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closing during a transfer cancels it; the window closes once the
    // transfer has let go of the port.
    if (TransferRunning()) {
        closeWhenStopped = true;
        CancelTransfer();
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
    if (!TransferRunning() && event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString path = event->mimeData()->urls().first().toLocalFile();
    event->acceptProposedAction();
    // Not from inside the drop: the import window is modal.
    QTimer::singleShot(0, this, [this, path] { OpenOrImport(path); });
}

void TForm1::OpenOrImport(const QString& path) {
    // A BMP file (or anything no picture reader knows) goes the Open way,
    // with its boxes for a refused or undecodable file; any other picture
    // is made a logo in the Import window.
    // A pipe or a device is no picture, and sniffing it would wait for data
    // forever: the Import way refuses it with the reason.
    if (const QFileInfo file(path); file.exists() && !file.isFile() && !file.isDir()) {
        ImportPicture(path);
        return;
    }
    QImageReader reader(path);
    const QByteArray format = reader.canRead() ? reader.format() : QByteArray("bmp");
    if (format == "bmp" || format == "dib")
        OpenLogoFile(path);
    else
        ImportPicture(path);
}

QString TForm1::StatusText() const {
    return StatusBar->currentMessage();
}

void TForm1::SetStatusText(const QString& text) {
    SetStatusText(text, {});
}

void TForm1::SetStatusText(const QString& text, const QString& announced) {
    StatusBar->showMessage(text);
    // The bar draws its message itself: a screen reader reads it as the
    // bar's name and is told of each change. A result that reads like
    // another ("Ready." after Open and after an upload) says itself in the
    // description, which each new status clears, so that every upload's
    // result is a change of its own.
    StatusBar->setAccessibleName(text);
    StatusBar->setAccessibleDescription(announced);
}

void TForm1::SetFileChooser(FileChooser chooser) {
    if (!chooser)
        chooser = [this] { return RunOpenPictureDialog(); };
    chooseFile = std::move(chooser);
}

std::optional<QString> TForm1::RunOpenPictureDialog() {
    TOpenPictureDialog dialog(this);
    if (const QString folder = remembered::LastFolder(remembered::Folder::OpenLogo); !folder.isEmpty())
        dialog.setDirectory(folder);
    return ChooseIn(dialog, OpenPictureDialog, remembered::Folder::OpenLogo);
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

void TForm1::SetProgressBackgroundWhite() {
    QPalette palette = ProgressBar->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    ProgressBar->setPalette(palette);
}

void TForm1::StopProgressBusy() {
    ProgressBar->setRange(0, 100);
}

void TForm1::ShowLineSpeed(const QString& text) {
    SpeedLabel->setText(text);
    ProgressBar->setAccessibleDescription(text);
}

void TForm1::SetCommandsEnabled(bool enabled) {
    // What would change the logo or the port waits for the transfer; the
    // buttons say why in their tips. Viewing, Help and About stay.
    const QString why = tr("Not while the logo is being sent to the phone.");
    for (QAction* action : {mniOpen, mniImport, mniUpload, COM1, COM2, COM3, COM4})
        action->setEnabled(enabled);
    mniRecent->setEnabled(enabled);
    mniCancelUpload->setEnabled(!enabled);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(BrowseBtn), static_cast<QAbstractButton*>(UploadBtn)}) {
        button->setEnabled(enabled);
        button->setToolTip(why);
    }
    // The speed takes the port's place while the line is in use.
    PortLabel->setVisible(enabled);
    if (enabled)
        SetButtonTips();
}

void TForm1::OpenGivenFile(const QString& path) {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    if (path.isEmpty())
        return;
    if (TransferRunning()) {
        fileAfterTransfer = path;
        SetStatusText(tr("%1 will open when the upload has ended.").arg(QFileInfo(path).fileName()));
        return;
    }
    if (QApplication::activeModalWidget() != nullptr) {
        // One window at a time: the file waits until the open dialog is
        // closed, and the newest hand-over wins.
        const bool waiting = !fileAfterDialog.isEmpty();
        fileAfterDialog = path;
        if (!waiting)
            OpenAfterDialogs();
        return;
    }
    OpenOrImport(path);
}

void TForm1::OpenAfterDialogs() {
    QTimer::singleShot(200, this, [this] {
        if (QApplication::activeModalWidget() != nullptr)
            OpenAfterDialogs();
        else
            OpenGivenFile(std::exchange(fileAfterDialog, QString()));
    });
}

void TForm1::ShowErrorBox(const QString& text, QMessageBox::Icon icon, const QString& details, const QString& reason) {
    QMessageBox box(icon, tr("Error"), text, QMessageBox::Ok, this);
    box.setWindowModality(Qt::ApplicationModal);
    box.setInformativeText(reason);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

void TForm1::OpenLogo() {
    const std::optional<QString> chosen = chooseFile();
    if (chosen)
        OpenLogoFile(*chosen);
}

void TForm1::OpenLogoFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile())
        return;
    LogoImage picture;
    try {
        picture = LoadBmpFile(QFile::encodeName(file.filePath()).toStdString());
    } catch (const BmpError& error) {
        // Nothing changed; the application's standard display tells why.
        ZedovudeApplication::ShowMessage(Worded(error.Text()));
        return;
    }
    if (document->Locked())
        return;  // the commands that open wait for the transfer
    // A refused file unloads the logo too: either way the edits go.
    if (!files->MaybeSave(this))
        return;
    files->Used(file.absoluteFilePath());
    if (const LogoVerdict verdict = CheckLogoImage(picture); !verdict.Accepted()) {
        LogoBMP->SetPicture(std::move(picture));
        RejectLogo(Worded(verdict.reason));
        return;
    }
    // The records of the last logo opened (logo_globals.hpp); Send never reads them.
    PackLogo(picture);
    BuildLogoPackets();
    document->Open(CodesOf(picture), file.filePath());
    SetStatusText(tr("Ready."));
}

void TForm1::UseLogo(const LogoCodes& codes, const QString& name) {
    if (document->Import(codes, name) == DocumentRefusal::None)
        SetStatusText(tr("Ready."));
}

// The main window shows the document: the preview and the name, LogoBMP
// exactly while a logo is loaded.
void TForm1::ShowDocument() {
    // The title names the logo, with the desktop's mark while it holds
    // changes not saved (an imported logo has no file yet).
    setWindowTitle(document->Loaded() ? tr("%1[*] - %2").arg(document->Name(), caption) : caption);
    setWindowModified(document->Modified());
    mniSave->setEnabled(document->Loaded() && !document->Locked());
    mniSaveAs->setEnabled(document->Loaded() && !document->Locked());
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
        SetStatusText(tr("Ready."));  // a drawing made from nothing is a logo now
}

void TForm1::RejectLogo(const QString& reason) {
    // Nothing is loaded any more, so nothing can be sent; the records of the
    // last accepted Open stay as they were.
    document->Reject();
    SetStatusText(tr("No logo file."));
    ShowErrorBox(tr("Invalid logo file."), QMessageBox::Warning, reason);
}

void TForm1::mniImportClick() {
    QString folder = remembered::LastFolder(remembered::Folder::ImportPicture);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The same dialog as Open's, with its preview of the picture.
    TOpenPictureDialog dialog(this, TOpenPictureDialog::Purpose::ImportPicture);
    dialog.setDirectory(folder);
    if (const std::optional<QString> path = ChooseIn(dialog, ImportPictureDialog, remembered::Folder::ImportPicture))
        ImportPicture(*path);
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

void TForm1::ImportPicture(const QString& path) {
    QString error;
    const auto dialog = TImportDialog::ForPicture(path, error, this);
    if (!dialog) {
        if (!error.isEmpty())  // nothing to say when the user stopped it; why, in plain sight
            ShowErrorBox(tr("Cannot import the picture."), QMessageBox::Warning, {}, error);
        return;
    }
    files->Used(path);
    // Use asks before it replaces a logo with unsaved changes; Save as BMP
    // saves as every window does.
    dialog->SetFiles(files);
    connect(dialog.get(), &TImportDialog::Used, this, [this, path](const LogoCodes& codes) { UseLogo(codes, path); });
    dialog->exec();
}

void TForm1::SendLogo() {
    if (TransferRunning())
        return;
    if (!document->Loaded()) {
        SetStatusText(tr("No logo file open."));
        ShowErrorBox(tr("No logo file open."), QMessageBox::Warning);
        return;
    }
    // The document holds still until the transfer ends, so what is shown
    // afterwards is what the phone received.
    const std::optional<LogoCodes> sent = document->BeginTransfer();
    if (!sent)
        return;
    setCursor(Qt::WaitCursor);
    SetProgressBackgroundWhite();
    SetStatusText(Worded(ConnectingStatus()));
    ProgressBar->setAccessibleDescription({});  // no count of the last upload
    lineSpeed = 0;
    // Busy until the phone answers: the search may take a while.
    ProgressBar->setRange(0, 0);
    ProgressBar->show();
    SetCommandsEnabled(false);

    char portName[5] = "";
    GetPortName(portName);
    // The packets are made once a Send, from the codes the phone will hold.
    transfer->Start(portName, PacketTextsFor(*sent));
}

bool TForm1::TransferRunning() const {
    return transfer->Running();
}

void TForm1::CancelTransfer() {
    transfer->Cancel();
}

bool TForm1::UserMayCancel() const {
    return transfer->UserMayCancel();
}

void TForm1::ShowTransferStep(const TransferStep& step) {
    switch (step.kind) {
    case TransferStep::Kind::TryingSpeed:
        lineSpeed = step.number;
        ShowLineSpeed(tr("Trying %1 baud").arg(lineSpeed));
        break;
    case TransferStep::Kind::Saving:
        SetProgressBackgroundWhite();
        StopProgressBusy();
        ProgressBar->setValue(0);
        ProgressBar->show();
        SetStatusText(Worded(SavingStatus()));
        // The phone answered at the speed tried last; the bar's description
        // counts the packets from now on.
        ShowLineSpeed({});
        if (lineSpeed > 0)
            SpeedLabel->setText(tr("%1 baud").arg(lineSpeed));
        break;
    case TransferStep::Kind::PacketTaken:
        ProgressBar->setValue(ProgressBar->value() + 10);
        ProgressBar->setAccessibleDescription(tr("Packet %1 of 10 stored").arg(step.number));
        break;
    case TransferStep::Kind::Failing:
        // Nothing is tried any more; the box alone speaks.
        mniCancelUpload->setEnabled(false);
        StopProgressBusy();
        ShowLineSpeed({});
        ShowFailing(step.error);
        transfer->FailureShown();
        break;
    case TransferStep::Kind::Failed:
        if (step.error.failure == TransferFailure::PacketRefused) {
            ProgressBar->setValue(0);
            ProgressBar->hide();
        }
        break;
    case TransferStep::Kind::Finished:
        SetStatusText(Worded(ReadyStatus()), tr("The logo was sent to the phone."));
        unsetCursor();
        ProgressBar->setValue(0);
        ProgressBar->setAccessibleDescription({});
        ProgressBar->hide();
        break;
    case TransferStep::Kind::Ended:
        StopProgressBusy();
        ShowLineSpeed({});
        document->EndTransfer();
        SetCommandsEnabled(true);
        if (closeWhenStopped)
            close();
        else if (!fileAfterTransfer.isEmpty())
            OpenOrImport(std::exchange(fileAfterTransfer, QString()));
        break;
    }
}

// Each failure shows its texts, box and resets in the order the user knows.
void TForm1::ShowFailing(const TransferError& error) {
    const TransferEndWords words = WordTransferEnd(error);
    const QString status = Worded(words.status);
    const QString message = Worded(words.message);
    const QString details = WordedLines({words.cause, words.remedy});
    switch (error.failure) {
    case TransferFailure::PortNotOpened:
        SetStatusText(status);
        unsetCursor();
        ProgressBar->hide();
        ShowErrorBox(message, QMessageBox::Critical, details);
        break;
    case TransferFailure::NoResponse:
        SetStatusText(status);
        ShowErrorBox(message, QMessageBox::Critical, details);
        unsetCursor();
        ProgressBar->hide();
        break;
    case TransferFailure::PacketRefused:
        SetStatusText(status);
        unsetCursor();
        ShowErrorBox(message, QMessageBox::Critical, details);
        break;
    case TransferFailure::Cancelled:
        SetStatusText(status);
        unsetCursor();
        ProgressBar->setValue(0);
        ProgressBar->hide();
        break;
    }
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
    ShowGuidelines();
}

void TForm1::mniGuidelinesClick() {
    ShowGuidelines();
}

void TForm1::ShowGuidelines() {
    if (QLGuidelines == nullptr)
        return;
    // The main commands' keys keep working while the guidelines window has
    // the focus (an action's shortcut serves every window it is added to).
    QLGuidelines->addActions({mniOpen, mniUpload, mniGuidelines});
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
