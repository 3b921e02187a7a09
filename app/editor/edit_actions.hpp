// TEditActions: the logo editor's commands, its menus and its tool bar of
// tools, built in one place.
//
// How it works: Create makes every command on the editor's window, so its
// shortcut works wherever the keyboard focus is in it, with its text, its
// shortcut (portable key names, never translated: Qt shows them in the
// user's language, and a translated name would not parse), a tooltip that
// shows the shortcut, and an object name: its member's ("undo", "leftGrey2"
// for the left button's grey of code 2), a tool's "tool" and its class's
// ("toolLine"). The tools and the tool bars' other commands have icons, the
// icon theme's by their freedesktop names where it has them, else our own.
// The commands only say what the user asked; the window connects them to
// what they do. A tool is a class in editor/tools.hpp and a row of the table
// in edit_actions.cpp, which makes both the tool and its command.
// ShowHistory names the step Undo and Redo would take ("Undo Line"). The
// text tool's tool bar is the text panel's (text_panel.hpp); it shows the
// text commands made here.
#pragma once

#include "editor/tools.hpp"

#include <QCoreApplication>

#include <array>
#include <memory>

class QAction;
class QMainWindow;
class QMenuBar;
class QToolBar;

struct TEditActions {
    Q_DECLARE_TR_FUNCTIONS(TEditActions)

public:
    static constexpr int kToolCount = 8;

    QAction *save, *saveAs, *close;
    QAction *undo, *redo, *cut, *copy, *paste, *deleteSelection, *selectAll, *deselect, *commit;
    QAction *flipHorizontal, *flipVertical, *invert, *clear;
    QAction *filled, *swapGreys, *grid, *zoomIn, *zoomOut;
    QAction *alignLeft, *alignCentre, *alignRight, *bold, *fitWidth;
    std::array<QAction*, kToolCount> tools;  // in ToolKind's order
    std::array<QAction*, 4> leftGreys;       // by code

    static TEditActions Create(QMainWindow& window);
    // The tools, in ToolKind's order.
    static std::array<std::unique_ptr<Tool>, kToolCount> MakeTools();
    // "White", "Light grey", ... in the user's language.
    static QString GreyName(std::uint8_t code);

    void BuildMenus(QMenuBar& bar) const;
    QToolBar* BuildToolBar(QMainWindow& window) const;
    // Undo and Redo name their steps and are enabled when there is one.
    void ShowHistory(const LogoCanvas& canvas) const;
};

// On a narrow screen a tool bar ends in a button for what does not fit; a
// screen reader names it too.
void NameOverflowButton(QToolBar& bar, const QString& name);
