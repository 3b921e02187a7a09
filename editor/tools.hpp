// The editor's tools: each turns a press, the drags that follow it and the
// release into the canvas's commands, and says what to show meanwhile.
//
// How it works: a tool is a small object behind one interface, made by a
// factory, so the window only routes the mouse (or the keyboard cursor) to
// the current tool and shows its Preview and Frame. Strokes and shapes draw
// their preview with the very function they commit with, so what the user
// sees while dragging is what lands; one ShapeTool, given its drawing
// function and its step's name, is the line, the rectangle and the ellipse.
// A gesture lands as one history step; Cancel drops it unlanded. The text
// tool only places text: the front end renders the typed text into a grid
// (fonts are not the core's business) and hands it over with Show.
#pragma once

#include "editor/canvas.hpp"

#include <memory>
#include <optional>
#include <vector>

enum class ToolKind { Pencil, Line, Rectangle, Ellipse, Fill, Text, Select, Picker };

// How the pressing button draws.
struct Stroke {
    std::uint8_t code = 3;
    Shape shape = Shape::Outline;
};

class Tool {
public:
    virtual ~Tool() = default;

    virtual void Press(LogoCanvas& canvas, Point at, Stroke stroke) = 0;
    virtual void Drag(LogoCanvas& /*canvas*/, Point /*to*/) {}
    virtual void Release(LogoCanvas& /*canvas*/, Point /*at*/) {}
    // Drops the gesture under way; what it had not landed is gone.
    virtual void Cancel(LogoCanvas& /*canvas*/) {}
    // Between a press and its release.
    [[nodiscard]] virtual bool Busy() const { return false; }

    // The logo as it should show now.
    [[nodiscard]] virtual LogoCodes Preview(const LogoCanvas& canvas) const { return canvas.Composed(); }
    // The dashed frame: a band being dragged, else the selection.
    [[nodiscard]] virtual std::optional<Rect> Frame(const LogoCanvas& canvas) const { return canvas.Selection(); }
    // From the keyboard, a gesture with two ends takes a press for each.
    [[nodiscard]] virtual bool TwoPresses() const { return false; }
    // A grey picked from the logo for the button that pressed, handed once.
    [[nodiscard]] virtual std::optional<std::uint8_t> TakePicked() { return std::nullopt; }
};

class PencilTool : public Tool {
public:
    void Press(LogoCanvas& canvas, Point at, Stroke stroke) override;
    void Drag(LogoCanvas& canvas, Point to) override;
    void Release(LogoCanvas& canvas, Point at) override;
    void Cancel(LogoCanvas&) override { path.clear(); }
    [[nodiscard]] bool Busy() const override { return !path.empty(); }
    [[nodiscard]] LogoCodes Preview(const LogoCanvas& canvas) const override;

private:
    std::vector<Point> path;
    std::uint8_t code = 3;
};

// A shape between two corners: the line, the rectangle, the ellipse.
class ShapeTool : public Tool {
public:
    using DrawShape = void (*)(LogoCodes& codes, Point a, Point b, std::uint8_t code, Shape shape);
    ShapeTool(DrawShape draw, Step step) : draw(draw), step(step) {}

    void Press(LogoCanvas& canvas, Point at, Stroke stroke) override;
    void Drag(LogoCanvas& canvas, Point to) override;
    void Release(LogoCanvas& canvas, Point at) override;
    void Cancel(LogoCanvas&) override { anchor.reset(); }
    [[nodiscard]] bool Busy() const override { return anchor.has_value(); }
    [[nodiscard]] LogoCodes Preview(const LogoCanvas& canvas) const override;
    [[nodiscard]] bool TwoPresses() const override { return true; }

private:
    DrawShape draw;
    Step step;
    std::optional<Point> anchor;
    Point end;
    Stroke stroke;
};

class FillTool : public Tool {
public:
    void Press(LogoCanvas& canvas, Point at, Stroke stroke) override;
};

class PickerTool : public Tool {
public:
    void Press(LogoCanvas& canvas, Point at, Stroke stroke) override;
    [[nodiscard]] std::optional<std::uint8_t> TakePicked() override { return std::exchange(picked, std::nullopt); }

private:
    std::optional<std::uint8_t> picked;
};

// A press inside the selection lifts it and drags it; elsewhere it drags a
// band that becomes the selection (a click without a drag deselects).
class SelectTool : public Tool {
public:
    void Press(LogoCanvas& canvas, Point at, Stroke stroke) override;
    void Drag(LogoCanvas& canvas, Point to) override;
    void Release(LogoCanvas& canvas, Point at) override;
    void Cancel(LogoCanvas&) override;
    [[nodiscard]] bool Busy() const override { return band || grab; }
    [[nodiscard]] std::optional<Rect> Frame(const LogoCanvas& canvas) const override;
    [[nodiscard]] bool TwoPresses() const override { return true; }

private:
    std::optional<Point> grab;  // the press's place within the lifted part
    std::optional<Point> anchor;
    std::optional<Rect> band;
};

// Places text: a press starts a text box there, a press on the shown text
// drags it, a press elsewhere lands it (the next press starts a new one).
class TextTool : public Tool {
public:
    void Press(LogoCanvas& canvas, Point at, Stroke stroke) override;
    void Drag(LogoCanvas& canvas, Point to) override;
    void Release(LogoCanvas& canvas, Point at) override;
    void Cancel(LogoCanvas&) override { grab.reset(); }
    [[nodiscard]] bool Busy() const override { return grab.has_value(); }
    [[nodiscard]] bool TwoPresses() const override { return true; }

    // Opens an empty text box with its top-left corner at `at`.
    void Start(LogoCanvas& canvas, Point at);
    // The text box's corner while one is open.
    [[nodiscard]] std::optional<Point> Box() const { return box; }
    // Floats the rendered text at the box (an empty grid shows nothing).
    void Show(LogoCanvas& canvas, const CodeGrid& rendered);
    void MoveTo(LogoCanvas& canvas, Point corner);
    // Lands the text as the step "Text" (nothing stays selected), or drops
    // it; the box closes.
    void Place(LogoCanvas& canvas);
    void Drop(LogoCanvas& canvas);
    // Another command took the floating text as a plain picture.
    void Forget();

private:
    // The canvas floats this tool's text.
    [[nodiscard]] bool Showing(const LogoCanvas& canvas) const { return box && canvas.HasFloating(); }

    std::optional<Point> box;
    std::optional<Point> grab;
};

[[nodiscard]] std::unique_ptr<Tool> MakePencil();
[[nodiscard]] std::unique_ptr<Tool> MakeLine();
[[nodiscard]] std::unique_ptr<Tool> MakeRectangle();
[[nodiscard]] std::unique_ptr<Tool> MakeEllipse();
[[nodiscard]] std::unique_ptr<Tool> MakeFill();
[[nodiscard]] std::unique_ptr<Tool> MakeText();
[[nodiscard]] std::unique_ptr<Tool> MakeSelect();
[[nodiscard]] std::unique_ptr<Tool> MakePicker();
