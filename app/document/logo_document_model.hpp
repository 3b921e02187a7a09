// TLogoDocumentModel: the logo document (document/logo_document.hpp) for the
// windows. It owns the one LogoDocument of the program, words nothing and
// decides nothing: every change goes to the document, and Changed() is
// emitted whenever the document took it, so each window redraws from the
// document alone.
#pragma once

#include "document/logo_document.hpp"

#include <QObject>
#include <QString>

#include <optional>

class TLogoDocumentModel : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const LogoDocument& Document() const { return document; }
    bool Loaded() const { return document.Loaded(); }
    bool Locked() const { return document.Locked(); }
    bool Modified() const { return document.Modified(); }
    DocumentOrigin Origin() const { return document.Origin(); }
    const LogoCodes& Codes() const { return document.Codes(); }
    QString Name() const;

    DocumentRefusal Open(const LogoCodes& codes, const QString& path);
    DocumentRefusal Reject();
    DocumentRefusal Import(const LogoCodes& codes, const QString& pictureName);
    DocumentRefusal Edit(const LogoCodes& codes);
    DocumentRefusal Saved(const QString& path);
    std::optional<LogoCodes> BeginTransfer();
    void EndTransfer();

signals:
    void Changed();

private:
    template <typename Step>
    auto Apply(Step step) {
        const auto before = document.Revision();
        auto result = step(document);
        if (document.Revision() != before)
            emit Changed();
        return result;
    }

    LogoDocument document;
};
