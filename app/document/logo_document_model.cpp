/*
 * Passes each change to the document as a lambda run by Apply, which compares the revision before
 * and after it and emits Changed() only when they differ. Directly connected slots therefore run
 * before the caller has the result.
 */
#include "app/document/logo_document_model.hpp"

#include "app/file_names.hpp"

namespace {

std::string PathBytes(const QString& path) {
    return FileNameBytes(path).toStdString();
}

}  // namespace

QString TLogoDocumentModel::Name() const {
    return FileNameString(QByteArray::fromStdString(document.Name()));
}

DocumentRefusal TLogoDocumentModel::Open(const LogoCodes& codes, const QString& path) {
    // Capturing by reference is sound because Apply runs the step before it returns.
    return Apply([&](LogoDocument& d) { return d.Open(codes, PathBytes(path)); });
}

DocumentRefusal TLogoDocumentModel::Reject() {
    return Apply([](LogoDocument& d) { return d.Reject(); });
}

DocumentRefusal TLogoDocumentModel::Import(const LogoCodes& codes, const QString& pictureName) {
    return Apply([&](LogoDocument& d) { return d.Import(codes, PathBytes(pictureName)); });
}

DocumentRefusal TLogoDocumentModel::Edit(const LogoCodes& codes) {
    return Apply([&](LogoDocument& d) { return d.Edit(codes); });
}

DocumentRefusal TLogoDocumentModel::Saved(const QString& path) {
    return Apply([&](LogoDocument& d) { return d.Saved(PathBytes(path)); });
}

std::optional<LogoCodes> TLogoDocumentModel::BeginTransfer() {
    return Apply([](LogoDocument& d) { return d.BeginTransfer(); });
}

void TLogoDocumentModel::EndTransfer() {
    // Apply keeps the step's result in a variable, which cannot be void, so this step returns a 0
    // that is dropped.
    Apply([](LogoDocument& d) {
        d.EndTransfer();
        return 0;
    });
}
