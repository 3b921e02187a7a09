#include "app/document/logo_files.hpp"

#include "app/file_names.hpp"
#include "app/remembered.hpp"
#include "logo/bmp_reader.hpp"
#include "logo/logo_file.hpp"
#include "logo/logo_globals.hpp"
#include "system/replace_file.hpp"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <filesystem>

namespace {

std::string PathBytes(const QString& path) {
    return FileNameBytes(path).toStdString();
}

QString PathString(const std::string& bytes) {
    return FileNameString(QByteArray::fromStdString(bytes));
}

// The save dialog: it adds ".bmp" itself, so its question before replacing
// a file covers the name it adds.
std::optional<QString> RunSaveDialog(QWidget* window, const QString& suggested) {
    QFileDialog dialog(window, TLogoFiles::tr("Save Logo As"), suggested, TLogoFiles::tr("Logo pictures (*.bmp)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

// The folder saved to last; the home folder before the first save, never
// wherever the program happened to be started.
QString SaveFolder() {
    const QString last = remembered::LastFolder(remembered::Folder::SaveLogo);
    return last.isEmpty() ? QDir::homePath() : last;
}

}  // namespace

TLogoFiles::TLogoFiles(TLogoDocumentModel& document, QObject* parent) : QObject(parent), document(document) {}

TLogoFiles::OpenResult TLogoFiles::Open(QWidget* window, const QString& path, Missing missing) {
    using Outcome = OpenResult::Outcome;
    // By the name's bytes: Qt's own file classes would look for another
    // file when the name is no UTF-8.
    const std::filesystem::path file = PathBytes(path);
    std::error_code error;
    if (missing == Missing::Silent && !std::filesystem::is_regular_file(file, error))
        return {Outcome::NotAFile};
    LogoImage picture;
    try {
        picture = LoadBmpFile(file);
    } catch (const BmpError& error) {
        return {Outcome::NotDecodable, error.Text()};
    }
    if (document.Locked())
        return {Outcome::Locked};
    // A refused file unloads the logo too: either way the edits go.
    if (!MaybeSave(window))
        return {Outcome::KeptChanges};
    Used(PathString(std::filesystem::absolute(file, error).string()));
    // The document refuses a change only while a transfer holds it: one may
    // have begun while the question above was up.
    if (const LogoVerdict verdict = CheckLogoImage(picture); !verdict.Accepted()) {
        if (document.Reject() != DocumentRefusal::None)
            return {Outcome::Locked};
        return {Outcome::Refused, verdict.reason, std::move(picture)};
    }
    if (document.Open(CodesOf(picture), path) != DocumentRefusal::None)
        return {Outcome::Locked};
    // The records of the last logo opened; nothing that sends reads them.
    PackLogo(picture);
    BuildLogoPackets();
    return {Outcome::Accepted};
}

bool TLogoFiles::MaybeSave(QWidget* window) {
    if (!document.Modified())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zedovude"),
                    tr("The logo \"%1\" has changes that are not saved.").arg(document.Name()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window);
    box.setInformativeText(tr("Do you want to save them?"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save: return Save(window);
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

bool TLogoFiles::Save(QWidget* window) {
    return SaveDocument(window, SaveCommand::Save);
}

bool TLogoFiles::SaveAs(QWidget* window) {
    return SaveDocument(window, SaveCommand::SaveAs);
}

bool TLogoFiles::SaveDocument(QWidget* window, SaveCommand command) {
    if (!document.Loaded())
        return false;
    std::optional<QString> path;
    if (const auto own = FileToSaveWithoutAsking(document.Document(), command))
        path = PathString(*own);
    else
        path = AskForFile(window, PathString(SuggestedSavePath(document.Document(), PathBytes(SaveFolder()))));
    // A logo being sent keeps its file: another one is not offered meanwhile.
    if (!path || !MaySaveTo(document.Document(), PathBytes(*path)))
        return false;
    const LogoCodes codes = document.Codes();
    if (!WriteLogo(window, *path, codes))
        return false;
    document.Saved(*path);
    return true;
}

std::optional<QString> TLogoFiles::SaveCopyAs(QWidget* window, const LogoCodes& codes, const QString& suggested) {
    const std::optional<QString> path = AskForFile(window, suggested);
    if (!path || !WriteLogo(window, *path, codes))
        return std::nullopt;
    return path;
}

std::optional<QString> TLogoFiles::AskForFile(QWidget* window, const QString& suggested) {
    const std::optional<QString> chosen = RunSaveDialog(window, suggested);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    const QString path = PathString(WithLogoExtension(PathBytes(*chosen)));
    remembered::RememberFolderOf(remembered::Folder::SaveLogo, path);
    return path;
}

bool TLogoFiles::WriteLogo(QWidget* window, const QString& path, const LogoCodes& codes) {
    if (const auto failure = WriteFileReplacing(PathBytes(path), EncodeLogoBmp(codes))) {
        QMessageBox box(QMessageBox::Warning, tr("Save Logo"), tr("Cannot save the logo."), QMessageBox::Ok, window);
        box.setInformativeText(QString::fromStdString(*failure));
        box.exec();
        return false;
    }
    Used(path);
    emit Saved(path);
    return true;
}

void TLogoFiles::Used(const QString& path) {
    remembered::AddRecentFile(path);
}
