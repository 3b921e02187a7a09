// TImportDialog: the Import window, any picture turned into a logo.
//
// How it works: the picture is read once (picture/picture_file.hpp) and kept
// as linear grey in a LogoConverter, which caches the scaled picture of each
// fit; every change of fit, dither, brightness, contrast or invert re-renders
// the 5800 logo pixels at once and draws them into the phone's artwork where
// its display lies, so the window shows the logo as the phone will show it,
// beside the picture itself. "Use" hands the codes and a name to whoever
// opened the window (the main window); "Save as BMP..." writes a logo file
// atomically and explains in a box when it cannot.
#pragma once

#include "logo/convert.hpp"
#include "logo/logo_codes.hpp"

#include <QDialog>
#include <QImage>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

class TImportDialog : public QDialog {
    Q_OBJECT

public:
    // Where the phone's display lies in the artwork.
    static constexpr QPoint kDisplayOrigin{33, 131};

    // Reads the picture; when it cannot, returns nullptr and sets error.
    static std::unique_ptr<TImportDialog> ForPicture(const QString& path, QString& error, QWidget* parent = nullptr);

    const LogoCodes& Codes() const { return codes; }
    // "<picture file name> (converted)".
    const QString& LogoName() const { return logoName; }
    ConvertSettings Settings() const;
    // The artwork with the logo in the phone's display.
    QImage PhonePreview() const;

    // Writes the logo as a BMP file; on failure shows why in a box and
    // returns false.
    bool SaveAs(const QString& path);

signals:
    void Used(const LogoCodes& codes, const QString& name);

private:
    TImportDialog(const QString& path, GreyPicture grey, const QImage& picture, QWidget* parent);
    QWidget* MakeControls();
    void Render();
    void AskAndSave();

    LogoConverter converter;
    LogoCodes codes{};
    QString logoName;
    QString suggestedSave;  // beside the picture, never its own name
    QImage artwork;
    QLabel* preview = nullptr;
    QComboBox* fitBox = nullptr;
    QComboBox* ditherBox = nullptr;
    QSlider* brightnessSlider = nullptr;
    QSlider* contrastSlider = nullptr;
    QCheckBox* invertBox = nullptr;
};
