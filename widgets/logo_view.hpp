// TLogoView: the image control that shows the opened logo.
//
// How it works: the control holds the logo picture itself (a LogoImage, the
// object the logo rules read and write) and paints it at its natural size,
// each logo pixel a whole number of screen pixels at any display scale and
// the whole centred in the control (at 1x it fills it exactly). Whoever changes the picture's pixels calls Changed()
// so that the window shows what the phone will show.
#pragma once

#include "logo/logo_image.hpp"

#include <QWidget>

class TLogoView : public QWidget {
    Q_OBJECT

public:
    explicit TLogoView(QWidget* parent = nullptr);

    LogoImage& Picture() { return picture; }
    const LogoImage& Picture() const { return picture; }
    void SetPicture(LogoImage image);
    // Repaints after the picture's pixels were written.
    void Changed() { update(); }

    // The picture as a Qt image, at most the control's size.
    QImage ToImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LogoImage picture;
};
