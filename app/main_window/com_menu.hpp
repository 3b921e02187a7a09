// TComMenu: the COM ports menu of the main window, "COM 1".."COM 4".
//
// How it works: the four items (made by QLMain.ui) form one exclusive group;
// checking one clears the others, and the choice is kept for the next start
// (remembered.hpp). Each opening of the menu shows, where a shortcut would
// stand, the device behind each item and what it is (an adapter plugged in
// meanwhile shows at once), with the device in the tip. The item's text
// stays "COM n", its accessible name; the words beside it are its data,
// drawn by a style of the menu's own.
// PortName gives the chosen item as the transfer names it ("com1".."com4"),
// ChosenPort what it stands for now; Changed tells when either may have
// changed (another choice, or the devices looked at again).
#pragma once

#include "port/com_ports.hpp"

#include <QObject>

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
    // The checked item's port as the menu last named it.
    std::optional<ComPort> ChosenPort() const;
    // Names the devices behind the items again.
    void Refresh();

signals:
    void Changed();

private:
    std::optional<std::size_t> Checked() const;

    std::array<QAction*, 4> items;
    ComPorts ports;
    QStyle* deviceStyle = nullptr;  // the menu's, once it has opened
};
