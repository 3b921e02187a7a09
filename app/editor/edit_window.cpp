/*
 * Turns canvas gestures, keys, menu commands and text-panel edits into calls on the current tool
 * or on the LogoCanvas, then shows the result and hands changes to the document. Input handlers
 * reach the tool through Current(), while most canvas commands pass through Run, which first ends
 * any gesture and detaches the text. Both end in Refresh, which redraws the views and pushes the
 * canvas when its revision has moved. In the other direction, the document's Changed signal leads
 * to FollowDocument, which applies the lock and takes over foreign codes. The cursor, the two
 * greys and the text box are shared state that mouse, keyboard and panel all work on.
 */
#include "app/editor/edit_window.hpp"

#include "app/editor/edit_clipboard.hpp"
#include "app/editor/text_panel.hpp"
#include "app/document/logo_document_model.hpp"
#include "app/document/logo_files.hpp"
#include "widgets/window_placement.hpp"

#include "document/logo_document.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include <variant>

namespace {

// ZoomIn and ZoomOut step by one and clamp to this range, so zooming in at 12 stays at 12. The
// canvas view's starting zoom of 6 lies inside it.
constexpr int kMinZoom = 2;
constexpr int kMaxZoom = 12;

// The upper bounds are exclusive: on the 100 x 58 logo (99, 57) is on it and (100, 57) is not. The
// test is needed because the canvas also reports positions beyond its edges.
bool OnLogo(Point p) {
    return p.x >= 0 && p.y >= 0 && p.x < kLogoWidth && p.y < kLogoHeight;
}

// Moves a point to the nearest logo pixel, each axis by itself: (103, -2) becomes (99, 0).
Point OntoLogo(Point p) {
    return {std::clamp(p.x, 0, kLogoWidth - 1), std::clamp(p.y, 0, kLogoHeight - 1)};
}

// The smallest enlargement the canvas's viewport makes room for without
// scrolling; larger ones scroll on a small screen.
constexpr int kSmallestWholeZoom = 2;

// Asks for room to show the whole canvas at its zoom, and makes do with the
// smallest viewport: the window opens showing it all where the screen lets
// it, and still fits on a small screen.
class CanvasScrollArea : public QScrollArea {
public:
    QSize sizeHint() const override {
        // The frame takes its width on both sides. Without it the viewport would come out smaller
        // than the canvas, and scroll bars would appear.
        const int frame = 2 * frameWidth();
        return widget() != nullptr ? widget()->size() + QSize(frame, frame) : QScrollArea::sizeHint();
    }
    QSize minimumSizeHint() const override {
        const int frame = 2 * frameWidth();
        // The logo at zoom 2 is 200 x 116, plus the frame; the canvas's current zoom plays no part
        // here.
        return QSize(kLogoWidth, kLogoHeight) * kSmallestWholeZoom + QSize(frame, frame);
    }
};

}  // namespace

// Members are initialised in the order the class declares them, so canvas must stay declared
// before pushedRevision. Starting from the canvas's own revision means that opening the window
// does not count as an edit to hand to the document.
TEditWindow::TEditWindow(TLogoDocumentModel& model, TLogoFiles& logoFiles, QWidget* parent)
    : QMainWindow(parent), canvas(model.Loaded() ? model.Codes() : LogoCodes{}), tools(TEditActions::MakeTools()),
      document(&model), files(&logoFiles), pushedRevision(canvas.Revision()) {
    connect(&model, &TLogoDocumentModel::Changed, this, &TEditWindow::FollowDocument);
    // The order matters from here on: the menus, the tool bar and the text panel use the commands,
    // and SetTool and SetCodes end up in the canvas view, the phone and the palette, which are
    // null until BuildCentre has run.
    commands = TEditActions::Create(*this);
    ConnectCommands();
    commands.BuildMenus(*menuBar());
    BuildCentre();
    commands.BuildToolBar(*this);
    addToolBarBreak();
    BuildTextPanel();
    SetTool(Tool::Pencil);
    SetCodes(leftCode, rightCode);  // the marks show from the start
    UpdateTitle();
    UpdatePaste();
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TEditWindow::UpdatePaste);
    canvasView->setFocus();
    Refresh();
    FollowDocument();  // a transfer may hold the document already
    // As large as the whole canvas needs, as far as the screen lets it.
    resize(FittedToScreen(*this, sizeHint()));
    KeepOnScreen(*this);
}

TEditWindow::~TEditWindow() = default;

// The cast is unchecked: it relies on MakeTools putting the TextTool at the index of Tool::Text.
TextTool& TEditWindow::Text() const {
    return static_cast<TextTool&>(*tools[static_cast<std::size_t>(Tool::Text)]);
}

QString TEditWindow::DocumentName() const {
    // The untitled name is the document's, worded in the user's language.
    if (document->Loaded() && document->Name() != QLatin1String(kUntitledLogoName))
        return document->Name();  // an imported logo is named after its picture
    return QCoreApplication::translate("LogoDocument", kUntitledLogoName);
}

void TEditWindow::ConnectCommands() {
    const TEditActions& a = commands;
    // Listens to triggered, which Qt emits when an action is activated but not on setChecked.
    // SetTool can therefore check its action without being called again.
    const auto on = [this](QAction* action, void (TEditWindow::*run)()) {
        connect(action, &QAction::triggered, this, run);
    };
    on(a.save, &TEditWindow::SaveCommand);
    on(a.saveAs, &TEditWindow::SaveAsCommand);
    // Goes through QWidget::close, so the command reaches closeEvent just as the window's close
    // button does.
    connect(a.close, &QAction::triggered, this, &QWidget::close);
    on(a.undo, &TEditWindow::Undo);
    on(a.redo, &TEditWindow::Redo);
    on(a.cut, &TEditWindow::Cut);
    on(a.copy, &TEditWindow::Copy);
    on(a.paste, &TEditWindow::Paste);
    on(a.deleteSelection, &TEditWindow::DeleteSelection);
    on(a.selectAll, &TEditWindow::SelectAll);
    on(a.deselect, &TEditWindow::Escape);
    on(a.commit, &TEditWindow::Commit);
    on(a.flipHorizontal, &TEditWindow::FlipHorizontal);
    on(a.flipVertical, &TEditWindow::FlipVertical);
    on(a.invert, &TEditWindow::Invert);
    on(a.clear, &TEditWindow::Clear);
    on(a.swapGreys, &TEditWindow::SwapGreys);
    on(a.grid, &TEditWindow::ToggleGrid);
    on(a.zoomIn, &TEditWindow::ZoomIn);
    on(a.zoomOut, &TEditWindow::ZoomOut);
    // The index is the tool's kind, so the actions must stand in the order of ToolKind. The same
    // holds for the greys below, whose index is the code itself.
    for (std::size_t i = 0; i < a.tools.size(); ++i)
        connect(a.tools[i], &QAction::triggered, this, [this, i] { SetTool(static_cast<Tool>(i)); });
    for (std::size_t code = 0; code < a.leftGreys.size(); ++code)
        connect(a.leftGreys[code], &QAction::triggered, this,
                [this, code] { SetCodes(static_cast<std::uint8_t>(code), rightCode); });
}

void TEditWindow::BuildCentre() {
    canvasView = new TCanvasView;
    canvasView->setObjectName(QStringLiteral("canvas"));
    auto* scroll = new CanvasScrollArea;
    scroll->setWidget(canvasView);
    scroll->setAlignment(Qt::AlignCenter);
    // The canvas takes the keyboard itself; the area around it is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);

    phone = new TPhoneDisplay;
    phone->setObjectName(QStringLiteral("phone"));
    phone->setToolTip(tr("The logo as the phone shows it"));
    phone->setAccessibleName(phone->toolTip());  // a picture, to a screen reader
    greys = new TGreyPalette;
    greys->setObjectName(QStringLiteral("greys"));
    auto* side = new QVBoxLayout;
    side->addWidget(phone);
    side->addWidget(new QLabel(tr("Greys (left and right button):")));
    side->addWidget(greys);
    side->addStretch();

    auto* centre = new QWidget;
    auto* layout = new QHBoxLayout(centre);
    // The stretch of 1 gives extra width to the canvas area; the side column keeps to what it
    // needs.
    layout->addWidget(scroll, 1);
    layout->addLayout(side);
    setCentralWidget(centre);

    connect(canvasView, &TCanvasView::Pressed, this, &TEditWindow::Pressed);
    connect(canvasView, &TCanvasView::Dragged, this, &TEditWindow::Dragged);
    connect(canvasView, &TCanvasView::Released, this, &TEditWindow::Released);
    connect(canvasView, &TCanvasView::Hovered, this, &TEditWindow::Hovered);
    connect(canvasView, &TCanvasView::Nudged, this, &TEditWindow::Nudged);
    connect(canvasView, &TCanvasView::SpacePressed, this, &TEditWindow::SpacePressed);
    canvasView->setAccessibleName(tr("Logo canvas"));
    connect(greys, &TGreyPalette::Picked, this, [this](std::uint8_t code, Qt::MouseButton button) {
        button == Qt::RightButton ? SetCodes(leftCode, code) : SetCodes(code, rightCode);
    });
    statusBar()->showMessage(tr("Left and right buttons draw in their greys; X swaps them."));
}

void TEditWindow::BuildTextPanel() {
    textPanel = new TTextPanel(commands, this);
    addToolBar(textPanel);
    connect(textPanel, &TTextPanel::TextEdited, this, &TEditWindow::TextEdited);
    connect(textPanel, &TTextPanel::StyleChanged, this, &TEditWindow::RenderText);
    connect(textPanel, &TTextPanel::Nudged, this, &TEditWindow::Nudged);
}

// Leaving the text tool places an open text first, while its box still exists. Choosing the text
// tool again with a box open keeps that box.
void TEditWindow::SetTool(Tool newTool) {
    if (newTool != Tool::Text && Text().Box())
        PlaceText();
    // Choosing the picker while it is already current must not record it as the tool to return to,
    // or a pick would lead back to the picker.
    if (newTool == Tool::Picker && tool != Tool::Picker)
        toolBeforePicker = tool;
    // Current() depends on tool, so the outgoing tool is cancelled before the member changes.
    Current().Cancel(canvas);
    tool = newTool;
    commands.tools[static_cast<std::size_t>(tool)]->setChecked(true);
    // T and typing: the text starts at the keyboard cursor.
    if (tool == Tool::Text && !Text().Box())
        StartText(cursor);
    Refresh();
}

// An open text is drawn again in the new left grey; with no text box RenderText returns at once.
void TEditWindow::SetCodes(std::uint8_t left, std::uint8_t right) {
    leftCode = left;
    rightCode = right;
    greys->SetCodes(leftCode, rightCode);
    RenderText();
}

void TEditWindow::Pressed(Point pixel, Qt::MouseButton button) {
    const Stroke stroke{button == Qt::RightButton ? rightCode : leftCode,
                        commands.filled->isChecked() ? Shape::Filled : Shape::Outline};
    if (OnLogo(pixel))
        cursor = pixel;
    // Taken before the press, which may itself land the text and close the box. The comparison
    // afterwards tells that case from a press that leaves the box open.
    const bool textShown = Text().Box() && canvas.HasFloating();
    Current().Press(canvas, pixel, stroke);
    // The grey goes to the button that picked it, the other button keeps its own, and the tool
    // used before the picker comes back.
    if (const std::optional<std::uint8_t> picked = Current().TakePicked()) {
        button == Qt::RightButton ? SetCodes(leftCode, *picked) : SetCodes(*picked, rightCode);
        SetTool(toolBeforePicker);
    }
    if (tool == Tool::Text) {
        if (textShown && !Text().Box())
            PlaceText();  // the click landed the text
        else if (Text().Box() && !Text().Busy())
            StartText(pixel);
    }
    Refresh();
}

// Escape can end a gesture while the mouse button is still down; the drags that still arrive are
// ignored here.
void TEditWindow::Dragged(Point pixel) {
    if (!Current().Busy())
        return;
    Current().Drag(canvas, pixel);
    Refresh();
}

void TEditWindow::Released(Point pixel) {
    Current().Release(canvas, pixel);
    Refresh();
}

void TEditWindow::Hovered(Point pixel) {
    if (!OnLogo(pixel))
        return;
    const std::uint8_t code = CodeAt(Codes(), pixel.x, pixel.y);
    statusBar()->showMessage(QStringLiteral("%1, %2   %3").arg(pixel.x).arg(pixel.y).arg(TEditActions::GreyName(code)));
}

// The first case that applies takes the step: an open text box, then a running gesture, then a
// selection, then the cursor alone. Only the cursor is held on the logo here; text and selection
// get their target unclamped, so a selection at x 95 moved by 8 is sent to 103.
void TEditWindow::Nudged(int dx, int dy) {
    if (const std::optional<Point> box = Text().Box()) {
        Text().MoveTo(canvas, {box->x + dx, box->y + dy});
    } else if (Current().Busy()) {
        MoveCursor({cursor.x + dx, cursor.y + dy});
        Current().Drag(canvas, cursor);
    } else if (const std::optional<Rect> selected = canvas.Selection()) {
        // Only a floating part can be moved, so the selection is lifted first. The target is
        // reckoned from the rectangle read before the lift.
        canvas.Lift();
        canvas.MoveFloatingTo({selected->x + dx, selected->y + dy});
    } else {
        MoveCursor({cursor.x + dx, cursor.y + dy});
    }
    Refresh();
}

void TEditWindow::SpacePressed() {
    // Space presses with the left button's grey at the keyboard cursor; a
    // shape takes a second Space for its other corner.
    if (Current().Busy()) {
        Released(cursor);
        return;
    }
    Pressed(cursor, Qt::LeftButton);
    // A tool that needs one press is released at once, so Space makes a complete click. Otherwise
    // the gesture stays open, the arrows drag it and the next Space ends it at the cursor.
    if (!Current().TwoPresses())
        Released(cursor);
}

// With the check in Pressed, this keeps the cursor on the logo at all times.
void TEditWindow::MoveCursor(Point to) {
    cursor = OntoLogo(to);
}

// The gesture and the text box must be gone before the command changes the canvas beneath them.
// The command finishes before Run returns, so callers may capture locals by reference.
void TEditWindow::Run(const std::function<void()>& command) {
    Current().Cancel(canvas);
    Text().Forget();
    command();
    Refresh();
}

void TEditWindow::StartText(Point at) {
    Text().Start(canvas, at);
    textPanel->StartNewText();
    textPanel->field->setFocus();
}

void TEditWindow::RenderText() {
    if (!Text().Box())
        return;
    // A fitted grid of 90 x 20 goes to (5, 19); an odd remainder is rounded down, so a width of 91
    // gives x 4.
    const TTextPanel::Rendered rendered = textPanel->Render(leftCode);
    // Fitted text fills the logo: it is centred on it.
    if (rendered.fitted)
        Text().MoveTo(canvas, {(kLogoWidth - rendered.grid.width) / 2, (kLogoHeight - rendered.grid.height) / 2});
    Text().Show(canvas, rendered.grid);
    Refresh();
}

void TEditWindow::TextEdited() {
    // Typing with no text box open starts one at the keyboard cursor.
    if (!Text().Box()) {
        // The box is opened before the tool changes. Otherwise SetTool would find none and call
        // StartText, which begins a new text in the panel the user is typing in.
        Text().Start(canvas, cursor);
        if (tool != Tool::Text)
            SetTool(Tool::Text);
    }
    RenderText();
}

void TEditWindow::PlaceText() {
    // Read before Place, which ends the floating text. A text at y 10 and 12 high puts the cursor
    // at y 24; one at y 50 and 8 high would give 60, which MoveCursor holds at 57.
    const std::optional<Rect> placed = Text().Box() && canvas.HasFloating() ? canvas.Selection() : std::nullopt;
    Text().Place(canvas);
    // The next text starts below this one, not on top of it.
    if (placed)
        MoveCursor({placed->x, placed->y + placed->height + 2});
    canvasView->setFocus();
    Refresh();
}

void TEditWindow::Refresh() {
    // The views get the tool's preview, but PushToDocument sends Codes(), so an unfinished shape
    // is seen here without reaching the document.
    const LogoCodes shown = Current().Preview(canvas);
    canvasView->SetCodes(shown);
    canvasView->SetSelection(Current().Frame(canvas));
    canvasView->SetKeyboardCursor(cursor);
    canvasView->setAccessibleDescription(tr("%1 tool, cursor at %2, %3")
                                             .arg(commands.tools[static_cast<std::size_t>(tool)]->text().remove('&'))
                                             .arg(cursor.x)
                                             .arg(cursor.y));
    phone->SetCodes(shown);
    PushToDocument();
    setWindowModified(document->Modified());
    const bool selected = canvas.Selection().has_value();
    commands.cut->setEnabled(selected);
    commands.copy->setEnabled(selected);
    commands.deleteSelection->setEnabled(selected);
    commands.ShowHistory(canvas);
}

void TEditWindow::PushToDocument() {
    // A change held back by the lock is not recorded as pushed, so a Refresh after the lock ends
    // still hands it over.
    if (document->Locked() || canvas.Revision() == pushedRevision)
        return;
    // Recorded before Edit, so a Refresh reached through the document's Changed signal does not
    // push the same revision again.
    pushedRevision = canvas.Revision();
    document->Edit(Codes());
}

void TEditWindow::UpdatePaste() {
    commands.paste->setEnabled(TEditClipboard::HoldsPicture());
}

void TEditWindow::UpdateTitle() {
    // Qt replaces [*] with its modified mark while setWindowModified is true, and with nothing
    // otherwise.
    setWindowTitle(tr("%1[*] - Logo Editor").arg(DocumentName()));
}

void TEditWindow::Undo() {
    Run([this] { canvas.Undo(); });
}

void TEditWindow::Redo() {
    Run([this] { canvas.Redo(); });
}

void TEditWindow::Cut() {
    std::optional<CodeGrid> cut;
    Run([&] { cut = canvas.Cut(); });
    // With nothing to cut, the clipboard keeps what it held.
    if (cut)
        TEditClipboard::Put(*cut);
}

void TEditWindow::Copy() {
    Run([] {});  // text being typed becomes a plain floating part
    if (const std::optional<CodeGrid> copied = canvas.Copy())
        TEditClipboard::Put(*copied);
}

void TEditWindow::Paste() {
    // The picture is read before Run, so a failed read leaves a gesture or an open text as it was.
    std::variant<CodeGrid, QString> taken = TEditClipboard::Take(this);
    if (const auto* why = std::get_if<QString>(&taken)) {
        statusBar()->showMessage(*why);
        return;
    }
    if (document->Locked())
        return;  // a transfer began while the picture was read
    // Read before the paste changes the selection: the part lands at the old selection's top left
    // corner, or at (0, 0) without one.
    const std::optional<Rect> selected = canvas.Selection();
    Run([&] {
        canvas.Paste(std::get<CodeGrid>(std::move(taken)), selected ? Point{selected->x, selected->y} : Point{0, 0});
    });
    // The pasted part is there to be dragged into place.
    SetTool(Tool::Select);
}

void TEditWindow::DeleteSelection() {
    Run([this] { canvas.DeleteSelection(); });
}

void TEditWindow::SelectAll() {
    Run([this] { canvas.SelectAll(); });
    SetTool(Tool::Select);
}

void TEditWindow::Escape() {
    if (Current().Busy()) {
        Run([] {});  // drops the gesture and its preview
        return;
    }
    // Handled apart from Run, whose Forget would leave the text behind as a plain floating part
    // instead of dropping it.
    if (Text().Box()) {
        Text().Drop(canvas);
        canvasView->setFocus();
        Refresh();
        return;
    }
    const bool floating = canvas.HasFloating();
    Run([&] { floating ? canvas.Cancel() : canvas.Deselect(); });
}

void TEditWindow::Commit() {
    // Open text goes through PlaceText, which also moves the cursor below it and returns the focus
    // to the canvas.
    if (Text().Box()) {
        PlaceText();
        return;
    }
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
    // Both greys are passed by value, so assigning the first does not spoil the second.
    SetCodes(rightCode, leftCode);
}

void TEditWindow::ToggleGrid() {
    // Qt flips a checkable action before it emits triggered, so isChecked already gives the new
    // state.
    canvasView->SetGridShown(commands.grid->isChecked());
}

void TEditWindow::ZoomIn() {
    canvasView->SetZoom(std::min(canvasView->Zoom() + 1, kMaxZoom));
}

void TEditWindow::ZoomOut() {
    canvasView->SetZoom(std::max(canvasView->Zoom() - 1, kMinZoom));
}

void TEditWindow::SaveCommand() {
    Save();
}

void TEditWindow::SaveAsCommand() {
    SaveAs();
}

bool TEditWindow::Save() {
    // Lands a floating part, and Run's Refresh brings the document up to date before the file
    // service is called. The part stays landed even when nothing is written.
    Run([this] { canvas.Commit(); });
    return Saved(files->Save(this));
}

bool TEditWindow::SaveAs() {
    Run([this] { canvas.Commit(); });
    return Saved(files->SaveAs(this));
}

bool TEditWindow::Saved(bool written) {
    if (!written)
        return false;
    canvas.MarkSaved();
    // Saving under another name can change the document's name, so the title is built again.
    UpdateTitle();
    Refresh();
    statusBar()->showMessage(tr("Saved %1").arg(DocumentName()));
    return true;
}

void TEditWindow::closeEvent(QCloseEvent* event) {
    // The document keeps the changes, a floating part landed: the program
    // asks about them once, when it closes.
    Run([this] { canvas.Commit(); });
    event->accept();
}

void TEditWindow::ShowCentredOn(const QWidget& mainWindow) {
    const QRect main = mainWindow.frameGeometry();
    // The callback holds its own copy of the main window's rectangle, title bar and borders
    // included.
    PlaceByFrame(*this, [main](const QSize& outerSize) { return CentredOn(main, outerSize); });
    show();
}

void TEditWindow::FollowDocument() {
    // The lock comes first: when it ends, ShowLock's Refresh hands over any waiting change before
    // the codes are compared below.
    if (document->Locked() != shownLocked)
        ShowLock(document->Locked());
    UpdateTitle();
    setWindowModified(document->Modified());
    // A logo opened or imported meanwhile replaces the drawing.
    if (document->Loaded() && document->Codes() != Codes()) {
        canvas = LogoCanvas(document->Codes());
        pushedRevision = canvas.Revision();  // the document's own codes: nothing to hand back
        Refresh();
    }
}

void TEditWindow::ShowLock(bool locked) {
    // Viewing stays; whatever would change the logo waits for the transfer.
    shownLocked = locked;
    canvasView->setEnabled(!locked);
    for (QAction* action : actions()) {
        if (action != commands.close && action != commands.grid && action != commands.zoomIn &&
            action != commands.zoomOut && action != commands.copy)
            action->setEnabled(!locked);
    }
    if (locked)
        statusBar()->showMessage(
            tr("The logo is being sent to the phone; it can be changed again when the upload has ended."));
    else
        statusBar()->clearMessage();
    // The loop has just enabled every action it touched, so those that depend on the clipboard,
    // the selection or the history are set again from the present state.
    if (!locked) {
        UpdatePaste();
        Refresh();
    }
}
