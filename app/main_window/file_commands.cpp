#include "app/main_window/file_commands.hpp"

#include "app/application.hpp"
#include "app/document/logo_files.hpp"
#include "app/file_names.hpp"
#include "app/import/import_dialog.hpp"
#include "app/main_window/transfer_presenter.hpp"
#include "app/main_window/window_messages.hpp"
#include "app/open/open_picture_dialog.hpp"
#include "app/remembered.hpp"
#include "app/worded.hpp"
#include "picture/picture_source.hpp"
#include "system/unique_fd.hpp"
#include "widgets/phone_display.hpp"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The format a file's first bytes show, read by its name's bytes: its
// signature (a TGA's header fields, which Qt's reader cannot tell from the
// start alone), else what Qt's readers tell from them with the name's
// suffix for a hint; empty when nothing does.
QByteArray FormatOf(const QString& path) {
    const UniqueFd file(::open(FileNameBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    QByteArray head(4096, '\0');
    const ssize_t got = file ? ::read(file.Get(), head.data(), static_cast<std::size_t>(head.size())) : -1;
    head.resize(got > 0 ? got : 0);
    if (const std::string sniffed = SniffedFormat({head.constData(), static_cast<std::size_t>(head.size())});
        !sniffed.empty())
        return QByteArray::fromStdString(sniffed);
    QBuffer buffer(&head);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
    return reader.canRead() ? reader.format() : QByteArray();
}

// The file chosen in an Open or Import dialog, its folder remembered for
// next time.
std::optional<QString> ChooseIn(TOpenPictureDialog& dialog, remembered::Folder kept) {
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QStringList chosen = dialog.selectedFiles();
    if (!accepted || chosen.isEmpty())
        return std::nullopt;
    remembered::RememberFolderOf(kept, chosen.first());
    return chosen.first();
}

}  // namespace

TFileCommands::TFileCommands(TLogoFiles& files, const TTransferPresenter& transfer, Controls controls, QObject* parent)
    : QObject(parent), files(files), transfer(transfer), controls(controls) {
    AddCommands(controls.fileMenu, controls.before);
    connect(&files.Document(), &TLogoDocumentModel::Changed, this, &TFileCommands::ShowDocument);
    ShowDocument();
}

void TFileCommands::AddCommands(QMenu& fileMenu, QAction& before) {
    recentMenu = new QMenu(tr("Open &Recent"), &controls.window);
    recentMenu->setObjectName(QStringLiteral("mniRecent"));
    fileMenu.insertMenu(&before, recentMenu);
    // Filled as it opens, so the start reads no list nor looks at its files.
    connect(recentMenu, &QMenu::aboutToShow, this, &TFileCommands::FillRecentMenu);

    // Ctrl+S is Send to phone here; Save has no key of its own, Save As the
    // usual one.
    saveCommand = new QAction(tr("&Save"), &controls.window);
    saveCommand->setObjectName(QStringLiteral("mniSave"));
    fileMenu.insertAction(&before, saveCommand);
    saveAsCommand = new QAction(tr("Save &As..."), &controls.window);
    saveAsCommand->setObjectName(QStringLiteral("mniSaveAs"));
    saveAsCommand->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    fileMenu.insertAction(&before, saveAsCommand);
    fileMenu.insertSeparator(&before);
    connect(saveCommand, &QAction::triggered, this, [this] { files.Save(&controls.window); });
    connect(saveAsCommand, &QAction::triggered, this, [this] { files.SaveAs(&controls.window); });
    connect(&files, &TLogoFiles::Saved, this, &TFileCommands::FillRecentMenu);

    importCommand = new QAction(tr("&Import picture..."), &controls.window);
    importCommand->setObjectName(QStringLiteral("mniImport"));
    importCommand->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    fileMenu.insertAction(&before, importCommand);
}

void TFileCommands::ShowDocument() {
    const TLogoDocumentModel& document = files.Document();
    const bool savable = document.Loaded() && !document.Locked();
    saveCommand->setEnabled(savable);
    saveAsCommand->setEnabled(savable);
}

void TFileCommands::FillRecentMenu() {
    // Made again at every opening: a file gone since is shown greyed.
    recentMenu->clear();
    const QStringList recent = remembered::RecentFiles();
    for (const QString& path : recent) {
        const QFileInfo file(path);
        QAction* item = recentMenu->addAction(file.fileName());
        item->setToolTip(path);
        item->setEnabled(file.isFile());
        connect(item, &QAction::triggered, this, [this, path] { OpenOrImport(path); });
    }
    if (!recent.isEmpty())
        recentMenu->addSeparator();
    QAction* clear = recentMenu->addAction(tr("&Clear list"));
    clear->setEnabled(!recent.isEmpty());
    connect(clear, &QAction::triggered, this, [] { remembered::ClearRecentFiles(); });
    recentMenu->setToolTipsVisible(true);
}

void TFileCommands::OpenLogo() {
    TOpenPictureDialog dialog(&controls.window);
    dialog.setObjectName(QStringLiteral("OpenPictureDialog"));
    if (const QString folder = remembered::LastFolder(remembered::Folder::OpenLogo); !folder.isEmpty())
        dialog.setDirectory(folder);
    if (const std::optional<QString> chosen = ChooseIn(dialog, remembered::Folder::OpenLogo))
        OpenFile(*chosen);
}

void TFileCommands::OpenFile(const QString& path, TLogoFiles::Missing missing) {
    using Outcome = TLogoFiles::OpenResult::Outcome;
    TLogoFiles::OpenResult opened = files.Open(&controls.window, path, missing);
    switch (opened.outcome) {
    case Outcome::Accepted: SetStatusText(tr("Ready.")); break;
    case Outcome::Refused:
        // Nothing is loaded any more, so nothing can be sent; the logo image
        // holds the refused file, hidden.
        controls.logo.SetPicture(std::move(opened.picture));
        SetStatusText(tr("No logo file."));
        ShowErrorBox(controls.window, tr("Invalid logo file."), QMessageBox::Warning, Worded(opened.why));
        break;
    case Outcome::NotDecodable:
        // Nothing changed; the application's standard display tells why.
        ZedovudeApplication::ShowMessage(Worded(opened.why));
        break;
    case Outcome::Locked:
        // The commands that open wait for a transfer of this window; another
        // window's may hold the logo too.
        SetStatusText(tr("Not while the logo is being sent to the phone."));
        break;
    case Outcome::KeptChanges:
    case Outcome::NotAFile: break;
    }
}

void TFileCommands::OpenOrImport(const QString& path, TLogoFiles::Missing missing) {
    // A pipe or a device is no picture, and sniffing it would wait for data
    // forever: the Import way refuses it with the reason.
    if (struct stat status{};
        ::stat(FileNameBytes(path).constData(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        ImportPicture(path);
        return;
    }
    // What no reader knows goes the Open way too, with its box.
    const QByteArray format = FormatOf(path);
    if (format.isEmpty() || format == "bmp" || format == "dib")
        OpenFile(path, missing);
    else
        ImportPicture(path);
}

void TFileCommands::ImportPicture() {
    QString folder = remembered::LastFolder(remembered::Folder::ImportPicture);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The same dialog as Open's, with its preview of the picture.
    TOpenPictureDialog dialog(&controls.window, TOpenPictureDialog::Purpose::ImportPicture);
    dialog.setObjectName(QStringLiteral("ImportPictureDialog"));
    dialog.setDirectory(folder);
    if (const std::optional<QString> path = ChooseIn(dialog, remembered::Folder::ImportPicture))
        ImportPicture(*path);
}

void TFileCommands::ImportPicture(const QString& path) {
    QString error;
    const auto dialog = TImportDialog::ForPicture(path, error, &controls.window);
    if (!dialog) {
        if (!error.isEmpty())  // nothing to say when the user stopped it; why, in plain sight
            ShowErrorBox(controls.window, tr("Cannot import the picture."), QMessageBox::Warning, {}, error);
        return;
    }
    files.Used(path);
    // Use asks before it replaces a logo with unsaved changes; Save as BMP
    // saves as every window does.
    dialog->SetFiles(&files);
    connect(dialog.get(), &TImportDialog::Used, this, [this, path](const LogoCodes& codes) { UseLogo(codes, path); });
    dialog->exec();
}

void TFileCommands::UseLogo(const LogoCodes& codes, const QString& name) {
    if (files.Document().Import(codes, name) == DocumentRefusal::None)
        SetStatusText(tr("Ready."));
}

void TFileCommands::OpenGivenFile(const QString& path) {
    QWidget& window = controls.window;
    if (window.isMinimized())
        window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
    if (path.isEmpty())
        return;
    if (transfer.Running()) {
        fileAfterTransfer = path;
        SetStatusText(tr("%1 will open when the upload has ended.").arg(QFileInfo(path).fileName()));
        return;
    }
    if (QApplication::activeModalWidget() != nullptr) {
        // One window at a time: the file waits until the modal window is
        // closed, and the newest hand-over wins.
        const bool waiting = !fileAfterDialog.isEmpty();
        fileAfterDialog = path;
        if (!waiting)
            OpenAfterDialogs();
        return;
    }
    OpenOrImport(path, TLogoFiles::Missing::Said);
}

void TFileCommands::OpenAfterDialogs() {
    QTimer::singleShot(200, this, [this] {
        if (QApplication::activeModalWidget() != nullptr)
            OpenAfterDialogs();
        else
            OpenGivenFile(std::exchange(fileAfterDialog, QString()));
    });
}

void TFileCommands::OpenWaitingFile() {
    if (!fileAfterTransfer.isEmpty())
        OpenOrImport(std::exchange(fileAfterTransfer, QString()), TLogoFiles::Missing::Said);
}

bool TFileCommands::AcceptsDrop(const QMimeData& dragged) const {
    return !transfer.Running() && dragged.hasUrls() && dragged.urls().first().isLocalFile();
}

void TFileCommands::Drop(const QMimeData& dropped) {
    const QString path = dropped.urls().first().toLocalFile();
    // Not from inside the drop: the Import window is modal.
    QTimer::singleShot(0, this, [this, path] { OpenOrImport(path); });
}

void TFileCommands::SetStatusText(const QString& text) {
    ShowStatus(controls.statusBar, text);
}
