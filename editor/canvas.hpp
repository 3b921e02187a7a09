// The editor's canvas: the logo's codes with a selection, a floating layer
// and an unlimited undo history whose steps carry their names.
//
// How it works: every command that changes the picture is one step on the
// history, which keeps the whole 5800-byte picture from before the step and
// the step's kind, so the front end can say "Undo Line": a thousand steps
// take 6 MB, and a deque never copies them to grow (diffs would save memory
// at the price of code). A command that changes nothing leaves no step. The
// clipboard belongs to the desktop: the canvas hands out and takes grids. The floating
// layer is a CodeGrid above the picture: a lifted selection (its place left
// white), a paste or rendered text. It moves freely, even partly off the
// logo, and lands with Commit, as one step together with its lifting; Cancel
// puts everything back. Drawing, undo and new selections commit it first, so
// the user never loses what they see. "Modified" compares what shows with the
// picture last saved, so undoing back to it clears the mark. The revision
// is raised by every command that changes what shows, and only then:
// selecting, lifting a selection or landing a layer where it floats change
// nothing, so a view that hands the picture on can tell a real change.
#pragma once

#include "editor/drawing.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

// What a history step did; the front end words it.
enum class Step {
    Pencil,
    Line,
    Rectangle,
    Ellipse,
    Fill,
    Text,
    Paste,
    Move,
    Cut,
    Delete,
    FlipHorizontal,
    FlipVertical,
    Invert,
    Clear
};

class LogoCanvas {
public:
    explicit LogoCanvas(const LogoCodes& codes = {});

    // The picture under the floating layer.
    [[nodiscard]] const LogoCodes& Codes() const { return codes; }
    // What the user sees: the picture with the floating layer on top.
    [[nodiscard]] LogoCodes Composed() const;

    // Draws on the picture as one step named `step` (the tools' commands).
    void Draw(Step step, const std::function<void(LogoCodes&)>& draw);
    // Whole picture white; the selection goes.
    void Clear();
    // On the floating layer, else on the selection, else on the whole picture.
    void FlipHorizontal();
    void FlipVertical();
    void Invert();

    // The selected rectangle (the floating layer's place while there is one).
    [[nodiscard]] std::optional<Rect> Selection() const;
    [[nodiscard]] bool HasFloating() const { return floating.has_value(); }
    // Selects r clipped to the logo; an empty rectangle deselects.
    void Select(Rect r);
    void SelectAll();
    void Deselect();
    // Lifts the selection into the floating layer, leaving white behind.
    void Lift();
    // Makes grid the floating layer at `at`; the selection becomes its place.
    // Landing it is the step `step`.
    void Float(CodeGrid grid, Point at, Step step);
    void MoveFloatingTo(Point topLeft);
    void Commit();
    void Cancel();

    // The floating layer or the selection, for the clipboard; nothing when
    // there is neither. Cut also whitens it.
    [[nodiscard]] std::optional<CodeGrid> Copy() const;
    [[nodiscard]] std::optional<CodeGrid> Cut();
    // Floats a grid from the clipboard at `at`.
    void Paste(CodeGrid grid, Point at) { Float(std::move(grid), at, Step::Paste); }
    // Selection (or floating layer) becomes white and is deselected.
    void DeleteSelection();

    [[nodiscard]] bool CanUndo() const { return !undoStack.empty() || floating.has_value(); }
    [[nodiscard]] bool CanRedo() const { return RedoStep().has_value(); }
    bool Undo();
    bool Redo();
    // What Undo and Redo would take back or do again.
    [[nodiscard]] std::optional<Step> UndoStep() const;
    [[nodiscard]] std::optional<Step> RedoStep() const;

    [[nodiscard]] bool Modified() const { return Composed() != saved; }
    void MarkSaved() { saved = Composed(); }

    // Raised whenever Composed() changes.
    [[nodiscard]] std::uint64_t Revision() const { return revision; }

private:
    struct Floating {
        CodeGrid grid;
        Point at;
        LogoCodes before;  // the picture before the layer was lifted or made
        Step step;         // what landing it is called
    };
    struct Entry {
        LogoCodes codes;  // the picture on the other side of the step
        Step step;
    };

    // Raises the revision on leaving a command when what shows changed.
    class Tracking;
    // Runs change on a copy of the picture and records a step when it
    // changed something.
    template <typename Change>
    void Apply(Step step, Change change);
    void Record(const LogoCodes& before, Step step);
    void Transform(CodeGrid (*transform)(CodeGrid), Step step);
    // Whitens the selection or drops the floating layer, as the step `step`.
    void Remove(Step step);

    LogoCodes codes;
    LogoCodes saved;
    std::optional<Rect> selection;
    std::optional<Floating> floating;
    std::deque<Entry> undoStack;
    std::deque<Entry> redoStack;
    std::uint64_t revision = 0;
};
