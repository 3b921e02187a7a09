#include "forms/guideLines.hpp"

#include "widgets/accessible_role.hpp"
#include "widgets/pixel_fonts.hpp"
#include "forms/resources.hpp"
#include "widgets/window_placement.hpp"
#include "ui_guideLines.h"

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QShortcut>

TQLGuidelines* QLGuidelines = nullptr;

namespace {

// Paints a margin panel as part of the tooltip-coloured sheet: its fill and
// its (unused) text colour are both the tooltip background.
void PaintAsSheet(QWidget& panel, const QColor& sheet) {
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, sheet);
    palette.setColor(QPalette::WindowText, sheet);
    panel.setPalette(palette);
}

}  // namespace

TQLGuidelines::TQLGuidelines(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TQLGuidelines>()) {
    InitFormsResources();
    // Else the window would reach screen readers as a plain widget (a
    // filler) instead of a window with its title.
    static const bool accessible =
        (QAccessible::installFactory(AccessibleAs<TQLGuidelines, QAccessible::Window>), true);
    Q_UNUSED(accessible);
    ui->setupUi(this);
    setFixedSize(323, 292);
    // An open help window must not keep the program alive once the main
    // window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    ApplyPixelFonts(*this);
    // Button face behind the sheet; the panels and the memo cover it all.
    setBackgroundRole(QPalette::Button);

    // The desktop's own tooltip colours, whatever theme is in use.
    const QPalette desktop = palette();
    const QColor sheet = desktop.color(QPalette::ToolTipBase);
    for (QWidget* panel : {ui->pnlTop, ui->pnlLeft, ui->pnlBottom})
        PaintAsSheet(*panel, sheet);

    QPalette memo = ui->mmoGuideText->palette();
    memo.setColor(QPalette::Base, sheet);
    memo.setColor(QPalette::Text, desktop.color(QPalette::ToolTipText));
    ui->mmoGuideText->setPalette(memo);
    ui->mmoGuideText->installEventFilter(this);
    // Read with the keys, never edited nor selected by them: no caret.
    ui->mmoGuideText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A screen reader names the text after the window it fills.
    ui->mmoGuideText->setAccessibleName(windowTitle());
    // Escape closes it as a key press (keyPressEvent), which the program may
    // take first to cancel an upload.
    connect(new QShortcut(QKeySequence::Close, this), &QShortcut::activated, this, &QWidget::close);
}

void TQLGuidelines::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TQLGuidelines::LendKeys(QMenuBar& mainMenu, const QList<QAction*>& commands) {
    // An action's shortcut serves every window it is added to.
    addActions(commands);
    if (lentMenus)
        return;
    lentMenus = true;
    // A menu's access key opens it in the main window, as it would there.
    for (QAction* menu : mainMenu.actions()) {
        const QKeySequence key = QKeySequence::mnemonic(menu->text());
        if (key.isEmpty())
            continue;
        connect(new QShortcut(key, this), &QShortcut::activated, &mainMenu, [&mainMenu, menu] {
            QWidget* main = mainMenu.window();
            main->raise();
            main->activateWindow();
            mainMenu.setActiveAction(menu);
        });
    }
}

TQLGuidelines::~TQLGuidelines() = default;

void TQLGuidelines::ShowBeside(const QWidget& mainWindow) {
    const QRect main = mainWindow.frameGeometry();
    // Beside the main window as far as the screen lets it: on a small screen
    // it overlaps the main window rather than running off the edge.
    PlaceByFrame(*this, [main](const QSize&) { return QPoint(main.x() + main.width(), main.y()); });
    show();
    raise();
    activateWindow();
}

bool TQLGuidelines::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->mmoGuideText && event->type() == QEvent::FocusIn)
        mmoGuideTextEnter();
    return QWidget::eventFilter(watched, event);
}

void TQLGuidelines::mmoGuideTextEnter() {
    // The text keeps the focus, so that the keys scroll it; being read-only
    // and not selectable by keys, it shows no caret.
    ui->mmoGuideText->setCursorWidth(0);
}
