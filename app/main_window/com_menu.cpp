#include "app/main_window/com_menu.hpp"

#include "app/remembered.hpp"
#include "app/worded.hpp"
#include "port/com_ports.hpp"

#include <QAction>
#include <QMenu>

namespace {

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
    connect(&menu, &QMenu::aboutToShow, this, &TComMenu::Refresh);
    Refresh();
}

void TComMenu::Choose(int number) {
    items[static_cast<std::size_t>(number - 1)]->setChecked(true);
    remembered::RememberPortChoice(number);
}

std::optional<std::string> TComMenu::PortName() const {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->isChecked())
            return "com" + std::to_string(i + 1);
    }
    return std::nullopt;
}

void TComMenu::Refresh() {
    const ComPorts ports = CurrentComPorts();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QString caption = tr("COM %1").arg(i + 1);
        items[i]->setText(caption + '\t' + ComItemDevice(ports[i]));
        items[i]->setToolTip(QString::fromLocal8Bit(ports[i].device));
    }
}
