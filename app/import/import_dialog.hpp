// TImportDialog: the Import window, any picture turned into a logo.
//
// How it works: the picture is read once for a logo, in the locked-down
// decoder process (app/open/picture_reading.hpp: the event loop runs
// meanwhile, and a busy window with Cancel shows when it takes a moment),
// and kept as the SourcePicture that converts it
// (convert/source_picture.hpp). The picture is shown with the crop frame on
// it (TCropView); each fit gives the frame it starts from, Cover's placed on
// the picture's subject by the attention crop. Every move of the frame and
// every change of dither, tone or invert is one quick conversion of the
// frame, shown in the phone's display (TPhoneDisplay, the phone alone,
// without the black beside it) and, beside it, enlarged by a whole factor
// (TLogoZoom), so the window shows the logo as the phone will show it. Each
// picture is shown under a caption. The controls keep their natural widths
// whatever the window's.
// The window's size is remembered under "import/size"; the settings are
// remembered per kind of picture, photograph or drawing (the picture's
// Kind: one the automatic dither keeps exact is a drawing), and Reset brings
// back those a new picture of no kind known yet starts with. A damaged picture,
// read only in part, opens with the reader's words about it above the
// pictures. "Use" hands the codes and a name to whoever
// opened the window (the main window); "Save as BMP..." writes a logo file
// through the program's file service (app/document/logo_files.hpp).
#pragma once

#include "app/remembered.hpp"
#include "convert/source_picture.hpp"
#include "logo/logo_codes.hpp"

#include <QDialog>
#include <QImage>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLayout;
class QLabel;
class QPushButton;
class QSlider;
class TCropView;
class TLogoFiles;
class TLogoZoom;
class TPhoneDisplay;

class TImportDialog : public QDialog {
    Q_OBJECT

public:
    // Reads the picture; when it cannot, returns nullptr and sets error
    // (left empty when the user stopped the reading).
    static std::unique_ptr<TImportDialog> ForPicture(const QString& path, QString& error, QWidget* parent = nullptr);

    const LogoCodes& Codes() const { return codes; }
    // "<picture file name> (converted)".
    const QString& LogoName() const { return logoName; }
    ConvertSettings Settings() const;
    // The kind the picture was taken for, which its settings are kept under.
    remembered::PictureKind Kind() const { return kind; }
    bool AutoTone() const;
    // The crop frame, in the picture's pixels.
    CropRect Frame() const;

    // Saving through the program's file service: Save as BMP writes as
    // every window does, and Use asks before it replaces a logo with
    // unsaved changes. Without one, Save as BMP is off and Use just uses.
    void SetFiles(TLogoFiles* logoFiles);
    // Writes the logo as a BMP file; on failure shows why in a box and
    // returns false.
    bool SaveAs(const QString& path);

signals:
    void Used(const LogoCodes& codes, const QString& name);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    TImportDialog(const QString& path, SourcePicture picture, QWidget* parent);
    QWidget* MakeControls();
    QLayout* MakePictures();
    void ApplyChoices(const remembered::ImportChoices& choices);
    // Back to the settings of a new picture, the frame with them.
    void Reset();
    void StartFrame();
    // A line above the pictures: what went wrong with the picture (a damaged one, read only in part).
    void ShowWarning(const QString& text);
    void Render();
    void AskAndSave();

    SourcePicture source;
    remembered::PictureKind kind;
    LogoCodes codes{};
    QString logoName;
    QString suggestedSave;  // beside the picture, never its own name
    TLogoFiles* files = nullptr;
    TPhoneDisplay* preview = nullptr;
    QLabel* warning = nullptr;
    TCropView* cropView = nullptr;
    TLogoZoom* zoom = nullptr;
    QPushButton* autoTone = nullptr;
    QComboBox* fitBox = nullptr;
    QComboBox* ditherBox = nullptr;
    QSlider* brightnessSlider = nullptr;
    QSlider* contrastSlider = nullptr;
    QCheckBox* invertBox = nullptr;
};
