// TPhoneDisplay: the picture of the phone with the logo in its display, as
// every window shows the logo at real size (the main window, the editor and
// Import).
//
// How it works: the control is the phone's artwork (a TArtwork, so it stays
// sharp at any display scale and reaches screen readers as a picture), all
// of it or the phone alone (kPhoneArea, without the black beside it). Its
// one child, a TLogoView, is the logo: the control places it over the
// display, at kDisplayOrigin in the artwork's design-size pixels, and the
// view paints the logo there at its natural size, each logo pixel the same
// whole number of device pixels at any display scale (WholeDevicePixels;
// 1.5 would make them one or two pixels wide), centred on the display; at 1x
// and 2x it fills the display exactly. Hiding the view leaves the bare
// display. The view holds the logo as a LogoImage, the picture the logo
// rules read: SetCodes gives it a logo's codes, and a picture of any other
// size may be set (only the part that fits the display is ever drawn).
#pragma once

#include "logo/logo_codes.hpp"
#include "logo/logo_image.hpp"
#include "widgets/artwork.hpp"

#include <QPoint>
#include <QRect>
#include <QWidget>

class TLogoView : public QWidget {
    Q_OBJECT

public:
    explicit TLogoView(QWidget* parent = nullptr);

    const LogoImage& Picture() const { return picture; }
    void SetPicture(LogoImage image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LogoImage picture;
};

class TPhoneDisplay : public TArtwork {
    Q_OBJECT

public:
    // Where the display lies in the artwork, in its design-size pixels.
    static constexpr QPoint kDisplayOrigin{33, 131};
    // The phone itself in the artwork, without the black beside it.
    static constexpr QRect kPhoneArea{3, 0, 161, 255};

    enum class Shown { WholeArtwork, PhoneAlone };

    explicit TPhoneDisplay(QWidget* parent = nullptr, Shown shown = Shown::WholeArtwork);

    // The logo shown in the display.
    void SetCodes(const LogoCodes& codes);
    // The view that paints it, over the display.
    TLogoView* Logo() const { return logo; }

    QSize sizeHint() const override { return part.size(); }
    QSize minimumSizeHint() const override { return part.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect part;  // of the artwork, in design-size pixels
    TLogoView* logo;
};
