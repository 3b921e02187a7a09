/*
 * Puts off making a standard icon: the style returns an icon whose engine has only stored the
 * request. Painting, measuring and the null test all go through one accessor, which asks the base
 * style on first use and keeps the answer.
 */
#include "widgets/deferred_icons.hpp"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

#include <optional>

namespace {

class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(QPointer<QStyle> style, QStyle::StandardPixmap which, std::optional<QStyleOption> option,
                       QPointer<const QWidget> widget)
        : style(std::move(style)), which(which), option(std::move(option)), widget(std::move(widget)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // The size comes in device pixels, but QIcon::pixmap takes a logical size and a ratio: 32
        // x 32 at scale 2 becomes 16 x 16 at ratio 2.
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("TDeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& Icon() {
        // If the style is gone by the first use, an empty icon is kept for good.
        if (!icon)
            icon = style ? style->standardIcon(which, option ? &*option : nullptr, widget) : QIcon();
        return *icon;
    }

    // Guarded, as an icon may outlive the style and the widget it was asked for.
    QPointer<QStyle> style;
    QStyle::StandardPixmap which;
    std::optional<QStyleOption> option;  // its common part: the direction, the palette
    QPointer<const QWidget> widget;
    std::optional<QIcon> icon;
};

}  // namespace

QIcon TDeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // The base style is asked, not this one, which would only answer with another deferred icon.
    return QIcon(new DeferredIconEngine(baseStyle(), icon, option ? std::optional<QStyleOption>(*option) : std::nullopt,
                                        widget));
}
