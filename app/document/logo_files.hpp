// TLogoFiles: the program's one way of opening a logo file into the logo
// document and of saving it, and of remembering the files used, for the main
// window, the editor and Import.
//
// How it works: Open reads a BMP file, checks it against the logo rule and
// opens it into the document, and says how that went in an OpenResult for
// the window to word; it fills the program's records of the last logo opened
// (logo/logo_globals.hpp) when, and only when, the document took the logo.
// The rules of saving (which file Save writes, what Save As proposes, the
// ".bmp" a bare name gets, the recent list) are document/file_rules.hpp; this
// class asks the user and the disk. MaybeSave is asked before anything
// replaces a modified document (Open, Open Recent, a drop, a file handed over,
// Import's Use, closing): Save, Discard or Cancel, and Cancel keeps all as it
// was. A file to write is chosen in a save dialog that asks before it
// replaces a file. Every write is whole or nothing (WriteFileReplacing: the
// reader sees the old file or the new one), its failure is explained in a
// box, and every file written or opened goes to the front of Open Recent. The
// folder of each kind of file dialog is remembered (remembered.hpp).
#pragma once

#include "app/document/logo_document_model.hpp"
#include "document/file_rules.hpp"
#include "logo/logo_image.hpp"
#include "wording/core_text.hpp"

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

class TLogoFiles : public QObject {
    Q_OBJECT

public:
    explicit TLogoFiles(TLogoDocumentModel& document, QObject* parent = nullptr);

    TLogoDocumentModel& Document() const { return document; }

    // What came of opening a file.
    struct OpenResult {
        enum class Outcome {
            Accepted,      // the document holds the file's logo
            Refused,       // the logo rule refused it: nothing is loaded any more
            NotDecodable,  // no BMP the reader can decode: nothing changed
            KeptChanges,   // the user kept the unsaved changes: nothing changed
            Locked,        // a transfer holds the document: nothing changed
            NotAFile,      // Missing::Silent, and nothing is there to open: nothing changed
        };
        Outcome outcome;
        CoreText why{};       // Refused: the rule's reason; NotDecodable: the reader's
        LogoImage picture{};  // Refused: the file as it was read
    };
    // A file that is not there (or is no file): nothing said, as Open
    // says nothing, or the reader's reason, for a file given from outside.
    enum class Missing { Silent, Said };
    // Opens the BMP file at path (app/file_names.hpp) into the document,
    // asking first over window when that would replace unsaved changes.
    [[nodiscard]] OpenResult Open(QWidget* window, const QString& path, Missing missing = Missing::Silent);
    // Before the document is replaced: true to go on (nothing to save, saved,
    // or discarded), false when the user kept it (Cancel, or the save failed).
    bool MaybeSave(QWidget* window);
    // The document's file commands; false when nothing was written.
    bool Save(QWidget* window);
    bool SaveAs(QWidget* window);
    // Writes codes that are not the document's (Import's Save as BMP), asking
    // for a file from suggested; the file written, or nothing.
    std::optional<QString> SaveCopyAs(QWidget* window, const LogoCodes& codes, const QString& suggested);
    // Writes codes to path, whole or nothing; a failure is explained in a box
    // over window. The file goes to Open Recent.
    bool WriteLogo(QWidget* window, const QString& path, const LogoCodes& codes);
    // A file opened or a picture imported: to the front of Open Recent.
    void Used(const QString& path);

signals:
    // A file was written (path), from any window.
    void Saved(const QString& path);

private:
    bool SaveDocument(QWidget* window, SaveCommand command);
    std::optional<QString> AskForFile(QWidget* window, const QString& suggested);

    TLogoDocumentModel& document;
};
