/*
 * Runs the editor's commands on the picture of codes and keeps the history. Drawing commands pass
 * a small function to Apply, which lands any floating layer, runs the function and lets Record
 * store the earlier picture if the codes differ. Lift and Float store that earlier picture in the
 * layer instead, so nothing reaches the history until Commit or DeleteSelection hands it to
 * Record, and Cancel can restore it.
 */
#include "logo/canvas.hpp"

#include <utility>

namespace {

constexpr Rect kWholeLogo{0, 0, kLogoWidth, kLogoHeight};

}  // namespace

LogoCanvas::LogoCanvas(const LogoCodes& codes) : codes(codes), saved(codes) {}

LogoCodes LogoCanvas::Composed() const {
    LogoCodes shown = codes;
    if (floating)
        StampGrid(shown, floating->grid, floating->at);
    return shown;
}

template <typename Change>
void LogoCanvas::Apply(Change change) {
    // Landing comes before the copy: the layer becomes a step of its own, and the change is
    // compared with a picture that already holds it.
    Commit();
    const LogoCodes before = codes;
    change(codes);
    Record(before);
}

void LogoCanvas::Record(const LogoCodes& before) {
    if (before == codes)
        return;
    // The redo pictures followed on from a state this change has just replaced, so they go.
    undoStack.push_back(before);
    redoStack.clear();
}

void LogoCanvas::Pencil(std::span<const Point> path, std::uint8_t code) {
    Apply([&](LogoCodes& c) { DrawPolyline(c, path, code); });
}

void LogoCanvas::Line(Point a, Point b, std::uint8_t code) {
    Apply([&](LogoCodes& c) { DrawLine(c, a, b, code); });
}

void LogoCanvas::Rectangle(Point a, Point b, std::uint8_t code, Shape shape) {
    Apply([&](LogoCodes& c) { DrawRectangle(c, a, b, code, shape); });
}

void LogoCanvas::Ellipse(Point a, Point b, std::uint8_t code, Shape shape) {
    Apply([&](LogoCodes& c) { DrawEllipse(c, a, b, code, shape); });
}

void LogoCanvas::Fill(Point p, std::uint8_t code) {
    Apply([&](LogoCodes& c) { FloodFill(c, p, code); });
}

void LogoCanvas::Stamp(const CodeGrid& grid, Point at) {
    Apply([&](LogoCodes& c) { StampGrid(c, grid, at); });
}

void LogoCanvas::Clear() {
    Apply([](LogoCodes& c) { c.fill(0); });
    selection.reset();
}

// With a layer only its grid is turned, and no step is recorded until it lands.
void LogoCanvas::Transform(CodeGrid (*transform)(CodeGrid)) {
    if (floating) {
        floating->grid = transform(std::move(floating->grid));
        return;
    }
    const Rect area = selection.value_or(kWholeLogo);
    Apply([&](LogoCodes& c) { StampGrid(c, transform(CopyRect(c, area)), {area.x, area.y}); });
}

void LogoCanvas::FlipHorizontal() {
    Transform(FlippedHorizontally);
}

void LogoCanvas::FlipVertical() {
    Transform(FlippedVertically);
}

void LogoCanvas::Invert() {
    Transform(Inverted);
}

std::optional<Rect> LogoCanvas::Selection() const {
    if (floating)
        return Rect{floating->at.x, floating->at.y, floating->grid.width, floating->grid.height};
    return selection;
}

void LogoCanvas::Select(Rect r) {
    Commit();
    const Rect clipped = ClipToLogo(r);
    selection = clipped.Empty() ? std::nullopt : std::optional<Rect>(clipped);
}

void LogoCanvas::SelectAll() {
    Select(kWholeLogo);
}

void LogoCanvas::Deselect() {
    Commit();
    selection.reset();
}

void LogoCanvas::Lift() {
    if (floating || !selection)
        return;
    // The layer takes its copy of codes before the area is whitened; in the other order Cancel and
    // Undo would bring back a white hole.
    floating = Floating{CopyRect(codes, *selection), {selection->x, selection->y}, codes};
    FillRect(codes, *selection, 0);
}

void LogoCanvas::Float(CodeGrid grid, Point at) {
    Commit();
    floating = Floating{std::move(grid), at, codes};
}

void LogoCanvas::MoveFloatingTo(Point topLeft) {
    if (floating)
        floating->at = topLeft;
}

void LogoCanvas::Commit() {
    if (!floating)
        return;
    StampGrid(codes, floating->grid, floating->at);
    // Selection() reads the place from the layer, so this must run before the layer is emptied
    // below.
    selection = Selection();
    if (selection)
        selection = ClipToLogo(*selection);
    if (selection && selection->Empty())
        selection.reset();
    Record(std::exchange(floating, std::nullopt)->before);
}

void LogoCanvas::Cancel() {
    if (!floating)
        return;
    codes = floating->before;
    floating.reset();
    selection.reset();
}

bool LogoCanvas::Copy() {
    if (floating)
        clipboard = floating->grid;
    else if (selection)
        clipboard = CopyRect(codes, *selection);
    else
        return false;
    return true;
}

bool LogoCanvas::Cut() {
    if (!Copy())
        return false;
    DeleteSelection();
    return true;
}

bool LogoCanvas::Paste(Point at) {
    if (!clipboard)
        return false;
    Float(*clipboard, at);
    return true;
}

// Deleting a lifted layer records the whitened hole as a step; deleting a pasted one leaves codes
// equal to `before`, so Record adds nothing.
void LogoCanvas::DeleteSelection() {
    if (floating) {
        // The layer goes; what it was lifted from stays white.
        Record(std::exchange(floating, std::nullopt)->before);
    } else if (selection) {
        const Rect area = *selection;
        Apply([&](LogoCodes& c) { FillRect(c, area, 0); });
    }
    selection.reset();
}

bool LogoCanvas::Undo() {
    // A floating layer lands as a step first, and that step is then the one taken back.
    Commit();
    if (undoStack.empty())
        return false;
    redoStack.push_back(std::exchange(codes, undoStack.back()));
    undoStack.pop_back();
    selection.reset();
    return true;
}

bool LogoCanvas::Redo() {
    // If landing the layer changes the picture, Record empties the redo stack and there is nothing
    // left to redo.
    Commit();
    if (redoStack.empty())
        return false;
    undoStack.push_back(std::exchange(codes, redoStack.back()));
    redoStack.pop_back();
    selection.reset();
    return true;
}
