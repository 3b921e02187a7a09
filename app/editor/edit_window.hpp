// TEditWindow: the logo editor, to draw or touch up the 100 x 58 logo in the
// phone's four greys.
//
// How it works: the window holds a LogoCanvas and the tools (editor/tools.hpp)
// and only routes input to them and shows their state. A press, drags and a
// release on the enlarged canvas go to the current tool with the button's
// grey (left and right each have one); the canvas shows the tool's Preview
// and Frame. The keyboard reaches the same tools: arrows move the keyboard
// cursor, and Space presses at it (twice for a shape's two corners); when a
// selection or text floats, arrows move that instead. What it routes lives
// beside it: the commands, menus and tool bar (edit_actions.hpp), the text
// panel where text is typed and rendered (text_panel.hpp), whose grid the
// text tool floats at its box: where the user clicked, or the keyboard
// cursor for T and typing; Ctrl+Enter or a click outside places it, Escape
// drops it. Copy, Cut and Paste go through the desktop's clipboard
// (edit_clipboard.hpp), a picture from any program through Import's
// conversion. Beside the canvas the logo is shown at real size in the
// phone. The editor is a view of the program's one logo document and saves
// through its file service (app/document/logo_files.hpp), as every window
// does. Every change of the canvas reaches the document at once, so the main
// window shows and sends it, and only a change does (the canvas's revision
// moved since the document last had it): choosing a tool or a grey, zooming
// or selecting makes no logo. Save writes the document's own file; a change
// made elsewhere (an Open) is taken over, not handed back as an edit; while a
// transfer locks the document, nothing can be drawn. Closing the editor asks
// nothing: the program asks about unsaved changes once, when it closes. The
// controls carry object names ("canvas", "phone", "greys"; the text panel's
// and the commands' their own).
#pragma once

#include "app/editor/edit_actions.hpp"
#include "app/editor/edit_widgets.hpp"
#include "editor/tools.hpp"
#include "widgets/phone_display.hpp"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class TLogoDocumentModel;
class TLogoFiles;
class TTextPanel;

class TEditWindow : public QMainWindow {
    Q_OBJECT

public:
    // Opens on the document's logo (a white one when none is loaded) and
    // edits it from then on, saving through files.
    TEditWindow(TLogoDocumentModel& document, TLogoFiles& files, QWidget* parent = nullptr);
    ~TEditWindow() override;

    // Shows the window with its frame centred on the main window's, as far
    // as the screen lets it: where the user is looking.
    void ShowCentredOn(const QWidget& mainWindow);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    using Tool = ToolKind;
    static constexpr int kToolCount = TEditActions::kToolCount;

    // What the user sees, the floating layer included.
    LogoCodes Codes() const { return canvas.Composed(); }
    // The file's name, or "Untitled.bmp" before the first save.
    QString DocumentName() const;
    void SetTool(Tool tool);
    void SetCodes(std::uint8_t left, std::uint8_t right);
    // The file commands; false when nothing was written.
    bool Save();
    bool SaveAs();

    void ConnectCommands();
    void BuildCentre();
    void BuildTextPanel();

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
    void RenderText();
    void TextEdited();
    void PlaceText();
    // After a save through the file service: the history's saved mark.
    bool Saved(bool written);
    void Refresh();
    // Hands the canvas to the document when it changed since it last did.
    void PushToDocument();
    void UpdatePaste();
    void UpdateTitle();
    void FollowDocument();
    void ShowLock(bool locked);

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
    TEditActions commands{};
    // The controls, named as here ("canvas" for the canvas view).
    TCanvasView* canvasView = nullptr;
    TPhoneDisplay* phone = nullptr;
    TGreyPalette* greys = nullptr;
    TTextPanel* textPanel = nullptr;
    Tool tool = Tool::Pencil;
    Tool toolBeforePicker = Tool::Pencil;
    std::uint8_t leftCode = 3;
    std::uint8_t rightCode = 0;
    Point cursor{2, 2};
    QPointer<TLogoDocumentModel> document;
    QPointer<TLogoFiles> files;
    std::uint64_t pushedRevision = 0;  // the canvas's revision the document last had
    bool shownLocked = false;
};
