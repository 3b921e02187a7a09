/*
 * Turns one table of tools and a run of add calls into the editor's commands, then lays the same
 * QAction objects out in the menus and the tool bar. Create has to run first, because BuildMenus,
 * BuildToolBar and ShowHistory use the pointers it stores. The table feeds both Create, which
 * makes a checkable command from each row, and MakeTools, which calls the row's maker, so one
 * index means the same tool in both arrays. The window owns the actions, so copies of the struct
 * share them and are of use only while that window lives. ShowHistory takes a snapshot of the
 * canvas's history and has to be called again after the history changes.
 */
#include "app/editor/edit_actions.hpp"

#include "widgets/artwork.hpp"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <utility>

namespace {

// The tools: a new one is a class in editor/tools.hpp and a row here, in
// ToolKind's order.
struct ToolInfo {
    // Also the row's slot in both tools arrays, so it must equal the row's index.
    ToolKind kind;
    const char* name;  // the command's object name
    const char* key;
    // Still the source text: the macro only marks it for translation, and Create passes it through
    // tr().
    const char* text;
    const char* icon;  // its freedesktop name
    // A plain function pointer, which lets the whole table be constexpr.
    std::unique_ptr<Tool> (*make)();
};

// A forgotten row does not slip through: the array has a fixed size, so the last entry would be
// zeroed, its kind would be 0 instead of 7, and the assertion below would stop the build.
constexpr std::array<ToolInfo, TEditActions::kToolCount> kTools = {{
    {ToolKind::Pencil, "toolPencil", "P", QT_TRANSLATE_NOOP("TEditActions", "&Pencil"), "draw-freehand", MakePencil},
    {ToolKind::Line, "toolLine", "L", QT_TRANSLATE_NOOP("TEditActions", "&Line"), "draw-line", MakeLine},
    {ToolKind::Rectangle, "toolRectangle", "R", QT_TRANSLATE_NOOP("TEditActions", "&Rectangle"), "draw-rectangle",
     MakeRectangle},
    {ToolKind::Ellipse, "toolEllipse", "E", QT_TRANSLATE_NOOP("TEditActions", "&Ellipse"), "draw-ellipse", MakeEllipse},
    {ToolKind::Fill, "toolFill", "F", QT_TRANSLATE_NOOP("TEditActions", "&Fill"), "color-fill", MakeFill},
    {ToolKind::Text, "toolText", "T", QT_TRANSLATE_NOOP("TEditActions", "&Text"), "draw-text", MakeText},
    {ToolKind::Select, "toolSelect", "S", QT_TRANSLATE_NOOP("TEditActions", "&Select"), "edit-select", MakeSelect},
    {ToolKind::Picker, "toolPicker", "I", QT_TRANSLATE_NOOP("TEditActions", "Pic&k grey"), "color-picker", MakePicker},
}};

// Runs at compile time. If the Line and Rectangle rows were swapped, row 1 would hold kind 2 and
// the result would be false.
constexpr bool InToolOrder() {
    for (std::size_t i = 0; i < kTools.size(); ++i)
        if (static_cast<std::size_t>(kTools[i].kind) != i)
            return false;
    return true;
}
static_assert(InToolOrder(), "kTools lists the tools in ToolKind's order");

// The history steps' names, in Step's order: "Undo Line".
constexpr std::array<const char*, 14> kStepNames = {QT_TRANSLATE_NOOP("TEditActions", "Pencil"),
                                                    QT_TRANSLATE_NOOP("TEditActions", "Line"),
                                                    QT_TRANSLATE_NOOP("TEditActions", "Rectangle"),
                                                    QT_TRANSLATE_NOOP("TEditActions", "Ellipse"),
                                                    QT_TRANSLATE_NOOP("TEditActions", "Fill"),
                                                    QT_TRANSLATE_NOOP("TEditActions", "Text"),
                                                    QT_TRANSLATE_NOOP("TEditActions", "Paste"),
                                                    QT_TRANSLATE_NOOP("TEditActions", "Move"),
                                                    QT_TRANSLATE_NOOP("TEditActions", "Cut"),
                                                    QT_TRANSLATE_NOOP("TEditActions", "Delete"),
                                                    QT_TRANSLATE_NOOP("TEditActions", "Flip Horizontally"),
                                                    QT_TRANSLATE_NOOP("TEditActions", "Flip Vertically"),
                                                    QT_TRANSLATE_NOOP("TEditActions", "Invert Greys"),
                                                    QT_TRANSLATE_NOOP("TEditActions", "Clear All")};
// Compares the count, not the order: a step inserted in the middle needs its name at the same
// index, or Undo would show another step's name.
static_assert(static_cast<std::size_t>(Step::Clear) + 1 == kStepNames.size());

// Indexed by grey code, from 0 for white to 3 for black.
constexpr std::array<const char*, 4> kGreyNames = {
    QT_TRANSLATE_NOOP("TEditActions", "White"), QT_TRANSLATE_NOOP("TEditActions", "Light grey"),
    QT_TRANSLATE_NOOP("TEditActions", "Dark grey"), QT_TRANSLATE_NOOP("TEditActions", "Black")};

// The icon theme's icon of that freedesktop name, else our own drawing of
// it (scripts/draw-editor-icons), so the tool bars look right with any
// theme or none.
QIcon ThemedIcon(const char* name) {
    const QString themed = QString::fromLatin1(name);
    // The name serves twice: "draw-line" is looked up in the theme and also gives the fallback
    // ":/icons/draw-line.png", so a new icon name needs a drawing with the same file name.
    return QIcon::fromTheme(themed, ArtworkIcon(QStringLiteral(":/icons/%1.png").arg(themed)));
}

// "Pencil (P)": the shortcut in every tooltip, as menus show it.
void ShowShortcutInToolTip(QAction* action) {
    // The ampersand marks the menu's access key and would show up literally in a tooltip: "Cu&t"
    // becomes "Cut (Ctrl+X)". With several shortcuts, shortcut() gives the first in the list, so
    // that is the one shown.
    QString text = action->text().remove('&');
    if (!action->shortcut().isEmpty())
        text += QStringLiteral(" (%1)").arg(action->shortcut().toString(QKeySequence::NativeText));
    action->setToolTip(text);
}

// The shortcuts must be set before the tooltip is made, since the tooltip reads them back from the
// action. The window is the action's parent and deletes it.
QAction* AddAction(QMainWindow& window, const char* name, const QString& text, const QList<QKeySequence>& keys) {
    auto* action = new QAction(text, &window);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    ShowShortcutInToolTip(action);
    // A shortcut works only while its action belongs to some widget; adding it to the window
    // covers commands that are in no menu or tool bar yet.
    window.addAction(action);
    return action;
}

QAction* AddAction(QMainWindow& window, const char* name, const QString& text, const char* key) {
    return AddAction(window, name, text, {QKeySequence(QString::fromLatin1(key))});
}

// Returns the action it was given, so it can wrap an add call within an assignment.
QAction* Checkable(QAction* action, bool checked = false) {
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

}  // namespace

TEditActions TEditActions::Create(QMainWindow& window) {
    // The braces set every pointer to null, so a member without an add call below would be null
    // and not a random address.
    TEditActions a{};
    // Each command is named as its member here.
    const auto add = [&window](const char* name, const QString& text, const auto& keys) {
        // The type of keys picks the overload: a string literal goes to the one that parses a
        // single key text, a QList to the one that takes several shortcuts.
        return AddAction(window, name, text, keys);
    };
    // Built from a standard key, a QKeySequence holds the platform's first binding for it.
    a.save = add("save", tr("&Save"), QList<QKeySequence>{QKeySequence::Save});
    a.saveAs = add("saveAs", tr("Save &As..."), "Ctrl+Shift+S");
    a.close = add("close", tr("&Close"), "Ctrl+W");

    a.undo = add("undo", tr("&Undo"), "Ctrl+Z");
    a.redo =
        add("redo", tr("&Redo"),
            QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    a.cut = add("cut", tr("Cu&t"), "Ctrl+X");
    a.copy = add("copy", tr("&Copy"), "Ctrl+C");
    a.paste = add("paste", tr("&Paste"), "Ctrl+V");
    a.deleteSelection = add("deleteSelection", tr("&Delete"), QList<QKeySequence>{QKeySequence(Qt::Key_Delete)});
    a.selectAll = add("selectAll", tr("Select &All"), "Ctrl+A");
    a.deselect = add("deselect", tr("Cancel / D&eselect"),
                     QList<QKeySequence>{QKeySequence(Qt::Key_Escape), QKeySequence(QStringLiteral("Ctrl+Shift+A"))});
    // Qt has separate codes for the main Return key and the keypad's Enter, so both are listed,
    // plain and with Ctrl.
    a.commit =
        add("commit", tr("Place the &Floating Part"),
            QList<QKeySequence>{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter),
                                QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});

    a.flipHorizontal = add("flipHorizontal", tr("Flip &Horizontally"), "Shift+H");
    a.flipVertical = add("flipVertical", tr("Flip &Vertically"), "Shift+V");
    a.invert = add("invert", tr("&Invert Greys"), "Ctrl+I");
    a.clear = add("clear", tr("C&lear All"), "Ctrl+Backspace");

    // A QActionGroup is exclusive by default: checking one tool unchecks the one before. No tool
    // is checked here, so the first choice is left to the caller.
    auto* toolGroup = new QActionGroup(&window);
    for (const ToolInfo& info : kTools) {
        QAction* action = Checkable(add(info.name, tr(info.text), info.key));
        action->setIcon(ThemedIcon(info.icon));
        toolGroup->addAction(action);
        a.tools[static_cast<std::size_t>(info.kind)] = action;
    }
    a.filled = Checkable(add("filled", tr("Filled S&hapes"), "O"));
    a.swapGreys = add("swapGreys", tr("S&wap Left and Right Greys"), "X");
    // Keys are one above the codes: code 2 gives the name "leftGrey2", the key "3" and the text
    // "Left Button: Dark grey".
    for (std::uint8_t code = 0; code < a.leftGreys.size(); ++code) {
        const QByteArray name = "leftGrey" + QByteArray::number(code);
        a.leftGreys[code] =
            add(name.constData(), tr("Left Button: %1").arg(GreyName(code)), QByteArray::number(code + 1).constData());
    }

    // Left is checked before it joins the group, so there is a chosen alignment from the start.
    auto* alignGroup = new QActionGroup(&window);
    a.alignLeft = Checkable(add("alignLeft", tr("Align &Left"), "Ctrl+L"), true);
    a.alignCentre = Checkable(add("alignCentre", tr("&Centre"), "Ctrl+E"));
    a.alignRight = Checkable(add("alignRight", tr("Align &Right"), "Ctrl+R"));
    for (QAction* action : {a.alignLeft, a.alignCentre, a.alignRight})
        alignGroup->addAction(action);
    a.bold = Checkable(add("bold", tr("&Bold"), "Ctrl+B"));
    a.fitWidth = Checkable(add("fitWidth", tr("&Fit to Width"), "Ctrl+Shift+F"));
    // Replaces the tooltip made by AddAction, so the shortcut has to be put in again by hand.
    // Calling ShowShortcutInToolTip on this action later would lose the explanation.
    a.fitWidth->setToolTip(tr("Fit to width: the largest size that fits on the logo (%1)")
                               .arg(a.fitWidth->shortcut().toString(QKeySequence::NativeText)));
    // Icon themes have no name for filled shapes: that icon is always ours.
    a.filled->setIcon(ArtworkIcon(QStringLiteral(":/icons/filled-shapes.png")));
    const std::initializer_list<std::pair<QAction*, const char*>> themed = {{a.undo, "edit-undo"},
                                                                            {a.redo, "edit-redo"},
                                                                            {a.bold, "format-text-bold"},
                                                                            {a.alignLeft, "format-justify-left"},
                                                                            {a.alignCentre, "format-justify-center"},
                                                                            {a.alignRight, "format-justify-right"},
                                                                            {a.fitWidth, "zoom-fit-width"}};
    for (const auto& [action, icon] : themed)
        action->setIcon(ThemedIcon(icon));

    a.grid = Checkable(add("grid", tr("Pixel &Grid"), "G"), true);
    // On layouts such as the US one, plus is Shift with the equals key; Ctrl+= lets that key zoom
    // in without Shift.
    a.zoomIn = add("zoomIn", tr("Zoom &In"),
                   QList<QKeySequence>{QKeySequence::ZoomIn, QKeySequence(QStringLiteral("Ctrl+="))});
    a.zoomOut = add("zoomOut", tr("Zoom &Out"), QList<QKeySequence>{QKeySequence::ZoomOut});
    return a;
}

// Each call makes a fresh set of tools that the caller owns. No slot stays null through a missing
// row, because InToolOrder has proved that the kinds run from 0 to 7.
std::array<std::unique_ptr<Tool>, TEditActions::kToolCount> TEditActions::MakeTools() {
    std::array<std::unique_ptr<Tool>, kToolCount> tools;
    for (const ToolInfo& info : kTools)
        tools[static_cast<std::size_t>(info.kind)] = info.make();
    return tools;
}

QString TEditActions::GreyName(std::uint8_t code) {
    // The mask keeps the index within the four names whatever the code: 5 & 3 is 1, "Light grey".
    return tr(kGreyNames[code & 3]);
}

// Menus and tool bar hold the same actions, so a new text, check mark or enabled state shows in
// both without more work.
void TEditActions::BuildMenus(QMenuBar& bar) const {
    QMenu* file = bar.addMenu(tr("&File"));
    file->addActions({save, saveAs});
    file->addSeparator();
    file->addAction(close);

    QMenu* edit = bar.addMenu(tr("&Edit"));
    edit->addActions({undo, redo});
    edit->addSeparator();
    edit->addActions({cut, copy, paste, deleteSelection});
    edit->addSeparator();
    edit->addActions({selectAll, deselect, commit});

    QMenu* text = bar.addMenu(tr("Te&xt"));
    text->addActions({alignLeft, alignCentre, alignRight});
    text->addSeparator();
    text->addActions({bold, fitWidth});

    QMenu* image = bar.addMenu(tr("&Image"));
    image->addActions({flipHorizontal, flipVertical, invert});
    image->addSeparator();
    image->addAction(clear);

    QMenu* toolMenu = bar.addMenu(tr("&Tools"));
    for (QAction* action : tools)
        toolMenu->addAction(action);
    toolMenu->addSeparator();
    toolMenu->addAction(filled);
    toolMenu->addSeparator();
    for (QAction* action : leftGreys)
        toolMenu->addAction(action);
    toolMenu->addAction(swapGreys);

    QMenu* view = bar.addMenu(tr("&View"));
    view->addActions({grid, zoomIn, zoomOut});
}

QToolBar* TEditActions::BuildToolBar(QMainWindow& window) const {
    QToolBar* bar = window.addToolBar(tr("Tools"));
    // QMainWindow's saveState and restoreState recognise a tool bar by its object name, so it
    // should stay the same and not be translated.
    bar->setObjectName(QStringLiteral("tools"));
    for (QAction* action : tools)
        bar->addAction(action);
    bar->addAction(filled);
    bar->addSeparator();
    bar->addActions({undo, redo});
    NameOverflowButton(*bar, tr("More"));
    return bar;
}

// With Step::Line to undo, the text becomes "&Undo Line"; with no step it falls back to the bare
// "&Undo", and the command is disabled when CanUndo is false.
void TEditActions::ShowHistory(const LogoCanvas& canvas) const {
    const auto name = [](std::optional<Step> step, const QString& bare, const QString& named) {
        return step ? named.arg(tr(kStepNames[static_cast<std::size_t>(*step)])) : bare;
    };
    undo->setText(name(canvas.UndoStep(), tr("&Undo"), tr("&Undo %1")));
    redo->setText(name(canvas.RedoStep(), tr("&Redo"), tr("&Redo %1")));
    undo->setEnabled(canvas.CanUndo());
    redo->setEnabled(canvas.CanRedo());
    // A tooltip set explicitly does not follow the text, so it is made again, and only after
    // setText: "Undo Line (Ctrl+Z)".
    ShowShortcutInToolTip(undo);
    ShowShortcutInToolTip(redo);
}

void NameOverflowButton(QToolBar& bar, const QString& name) {
    // Found by the object name Qt itself gives the button; if there is no such child, nothing
    // happens.
    if (auto* more = bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(name);
}
