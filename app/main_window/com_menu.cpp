/*
 * Keeps four COM menu items and a submenu of devices in step with the serial ports, the
 * environment and the user's remembered choices. Refresh is the centre: it recomputes ports,
 * rewrites the items and emits Changed; it runs at construction, at each opening of the menu and
 * after a device is chosen. The item's data carries the device text from Refresh to the style,
 * which paints it in the shortcut column. The checked item decides which COM the submenu, PortName
 * and ChosenPort speak of.
 */
#include "app/main_window/com_menu.hpp"

#include "app/remembered.hpp"
#include "app/worded.hpp"

#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QLineEdit>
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
    // Copies the pointers, not the actions, so the texts and data Refresh sets later are seen at
    // the next painting.
    explicit TDeviceColumnStyle(const std::array<QAction*, 4>& items) : items(items) {}

    // Measures with the same altered option that drawControl paints, so the menu is wide enough
    // for the device column.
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
        // The option carries no QAction, so an item is recognised by its text. This relies on the
        // COM captions differing from the other texts in the menu.
        QStyleOptionMenuItem shown(item);
        // The items below the COMs keep their whole width for their text.
        if (std::ranges::none_of(items, [&](const QAction* action) { return action->text() == item.text; }))
            return shown;
        // The width is taken over all four devices, not just this item's, so the column lines up
        // on every COM row.
        const QFontMetrics metrics(item.font);
        int widest = 0;
        for (const QAction* action : items) {
            const QString device = action->data().toString();
            widest = std::max(widest, metrics.horizontalAdvance(device));
            if (action->text() == item.text && !device.isEmpty())
                shown.text = item.text + '\t' + device;
        }
        // With a widest device of 120 pixels and an M of 11 the column gets 131, unless the menu
        // already reserved more.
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

ComChoices RememberedChoices() {
    ComChoices chosen;
    // COM numbers start at 1 and slots at 0, so COM 1 is kept in slot 0.
    for (int n = 1; n <= kComPortCount; ++n)
        chosen[static_cast<std::size_t>(n - 1)] = remembered::ComDevice(n).toStdString();
    return chosen;
}

// Nothing is cached here: each call reads the environment, lists the ports and fetches the
// remembered choices again.
ComPorts PortsNow() {
    return AssignComPorts(ReadComEnvironment(), ListSerialPorts(), RememberedChoices());
}

}  // namespace

TComMenu::TComMenu(QMenu& menu, const std::array<QAction*, 4>& items, QObject* parent) : QObject(parent), items(items) {
    // A stored number outside 1 to 4 checks no item. This precedes the first Refresh, which names
    // the submenu after the checked COM.
    const int chosen = remembered::PortChoice();
    if (chosen >= 1 && chosen <= 4)
        items[static_cast<std::size_t>(chosen - 1)]->setChecked(true);
    // Rebuilt at every opening, so an adapter plugged in meanwhile shows.
    // The style that draws the devices is made when first needed, not
    // before the window's first frame.
    connect(&menu, &QMenu::aboutToShow, this, [this, &menu] {
        if (deviceStyle == nullptr) {
            // setStyle does not take ownership, so the menu is made the style's parent and deletes
            // it.
            deviceStyle = new TDeviceColumnStyle(this->items);
            deviceStyle->setParent(&menu);
            menu.setStyle(deviceStyle);
        }
        Refresh();
    });
    menu.addSeparator();
    // The title stays empty until Refresh or Choose finds a COM to name in it.
    deviceMenu = menu.addMenu(QString());
    deviceMenu->setObjectName(QStringLiteral("mniComDevice"));
    connect(deviceMenu, &QMenu::aboutToShow, this, &TComMenu::FillDeviceMenu);
    // Fills ports, so ChosenPort has an answer before the menu is first opened. Nobody can be
    // connected to Changed yet, so the creator has to ask for the first state itself.
    Refresh();
}

// A name that ComNumber gives 0 for is taken as the device itself and returned unchanged.
// Otherwise the ports are assigned afresh, not taken from the last Refresh.
std::string TComMenu::DeviceOf(const std::string& portName) const {
    const int number = ComNumber(portName);
    return number != 0 ? PortsNow()[static_cast<std::size_t>(number - 1)].device : portName;
}

// The choice is stored first, because Refresh reads it back through RememberedChoices. An empty
// device stands for Automatic.
void TComMenu::ChooseDevice(int number, const QString& device) {
    remembered::RememberComDevice(number, device);
    Refresh();
}

void TComMenu::FillDeviceMenu() {
    // Rebuilt at each opening. With no COM checked the submenu stays empty.
    deviceMenu->clear();
    const auto checked = Checked();
    if (!checked)
        return;
    const int number = static_cast<int>(*checked) + 1;
    const QString chosen = remembered::ComDevice(number);
    // The variable decides while it is set; a choice made meanwhile is kept
    // for when it is not.
    if (const std::string set = ReadComEnvironment()[*checked]; !set.empty()) {
        QAction* note =
            deviceMenu->addAction(tr("Set by ZEDOVUDE_COM%1: %2").arg(number).arg(QString::fromLocal8Bit(set.c_str())));
        note->setEnabled(false);
        deviceMenu->addSeparator();
    }
    // The group is exclusive, so at most one device carries the check mark.
    auto* group = new QActionGroup(deviceMenu);
    const auto add = [&](const QString& text, const QString& device) {
        QAction* action = deviceMenu->addAction(text);
        action->setCheckable(true);
        action->setChecked(device == chosen);
        action->setData(device);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, number, device] { ChooseDevice(number, device); });
        return action;
    };
    // Left without the remembered choices, so the label names the device assigned when no choice
    // counts.
    const ComPorts automatic = AssignComPorts(ReadComEnvironment(), ListSerialPorts());
    add(tr("Automatic (%1)").arg(QString::fromLocal8Bit(automatic[*checked].device.c_str())), QString());
    // With no choice, Automatic already carries the check mark. Otherwise this turns true only if
    // the chosen device is among the ports found now.
    bool listed = chosen.isEmpty();
    for (const SerialPortInfo& port : ListSerialPorts()) {
        const QString device = QString::fromLocal8Bit(port.device.c_str());
        add(QString::fromLocal8Bit(port.name.c_str()) + QStringLiteral(" — ") + Worded(PortDescription(port)), device);
        listed = listed || device == chosen;
    }
    // A chosen device that is unplugged, or was typed in by hand, still gets a checked entry,
    // shown by its bare path.
    if (!listed)
        add(chosen, chosen);
    deviceMenu->addSeparator();
    // Kept out of the group, since it opens a question and is not itself a choice.
    QAction* other = deviceMenu->addAction(tr("Other device..."));
    other->setObjectName(QStringLiteral("mniOtherDevice"));
    connect(other, &QAction::triggered, this, [this, number, chosen] { AskForDevice(number, chosen); });
}

void TComMenu::AskForDevice(int number, const QString& current) {
    bool ok = false;
    const QString device =
        QInputDialog::getText(
            deviceMenu->parentWidget(), tr("Device for COM %1").arg(number),
            tr("The device COM %1 stands for, for example /dev/ttyUSB0 or a simulator's /dev/pts/3:").arg(number),
            QLineEdit::Normal, current.isEmpty() ? QStringLiteral("/dev/") : current, &ok)
            .trimmed();
    // Cancel and a blank answer leave the old choice alone; going back to no choice is done
    // through Automatic.
    if (ok && !device.isEmpty())
        ChooseDevice(number, device);
}

// The number must be 1 to 4, as it is used as an index unchecked. The ports need no new assignment
// here, because ports already holds one for each COM.
void TComMenu::Choose(int number) {
    items[static_cast<std::size_t>(number - 1)]->setChecked(true);
    remembered::RememberPortChoice(number);
    deviceMenu->setTitle(tr("&Device for COM %1").arg(number));
    emit Changed();
}

// Gives the slot, not the COM number: 0 for COM 1, and nothing while no item is checked.
std::optional<std::size_t> TComMenu::Checked() const {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->isChecked())
            return i;
    }
    return std::nullopt;
}

// Slot 1 gives "com2".
std::optional<std::string> TComMenu::PortName() const {
    if (const auto checked = Checked())
        return "com" + std::to_string(*checked + 1);
    return std::nullopt;
}

// Answers from the last Refresh, so a port plugged in since then is not seen until the next one.
std::optional<ComPort> TComMenu::ChosenPort() const {
    if (const auto checked = Checked())
        return ports[*checked];
    return std::nullopt;
}

void TComMenu::Refresh() {
    ports = PortsNow();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QString caption = tr("COM %1").arg(i + 1);
        // The caption is what TDeviceColumnStyle matches on and the data is what it draws, so both
        // are set together for each item.
        items[i]->setText(caption);
        items[i]->setData(ComItemDevice(ports[i]));
        items[i]->setToolTip(QString::fromLocal8Bit(ports[i].device));
    }
    if (const auto checked = Checked())
        deviceMenu->setTitle(tr("&Device for COM %1").arg(*checked + 1));
    // Sent after each Refresh, even when the ports came out the same, and only once ports and
    // captions are up to date.
    emit Changed();
}
