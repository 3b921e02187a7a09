// TComMenu: the COM ports menu of the main window, "COM 1".."COM 4", and
// the device each stands for.
//
// How it works: the four items (made by QLMain.ui) form one exclusive group;
// checking one clears the others, and the choice is kept for the next start
// (remembered.hpp). Each opening of the menu shows, where a shortcut would
// stand, the device behind each item and what it is (an adapter plugged in
// meanwhile shows at once; "no device" where there is none), with the device
// in the tip. The item's text stays "COM n", its accessible name; the words
// beside it are its data, drawn by a style of the menu's own. Below them,
// "Device for COM n" lists, for the checked item, the automatic device, every
// serial port this machine has and "Other device..." (a path typed, such as
// a simulator's pseudo-terminal); the device chosen is remembered for that
// COM, and ZEDOVUDE_COMn, when set, still decides (the submenu says so).
// PortName gives the chosen item as the transfer names it ("com1".."com4"),
// DeviceOf the device such a name stands for now, ChosenPort what the
// checked item stands for; Changed tells when either may have changed
// (another choice, or the devices looked at again).
#pragma once

#include "port/com_ports.hpp"

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QStyle;

class TComMenu : public QObject {
    Q_OBJECT

public:
    TComMenu(QMenu& menu, const std::array<QAction*, 4>& items, QObject* parent = nullptr);

    // Checks item number (1..4) and remembers it.
    void Choose(int number);
    // "com1".."com4" for the checked item; nothing when none is checked.
    std::optional<std::string> PortName() const;
    // The device "com1".."com4" stands for now, as the menu names it;
    // any other name as it is.
    std::string DeviceOf(const std::string& portName) const;
    // Chooses the device COM number stands for; empty for the automatic one.
    void ChooseDevice(int number, const QString& device);
    // The checked item's port as the menu last named it.
    std::optional<ComPort> ChosenPort() const;
    // Names the devices behind the items again.
    void Refresh();

signals:
    void Changed();

private:
    std::optional<std::size_t> Checked() const;
    void FillDeviceMenu();
    void AskForDevice(int number, const QString& current);

    std::array<QAction*, 4> items;
    QMenu* deviceMenu = nullptr;
    ComPorts ports;
    QStyle* deviceStyle = nullptr;  // the menu's, once it has opened
};
