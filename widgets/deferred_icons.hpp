// The platform's own style, with its standard icons made when first drawn
// rather than when asked for.
//
// How it works: Qt's styles make a standard icon from image files whose
// format they let Qt guess, and guessing loads every image format plugin
// there is (and libraries such as libtiff and libwebp behind them). The menu
// bar asks for one as it is made, though it shows it only when its menus do
// not fit, so every window with a menu bar would pay for them before its
// first frame. This style hands out each standard icon as an icon engine
// that asks the real style the first time the icon is drawn, measured or
// looked into, and from then on is that icon.
#pragma once

#include <QProxyStyle>

class TDeferredIconStyle : public QProxyStyle {
    Q_OBJECT

public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
