#include "app/QLMain.hpp"

#include "app/application.hpp"
#include "app/batch/batch_window.hpp"
#include "app/remembered.hpp"
#include "app/worded.hpp"
#include "app/editor/edit_window.hpp"
#include "app/import_dialog.hpp"
#include "app/open_picture_dialog.hpp"
#include "forms/about.hpp"
#include "forms/guideLines.hpp"
#include "forms/pixel_fonts.hpp"
#include "forms/window_placement.hpp"
#include "logo/bmp_reader.hpp"
#include "logo/logo_file.hpp"
#include "logo/logo.hpp"
#include "logo/packets.hpp"
#include "port/cancel_signal.hpp"
#include "port/com_ports.hpp"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

// LogoName sizes itself to its text and keeps its right edge here; it may
// reach left to where the progress bar starts, no further.
constexpr int kLogoNameRight = 392;
constexpr int kLogoNameRoom = 392 - 160;

const char kGeometryKey[] = "windows/main";
const char kEditorGeometryKey[] = "windows/editor";

// A failure's status line and message; a cancel has a status line only.
QString FailureStatus(TransferFailure failure) {
    switch (failure) {
    case TransferFailure::PacketRefused: return QCoreApplication::translate("TForm1", "Saving error.");
    case TransferFailure::Cancelled: return QCoreApplication::translate("TForm1", "Cancelled.");
    case TransferFailure::PortNotOpened:
    case TransferFailure::NoResponse: break;
    }
    return QCoreApplication::translate("TForm1", "Connection error.");
}

QString FailureMessage(TransferFailure failure) {
    switch (failure) {
    case TransferFailure::PortNotOpened:
        return QCoreApplication::translate(
            "TForm1", "Cannot open communication port.\nPlease check cable and communication port.");
    case TransferFailure::NoResponse:
        return QCoreApplication::translate(
            "TForm1", "Mobile phone does not respond.\nPlease check cable and communication port.");
    case TransferFailure::Cancelled: return {};
    case TransferFailure::PacketRefused: break;
    }
    return QCoreApplication::translate("TForm1", "Transmission error. Please try again.");
}

// The cause, and the remedy on a line of its own, for the box's details.
QString FailureDetails(const TransferError& error) {
    const OpenAdvice advice = ExplainTransferFailure(error);
    return advice.remedy.Empty() ? Worded(advice.cause) : Worded(advice.cause) + '\n' + Worded(advice.remedy);
}

// What a COM item shows beside its name: the device and what stands behind
// it, e.g. "ttyUSB0 — FT232R USB UART".
QString ComItemDevice(const ComPort& com) {
    return QString::fromLocal8Bit(ComPortShortName(com)) + QStringLiteral(" — ") + Worded(ComPortSummary(com));
}

}  // namespace

// One step of a transfer, as the worker thread reports it.
struct TForm1::TransferStep {
    enum class Kind { TryingSpeed, Saving, PacketTaken, Failing, Failed, Finished, Ended };
    explicit TransferStep(Kind kind, int number = 0, TransferError error = {})
        : kind(kind), number(number), error(std::move(error)) {}

    Kind kind;
    int number;  // the line speed (TryingSpeed) or the packet's sequence number (PacketTaken)
    TransferError error;
};

// The upload on its own thread. The thread owns the port and the protocol
// (inside TransferLogo) for the transfer's whole length; every hook is handed
// to the window's thread as a queued call, and the last one says the thread
// is about to end. A failure waits until the window has shown it: the phone
// hears "ATZ" and the port is released only once the user has dismissed the
// box, unless the transfer is cancelled. From the failure on, the user can no
// longer cancel: that would only cut off the "ATZ".
class TForm1::TransferRun : public TransferObserver {
public:
    TransferRun(TForm1& form, std::string portName, LogoPacketTexts texts)
        : form(&form), thread([this, portName = std::move(portName), texts = std::move(texts)] {
              TransferLogo(portName.c_str(), texts, *this, &cancel);
              Post(TransferStep(TransferStep::Kind::Ended));
          }) {}
    ~TransferRun() override { Join(); }
    TransferRun(const TransferRun&) = delete;
    TransferRun& operator=(const TransferRun&) = delete;

    void Cancel() {
        cancel.Raise();
        FailureShown();  // a cancel ends everything at once, box or not
    }
    // The window has shown the failure (and its box was dismissed): the
    // protocol (which sends "ATZ") and the port may go now.
    void FailureShown() {
        const std::lock_guard lock(mutex);
        failureShown = true;
        shownChanged.notify_all();
    }
    void Join() {
        if (thread.joinable())
            thread.join();
    }

    // Set on the worker before the failure is posted, so a cancel asked for
    // while the step is on its way is refused as well.
    bool HasFailed() const { return failed; }

    void TryingSpeed(int baud) override { Post(TransferStep(TransferStep::Kind::TryingSpeed, baud)); }
    void Saving() override { Post(TransferStep(TransferStep::Kind::Saving)); }
    void PacketTaken(int sequence) override { Post(TransferStep(TransferStep::Kind::PacketTaken, sequence)); }
    void Failing(const TransferError& error) override {
        failed = true;
        Post(TransferStep(TransferStep::Kind::Failing, 0, error));
        std::unique_lock lock(mutex);
        shownChanged.wait(lock, [this] { return failureShown; });
    }
    void Failed(const TransferError& error) override { Post(TransferStep(TransferStep::Kind::Failed, 0, error)); }
    void Finished() override { Post(TransferStep(TransferStep::Kind::Finished)); }

private:
    void Post(TransferStep step) {
        QMetaObject::invokeMethod(
            form, [form = form, step = std::move(step)] { form->QueueTransferStep(step); }, Qt::QueuedConnection);
    }

    TForm1* form;
    CancelSignal cancel;
    std::mutex mutex;
    std::condition_variable shownChanged;
    bool failureShown = false;
    std::atomic<bool> failed = false;
    std::thread thread;  // last: it starts once everything it uses exists
};

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), document(new TLogoDocumentModel(this)) {
    setupUi(this);
    ApplyPixelFonts(*this);
    AddImportCommand();
    AddRecentMenu();
    AddSpeedLabel();
    connect(document, &TLogoDocumentModel::Changed, this, &TForm1::ShowDocument);
    NameControls();
    SetFileChooser({});
    SetStatusText(tr("No logo file"));
    ConnectHandlers();
    RestorePortChoice();
    COMports1AboutToShow();
    setAcceptDrops(true);
    // The client area is 400 x 274 below the menu bar; nothing resizes it.
    setFixedSize(400, mnuMainMenu->heightForWidth(400) + 274);
    CentreOnDesktop();
    // Escape cancels a transfer from any of the program's windows, whatever
    // widget has the focus.
    qApp->installEventFilter(this);
}

TForm1::~TForm1() {
    // A window that goes while a transfer runs stops it first; the thread
    // must not outlive the window its steps are posted to.
    if (transfer) {
        transfer->Cancel();
        transfer->Join();
    }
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

void TForm1::AddSpeedLabel() {
    SpeedLabel = new QLabel(StatusBar);
    SpeedLabel->setObjectName(QStringLiteral("SpeedLabel"));
    // The status bar gives its permanent widgets only 14 of its 19 pixels,
    // from the third one down: the speed is set a little smaller than the
    // message and sits on the bottom, so that no descender is cut off. It
    // keeps as far from the right edge as the message does from the left.
    QFont font = SpeedLabel->font();
    font.setPixelSize(13);
    SpeedLabel->setFont(font);
    SpeedLabel->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    SpeedLabel->setContentsMargins(0, 0, 6, 0);
    StatusBar->addPermanentWidget(SpeedLabel);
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
    connect(COMports1, &QMenu::aboutToShow, this, &TForm1::COMports1AboutToShow);
    connect(mniCancelUpload, &QAction::triggered, this, [this] {
        if (UserMayCancel())
            CancelTransfer();
    });
}

void TForm1::RestorePortChoice() {
    const int chosen = remembered::PortChoice();
    const std::array<QAction*, 4> items{COM1, COM2, COM3, COM4};
    if (chosen >= 1 && chosen <= 4)
        items[static_cast<std::size_t>(chosen - 1)]->setChecked(true);
}

void TForm1::RememberPortChoice() const {
    char name[5] = "";
    GetPortName(name);
    remembered::RememberPortChoice(name[3] - '0');
}

void TForm1::COMports1AboutToShow() {
    // Rebuilt at every opening, so an adapter plugged in meanwhile shows. The
    // device stands where a shortcut would, right-aligned beside the caption.
    const ComPorts ports = CurrentComPorts();
    const std::array<QAction*, 4> items{COM1, COM2, COM3, COM4};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QString caption = tr("COM %1").arg(i + 1);
        items[i]->setText(caption + '\t' + ComItemDevice(ports[i]));
        items[i]->setToolTip(QString::fromLocal8Bit(ports[i].device));
    }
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
    if (!MaybeSave()) {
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

bool TForm1::MaybeSave() {
    if (!document->Modified())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zedovude"),
                    tr("The logo \"%1\" has changes that are not saved.").arg(document->Name()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setInformativeText(tr("Do you want to save them?"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save: return SaveDocumentAs();
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

bool TForm1::SaveDocumentAs() {
    QString path = document->FilePath();
    if (path.isEmpty()) {
        QFileDialog dialog(this, tr("Save Logo As"), remembered::LastFolder(remembered::Folder::SaveLogo));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(tr("Bitmaps (*.bmp)"));
        dialog.setDefaultSuffix(QStringLiteral("bmp"));  // the dialog's own question covers the suffix
        dialog.selectFile(document->Name());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        path = dialog.selectedFiles().first();
        remembered::RememberFolderOf(remembered::Folder::SaveLogo, path);
    }
    if (const auto failure =
            WriteFileReplacing(QFile::encodeName(path).toStdString(), EncodeLogoBmp(document->Codes()))) {
        ShowErrorBox(tr("Cannot save the logo."), QMessageBox::Warning, QString::fromStdString(*failure));
        return false;
    }
    document->Saved(path);
    remembered::AddRecentFile(path);
    return true;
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
    StatusBar->showMessage(text);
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
    OpenPictureDialog = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    OpenPictureDialog = nullptr;
    const QStringList files = dialog.selectedFiles();
    if (!accepted || files.isEmpty())
        return std::nullopt;
    remembered::RememberFolderOf(remembered::Folder::OpenLogo, files.first());
    return files.first();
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
    const QString why = enabled ? QString() : tr("Not while the logo is being sent to the phone.");
    for (QAction* action : {mniOpen, mniImport, mniUpload, COM1, COM2, COM3, COM4})
        action->setEnabled(enabled);
    mniRecent->setEnabled(enabled);
    mniCancelUpload->setEnabled(!enabled);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(BrowseBtn), static_cast<QAbstractButton*>(UploadBtn)}) {
        button->setEnabled(enabled);
        button->setToolTip(why);
    }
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

void TForm1::ShowErrorBox(const QString& text, QMessageBox::Icon icon, const QString& details) {
    QMessageBox box(icon, tr("Error"), text, QMessageBox::Ok, this);
    box.setWindowModality(Qt::ApplicationModal);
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
    remembered::AddRecentFile(file.absoluteFilePath());
    if (const LogoVerdict verdict = CheckLogoImage(picture); !verdict.Accepted()) {
        LogoBMP->SetPicture(std::move(picture));
        RejectLogo(Worded(verdict.reason));
        return;
    }
    document->Open(CodesOf(picture), file.filePath());
    SetStatusText(tr("Ready."));
}

void TForm1::UseLogo(const LogoCodes& codes, const QString& name) {
    if (document->Import(codes, name) == DocumentRefusal::None)
        SetStatusText(tr("Ready."));
}

// The main window shows the document: the preview, the name and the packets
// (PackedLogo and LogoPacketText, fed from it).
void TForm1::ShowDocument() {
    if (!document->Loaded()) {
        LogoName->hide();
        SetLogoNameCaption(tr("No logo file."));
        LogoBMP->hide();
        return;
    }
    LogoBMP->SetPicture(ImageOf(document->Codes()));
    PackLogo(LogoBMP->Picture());
    LogoBMP->Changed();
    LogoBMP->setAccessibleName(tr("Logo as the phone shows it: %1").arg(document->Name()));
    BuildLogoPackets();
    LogoName->show();
    SetLogoNameCaption(document->Name());
    LogoBMP->show();
    if (document->Origin() == DocumentOrigin::Edited)
        SetStatusText(tr("Ready."));  // a drawing made from nothing is a logo now
}

void TForm1::RejectLogo(const QString& reason) {
    // PackedLogo and the packet texts keep the last accepted logo; with
    // LogoBMP hidden they cannot be sent.
    document->Reject();
    SetStatusText(tr("No logo file."));
    ShowErrorBox(tr("Invalid logo file."), QMessageBox::Warning, reason);
}

void TForm1::mniImportClick() {
    QString folder = remembered::LastFolder(remembered::Folder::ImportPicture);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Import picture"), folder,
        tr("Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff *.svg);;All files (*)"));
    if (path.isEmpty())
        return;
    remembered::RememberFolderOf(remembered::Folder::ImportPicture, path);
    ImportPicture(path);
}

void TForm1::mniEditClick() {
    // One editor, on the document: a second Ctrl+E raises it.
    if (editor) {
        editor->show();
        editor->raise();
        editor->activateWindow();
        return;
    }
    const LogoCodes codes = document->Loaded() ? document->Codes() : LogoCodes{};
    auto* window = new TEditWindow(codes, document->FilePath(), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->EditDocument(*document);
    editor = window;
    remembered::RestoreGeometry(*window, kEditorGeometryKey);
    window->show();
}

void TForm1::ImportPicture(const QString& path) {
    QString error;
    const auto dialog = TImportDialog::ForPicture(path, error, this);
    if (!dialog) {
        ShowErrorBox(tr("Cannot import the picture."), QMessageBox::Warning, error);
        return;
    }
    remembered::AddRecentFile(path);
    connect(dialog.get(), &TImportDialog::Used, this, [this, path](const LogoCodes& codes) { UseLogo(codes, path); });
    dialog->exec();
}

void TForm1::SendLogo() {
    if (TransferRunning())
        return;
    if (LogoBMP->isHidden()) {
        SetStatusText(tr("No logo file open."));
        ShowErrorBox(tr("No logo file open."), QMessageBox::Warning);
        return;
    }
    // The document holds still until the transfer ends, so what is shown
    // afterwards is what the phone received.
    const std::optional<LogoCodes> sent = document->BeginTransfer();
    if (!sent)
        return;
    LogoImage packed = ImageOf(*sent);
    PackLogo(packed);
    BuildLogoPackets();
    setCursor(Qt::WaitCursor);
    SetProgressBackgroundWhite();
    SetStatusText(tr("Connecting..."));
    lineSpeed = 0;
    // Busy until the phone answers: the search may take a while.
    ProgressBar->setRange(0, 0);
    ProgressBar->show();
    SetCommandsEnabled(false);

    char portName[5] = "";
    GetPortName(portName);
    transfer = std::make_unique<TransferRun>(*this, portName, LogoPacketTextStrings());
}

bool TForm1::TransferRunning() const {
    return transfer != nullptr;
}

void TForm1::CancelTransfer() {
    if (transfer)
        transfer->Cancel();
}

bool TForm1::UserMayCancel() const {
    return transfer && !transfer->HasFailed();
}

void TForm1::QueueTransferStep(TransferStep step) {
    pendingSteps.push_back(std::move(step));
    if (applyingSteps)
        return;  // a box is up; its step's followers wait
    applyingSteps = true;
    while (!pendingSteps.empty()) {
        const TransferStep next = std::move(pendingSteps.front());
        pendingSteps.pop_front();
        ApplyTransferStep(next);
    }
    applyingSteps = false;
}

void TForm1::ApplyTransferStep(const TransferStep& step) {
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
        SetStatusText(tr("Saving to phone."));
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
        SetStatusText(tr("Ready."));
        unsetCursor();
        ProgressBar->setValue(0);
        ProgressBar->hide();
        break;
    case TransferStep::Kind::Ended:
        transfer.reset();  // the thread has posted its last step: it ends now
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
    const QString status = FailureStatus(error.failure);
    const QString message = FailureMessage(error.failure);
    const QString details = FailureDetails(error);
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

// The COM items form one exclusive group: checking one clears the others.
// The choice is kept for the next start.
void TForm1::COM1Click() {
    COM1->setChecked(true);
    RememberPortChoice();
}
void TForm1::COM2Click() {
    COM2->setChecked(true);
    RememberPortChoice();
}
void TForm1::COM3Click() {
    COM3->setChecked(true);
    RememberPortChoice();
}
void TForm1::COM4Click() {
    COM4->setChecked(true);
    RememberPortChoice();
}
