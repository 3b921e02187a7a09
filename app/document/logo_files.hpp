// TLogoFiles: the program's one way of saving the logo document and of
// remembering the files used, for the main window, the editor and Import.
//
// How it works: the rules (which file Save writes, what Save As proposes, the
// ".bmp" a bare name gets, the recent list) are document/file_rules.hpp; this
// class asks the user and the disk. MaybeSave is asked before anything
// replaces a modified document (Open, Open Recent, a drop, a file handed over,
// Import's Use, closing): Save, Discard or Cancel, and Cancel keeps all as it
// was. Every write is whole or nothing (WriteFileReplacing: the reader sees
// the old file or the new one), its failure is explained in a box, and every
// file written or opened goes to the front of Open Recent. The folder of each
// kind of file dialog is remembered (remembered.hpp).
#pragma once

#include "app/document/logo_document_model.hpp"
#include "document/file_rules.hpp"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

class TLogoFiles : public QObject {
    Q_OBJECT

public:
    explicit TLogoFiles(TLogoDocumentModel& document, QObject* parent = nullptr);

    TLogoDocumentModel& Document() const { return document; }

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

    // How a file to write is chosen: the path, or nothing when the user
    // cancelled. By default a save dialog that asks before replacing a file;
    // tests choose without one.
    using SaveChooser = std::function<std::optional<QString>(QWidget* window, const QString& suggested)>;
    void SetSaveChooser(SaveChooser chooser);

signals:
    // A file was written (path), from any window.
    void Saved(const QString& path);

private:
    bool SaveDocument(QWidget* window, SaveCommand command);
    std::optional<QString> AskForFile(QWidget* window, const QString& suggested);

    TLogoDocumentModel& document;
    SaveChooser chooseFile;
};
