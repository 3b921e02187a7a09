// TEditWindow: the logo editor, to draw or touch up the 100 x 58 logo in the
// phone's four greys.
//
// How it works: the window holds a LogoCanvas and the tools (editor/tools.hpp)
// and only routes input to them and shows their state. A press, drags and a
// release on the enlarged canvas go to the current tool with the button's
// grey (left and right each have one); the canvas shows the tool's Preview
// and Frame. The keyboard reaches the same tools: arrows move the keyboard
// cursor, and Space presses at it (twice for a shape's two corners); when a
// selection or text floats, arrows move that instead. Text is typed in a
// multi-line field, rendered by Qt (text_layer.hpp) and handed to the text
// tool, which floats it at its box: where the user clicked, or the keyboard
// cursor for T and typing. Ctrl+Enter or a click outside places it, Escape
// drops it. Copy and Cut put the selection on the desktop's clipboard as a
// PNG in the four greys and in our own format (editor/clip.hpp); Paste takes
// either, a picture from any program through Import's conversion. Undo and
// Redo name their step. Beside the canvas the logo is shown at real size in
// the phone. Save and Save As write a logo BMP through EncodeLogoBmp; Use
// hands the codes to whoever listens (the main window loads them).
#pragma once

#include "app/editor/edit_widgets.hpp"
#include "app/editor/text_layer.hpp"
#include "editor/tools.hpp"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QFontComboBox;
class QPlainTextEdit;
class QSpinBox;

// The clipboard format of our own grids.
inline constexpr char kGridMimeType[] = "application/x-zedovude-logo-part";

class TEditWindow : public QMainWindow {
    Q_OBJECT

public:
    using Tool = ToolKind;
    static constexpr int kToolCount = 8;

    // Opens on the codes. filePath names the logo BMP that Save writes
    // back to; empty for a new or imported picture (Save then asks).
    explicit TEditWindow(const LogoCodes& codes = {}, const QString& filePath = {}, QWidget* parent = nullptr);
    ~TEditWindow() override;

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
    Point KeyboardCursor() const { return cursor; }

    // How Save As asks for a file: the path chosen, or nothing when the user
    // cancelled. By default a file dialog; tests may choose without one.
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
    QPlainTextEdit* textEdit = nullptr;
    QFontComboBox* textFont = nullptr;
    QSpinBox* textSize = nullptr;
    QCheckBox* textSmooth = nullptr;
    struct Actions {
        QAction *save, *saveAs, *use, *close;
        QAction *undo, *redo, *cut, *copy, *paste, *deleteSelection, *selectAll, *deselect, *commit;
        QAction *flipHorizontal, *flipVertical, *invert, *clear;
        QAction *filled, *swapGreys, *grid, *zoomIn, *zoomOut;
        QAction *alignLeft, *alignCentre, *alignRight, *bold, *fitWidth;
        std::array<QAction*, kToolCount> tools;
        std::array<QAction*, 4> leftGreys;
    } commands{};

signals:
    // The logo to load in the main window, and the name to show for it.
    void LogoUsed(const LogoCodes& codes, const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBars();
    void BuildCentre();
    QAction* AddAction(const QString& text, const QList<QKeySequence>& keys, void (TEditWindow::*run)());

    ::Tool& Current() const { return *tools[static_cast<std::size_t>(tool)]; }
    TextTool& Text() const;
    void Pressed(Point pixel, Qt::MouseButton button);
    void Dragged(Point pixel);
    void Released(Point pixel);
    void Hovered(Point pixel);
    void Nudged(int dx, int dy);
    void SpacePressed();
    void MoveCursor(Point to);

    // Runs a canvas command: any gesture stops and text becomes a plain layer.
    void Run(const std::function<void()>& command);
    void StartText(Point at);
    TextStyle Style() const;
    void RenderText();
    void TextEdited();
    void PlaceText();
    void PutOnClipboard(const CodeGrid& grid);
    std::optional<CodeGrid> GridFromClipboard() const;
    bool WriteTo(const QString& path);
    std::optional<QString> AskSavePath();
    void Refresh();
    void UpdateHistoryCommands();
    void UpdatePaste();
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
    std::array<std::unique_ptr<::Tool>, kToolCount> tools;
    QString filePath;
    FileChooser chooseSavePath;
    Tool tool = Tool::Pencil;
    Tool toolBeforePicker = Tool::Pencil;
    std::uint8_t leftCode = 3;
    std::uint8_t rightCode = 0;
    Point cursor{2, 2};
};
