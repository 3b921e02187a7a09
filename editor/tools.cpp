/*
 * Turns presses, drags and releases into canvas commands. For most tools the press records where
 * the gesture began, drags update the tool's own state or move what floats, and the release
 * finishes the gesture and clears that state. A path with points or an optional that holds a value
 * marks a gesture under way, so a release without a press does nothing. Filling and picking are
 * done on the press alone.
 */
#include "editor/tools.hpp"

#include <utility>

namespace {

bool OnLogo(Point p) {
    return p.x >= 0 && p.y >= 0 && p.x < kLogoWidth && p.y < kLogoHeight;
}

// Gives DrawLine the signature ShapeTool stores; a line has no filled form, so the shape is
// ignored.
void Line(LogoCodes& codes, Point a, Point b, std::uint8_t code, Shape) {
    DrawLine(codes, a, b, code);
}

}  // namespace

void PencilTool::Press(LogoCanvas& canvas, Point at, Stroke stroke) {
    canvas.Commit();
    path = {at};
    code = stroke.code;
}

void PencilTool::Drag(LogoCanvas&, Point to) {
    if (!path.empty() && path.back() != to)
        path.push_back(to);
}

void PencilTool::Release(LogoCanvas& canvas, Point at) {
    if (path.empty())
        return;
    // The release point joins the path first; a click that never moved leaves one point, which is
    // drawn as a dot.
    Drag(canvas, at);
    const std::vector<Point> done = std::exchange(path, {});
    canvas.Draw(Step::Pencil, [&](LogoCodes& c) { DrawPolyline(c, done, code); });
}

LogoCodes PencilTool::Preview(const LogoCanvas& canvas) const {
    LogoCodes shown = canvas.Composed();
    DrawPolyline(shown, path, code);
    return shown;
}

void ShapeTool::Press(LogoCanvas& canvas, Point at, Stroke pressed) {
    canvas.Commit();
    // end starts on the anchor, so a preview before the first drag does not use the last gesture's
    // end.
    anchor = end = at;
    stroke = pressed;
}

void ShapeTool::Drag(LogoCanvas&, Point to) {
    end = to;
}

void ShapeTool::Release(LogoCanvas& canvas, Point at) {
    if (!anchor)
        return;
    // Taking the anchor ends the gesture; the shape runs to the release point, not to the last
    // drag.
    const Point a = *std::exchange(anchor, std::nullopt);
    canvas.Draw(step, [&](LogoCodes& c) { draw(c, a, at, stroke.code, stroke.shape); });
}

LogoCodes ShapeTool::Preview(const LogoCanvas& canvas) const {
    LogoCodes shown = canvas.Composed();
    if (anchor)
        draw(shown, *anchor, end, stroke.code, stroke.shape);
    return shown;
}

void FillTool::Press(LogoCanvas& canvas, Point at, Stroke stroke) {
    canvas.Draw(Step::Fill, [&](LogoCodes& c) { FloodFill(c, at, stroke.code); });
}

void PickerTool::Press(LogoCanvas& canvas, Point at, Stroke) {
    if (OnLogo(at))
        picked = CodeAt(canvas.Composed(), at.x, at.y);
}

void SelectTool::Press(LogoCanvas& canvas, Point at, Stroke) {
    const std::optional<Rect> selected = canvas.Selection();
    if (selected && selected->Contains(at)) {
        canvas.Lift();
        // The offset keeps the grabbed pixel under the pointer: a selection at (10, 5) pressed at
        // (12, 9) gives (2, 4), and a drag to (20, 20) moves its corner to (18, 16).
        grab = Point{at.x - selected->x, at.y - selected->y};
        return;
    }
    canvas.Deselect();
    // The anchor stays unclipped, so a band can grow from a press off the logo; only the band is
    // clipped.
    anchor = at;
    band = ClipToLogo(RectFromCorners(at, at));
}

void SelectTool::Drag(LogoCanvas& canvas, Point to) {
    if (grab)
        canvas.MoveFloatingTo({to.x - grab->x, to.y - grab->y});
    else if (anchor)
        band = ClipToLogo(RectFromCorners(*anchor, to));
}

void SelectTool::Release(LogoCanvas& canvas, Point at) {
    Drag(canvas, at);
    // A click without a drag only deselects.
    if (anchor && *anchor != at)
        canvas.Select(RectFromCorners(*anchor, at));
    grab.reset();
    anchor.reset();
    band.reset();
}

void SelectTool::Cancel(LogoCanvas&) {
    grab.reset();
    anchor.reset();
    band.reset();
}

std::optional<Rect> SelectTool::Frame(const LogoCanvas& canvas) const {
    return band ? band : canvas.Selection();
}

void TextTool::Press(LogoCanvas& canvas, Point at, Stroke) {
    const std::optional<Rect> shown = canvas.Selection();
    if (Showing(canvas) && shown && shown->Contains(at)) {
        // Showing is true only while box holds a value, so box can be read here.
        grab = Point{at.x - box->x, at.y - box->y};
        return;
    }
    // A click outside shown text lands it; the next click starts new text.
    if (Showing(canvas)) {
        Place(canvas);
        return;
    }
    Start(canvas, at);
}

void TextTool::Drag(LogoCanvas& canvas, Point to) {
    if (grab)
        MoveTo(canvas, {to.x - grab->x, to.y - grab->y});
}

void TextTool::Release(LogoCanvas& canvas, Point at) {
    Drag(canvas, at);
    grab.reset();
}

void TextTool::Start(LogoCanvas& canvas, Point at) {
    // Place closes the old box, so the new one must be set after it.
    Place(canvas);
    canvas.Deselect();
    box = at;
}

void TextTool::Show(LogoCanvas& canvas, const CodeGrid& rendered) {
    if (!box)
        return;
    // The earlier rendering goes first, so each call replaces the text; an empty grid leaves the
    // box open with nothing floating.
    if (Showing(canvas))
        canvas.Cancel();
    if (!rendered.cells.empty())
        canvas.Float(rendered, *box, Step::Text);
}

void TextTool::MoveTo(LogoCanvas& canvas, Point corner) {
    if (!box)
        return;
    // The box moves even while no text floats, so the next Show uses the new corner.
    box = corner;
    if (Showing(canvas))
        canvas.MoveFloatingTo(corner);
}

void TextTool::Place(LogoCanvas& canvas) {
    // Placed text is part of the picture, no selection: arrows must not lift it.
    if (Showing(canvas))
        canvas.Deselect();
    // Showing reads box, so the box is closed only after the canvas has been dealt with.
    Forget();
}

void TextTool::Drop(LogoCanvas& canvas) {
    if (Showing(canvas))
        canvas.Cancel();
    Forget();
}

// Leaves the canvas alone: Showing turns false, so this tool no longer moves or cancels what
// floats there.
void TextTool::Forget() {
    box.reset();
    grab.reset();
}

std::unique_ptr<Tool> MakePencil() {
    return std::make_unique<PencilTool>();
}

std::unique_ptr<Tool> MakeLine() {
    return std::make_unique<ShapeTool>(Line, Step::Line);
}

std::unique_ptr<Tool> MakeRectangle() {
    return std::make_unique<ShapeTool>(DrawRectangle, Step::Rectangle);
}

std::unique_ptr<Tool> MakeEllipse() {
    return std::make_unique<ShapeTool>(DrawEllipse, Step::Ellipse);
}

std::unique_ptr<Tool> MakeFill() {
    return std::make_unique<FillTool>();
}

std::unique_ptr<Tool> MakeText() {
    return std::make_unique<TextTool>();
}

std::unique_ptr<Tool> MakeSelect() {
    return std::make_unique<SelectTool>();
}

std::unique_ptr<Tool> MakePicker() {
    return std::make_unique<PickerTool>();
}
