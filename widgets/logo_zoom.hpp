// TLogoZoom: the logo enlarged by a whole factor, its pixels kept square.
//
// How it works: the zoom is counted in device pixels, so every logo pixel is
// exactly that many device pixels wide at any desktop scale: the largest
// factor from 2 to 6 that fits the widget times its devicePixelRatio. The
// logo is enlarged by repetition (no smoothing) and drawn at a device-pixel
// position, centred; the widget grows with the window.
#pragma once

#include "logo/logo_codes.hpp"

#include <QImage>
#include <QWidget>

class TLogoZoom : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLeastZoom = 2;
    static constexpr int kMostZoom = 6;

    explicit TLogoZoom(QWidget* parent = nullptr);

    void SetCodes(const LogoCodes& codes);
    // Device pixels a logo pixel takes now.
    int Zoom() const;
    // The enlarged logo as drawn, in device pixels.
    QImage Enlarged() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LogoCodes codes{};
    mutable QImage enlarged;  // kept until the codes or the zoom change
};
