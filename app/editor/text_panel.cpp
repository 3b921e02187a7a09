/*
 * Turns typed text and its chosen style into a grid of logo codes, and signals what the user
 * changes. The constructor fills and wires the controls; Render then reads the field, asks Style
 * for font, edges and alignment, and hands both to RenderTextCodes. Bold, alignment and fitting
 * are not copied here: each render reads them from the shared actions. When fitting, Render also
 * writes the size box, with its signals blocked, so that one render does not ask for the next.
 */
#include "app/editor/text_panel.hpp"

#include "app/editor/edit_actions.hpp"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace {

// These bounds, in pixels, serve both the size box and the search for a fitted size in Render, so
// a fitted size is one the box can show.
constexpr int kFirstTextSize = 6;
constexpr int kLastTextSize = 58;
constexpr int kFirstShownSize = 14;
constexpr int kShiftStep = 8;
constexpr int kFontNameLength = 14;

// Every family once, shown in its own letters where they are Latin (a
// symbol font's name in its symbols could not be read).
void ListFamilies(QComboBox& box) {
    QStringList families = QFontDatabase::families();
    families.removeIf([](const QString& family) { return QFontDatabase::isPrivateFamily(family); });
    for (const QString& family : FamiliesOnce(families)) {
        box.addItem(family);
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin))
            box.setItemData(box.count() - 1, QFont(family), Qt::FontRole);
    }
    // findText gives -1 for a family that is not listed. If the system's own font is missing as
    // well, the box is left with nothing selected.
    const int standard = box.findText(QStringLiteral("DejaVu Sans"));
    box.setCurrentIndex(standard >= 0 ? standard
                                      : box.findText(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()));
}

}  // namespace

// The actions are held by reference and read at each render, so they must outlive the panel.
TTextPanel::TTextPanel(const TEditActions& commands, QWidget* parent)
    : QToolBar(tr("Text"), parent), field(new QPlainTextEdit(this)), font(new QComboBox(this)),
      size(new QSpinBox(this)), smooth(new QCheckBox(tr("Smooth edges"), this)), commands(commands) {
    setObjectName(QStringLiteral("text"));
    field->setObjectName(QStringLiteral("textEdit"));
    font->setObjectName(QStringLiteral("textFont"));
    size->setObjectName(QStringLiteral("textSize"));
    smooth->setObjectName(QStringLiteral("textSmooth"));
    field->setPlaceholderText(tr("Text to place"));
    field->setToolTip(tr("Text tool (T): type; Enter starts a new line, Ctrl+Enter or a click outside places the "
                         "text, Alt+arrows move it, Escape drops it"));
    field->setAccessibleName(tr("Text"));
    // Tab moves on to the next control instead of entering a tab character.
    field->setTabChangesFocus(true);
    // Three lines high in the field's own font: with a line spacing of 17 that is 3 * 17 + 12 = 63
    // pixels.
    field->setFixedSize(220, 3 * field->fontMetrics().lineSpacing() + 12);
    field->installEventFilter(this);
    ListFamilies(*font);
    // As wide as a usual family name, not the longest one: the tool bar
    // holds it all at the window's first width, in German too.
    font->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    font->setMinimumContentsLength(kFontNameLength);
    font->setAccessibleName(tr("Font"));
    size->setRange(kFirstTextSize, kLastTextSize);
    size->setValue(kFirstShownSize);
    size->setSuffix(tr(" px"));
    size->setToolTip(tr("Text height in logo pixels"));
    size->setAccessibleName(tr("Text size"));
    smooth->setToolTip(tr("Blend the edges of the letters into the greys"));
    addWidget(field);
    addWidget(font);
    addWidget(size);
    addActions({commands.bold, commands.alignLeft, commands.alignCentre, commands.alignRight, commands.fitWidth});
    addWidget(smooth);
    NameOverflowButton(*this, tr("More"));

    // Connected after the font list and the size are filled, so setting up the panel emits
    // nothing.
    connect(field, &QPlainTextEdit::textChanged, this, &TTextPanel::TextEdited);
    connect(font, &QComboBox::currentIndexChanged, this, &TTextPanel::StyleChanged);
    connect(size, &QSpinBox::valueChanged, this, [this] {
        // Choosing a size by hand ends fitting.
        if (!size->signalsBlocked())
            this->commands.fitWidth->setChecked(false);
        // setChecked raises no triggered signal, so ending the fit does not emit StyleChanged a
        // second time.
        emit StyleChanged();
    });
    connect(smooth, &QCheckBox::toggled, this, &TTextPanel::StyleChanged);
    // triggered comes once for a user's choice, even where checking one action unchecks another.
    for (QAction* action :
         {commands.alignLeft, commands.alignCentre, commands.alignRight, commands.bold, commands.fitWidth})
        connect(action, &QAction::triggered, this, &TTextPanel::StyleChanged);
}

TTextPanel::Rendered TTextPanel::Render(std::uint8_t code) {
    const QString text = field->toPlainText();
    TextStyle style = Style(code);
    // An empty field is not fitted, so the size box keeps its number until there is text to
    // measure.
    const bool fitting = commands.fitWidth->isChecked() && !text.isEmpty();
    if (fitting) {
        const int fitted = FittingPixelSize(text, style, kFirstTextSize, kLastTextSize);
        style.font.setPixelSize(fitted);
        // Without the blocker, setValue would reach the handler that unchecks fitWidth, and
        // showing the fitted size would end the fitting.
        const QSignalBlocker quiet(size);
        size->setValue(fitted);
    }
    Rendered rendered{RenderTextCodes(text, style), false};
    // A render without cells is not reported as fitted, as it has nothing to centre.
    rendered.fitted = fitting && !rendered.grid.cells.empty();
    return rendered;
}

void TTextPanel::StartNewText() {
    const QSignalBlocker quiet(field);
    field->clear();
}

TextStyle TTextPanel::Style(std::uint8_t code) const {
    QFont chosen(font->currentText());
    chosen.setBold(commands.bold->isChecked());
    chosen.setPixelSize(size->value());
    const Align align = commands.alignCentre->isChecked()  ? Align::Centre
                        : commands.alignRight->isChecked() ? Align::Right
                                                           : Align::Left;
    return {chosen, code, smooth->isChecked() ? TextEdges::Smooth : TextEdges::Sharp, align};
}

bool TTextPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Alt+Left emits Nudged(-1, 0), Alt+Shift+Left Nudged(-8, 0). Returning true keeps the
        // arrow from the field, which would move its caret; other keys go on to it.
        if (key->modifiers() & Qt::AltModifier) {
            const int step = key->modifiers() & Qt::ShiftModifier ? kShiftStep : 1;
            switch (key->key()) {
            case Qt::Key_Left: emit Nudged(-step, 0); return true;
            case Qt::Key_Right: emit Nudged(step, 0); return true;
            case Qt::Key_Up: emit Nudged(0, -step); return true;
            case Qt::Key_Down: emit Nudged(0, step); return true;
            default: break;
            }
        }
    }
    return QToolBar::eventFilter(watched, event);
}
