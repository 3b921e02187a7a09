#include "app/editor/edit_window.hpp"

#include "app/logo_document_model.hpp"
#include "forms/window_placement.hpp"

#include "document/logo_document.hpp"
#include "editor/clip.hpp"
#include "logo/logo_file.hpp"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

namespace {

constexpr int kMinZoom = 2;
constexpr int kMaxZoom = 12;

// The tools: a new one is a class in editor/tools.hpp and a row here, in
// ToolKind's order.
struct ToolInfo {
    ToolKind kind;
    const char* key;
    const char* text;
    std::unique_ptr<Tool> (*make)();
};

constexpr std::array<ToolInfo, TEditWindow::kToolCount> kTools = {{
    {ToolKind::Pencil, "P", QT_TRANSLATE_NOOP("TEditWindow", "&Pencil"), MakePencil},
    {ToolKind::Line, "L", QT_TRANSLATE_NOOP("TEditWindow", "&Line"), MakeLine},
    {ToolKind::Rectangle, "R", QT_TRANSLATE_NOOP("TEditWindow", "&Rectangle"), MakeRectangle},
    {ToolKind::Ellipse, "E", QT_TRANSLATE_NOOP("TEditWindow", "&Ellipse"), MakeEllipse},
    {ToolKind::Fill, "F", QT_TRANSLATE_NOOP("TEditWindow", "&Fill"), MakeFill},
    {ToolKind::Text, "T", QT_TRANSLATE_NOOP("TEditWindow", "&Text"), MakeText},
    {ToolKind::Select, "S", QT_TRANSLATE_NOOP("TEditWindow", "&Select"), MakeSelect},
    {ToolKind::Picker, "I", QT_TRANSLATE_NOOP("TEditWindow", "Pic&k grey"), MakePicker},
}};

constexpr bool InToolOrder() {
    for (std::size_t i = 0; i < kTools.size(); ++i)
        if (static_cast<std::size_t>(kTools[i].kind) != i)
            return false;
    return true;
}
static_assert(InToolOrder(), "kTools lists the tools in ToolKind's order");

// The history steps' names, in Step's order: "Undo Line".
constexpr std::array<const char*, 14> kStepNames = {QT_TRANSLATE_NOOP("TEditWindow", "Pencil"),
                                                    QT_TRANSLATE_NOOP("TEditWindow", "Line"),
                                                    QT_TRANSLATE_NOOP("TEditWindow", "Rectangle"),
                                                    QT_TRANSLATE_NOOP("TEditWindow", "Ellipse"),
                                                    QT_TRANSLATE_NOOP("TEditWindow", "Fill"),
                                                    QT_TRANSLATE_NOOP("TEditWindow", "Text"),
                                                    QT_TRANSLATE_NOOP("TEditWindow", "Paste"),
                                                    QT_TRANSLATE_NOOP("TEditWindow", "Move"),
                                                    QT_TRANSLATE_NOOP("TEditWindow", "Cut"),
                                                    QT_TRANSLATE_NOOP("TEditWindow", "Delete"),
                                                    QT_TRANSLATE_NOOP("TEditWindow", "Flip Horizontally"),
                                                    QT_TRANSLATE_NOOP("TEditWindow", "Flip Vertically"),
                                                    QT_TRANSLATE_NOOP("TEditWindow", "Invert Greys"),
                                                    QT_TRANSLATE_NOOP("TEditWindow", "Clear All")};
static_assert(static_cast<std::size_t>(Step::Clear) + 1 == kStepNames.size());

constexpr int kFirstTextSize = 6;
constexpr int kLastTextSize = 58;

constexpr std::array<const char*, 4> kGreyNames = {
    QT_TRANSLATE_NOOP("TEditWindow", "White"), QT_TRANSLATE_NOOP("TEditWindow", "Light grey"),
    QT_TRANSLATE_NOOP("TEditWindow", "Dark grey"), QT_TRANSLATE_NOOP("TEditWindow", "Black")};

bool OnLogo(Point p) {
    return p.x >= 0 && p.y >= 0 && p.x < kLogoWidth && p.y < kLogoHeight;
}

Point OntoLogo(Point p) {
    return {std::clamp(p.x, 0, kLogoWidth - 1), std::clamp(p.y, 0, kLogoHeight - 1)};
}

// A grid as a picture in the four greys; see-through cells white, as on a
// white logo.
QImage GridImage(const CodeGrid& grid) {
    QImage image(grid.width, grid.height, QImage::Format_RGB32);
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            const std::uint8_t cell = grid.At(x, y);
            image.setPixel(x, y, 0xFF000000u | CodeColour(cell == kSeeThrough ? 0 : cell));
        }
    return image;
}

GreyPicture GreyOf(const QImage& picture) {
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    GreyPicture grey{
        rgba.width(), rgba.height(),
        std::vector<float>(static_cast<std::size_t>(rgba.width()) * static_cast<std::size_t>(rgba.height()))};
    for (int y = 0; y < rgba.height(); ++y)
        GreyRowFromRgba8({rgba.constScanLine(y), static_cast<std::size_t>(rgba.width()) * 4},
                         {grey.grey.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba.width()),
                          static_cast<std::size_t>(rgba.width())});
    return grey;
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
        const int frame = 2 * frameWidth();
        return widget() != nullptr ? widget()->size() + QSize(frame, frame) : QScrollArea::sizeHint();
    }
    QSize minimumSizeHint() const override {
        const int frame = 2 * frameWidth();
        return QSize(kLogoWidth, kLogoHeight) * kSmallestWholeZoom + QSize(frame, frame);
    }
};

// "Pencil (P)": the shortcut in every tooltip, as menus show it.
void ShowShortcutInToolTip(QAction* action) {
    QString text = action->text().remove('&');
    if (!action->shortcut().isEmpty())
        text += QStringLiteral(" (%1)").arg(action->shortcut().toString(QKeySequence::NativeText));
    action->setToolTip(text);
}

}  // namespace

TEditWindow::TEditWindow(const LogoCodes& codes, const QString& filePath, QWidget* parent)
    : QMainWindow(parent), canvas(codes), filePath(filePath) {
    for (const ToolInfo& info : kTools)
        tools[static_cast<std::size_t>(info.kind)] = info.make();
    BuildActions();
    BuildMenus();
    BuildCentre();
    BuildToolBars();
    SetTool(Tool::Pencil);
    UpdateTitle();
    UpdatePaste();
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TEditWindow::UpdatePaste);
    canvasView->setFocus();
    Refresh();
    // As large as the whole canvas needs, as far as the screen lets it.
    resize(FittedToScreen(*this, sizeHint()));
    KeepOnScreen(*this);
}

TEditWindow::~TEditWindow() = default;

TextTool& TEditWindow::Text() const {
    return static_cast<TextTool&>(*tools[static_cast<std::size_t>(Tool::Text)]);
}

QString TEditWindow::DocumentName() const {
    // The untitled name is the document's, worded in the user's language.
    if (document && document->Loaded() && document->Name() != QLatin1String(kUntitledLogoName))
        return document->Name();  // an imported logo is named after its picture
    return filePath.isEmpty() ? QCoreApplication::translate("LogoDocument", kUntitledLogoName)
                              : QFileInfo(filePath).fileName();
}

QAction* TEditWindow::AddAction(const QString& text, const QList<QKeySequence>& keys, void (TEditWindow::*run)()) {
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    ShowShortcutInToolTip(action);
    if (run)
        connect(action, &QAction::triggered, this, run);
    addAction(action);
    return action;
}

void TEditWindow::BuildActions() {
    Actions& a = commands;
    // Shortcuts are portable key names, never translated: Qt shows them in
    // the user's language, and a translated name would not parse.
    a.save = AddAction(tr("&Save"), {QKeySequence::Save}, &TEditWindow::SaveCommand);
    a.saveAs =
        AddAction(tr("Save &As..."), {QKeySequence(QStringLiteral("Ctrl+Shift+S"))}, &TEditWindow::SaveAsCommand);
    a.use = AddAction(tr("&Use in Main Window"), {QKeySequence(QStringLiteral("Ctrl+U"))}, &TEditWindow::Use);
    a.close = AddAction(tr("&Close"), {QKeySequence(QStringLiteral("Ctrl+W"))}, nullptr);
    connect(a.close, &QAction::triggered, this, &QWidget::close);

    a.undo = AddAction(tr("&Undo"), {QKeySequence(QStringLiteral("Ctrl+Z"))}, &TEditWindow::Undo);
    a.redo =
        AddAction(tr("&Redo"), {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))},
                  &TEditWindow::Redo);
    a.cut = AddAction(tr("Cu&t"), {QKeySequence(QStringLiteral("Ctrl+X"))}, &TEditWindow::Cut);
    a.copy = AddAction(tr("&Copy"), {QKeySequence(QStringLiteral("Ctrl+C"))}, &TEditWindow::Copy);
    a.paste = AddAction(tr("&Paste"), {QKeySequence(QStringLiteral("Ctrl+V"))}, &TEditWindow::Paste);
    a.deleteSelection = AddAction(tr("&Delete"), {QKeySequence(Qt::Key_Delete)}, &TEditWindow::DeleteSelection);
    a.selectAll = AddAction(tr("Select &All"), {QKeySequence(QStringLiteral("Ctrl+A"))}, &TEditWindow::SelectAll);
    a.deselect =
        AddAction(tr("Cancel / D&eselect"),
                  {QKeySequence(Qt::Key_Escape), QKeySequence(QStringLiteral("Ctrl+Shift+A"))}, &TEditWindow::Escape);
    a.commit = AddAction(tr("Place the &Floating Part"),
                         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter),
                          QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
                         &TEditWindow::Commit);

    a.flipHorizontal =
        AddAction(tr("Flip &Horizontally"), {QKeySequence(QStringLiteral("Shift+H"))}, &TEditWindow::FlipHorizontal);
    a.flipVertical =
        AddAction(tr("Flip &Vertically"), {QKeySequence(QStringLiteral("Shift+V"))}, &TEditWindow::FlipVertical);
    a.invert = AddAction(tr("&Invert Greys"), {QKeySequence(QStringLiteral("Ctrl+I"))}, &TEditWindow::Invert);
    a.clear = AddAction(tr("C&lear All"), {QKeySequence(QStringLiteral("Ctrl+Backspace"))}, &TEditWindow::Clear);

    auto* toolGroup = new QActionGroup(this);
    for (int i = 0; i < kToolCount; ++i) {
        QAction* action =
            AddAction(tr(kTools[static_cast<std::size_t>(i)].text),
                      {QKeySequence(QString::fromLatin1(kTools[static_cast<std::size_t>(i)].key))}, nullptr);
        action->setCheckable(true);
        toolGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] { SetTool(static_cast<Tool>(i)); });
        a.tools[static_cast<std::size_t>(i)] = action;
    }
    a.filled = AddAction(tr("Filled S&hapes"), {QKeySequence(QStringLiteral("O"))}, nullptr);
    a.filled->setCheckable(true);
    a.swapGreys =
        AddAction(tr("S&wap Left and Right Greys"), {QKeySequence(QStringLiteral("X"))}, &TEditWindow::SwapGreys);
    for (int code = 0; code < 4; ++code) {
        QAction* action = AddAction(tr("Left Button: %1").arg(tr(kGreyNames[static_cast<std::size_t>(code)])),
                                    {QKeySequence(QString::number(code + 1))}, nullptr);
        connect(action, &QAction::triggered, this,
                [this, code] { SetCodes(static_cast<std::uint8_t>(code), rightCode); });
        a.leftGreys[static_cast<std::size_t>(code)] = action;
    }

    auto* alignGroup = new QActionGroup(this);
    const auto alignment = [&](const QString& text, const char* key) {
        QAction* action = AddAction(text, {QKeySequence(QString::fromLatin1(key))}, &TEditWindow::RenderText);
        action->setCheckable(true);
        alignGroup->addAction(action);
        return action;
    };
    a.alignLeft = alignment(tr("Align &Left"), "Ctrl+L");
    a.alignCentre = alignment(tr("&Centre"), "Ctrl+E");
    a.alignRight = alignment(tr("Align &Right"), "Ctrl+R");
    a.alignLeft->setChecked(true);
    a.bold = AddAction(tr("&Bold"), {QKeySequence(QStringLiteral("Ctrl+B"))}, &TEditWindow::RenderText);
    a.bold->setCheckable(true);
    a.fitWidth =
        AddAction(tr("&Fit to Width"), {QKeySequence(QStringLiteral("Ctrl+Shift+F"))}, &TEditWindow::RenderText);
    a.fitWidth->setCheckable(true);
    a.fitWidth->setToolTip(tr("Fit to width: the largest size that fits on the logo (%1)")
                               .arg(a.fitWidth->shortcut().toString(QKeySequence::NativeText)));

    a.grid = AddAction(tr("Pixel &Grid"), {QKeySequence(QStringLiteral("G"))}, &TEditWindow::ToggleGrid);
    a.grid->setCheckable(true);
    a.grid->setChecked(true);
    a.zoomIn =
        AddAction(tr("Zoom &In"), {QKeySequence::ZoomIn, QKeySequence(QStringLiteral("Ctrl+="))}, &TEditWindow::ZoomIn);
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

    QMenu* text = menuBar()->addMenu(tr("Te&xt"));
    text->addActions({a.alignLeft, a.alignCentre, a.alignRight});
    text->addSeparator();
    text->addActions({a.bold, a.fitWidth});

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
    tools->setObjectName(QStringLiteral("tools"));
    for (QAction* action : commands.tools)
        tools->addAction(action);
    tools->addAction(commands.filled);
    tools->addSeparator();
    tools->addActions({commands.undo, commands.redo});

    addToolBarBreak();
    QToolBar* text = addToolBar(tr("Text"));
    text->setObjectName(QStringLiteral("text"));
    textEdit = new QPlainTextEdit(text);
    textEdit->setPlaceholderText(tr("Text to place"));
    textEdit->setToolTip(
        tr("Text tool (T): type; Enter starts a new line, Ctrl+Enter or a click outside places the text, "
           "Alt+arrows move it, Escape drops it"));
    textEdit->setAccessibleName(tr("Text"));
    textEdit->setTabChangesFocus(true);
    textEdit->setFixedSize(220, 3 * textEdit->fontMetrics().lineSpacing() + 12);
    textEdit->installEventFilter(this);
    textFont = new QFontComboBox(text);
    textFont->setEditable(false);
    textFont->setCurrentFont(QFont(QStringLiteral("DejaVu Sans")));
    textFont->setAccessibleName(tr("Font"));
    textSize = new QSpinBox(text);
    textSize->setRange(kFirstTextSize, kLastTextSize);
    textSize->setValue(14);
    textSize->setSuffix(tr(" px"));
    textSize->setToolTip(tr("Text height in logo pixels"));
    textSize->setAccessibleName(tr("Text size"));
    textSmooth = new QCheckBox(tr("Smooth edges"), text);
    textSmooth->setToolTip(tr("Blend the edges of the letters into the greys"));
    text->addWidget(textEdit);
    text->addWidget(textFont);
    text->addWidget(textSize);
    text->addActions({commands.bold, commands.alignLeft, commands.alignCentre, commands.alignRight, commands.fitWidth});
    text->addWidget(textSmooth);
    connect(textEdit, &QPlainTextEdit::textChanged, this, &TEditWindow::TextEdited);
    connect(textFont, &QFontComboBox::currentFontChanged, this, &TEditWindow::RenderText);
    connect(textSize, &QSpinBox::valueChanged, this, [this] {
        // Choosing a size by hand ends fitting.
        if (!textSize->signalsBlocked())
            commands.fitWidth->setChecked(false);
        RenderText();
    });
    connect(textSmooth, &QCheckBox::toggled, this, &TEditWindow::RenderText);
    // On a narrow screen a tool bar ends in a button for what does not fit;
    // a screen reader names it too.
    for (QToolBar* bar : {tools, text})
        if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            more->setAccessibleName(tr("More"));
}

void TEditWindow::BuildCentre() {
    canvasView = new TCanvasView;
    auto* scroll = new CanvasScrollArea;
    scroll->setWidget(canvasView);
    scroll->setAlignment(Qt::AlignCenter);
    // The canvas takes the keyboard itself; the area around it is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);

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
    connect(canvasView, &TCanvasView::Nudged, this, &TEditWindow::Nudged);
    connect(canvasView, &TCanvasView::SpacePressed, this, &TEditWindow::SpacePressed);
    canvasView->setAccessibleName(tr("Logo canvas"));
    connect(greys, &TGreyPalette::Picked, this, [this](std::uint8_t code, Qt::MouseButton button) {
        button == Qt::RightButton ? SetCodes(leftCode, code) : SetCodes(code, rightCode);
    });
    statusBar()->showMessage(tr("Left and right buttons draw in their greys; X swaps them."));
}

void TEditWindow::SetTool(Tool newTool) {
    if (newTool != Tool::Text && Text().Box())
        PlaceText();
    if (newTool == Tool::Picker && tool != Tool::Picker)
        toolBeforePicker = tool;
    Current().Cancel(canvas);
    tool = newTool;
    commands.tools[static_cast<std::size_t>(tool)]->setChecked(true);
    // T and typing: the text starts at the keyboard cursor.
    if (tool == Tool::Text && !Text().Box())
        StartText(cursor);
    Refresh();
}

void TEditWindow::SetCodes(std::uint8_t left, std::uint8_t right) {
    leftCode = left;
    rightCode = right;
    greys->SetCodes(leftCode, rightCode);
    RenderText();
}

void TEditWindow::SetSaveFileChooser(FileChooser chooser) {
    chooseSavePath = std::move(chooser);
}

void TEditWindow::Pressed(Point pixel, Qt::MouseButton button) {
    const Stroke stroke{button == Qt::RightButton ? rightCode : leftCode,
                        commands.filled->isChecked() ? Shape::Filled : Shape::Outline};
    if (OnLogo(pixel))
        cursor = pixel;
    const bool textShown = Text().Box() && canvas.HasFloating();
    Current().Press(canvas, pixel, stroke);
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
    const std::uint8_t code = CodeAt(canvas.Composed(), pixel.x, pixel.y);
    statusBar()->showMessage(QStringLiteral("%1, %2   %3").arg(pixel.x).arg(pixel.y).arg(tr(kGreyNames[code])));
}

void TEditWindow::Nudged(int dx, int dy) {
    if (const std::optional<Point> box = Text().Box()) {
        Text().MoveTo(canvas, {box->x + dx, box->y + dy});
    } else if (Current().Busy()) {
        MoveCursor({cursor.x + dx, cursor.y + dy});
        Current().Drag(canvas, cursor);
    } else if (const std::optional<Rect> selected = canvas.Selection()) {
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
    if (!Current().TwoPresses())
        Released(cursor);
}

void TEditWindow::MoveCursor(Point to) {
    cursor = OntoLogo(to);
}

void TEditWindow::Run(const std::function<void()>& command) {
    Current().Cancel(canvas);
    Text().Forget();
    command();
    Refresh();
}

void TEditWindow::StartText(Point at) {
    Text().Start(canvas, at);
    {
        const QSignalBlocker quiet(textEdit);
        textEdit->clear();
    }
    textEdit->setFocus();
}

TextStyle TEditWindow::Style() const {
    QFont font = textFont->currentFont();
    font.setBold(commands.bold->isChecked());
    font.setPixelSize(textSize->value());
    const Align align = commands.alignCentre->isChecked()  ? Align::Centre
                        : commands.alignRight->isChecked() ? Align::Right
                                                           : Align::Left;
    return {font, leftCode, textSmooth->isChecked() ? TextEdges::Smooth : TextEdges::Sharp, align};
}

void TEditWindow::RenderText() {
    if (!Text().Box())
        return;
    const QString text = textEdit->toPlainText();
    TextStyle style = Style();
    if (commands.fitWidth->isChecked() && !text.isEmpty()) {
        const int size = FittingPixelSize(text, style, kFirstTextSize, kLastTextSize);
        style.font.setPixelSize(size);
        const QSignalBlocker quiet(textSize);
        textSize->setValue(size);
    }
    const CodeGrid grid = RenderTextCodes(text, style);
    // Fitted text fills the logo: it is centred on it.
    if (commands.fitWidth->isChecked() && !grid.cells.empty())
        Text().MoveTo(canvas, {(kLogoWidth - grid.width) / 2, (kLogoHeight - grid.height) / 2});
    Text().Show(canvas, grid);
    Refresh();
}

void TEditWindow::TextEdited() {
    // Typing with no text box open starts one at the keyboard cursor.
    if (!Text().Box()) {
        Text().Start(canvas, cursor);
        if (tool != Tool::Text)
            SetTool(Tool::Text);
    }
    RenderText();
}

void TEditWindow::PlaceText() {
    const std::optional<Rect> placed = Text().Box() && canvas.HasFloating() ? canvas.Selection() : std::nullopt;
    Text().Place(canvas);
    // The next text starts below this one, not on top of it.
    if (placed)
        MoveCursor({placed->x, placed->y + placed->height + 2});
    canvasView->setFocus();
    Refresh();
}

bool TEditWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == textEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::AltModifier) {
            const int step = key->modifiers() & Qt::ShiftModifier ? 8 : 1;
            switch (key->key()) {
            case Qt::Key_Left: Nudged(-step, 0); return true;
            case Qt::Key_Right: Nudged(step, 0); return true;
            case Qt::Key_Up: Nudged(0, -step); return true;
            case Qt::Key_Down: Nudged(0, step); return true;
            default: break;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TEditWindow::Refresh() {
    const LogoCodes shown = Current().Preview(canvas);
    canvasView->SetCodes(shown);
    canvasView->SetSelection(Current().Frame(canvas));
    canvasView->SetKeyboardCursor(cursor);
    canvasView->setAccessibleDescription(tr("%1 tool, cursor at %2, %3")
                                             .arg(tr(kTools[static_cast<std::size_t>(tool)].text).remove('&'))
                                             .arg(cursor.x)
                                             .arg(cursor.y));
    phone->SetCodes(shown);
    if (document && !document->Locked())
        document->Edit(canvas.Composed());
    setWindowModified(document ? document->Modified() : canvas.Modified());
    const bool selected = canvas.Selection().has_value();
    commands.cut->setEnabled(selected);
    commands.copy->setEnabled(selected);
    commands.deleteSelection->setEnabled(selected);
    UpdateHistoryCommands();
}

void TEditWindow::UpdateHistoryCommands() {
    const auto name = [](std::optional<Step> step, const QString& bare, const QString& named) {
        return step ? named.arg(tr(kStepNames[static_cast<std::size_t>(*step)])) : bare;
    };
    commands.undo->setText(name(canvas.UndoStep(), tr("&Undo"), tr("&Undo %1")));
    commands.redo->setText(name(canvas.RedoStep(), tr("&Redo"), tr("&Redo %1")));
    commands.undo->setEnabled(canvas.CanUndo());
    commands.redo->setEnabled(canvas.CanRedo());
    ShowShortcutInToolTip(commands.undo);
    ShowShortcutInToolTip(commands.redo);
}

void TEditWindow::UpdatePaste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    commands.paste->setEnabled(data && (data->hasFormat(QString::fromLatin1(kGridMimeType)) || data->hasImage()));
}

void TEditWindow::UpdateTitle() {
    setWindowTitle(tr("%1[*] - Logo Editor").arg(DocumentName()));
}

void TEditWindow::Undo() {
    Run([this] { canvas.Undo(); });
}

void TEditWindow::Redo() {
    Run([this] { canvas.Redo(); });
}

void TEditWindow::PutOnClipboard(const CodeGrid& grid) {
    auto* data = new QMimeData;
    data->setImageData(GridImage(grid));
    const std::vector<std::uint8_t> bytes = EncodeGrid(grid);
    data->setData(QString::fromLatin1(kGridMimeType),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    QApplication::clipboard()->setMimeData(data);
}

std::optional<CodeGrid> TEditWindow::GridFromClipboard() const {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return std::nullopt;
    const QByteArray ours = data->data(QString::fromLatin1(kGridMimeType));
    if (const std::optional<CodeGrid> grid = DecodeGrid(
            {reinterpret_cast<const std::uint8_t*>(ours.constData()), static_cast<std::size_t>(ours.size())}))
        return grid;
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    if (picture.isNull())
        return std::nullopt;
    CodeGrid grid = GridFromPicture(GreyOf(picture));
    return grid.cells.empty() ? std::nullopt : std::optional<CodeGrid>(std::move(grid));
}

void TEditWindow::Cut() {
    std::optional<CodeGrid> cut;
    Run([&] { cut = canvas.Cut(); });
    if (cut)
        PutOnClipboard(*cut);
}

void TEditWindow::Copy() {
    Run([] {});  // text being typed becomes a plain floating part
    if (const std::optional<CodeGrid> copied = canvas.Copy())
        PutOnClipboard(*copied);
}

void TEditWindow::Paste() {
    std::optional<CodeGrid> grid = GridFromClipboard();
    if (!grid) {
        statusBar()->showMessage(tr("The clipboard holds no picture to paste."));
        return;
    }
    const std::optional<Rect> selected = canvas.Selection();
    Run([&] { canvas.Paste(std::move(*grid), selected ? Point{selected->x, selected->y} : Point{0, 0}); });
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
    SetCodes(rightCode, leftCode);
}

void TEditWindow::ToggleGrid() {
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
    if (document)
        filePath = document->FilePath();  // the document's own file, whoever opened it
    return filePath.isEmpty() ? SaveAs() : WriteTo(filePath);
}

bool TEditWindow::SaveAs() {
    const std::optional<QString> chosen = AskSavePath();
    if (!chosen || chosen->isEmpty())
        return false;
    return WriteTo(*chosen);
}

std::optional<QString> TEditWindow::AskSavePath() {
    if (chooseSavePath)
        return chooseSavePath();
    // The dialog adds ".bmp" itself, so its question before replacing a
    // file covers the name it adds.
    QFileDialog dialog(this, tr("Save Logo As"), filePath.isEmpty() ? DocumentName() : filePath,
                       tr("Logo pictures (*.bmp)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

bool TEditWindow::WriteTo(const QString& path) {
    Run([this] { canvas.Commit(); });
    const std::filesystem::path target(QFile::encodeName(path).toStdString());
    if (const auto failure = WriteFileReplacing(target, EncodeLogoBmp(canvas.Codes()))) {
        QMessageBox::warning(this, tr("Save Logo"), QString::fromStdString(*failure));
        return false;
    }
    filePath = path;
    canvas.MarkSaved();
    if (document)
        document->Saved(path);
    UpdateTitle();
    Refresh();
    statusBar()->showMessage(tr("Saved %1").arg(DocumentName()));
    return true;
}

void TEditWindow::Use() {
    Run([this] { canvas.Commit(); });
    emit LogoUsed(canvas.Codes(), DocumentName());
    statusBar()->showMessage(tr("The main window now holds this logo."));
}

void TEditWindow::closeEvent(QCloseEvent* event) {
    // With a document, its changes stay in it: the program asks once, when
    // it closes.
    if (document || !canvas.Modified()) {
        event->accept();
        return;
    }
    QMessageBox question(QMessageBox::Question, tr("Logo Editor"),
                         tr("Save the changes to %1 before closing?").arg(DocumentName()),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setDefaultButton(QMessageBox::Save);
    switch (question.exec()) {
    case QMessageBox::Save: Save() ? event->accept() : event->ignore(); break;
    case QMessageBox::Discard: event->accept(); break;
    default: event->ignore(); break;
    }
}

void TEditWindow::EditDocument(TLogoDocumentModel& model) {
    document = &model;
    commands.use->setVisible(false);  // every change reaches the main window already
    commands.use->setEnabled(false);
    connect(&model, &TLogoDocumentModel::Changed, this, &TEditWindow::FollowDocument);
    FollowDocument();
}

void TEditWindow::FollowDocument() {
    if (document->Locked() != shownLocked)
        ShowLock(document->Locked());
    filePath = document->FilePath();
    UpdateTitle();
    setWindowModified(document->Modified());
    // A logo opened or imported meanwhile replaces the drawing.
    if (document->Loaded() && document->Codes() != canvas.Composed()) {
        canvas = LogoCanvas(document->Codes());
        Refresh();
    }
}

void TEditWindow::ShowLock(bool locked) {
    // Viewing stays; whatever would change the logo waits for the transfer.
    shownLocked = locked;
    canvasView->setEnabled(!locked);
    for (QAction* action : actions()) {
        if (action != commands.close && action != commands.grid && action != commands.zoomIn &&
            action != commands.zoomOut && action != commands.copy && action != commands.use)
            action->setEnabled(!locked);
    }
    if (locked)
        statusBar()->showMessage(
            tr("The logo is being sent to the phone; it can be changed again when the upload has ended."));
    else
        statusBar()->clearMessage();
    if (!locked) {
        UpdatePaste();
        Refresh();
    }
}
