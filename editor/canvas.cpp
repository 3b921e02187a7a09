/*
 * Runs the editing commands on a picture, an optional floating layer above it and a history of
 * whole pictures. A command that can change what shows opens a Tracking, lands the layer with
 * Commit where it must, and changes the picture through Apply, which passes the earlier picture to
 * Record. Commit, Apply and Record open no Tracking, so one command raises the revision at most
 * once.
 */
#include "editor/canvas.hpp"

#include <utility>

namespace {

constexpr Rect kWholeLogo{0, 0, kLogoWidth, kLogoHeight};

}  // namespace

// Must be declared before the command touches anything: it composes the picture on entry and again
// on leaving, early returns included. Nesting two would count one change twice.
class LogoCanvas::Tracking {
public:
    explicit Tracking(LogoCanvas& canvas) : canvas(canvas), before(canvas.Composed()) {}
    ~Tracking() {
        if (canvas.Composed() != before)
            ++canvas.revision;
    }
    Tracking(const Tracking&) = delete;
    Tracking& operator=(const Tracking&) = delete;

private:
    LogoCanvas& canvas;
    const LogoCodes before;
};

LogoCanvas::LogoCanvas(const LogoCodes& codes) : codes(codes), saved(codes) {}

LogoCodes LogoCanvas::Composed() const {
    LogoCodes shown = codes;
    if (floating)
        StampGrid(shown, floating->grid, floating->at);
    return shown;
}

template <typename Change>
void LogoCanvas::Apply(Step step, Change change) {
    // Landing comes first, so the layer gets its own step and the picture kept for this one
    // already holds it.
    Commit();
    const LogoCodes before = codes;
    change(codes);
    Record(before, step);
}

// Call it after codes has the new picture. An unchanged picture keeps the redo stack; a real step
// empties it.
void LogoCanvas::Record(const LogoCodes& before, Step step) {
    if (before == codes)
        return;
    undoStack.push_back({before, step});
    redoStack.clear();
}

void LogoCanvas::Draw(Step step, const std::function<void(LogoCodes&)>& draw) {
    const Tracking tracking(*this);
    Apply(step, draw);
}

void LogoCanvas::Clear() {
    const Tracking tracking(*this);
    Apply(Step::Clear, [](LogoCodes& c) { c.fill(0); });
    selection.reset();
}

void LogoCanvas::Transform(CodeGrid (*transform)(CodeGrid), Step step) {
    const Tracking tracking(*this);
    // Changing a layer records no step of its own; it becomes part of the step that lands it.
    if (floating) {
        floating->grid = transform(std::move(floating->grid));
        return;
    }
    const Rect area = selection.value_or(kWholeLogo);
    Apply(step, [&](LogoCodes& c) { StampGrid(c, transform(CopyRect(c, area)), {area.x, area.y}); });
}

void LogoCanvas::FlipHorizontal() {
    Transform(FlippedHorizontally, Step::FlipHorizontal);
}

void LogoCanvas::FlipVertical() {
    Transform(FlippedVertically, Step::FlipVertical);
}

void LogoCanvas::Invert() {
    Transform(Inverted, Step::Invert);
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
    // The picture is kept before its place is whitened, or Cancel and Undo would bring back the
    // white. What shows stays the same, as the layer covers the hole.
    floating = Floating{CopyRect(codes, *selection), {selection->x, selection->y}, codes, Step::Move};
    FillRect(codes, *selection, 0);
}

void LogoCanvas::Float(CodeGrid grid, Point at, Step step) {
    const Tracking tracking(*this);
    Commit();
    floating = Floating{std::move(grid), at, codes, step};
}

void LogoCanvas::MoveFloatingTo(Point topLeft) {
    const Tracking tracking(*this);
    if (floating)
        floating->at = topLeft;
}

void LogoCanvas::Commit() {
    if (!floating)
        return;
    StampGrid(codes, floating->grid, floating->at);
    // Read while the layer still exists, since its place comes from it. A layer 10 wide at x = 95
    // leaves a selection 5 wide on the 100-wide logo; one wholly outside leaves none.
    selection = Selection();
    if (selection)
        selection = ClipToLogo(*selection);
    if (selection && selection->Empty())
        selection.reset();
    const Floating landed = *std::exchange(floating, std::nullopt);
    Record(landed.before, landed.step);
}

void LogoCanvas::Cancel() {
    const Tracking tracking(*this);
    if (!floating)
        return;
    codes = floating->before;
    floating.reset();
    selection.reset();
}

std::optional<CodeGrid> LogoCanvas::Copy() const {
    if (floating)
        return floating->grid;
    if (selection)
        return CopyRect(codes, *selection);
    return std::nullopt;
}

std::optional<CodeGrid> LogoCanvas::Cut() {
    std::optional<CodeGrid> cut = Copy();
    if (cut)
        Remove(Step::Cut);
    return cut;
}

void LogoCanvas::DeleteSelection() {
    Remove(Step::Delete);
}

void LogoCanvas::Remove(Step step) {
    const Tracking tracking(*this);
    // A lifted layer's hole is already in the picture, so recording is enough; dropping a paste
    // leaves the picture as it was and adds no step.
    if (floating) {
        // The layer goes; what it was lifted from stays white.
        Record(std::exchange(floating, std::nullopt)->before, step);
    } else if (selection) {
        const Rect area = *selection;
        Apply(step, [&](LogoCodes& c) { FillRect(c, area, 0); });
    }
    selection.reset();
}

bool LogoCanvas::Undo() {
    const Tracking tracking(*this);
    Commit();
    if (undoStack.empty())
        return false;
    Entry& last = undoStack.back();
    // Picture and entry trade places: after a Line from A to B the entry holds A, so Undo shows A
    // and puts B on the redo stack, still named Line.
    redoStack.push_back({std::exchange(codes, last.codes), last.step});
    undoStack.pop_back();
    selection.reset();
    return true;
}

bool LogoCanvas::Redo() {
    const Tracking tracking(*this);
    // Landing a layer that changes the picture empties the redo stack, and Redo then returns
    // false.
    Commit();
    if (redoStack.empty())
        return false;
    Entry& next = redoStack.back();
    undoStack.push_back({std::exchange(codes, next.codes), next.step});
    redoStack.pop_back();
    selection.reset();
    return true;
}

std::optional<Step> LogoCanvas::UndoStep() const {
    // A floating layer lands before anything is undone, and is what goes.
    if (floating)
        return floating->step;
    if (undoStack.empty())
        return std::nullopt;
    return undoStack.back().step;
}

std::optional<Step> LogoCanvas::RedoStep() const {
    if (floating || redoStack.empty())
        return std::nullopt;
    return redoStack.back().step;
}
