/*
 * Ties the canvas model to its views: menu commands, tool presses and text fields change the
 * model, and Refresh then pushes the result to the enlarged view, the phone preview and the
 * enabled actions. A mouse gesture lives in an optional drag from press to release, and strokes
 * are drawn on a copy until the release applies them to the model. Commands go through Run, which
 * first ends any gesture and text editing. Text is a floating part of the model that is rendered
 * anew on each change while textLayer is set. Saving and handing over the logo place floating
 * parts first.
 */
#include "app/edit_window.hpp"

#include "app/text_layer.hpp"
#include "logo/logo_file.hpp"

#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>

namespace {

// View pixels per logo pixel; the zoom commands keep within these bounds.
constexpr int kMinZoom = 2;
constexpr int kMaxZoom = 12;

struct ToolInfo {
    const char* text;
    const char* key;
};

// The order must match the Tool values, because BuildActions casts the index to a Tool and SetTool
// uses the Tool as an index. The texts are only marked for translation here and go through tr()
// when the actions are made.
constexpr std::array<ToolInfo, TEditWindow::kToolCount> kTools = {{
    {QT_TRANSLATE_NOOP("TEditWindow", "&Pencil"), "P"},
    {QT_TRANSLATE_NOOP("TEditWindow", "&Line"), "L"},
    {QT_TRANSLATE_NOOP("TEditWindow", "&Rectangle"), "R"},
    {QT_TRANSLATE_NOOP("TEditWindow", "&Ellipse"), "E"},
    {QT_TRANSLATE_NOOP("TEditWindow", "&Fill"), "F"},
    {QT_TRANSLATE_NOOP("TEditWindow", "&Text"), "T"},
    {QT_TRANSLATE_NOOP("TEditWindow", "&Select"), "S"},
    {QT_TRANSLATE_NOOP("TEditWindow", "Pic&k grey"), "I"},
}};

// Indexed by grey code, 0 to 3.
constexpr std::array<const char*, 4> kGreyNames = {
    QT_TRANSLATE_NOOP("TEditWindow", "White"), QT_TRANSLATE_NOOP("TEditWindow", "Light grey"),
    QT_TRANSLATE_NOOP("TEditWindow", "Dark grey"), QT_TRANSLATE_NOOP("TEditWindow", "Black")};

// The canvas also reports pixels beyond its edges, so a pixel must pass this before its code is
// read.
bool OnLogo(Point p) {
    return p.x >= 0 && p.y >= 0 && p.x < kLogoWidth && p.y < kLogoHeight;
}

// "Pencil (P)": the shortcut in every tooltip, as menus show it.
void ShowShortcutInToolTip(QAction* action) {
    QString text = action->text().remove('&');
    if (!action->shortcut().isEmpty())
        text += QStringLiteral(" (%1)").arg(action->shortcut().toString(QKeySequence::NativeText));
    action->setToolTip(text);
}

}  // namespace

// The order matters: menus and toolbars take the actions made first, and SetTool and Refresh need
// both the actions and the views.
TEditWindow::TEditWindow(const LogoCodes& codes, const QString& filePath, QWidget* parent)
    : QMainWindow(parent), canvas(codes), filePath(filePath) {
    BuildActions();
    BuildMenus();
    BuildCentre();
    BuildToolBars();
    SetTool(Tool::Pencil);
    UpdateTitle();
    Refresh();
}

QString TEditWindow::DocumentName() const {
    return filePath.isEmpty() ? tr("Untitled.bmp") : QFileInfo(filePath).fileName();
}

// Passing null for run leaves the action unconnected, for callers that connect a lambda or only
// read its checked state. Adding the action to the window itself keeps its shortcut working
// wherever else it is shown.
QAction* TEditWindow::AddAction(const QString& text, const QList<QKeySequence>& keys, void (TEditWindow::*run)()) {
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    ShowShortcutInToolTip(action);
    if (run)
        connect(action, &QAction::triggered, this, run);
    // The window is already the parent, so this adds no second owner.
    addAction(action);
    return action;
}

void TEditWindow::BuildActions() {
    Actions& a = commands;
    a.save = AddAction(tr("&Save"), {QKeySequence::Save}, &TEditWindow::SaveCommand);
    a.saveAs = AddAction(tr("Save &As..."), {QKeySequence(tr("Ctrl+Shift+S"))}, &TEditWindow::SaveAsCommand);
    a.use = AddAction(tr("&Use in Main Window"), {QKeySequence(tr("Ctrl+U"))}, &TEditWindow::Use);
    a.close = AddAction(tr("&Close"), {QKeySequence(tr("Ctrl+W"))}, nullptr);
    connect(a.close, &QAction::triggered, this, &QWidget::close);

    a.undo = AddAction(tr("&Undo"), {QKeySequence(tr("Ctrl+Z"))}, &TEditWindow::Undo);
    a.redo = AddAction(tr("&Redo"), {QKeySequence(tr("Ctrl+Shift+Z")), QKeySequence(tr("Ctrl+Y"))}, &TEditWindow::Redo);
    a.cut = AddAction(tr("Cu&t"), {QKeySequence(tr("Ctrl+X"))}, &TEditWindow::Cut);
    a.copy = AddAction(tr("&Copy"), {QKeySequence(tr("Ctrl+C"))}, &TEditWindow::Copy);
    a.paste = AddAction(tr("&Paste"), {QKeySequence(tr("Ctrl+V"))}, &TEditWindow::Paste);
    a.deleteSelection = AddAction(tr("&Delete"), {QKeySequence(Qt::Key_Delete)}, &TEditWindow::DeleteSelection);
    a.selectAll = AddAction(tr("Select &All"), {QKeySequence(tr("Ctrl+A"))}, &TEditWindow::SelectAll);
    a.deselect = AddAction(tr("Cancel / Deselect"), {QKeySequence(Qt::Key_Escape), QKeySequence(tr("Ctrl+Shift+A"))},
                           &TEditWindow::Escape);
    // Return and the keypad's Enter are different keys in Qt, so both are listed.
    a.commit = AddAction(tr("Place the Floating Part"), {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                         &TEditWindow::Commit);

    a.flipHorizontal = AddAction(tr("Flip &Horizontally"), {QKeySequence(tr("Shift+H"))}, &TEditWindow::FlipHorizontal);
    a.flipVertical = AddAction(tr("Flip &Vertically"), {QKeySequence(tr("Shift+V"))}, &TEditWindow::FlipVertical);
    a.invert = AddAction(tr("&Invert Greys"), {QKeySequence(tr("Ctrl+I"))}, &TEditWindow::Invert);
    a.clear = AddAction(tr("C&lear All"), {QKeySequence(tr("Ctrl+Backspace"))}, &TEditWindow::Clear);

    // The group is exclusive, so checking one tool unchecks the one before.
    auto* toolGroup = new QActionGroup(this);
    for (int i = 0; i < kToolCount; ++i) {
        // Single letters do not get in the way of typing: a focused line edit claims plain
        // characters before shortcuts see them.
        QAction* action = AddAction(tr(kTools[i].text), {QKeySequence(QString::fromLatin1(kTools[i].key))}, nullptr);
        action->setCheckable(true);
        toolGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] { SetTool(static_cast<Tool>(i)); });
        a.tools[static_cast<std::size_t>(i)] = action;
    }
    a.filled = AddAction(tr("Filled &Shapes"), {QKeySequence(tr("O"))}, nullptr);
    a.filled->setCheckable(true);
    a.swapGreys = AddAction(tr("S&wap Left and Right Greys"), {QKeySequence(tr("X"))}, &TEditWindow::SwapGreys);
    // Keys 1 to 4 stand for codes 0 to 3, so 4 puts black on the left button.
    for (int code = 0; code < 4; ++code) {
        QAction* action = AddAction(tr("Left Button: %1").arg(tr(kGreyNames[static_cast<std::size_t>(code)])),
                                    {QKeySequence(QString::number(code + 1))}, nullptr);
        // The code is captured by value, but rightCode is read through this when the action runs,
        // so the right button keeps its current grey.
        connect(action, &QAction::triggered, this,
                [this, code] { SetCodes(static_cast<std::uint8_t>(code), rightCode); });
        a.leftGreys[static_cast<std::size_t>(code)] = action;
    }

    a.grid = AddAction(tr("Pixel &Grid"), {QKeySequence(tr("G"))}, &TEditWindow::ToggleGrid);
    a.grid->setCheckable(true);
    // setChecked does not emit triggered, so ToggleGrid is not called here, where canvasView does
    // not exist yet. The view starts with its grid on, which this matches.
    a.grid->setChecked(true);
    // Ctrl+= lets the plus key zoom without Shift on layouts that have both on one key.
    a.zoomIn = AddAction(tr("Zoom &In"), {QKeySequence::ZoomIn, QKeySequence(tr("Ctrl+="))}, &TEditWindow::ZoomIn);
    a.zoomOut = AddAction(tr("Zoom &Out"), {QKeySequence::ZoomOut}, &TEditWindow::ZoomOut);
}

void TEditWindow::BuildMenus() {
    const Actions& a = commands;
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addActions({a.save, a.saveAs});
    file->addSeparator();
    file->addAction(a.use);
    file->addSeparator();
    file->addAction(a.close);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addActions({a.undo, a.redo});
    edit->addSeparator();
    edit->addActions({a.cut, a.copy, a.paste, a.deleteSelection});
    edit->addSeparator();
    edit->addActions({a.selectAll, a.deselect, a.commit});

    QMenu* image = menuBar()->addMenu(tr("&Image"));
    image->addActions({a.flipHorizontal, a.flipVertical, a.invert});
    image->addSeparator();
    image->addAction(a.clear);

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    for (QAction* action : a.tools)
        tools->addAction(action);
    tools->addSeparator();
    tools->addAction(a.filled);
    tools->addSeparator();
    for (QAction* action : a.leftGreys)
        tools->addAction(action);
    tools->addAction(a.swapGreys);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addActions({a.grid, a.zoomIn, a.zoomOut});
}

void TEditWindow::BuildToolBars() {
    QToolBar* tools = addToolBar(tr("Tools"));
    // Object names identify toolbars to QMainWindow when it saves or restores its state, and
    // unlike the titles they are not translated.
    tools->setObjectName(QStringLiteral("tools"));
    for (QAction* action : commands.tools)
        tools->addAction(action);
    tools->addAction(commands.filled);
    tools->addSeparator();
    tools->addActions({commands.undo, commands.redo});

    addToolBarBreak();
    QToolBar* text = addToolBar(tr("Text"));
    text->setObjectName(QStringLiteral("text"));
    textEdit = new QLineEdit(text);
    textEdit->setPlaceholderText(tr("Text to place"));
    textEdit->setToolTip(tr("Text tool (T): click the logo, type, drag the text; Enter places it, Escape drops it"));
    textEdit->setMinimumWidth(160);
    textFont = new QFontComboBox(text);
    textFont->setEditable(false);
    textFont->setCurrentFont(QFont(QStringLiteral("DejaVu Sans")));
    textSize = new QSpinBox(text);
    textSize->setRange(6, 58);
    textSize->setValue(14);
    textSize->setSuffix(tr(" px"));
    textSize->setToolTip(tr("Text height in logo pixels"));
    textSmooth = new QCheckBox(tr("Smooth edges"), text);
    textSmooth->setToolTip(tr("Blend the edges of the letters into the greys"));
    text->addWidget(textEdit);
    text->addWidget(textFont);
    text->addWidget(textSize);
    text->addWidget(textSmooth);
    // Connected after the starting values are set, so setting them does not call RenderText while
    // some of the fields are still missing. textEdited, unlike textChanged, reports only the
    // user's typing.
    connect(textEdit, &QLineEdit::textEdited, this, &TEditWindow::TextEdited);
    connect(textFont, &QFontComboBox::currentFontChanged, this, &TEditWindow::RenderText);
    connect(textSize, &QSpinBox::valueChanged, this, &TEditWindow::RenderText);
    connect(textSmooth, &QCheckBox::toggled, this, &TEditWindow::RenderText);
}

void TEditWindow::BuildCentre() {
    canvasView = new TCanvasView;
    auto* scroll = new QScrollArea;
    // The scroll area does not resize its widget, so the fixed size set by SetZoom decides when
    // scroll bars appear.
    scroll->setWidget(canvasView);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setMinimumSize(canvasView->sizeHint() + QSize(4, 4));

    phone = new TPhonePreview;
    greys = new TGreyPalette;
    auto* side = new QVBoxLayout;
    side->addWidget(phone);
    side->addWidget(new QLabel(tr("Greys (left and right button):")));
    side->addWidget(greys);
    side->addStretch();

    auto* centre = new QWidget;
    auto* layout = new QHBoxLayout(centre);
    layout->addWidget(scroll, 1);
    layout->addLayout(side);
    setCentralWidget(centre);

    connect(canvasView, &TCanvasView::Pressed, this, &TEditWindow::Pressed);
    connect(canvasView, &TCanvasView::Dragged, this, &TEditWindow::Dragged);
    connect(canvasView, &TCanvasView::Released, this, &TEditWindow::Released);
    connect(canvasView, &TCanvasView::Hovered, this, &TEditWindow::Hovered);
    // Any button other than the right one sets the left grey.
    connect(greys, &TGreyPalette::Picked, this, [this](std::uint8_t code, Qt::MouseButton button) {
        button == Qt::RightButton ? SetCodes(leftCode, code) : SetCodes(code, rightCode);
    });
    statusBar()->showMessage(tr("Left and right buttons draw in their greys; X swaps them."));
}

// Leaving the text tool places the text being edited. Other floating parts stay afloat, which lets
// Paste switch to the select tool without placing what it just pasted.
void TEditWindow::SetTool(Tool newTool) {
    if (textLayer && newTool != Tool::Text)
        Run([this] { canvas.Commit(); });
    // Remembered only when coming from another tool. Choosing the picker twice from the pencil
    // still returns to the pencil; otherwise the picker would return to itself.
    if (newTool == Tool::Picker && tool != Tool::Picker)
        toolBeforePicker = tool;
    tool = newTool;
    // Keeps the button right when the tool changes from code. This does not emit triggered, so
    // SetTool is not entered again.
    commands.tools[static_cast<std::size_t>(tool)]->setChecked(true);
    Refresh();
}

void TEditWindow::SetCodes(std::uint8_t left, std::uint8_t right) {
    leftCode = left;
    rightCode = right;
    greys->SetCodes(leftCode, rightCode);
    // Text still being edited takes the new left grey at once; without a text layer this does
    // nothing.
    RenderText();
}

// A chooser set here replaces the file dialog in AskSavePath; returning nothing or an empty path
// counts as cancelling.
void TEditWindow::SetSaveFileChooser(FileChooser chooser) {
    chooseSavePath = std::move(chooser);
}

void TEditWindow::Pressed(Point pixel, Qt::MouseButton button) {
    const std::uint8_t code = button == Qt::RightButton ? rightCode : leftCode;
    switch (tool) {
    case Tool::Pencil:
    case Tool::Line:
    case Tool::Rectangle:
    case Tool::Ellipse:
        Run([] {});  // stops text editing; the stroke commits any floating part
        // Must follow Run, which clears any drag. The path starts with the pressed pixel, as
        // DrawPreview reads its last element.
        drag = Drag{.kind = Drag::Kind::Draw, .code = code, .anchor = pixel, .grab = {}, .path = {pixel}};
        DrawPreview(pixel);
        break;
    // No drag is started, so the moves and the release that follow are ignored.
    case Tool::Fill: Run([&] { canvas.Fill(pixel, code); }); break;
    // Reads the composed picture, so floating parts can be picked from too. A click off the logo
    // picks no grey but still goes back to the earlier tool.
    case Tool::Picker:
        if (OnLogo(pixel)) {
            const std::uint8_t picked = CodeAt(canvas.Composed(), pixel.x, pixel.y);
            button == Qt::RightButton ? SetCodes(leftCode, picked) : SetCodes(picked, rightCode);
        }
        SetTool(toolBeforePicker);
        break;
    case Tool::Text: PressText(pixel); break;
    case Tool::Select: PressSelect(pixel); break;
    }
    Refresh();
}

// Three cases: a press on the floating text drags it, a press elsewhere with text or another part
// pending places that, and otherwise new text starts here.
void TEditWindow::PressText(Point pixel) {
    const std::optional<Rect> layer = canvas.Selection();
    if (textLayer && canvas.HasFloating() && layer && layer->Contains(pixel)) {
        // Set without Run, which would clear textLayer and end the editing. grab is the press
        // point's offset inside the text, so the text does not jump to the pointer.
        drag = Drag{
            .kind = Drag::Kind::Move, .code = 0, .anchor = pixel, .grab = {pixel.x - layer->x, pixel.y - layer->y}};
        return;
    }
    // A click outside the text places it; the next click starts new text.
    if (textLayer || canvas.HasFloating()) {
        Run([this] { canvas.Commit(); });
        return;
    }
    textLayer = true;
    textAt = pixel;
    // Floats whatever the field already holds; selecting it all then lets the first key replace
    // it.
    RenderText();
    textEdit->setFocus();
    textEdit->selectAll();
}

void TEditWindow::PressSelect(Point pixel) {
    // Read before Lift runs, so the grab offset comes from the rectangle that was pressed.
    const std::optional<Rect> selected = canvas.Selection();
    if (selected && selected->Contains(pixel)) {
        Run([this] { canvas.Lift(); });
        // With the selection at x = 10 and a press at 13, grab.x is 3; dragging to 20 then puts
        // the part at 17.
        drag = Drag{.kind = Drag::Kind::Move,
                    .code = 0,
                    .anchor = pixel,
                    .grab = {pixel.x - selected->x, pixel.y - selected->y}};
        return;
    }
    Run([this] { canvas.Deselect(); });
    drag = Drag{.kind = Drag::Kind::Band, .code = 0, .anchor = pixel};
    // Clipped for display only; Released builds the selection again from the two corners.
    band = ClipToLogo(RectFromCorners(pixel, pixel));
}

void TEditWindow::Dragged(Point pixel) {
    // Escape or any other command can end the drag while the button is still down; the moves that
    // follow then do nothing.
    if (!drag)
        return;
    switch (drag->kind) {
    case Drag::Kind::Draw: DrawPreview(pixel); break;
    case Drag::Kind::Band: band = ClipToLogo(RectFromCorners(drag->anchor, pixel)); break;
    case Drag::Kind::Move:
        canvas.MoveFloatingTo({pixel.x - drag->grab.x, pixel.y - drag->grab.y});
        // textAt follows the part, or the next key typed would render the text back at its old
        // place.
        if (textLayer)
            textAt = {pixel.x - drag->grab.x, pixel.y - drag->grab.y};
        break;
    }
    Refresh();
}

// Draws on a copy of the composed picture and leaves the canvas alone until Released, so dropping
// the drag needs no undoing. Each call starts from a fresh copy, so a line or shape replaces its
// last preview while the pencil redraws its whole path.
void TEditWindow::DrawPreview(Point to) {
    // Several mouse moves can fall in one logo pixel, which is stored once.
    if (drag->path.back() != to)
        drag->path.push_back(to);
    LogoCodes shown = canvas.Composed();
    const Shape shape = commands.filled->isChecked() ? Shape::Filled : Shape::Outline;
    switch (tool) {
    case Tool::Pencil: DrawPolyline(shown, drag->path, drag->code); break;
    case Tool::Line: DrawLine(shown, drag->anchor, to, drag->code); break;
    case Tool::Rectangle: DrawRectangle(shown, drag->anchor, to, drag->code, shape); break;
    case Tool::Ellipse: DrawEllipse(shown, drag->anchor, to, drag->code, shape); break;
    default: break;
    }
    preview = shown;
}

void TEditWindow::Released(Point pixel) {
    if (!drag)
        return;
    // Takes in the release point first: the pencil path gets its last pixel and a moved part its
    // final position.
    Dragged(pixel);
    // Takes the drag and clears it in one step, so moves after the release find none.
    const Drag done = *std::exchange(drag, std::nullopt);
    const Shape shape = commands.filled->isChecked() ? Shape::Filled : Shape::Outline;
    // Refresh prefers a preview to the canvas, so a leftover one would hide the finished stroke.
    preview.reset();
    switch (done.kind) {
    case Drag::Kind::Draw:
        switch (tool) {
        case Tool::Pencil: canvas.Pencil(done.path, done.code); break;
        case Tool::Line: canvas.Line(done.anchor, pixel, done.code); break;
        case Tool::Rectangle: canvas.Rectangle(done.anchor, pixel, done.code, shape); break;
        case Tool::Ellipse: canvas.Ellipse(done.anchor, pixel, done.code, shape); break;
        default: break;
        }
        break;
    case Drag::Kind::Band:
        // A click without a drag only deselects.
        if (done.anchor != pixel)
            canvas.Select(RectFromCorners(done.anchor, pixel));
        band.reset();
        break;
    // The call to Dragged above has already moved the part.
    case Drag::Kind::Move: break;
    }
    Refresh();
}

// Off the logo the last message stays.
void TEditWindow::Hovered(Point pixel) {
    if (!OnLogo(pixel))
        return;
    const std::uint8_t code = CodeAt(canvas.Composed(), pixel.x, pixel.y);
    statusBar()->showMessage(QStringLiteral("%1, %2   %3").arg(pixel.x).arg(pixel.y).arg(tr(kGreyNames[code])));
}

// Every reset comes before the command, so the command sees no gesture or text layer. Callers that
// want a drag or text layer afterwards must set it after Run returns, and those that depend on the
// old state must read it before. Floating text stays afloat but can no longer be edited. The
// command runs before Run returns, so it may capture locals by reference.
void TEditWindow::Run(const std::function<void()>& command) {
    drag.reset();
    preview.reset();
    band.reset();
    textLayer = false;
    command();
    Refresh();
}

// Replaces the floating text with a new rendering of the field's text, font, size, edges and left
// grey. It does nothing while no text is being edited, so the fields can change freely.
void TEditWindow::RenderText() {
    if (!textLayer)
        return;
    QFont font = textFont->currentFont();
    // Pixel size rather than points, so the height is in logo pixels whatever the screen's
    // resolution.
    font.setPixelSize(textSize->value());
    const CodeGrid grid = RenderTextCodes(textEdit->text(), font, leftCode,
                                          textSmooth->isChecked() ? TextEdges::Smooth : TextEdges::Sharp);
    // Takes away the previous rendering before the new one floats. With an empty field nothing
    // floats, but textLayer stays set and the next letter appears at textAt.
    canvas.Cancel();
    if (!grid.cells.empty())
        canvas.Float(grid, textAt);
    Refresh();
}

void TEditWindow::TextEdited() {
    // Typing with no text on the logo starts it where the last text was.
    if (!textLayer) {
        if (tool != Tool::Text)
            SetTool(Tool::Text);
        // Places any other floating part, such as a paste, which RenderText would otherwise
        // cancel. textLayer is set afterwards because Run clears it.
        Run([this] { canvas.Commit(); });
        textLayer = true;
    }
    RenderText();
}

// The one place where the model's state reaches the views and actions; call it after any change to
// the canvas, preview or band. A running preview and band take precedence over the canvas's own
// picture and selection.
void TEditWindow::Refresh() {
    const LogoCodes shown = preview ? *preview : canvas.Composed();
    canvasView->SetCodes(shown);
    canvasView->SetSelection(band ? band : canvas.Selection());
    phone->SetCodes(shown);
    setWindowModified(canvas.Modified());
    const bool selected = canvas.Selection().has_value();
    commands.undo->setEnabled(canvas.CanUndo());
    commands.redo->setEnabled(canvas.CanRedo());
    commands.cut->setEnabled(selected);
    commands.copy->setEnabled(selected);
    commands.deleteSelection->setEnabled(selected);
    commands.paste->setEnabled(canvas.HasClipboard());
}

void TEditWindow::UpdateTitle() {
    // Qt shows [*] as an asterisk only while setWindowModified is on, so Refresh can switch it
    // without a new title.
    setWindowTitle(tr("%1[*] - Logo Editor").arg(DocumentName()));
}

void TEditWindow::Undo() {
    Run([this] { canvas.Undo(); });
}

void TEditWindow::Redo() {
    Run([this] { canvas.Redo(); });
}

void TEditWindow::Cut() {
    Run([this] { canvas.Cut(); });
}

void TEditWindow::Copy() {
    Run([this] { canvas.Copy(); });
}

void TEditWindow::Paste() {
    // Read before the command changes the selection: the part lands on the selection's top left
    // corner, or on 0, 0 without one.
    const std::optional<Rect> selected = canvas.Selection();
    Run([&] { canvas.Paste(selected ? Point{selected->x, selected->y} : Point{0, 0}); });
    // The pasted part is there to be dragged into place.
    if (canvas.HasFloating())
        SetTool(Tool::Select);
}

void TEditWindow::DeleteSelection() {
    Run([this] { canvas.DeleteSelection(); });
}

void TEditWindow::SelectAll() {
    Run([this] { canvas.SelectAll(); });
    SetTool(Tool::Select);
}

// Undoes one level per press: first a running drag, then a floating part or text, then the
// selection. A part dropped mid-drag stays where it was moved to, and a second press cancels it.
void TEditWindow::Escape() {
    if (drag) {
        Run([] {});  // drops the drag and its preview
        return;
    }
    // Read before Run, which clears textLayer.
    const bool floating = textLayer || canvas.HasFloating();
    Run([&] { floating ? canvas.Cancel() : canvas.Deselect(); });
}

void TEditWindow::Commit() {
    Run([this] { canvas.Commit(); });
}

void TEditWindow::FlipHorizontal() {
    Run([this] { canvas.FlipHorizontal(); });
}

void TEditWindow::FlipVertical() {
    Run([this] { canvas.FlipVertical(); });
}

void TEditWindow::Invert() {
    Run([this] { canvas.Invert(); });
}

void TEditWindow::Clear() {
    Run([this] { canvas.Clear(); });
}

void TEditWindow::SwapGreys() {
    SetCodes(rightCode, leftCode);
}

// Qt flips the action's check mark before it emits triggered, so this reads the new state.
void TEditWindow::ToggleGrid() {
    canvasView->SetGridShown(commands.grid->isChecked());
}

// At 12 the zoom stays as it is.
void TEditWindow::ZoomIn() {
    canvasView->SetZoom(std::min(canvasView->Zoom() + 1, kMaxZoom));
}

void TEditWindow::ZoomOut() {
    canvasView->SetZoom(std::max(canvasView->Zoom() - 1, kMinZoom));
}

// The menu needs a function returning void; Save itself tells closeEvent whether the file was
// written.
void TEditWindow::SaveCommand() {
    Save();
}

void TEditWindow::SaveAsCommand() {
    SaveAs();
}

bool TEditWindow::Save() {
    return filePath.isEmpty() ? SaveAs() : WriteTo(filePath);
}

bool TEditWindow::SaveAs() {
    const std::optional<QString> chosen = AskSavePath();
    if (!chosen || chosen->isEmpty())
        return false;
    QString path = *chosen;
    // Only a name without any suffix gets one: "logo" becomes "logo.bmp", while "logo.old" stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".bmp");
    return WriteTo(path);
}

// Returns nothing when the dialog is cancelled.
std::optional<QString> TEditWindow::AskSavePath() {
    if (chooseSavePath)
        return chooseSavePath();
    const QString start = filePath.isEmpty() ? DocumentName() : filePath;
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Logo As"), start, tr("Logo pictures (*.bmp)"));
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

bool TEditWindow::WriteTo(const QString& path) {
    // Codes are written from the placed picture, so a floating part is committed first. It stays
    // placed even if the write fails.
    Run([this] { canvas.Commit(); });
    const std::filesystem::path target(QFile::encodeName(path).toStdString());
    // A returned text is the reason for the failure. The path and the modified mark are then
    // untouched, so a failed Save As keeps the document's old name.
    if (const auto failure = WriteFileReplacing(target, EncodeLogoBmp(canvas.Codes()))) {
        QMessageBox::warning(this, tr("Save Logo"), QString::fromStdString(*failure));
        return false;
    }
    filePath = path;
    // Comes before Refresh, which reads Modified to clear the title's asterisk.
    canvas.MarkSaved();
    UpdateTitle();
    Refresh();
    statusBar()->showMessage(tr("Saved %1").arg(DocumentName()));
    return true;
}

// Hands over the logo without marking it saved, so closing still asks about changes that are in no
// file.
void TEditWindow::Use() {
    Run([this] { canvas.Commit(); });
    emit LogoUsed(canvas.Codes(), DocumentName());
    statusBar()->showMessage(tr("The main window now holds this logo."));
}

void TEditWindow::closeEvent(QCloseEvent* event) {
    if (!canvas.Modified()) {
        event->accept();
        return;
    }
    QMessageBox question(QMessageBox::Question, tr("Logo Editor"),
                         tr("Save the changes to %1 before closing?").arg(DocumentName()),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setDefaultButton(QMessageBox::Save);
    switch (question.exec()) {
    // Save returns false when the file dialog is cancelled or the write fails; the window then
    // stays open and the drawing is kept.
    case QMessageBox::Save: Save() ? event->accept() : event->ignore(); break;
    case QMessageBox::Discard: event->accept(); break;
    default: event->ignore(); break;
    }
}
