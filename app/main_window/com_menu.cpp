#include "app/main_window/com_menu.hpp"

#include "app/remembered.hpp"
#include "app/worded.hpp"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

// Draws each COM item's device in the column where a shortcut stands, while
// the item's text, which a screen reader takes for its name, stays "COM n".
class TDeviceColumnStyle : public QProxyStyle {
public:
    explicit TDeviceColumnStyle(const std::array<QAction*, 4>& items) : items(items) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || item == nullptr)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        const QStyleOptionMenuItem shown = WithDevice(*item);
        return QProxyStyle::sizeFromContents(type, &shown, size, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || item == nullptr) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QStyleOptionMenuItem shown = WithDevice(*item);
        QProxyStyle::drawControl(element, &shown, painter, widget);
    }

private:
    // The item as the style draws one with a shortcut: the device after a
    // tab, in a column as wide as the widest device and a letter.
    QStyleOptionMenuItem WithDevice(const QStyleOptionMenuItem& item) const {
        QStyleOptionMenuItem shown(item);
        const QFontMetrics metrics(item.font);
        int widest = 0;
        for (const QAction* action : items) {
            const QString device = action->data().toString();
            widest = std::max(widest, metrics.horizontalAdvance(device));
            if (action->text() == item.text && !device.isEmpty())
                shown.text = item.text + '\t' + device;
        }
        shown.reservedShortcutWidth = std::max(item.reservedShortcutWidth, widest + metrics.horizontalAdvance('M'));
        return shown;
    }

    std::array<QAction*, 4> items;
};

// What an item shows beside its name: the device and what stands behind
// it, e.g. "ttyUSB0 — FT232R USB UART".
QString ComItemDevice(const ComPort& com) {
    return QString::fromLocal8Bit(ComPortShortName(com)) + QStringLiteral(" — ") + Worded(ComPortSummary(com));
}

}  // namespace

TComMenu::TComMenu(QMenu& menu, const std::array<QAction*, 4>& items, QObject* parent) : QObject(parent), items(items) {
    const int chosen = remembered::PortChoice();
    if (chosen >= 1 && chosen <= 4)
        items[static_cast<std::size_t>(chosen - 1)]->setChecked(true);
    // Rebuilt at every opening, so an adapter plugged in meanwhile shows.
    // The style that draws the devices is made when first needed, not
    // before the window's first frame.
    connect(&menu, &QMenu::aboutToShow, this, [this, &menu] {
        if (deviceStyle == nullptr) {
            deviceStyle = new TDeviceColumnStyle(this->items);
            deviceStyle->setParent(&menu);
            menu.setStyle(deviceStyle);
        }
        Refresh();
    });
    Refresh();
}

void TComMenu::Choose(int number) {
    items[static_cast<std::size_t>(number - 1)]->setChecked(true);
    remembered::RememberPortChoice(number);
    emit Changed();
}

std::optional<std::size_t> TComMenu::Checked() const {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->isChecked())
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> TComMenu::PortName() const {
    if (const auto checked = Checked())
        return "com" + std::to_string(*checked + 1);
    return std::nullopt;
}

std::optional<ComPort> TComMenu::ChosenPort() const {
    if (const auto checked = Checked())
        return ports[*checked];
    return std::nullopt;
}

void TComMenu::Refresh() {
    ports = CurrentComPorts();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QString caption = tr("COM %1").arg(i + 1);
        items[i]->setText(caption);
        items[i]->setData(ComItemDevice(ports[i]));
        items[i]->setToolTip(QString::fromLocal8Bit(ports[i].device));
    }
    emit Changed();
}
