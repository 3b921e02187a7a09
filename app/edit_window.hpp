// TEditWindow: the logo editor, to draw or touch up the 100 x 58 logo in the
// phone's four greys.
//
// How it works: the window holds a LogoCanvas and only turns input into the
// canvas's commands: a press, drags and a release on the enlarged canvas
// become a pencil stroke, a shape, a fill, a pick, a selection or a move of
// the floating layer, with the button's grey (left and right each have one).
// Strokes and shapes are drawn into a preview with the same functions the
// canvas commits with. Text is rendered by Qt into the floating layer
// (text_layer.hpp) and rendered again as the text, font, size, edges or grey
// change; it moves with the mouse, lands with Enter or a click outside and
// goes with Escape. Any other command turns the text into a plain floating
// picture. Beside the canvas the logo is shown at real size in the phone.
// Save and Save As write a logo BMP through EncodeLogoBmp; Use hands the
// codes to whoever listens (the main window loads them as an opened logo).
#pragma once

#include "app/edit_widgets.hpp"
#include "logo/canvas.hpp"

#include <QMainWindow>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QFontComboBox;
class QLineEdit;
class QSpinBox;

class TEditWindow : public QMainWindow {
    Q_OBJECT

public:
    enum class Tool { Pencil, Line, Rectangle, Ellipse, Fill, Text, Select, Picker };
    static constexpr int kToolCount = 8;

    // Opens on the codes. filePath names the logo BMP that Save writes
    // back to; empty for a new or imported picture (Save then asks).
    explicit TEditWindow(const LogoCodes& codes = {}, const QString& filePath = {}, QWidget* parent = nullptr);

    // What the user sees, the floating layer included.
    LogoCodes Codes() const { return canvas.Composed(); }
    const LogoCanvas& Canvas() const { return canvas; }
    QString FilePath() const { return filePath; }
    // The file's name, or "Untitled.bmp" before the first save.
    QString DocumentName() const;

    void SetTool(Tool tool);
    Tool CurrentTool() const { return tool; }
    std::uint8_t LeftCode() const { return leftCode; }
    std::uint8_t RightCode() const { return rightCode; }
    void SetCodes(std::uint8_t left, std::uint8_t right);

    // How Save As asks for a file: the path chosen, or nothing when the user
    // cancelled. By default a file dialog; tests choose without one.
    using FileChooser = std::function<std::optional<QString>()>;
    void SetSaveFileChooser(FileChooser chooser);

    // The file commands; false when nothing was written.
    bool Save();
    bool SaveAs();
    // Lands the floating layer and emits LogoUsed.
    void Use();

    // The controls and commands, for the tests.
    TCanvasView* canvasView = nullptr;
    TPhonePreview* phone = nullptr;
    TGreyPalette* greys = nullptr;
    QLineEdit* textEdit = nullptr;
    QFontComboBox* textFont = nullptr;
    QSpinBox* textSize = nullptr;
    QCheckBox* textSmooth = nullptr;
    struct Actions {
        QAction *save, *saveAs, *use, *close;
        QAction *undo, *redo, *cut, *copy, *paste, *deleteSelection, *selectAll, *deselect, *commit;
        QAction *flipHorizontal, *flipVertical, *invert, *clear;
        QAction *filled, *swapGreys, *grid, *zoomIn, *zoomOut;
        std::array<QAction*, kToolCount> tools;
        std::array<QAction*, 4> leftGreys;
    } commands{};

signals:
    // The logo to load in the main window, and the name to show for it.
    void LogoUsed(const LogoCodes& codes, const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A press on the canvas and what follows it.
    struct Drag {
        enum class Kind { Draw, Band, Move } kind = Kind::Draw;
        std::uint8_t code = 0;
        Point anchor = {};
        Point grab = {};  // for a move: the press's place within the layer
        std::vector<Point> path = {};
    };

    void BuildActions();
    void BuildMenus();
    void BuildToolBars();
    void BuildCentre();
    QAction* AddAction(const QString& text, const QList<QKeySequence>& keys, void (TEditWindow::*run)());

    void Pressed(Point pixel, Qt::MouseButton button);
    void Dragged(Point pixel);
    void Released(Point pixel);
    void Hovered(Point pixel);
    void PressText(Point pixel);
    void PressSelect(Point pixel);
    void DrawPreview(Point to);

    // Runs a canvas command: any drag stops and text becomes a plain layer.
    void Run(const std::function<void()>& command);
    void RenderText();
    void TextEdited();
    bool WriteTo(const QString& path);
    std::optional<QString> AskSavePath();
    void Refresh();
    void UpdateTitle();

    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void DeleteSelection();
    void SelectAll();
    void Escape();
    void Commit();
    void FlipHorizontal();
    void FlipVertical();
    void Invert();
    void Clear();
    void SwapGreys();
    void ToggleGrid();
    void ZoomIn();
    void ZoomOut();
    void SaveCommand();
    void SaveAsCommand();

    LogoCanvas canvas;
    QString filePath;
    FileChooser chooseSavePath;
    Tool tool = Tool::Pencil;
    Tool toolBeforePicker = Tool::Pencil;
    std::uint8_t leftCode = 3;
    std::uint8_t rightCode = 0;
    std::optional<Drag> drag;
    std::optional<LogoCodes> preview;
    std::optional<Rect> band;
    bool textLayer = false;
    Point textAt{2, 2};
};
