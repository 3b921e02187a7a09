// TTextPanel: the text tool's tool bar: the multi-line field the text is
// typed in, its font, size and edges, and the alignment, bold and fit to
// width commands; it renders the typed text for the text tool.
//
// How it works: the panel holds the text and its style and renders them
// (text_layer.hpp) into a grid in the grey it is given; the window floats
// that grid on the canvas and decides where. A change of the text emits
// TextEdited, a change of its style StyleChanged. Fit to width renders at
// the largest size at which the text fits on the logo and shows that size
// in the size box; the font list names each family once, each in its own
// letters where they are Latin ones; choosing a size by hand ends fitting. Alt+arrows in the
// field (Shift: eight pixels) emit Nudged, to move the text while typing.
// The field, the font list, the size and the edges are named textEdit,
// textFont, textSize and textSmooth.
#pragma once

#include "app/editor/text_layer.hpp"

#include <QToolBar>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QSpinBox;
struct TEditActions;

class TTextPanel : public QToolBar {
    Q_OBJECT

public:
    // Shows the text commands of `commands`, which stay the window's.
    explicit TTextPanel(const TEditActions& commands, QWidget* parent = nullptr);

    struct Rendered {
        CodeGrid grid;
        bool fitted = false;  // fitted text belongs centred on the logo
    };
    Rendered Render(std::uint8_t code);
    // Empties the field for a new text without emitting TextEdited.
    void StartNewText();

    // The field the text is typed in, which the window gives the keyboard.
    QPlainTextEdit* const field;

signals:
    void TextEdited();
    void StyleChanged();
    void Nudged(int dx, int dy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextStyle Style(std::uint8_t code) const;

    QComboBox* const font;
    QSpinBox* const size;
    QCheckBox* const smooth;
    const TEditActions& commands;
};
