// TArtwork: a picture control whose picture stays sharp at any display scale.
//
// How it works: each picture comes as two files drawn by the scripts in
// assets/, NAME.bmp at its design size and NAME@2x.bmp drawn afresh at twice
// that size (not enlarged). The control is a label that paints the
// design-size picture itself, as it was read (an 8-bit file stays 8-bit: a
// quarter of a 32-bit pixmap), its size and place those of the design, and
// reaches screen readers as a picture. At paint time, on a screen with more
// than one device pixel to a pixel, it draws the twice-size file in the
// same place instead: pixel for pixel at 2x, shrunk smoothly between 1x and
// 2x; that file is read the first time it is needed, so a 1x screen never
// holds it. A picture without a twice-size file is drawn at its design size.
// Every picture is read as the format its name says, built into Qt (BMP,
// PNG): guessing it would load every image format plugin Qt has, and the
// libraries behind them, before the first window is shown. A control that
// shows only a part of its picture draws that part the same way (DrawPart).
#pragma once

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;

// The picture of a file of the program's own artwork, read as the format
// its suffix names, never guessed; null when it is not one.
QImage ReadArtwork(const QString& path);

// An icon of the design-size file and, for screens with more than one
// device pixel to a pixel, its twice-size file when there is one.
QIcon ArtworkIcon(const QString& path);

class TArtwork : public QLabel {
    Q_OBJECT
    // The design-size file; designer files set it.
    Q_PROPERTY(QString artwork READ Artwork WRITE SetArtwork)

public:
    explicit TArtwork(QWidget* parent = nullptr);

    QString Artwork() const { return file; }
    void SetArtwork(const QString& path);
    // The design-size picture's size.
    QSize DesignSize() const { return design.size(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Draws part of the picture (in design-size pixels) into place, at the
    // screen's scale as the whole is drawn.
    void DrawPart(QPainter& painter, const QRectF& place, const QRect& part);

private:
    QString file;
    QImage design;  // as read: an 8-bit file stays 8-bit
    // Read when first drawn on a screen that needs it; null when the
    // picture has no twice-size file.
    std::optional<QImage> twice;
};
