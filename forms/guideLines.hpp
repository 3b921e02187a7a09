// The guidelines window: the program's only help. A small fixed window shows
// a read-only text on a tooltip-coloured sheet (three margin panels and a
// borderless memo). It is created hidden at start-up and lives until the
// program ends; closing it only hides it. Every Help command places it beside
// the main window again and brings it to the front without blocking the main
// window. The text, its only tab stop, keeps the keyboard focus and takes
// the keys that read it: the arrows, Page Up and Page Down, Space, Home and
// End scroll it; it takes no keyboard selection, so no caret ever shows in
// it. Escape and the desktop's Close key (Ctrl+W) close the window. A
// screen reader reads the text where the focus is, and sees the window
// with its title, as it sees the others. Each paragraph is one line of the
// text, wrapped at the window's width.
#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class QAction;
class QMenuBar;

namespace Ui {
class TQLGuidelines;
}

class TQLGuidelines : public QWidget {
    Q_OBJECT

public:
    // The window is always a top-level window. A parent (the main window)
    // only makes it a transient window of that parent; it never embeds it.
    // The window does not keep the application running when it is the last
    // one open.
    explicit TQLGuidelines(QWidget* parent = nullptr);
    ~TQLGuidelines() override;

    // Moves the window's frame beside the main window's frame (tops aligned,
    // its left edge on the main window's right frame edge; moved back inside
    // the screen's available area where that runs off it), shows it
    // modelessly and brings it to the front. Called again while the window is
    // open, it moves the same window back and raises it.
    void ShowBeside(const QWidget& mainWindow);
    // The main window's commands, and its menus by their access keys, work
    // from this window too.
    void LendKeys(QMenuBar& mainMenu, const QList<QAction*>& commands);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void mmoGuideTextEnter();

private:
    std::unique_ptr<Ui::TQLGuidelines> ui;
    bool lentMenus = false;
};

// The program's one guidelines window. It does not own the window: the
// application creates the window at start-up, keeps it until the program
// ends and points this at it. Null while no window exists.
extern TQLGuidelines* QLGuidelines;
