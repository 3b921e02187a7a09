// The editor's canvas: the logo's codes with a selection, a floating layer,
// a clipboard and an unlimited undo history.
//
// How it works: every command that changes the picture is one step on the
// history, which keeps the whole 5800-byte picture from before the step: a
// thousand steps take 6 MB, and a deque never copies them to grow (diffs
// would save memory at the price of code). A command that changes nothing leaves no step. The floating
// layer is a CodeGrid above the picture: a lifted selection (its place left
// white), a paste or rendered text. It moves freely, even partly off the
// logo, and lands with Commit, as one step together with its lifting; Cancel
// puts everything back. Drawing, undo and new selections commit it first, so
// the user never loses what they see. "Modified" compares what shows with the
// picture last saved, so undoing back to it clears the mark.
#pragma once

#include "logo/drawing.hpp"

#include <deque>
#include <optional>

class LogoCanvas {
public:
    explicit LogoCanvas(const LogoCodes& codes = {});

    // The picture under the floating layer.
    const LogoCodes& Codes() const { return codes; }
    // What the user sees: the picture with the floating layer on top.
    LogoCodes Composed() const;

    // Drawing commands, one history step each.
    void Pencil(std::span<const Point> path, std::uint8_t code);
    void Line(Point a, Point b, std::uint8_t code);
    void Rectangle(Point a, Point b, std::uint8_t code, Shape shape);
    void Ellipse(Point a, Point b, std::uint8_t code, Shape shape);
    void Fill(Point p, std::uint8_t code);
    void Stamp(const CodeGrid& grid, Point at);
    // Whole picture white; the selection goes.
    void Clear();
    // On the floating layer, else on the selection, else on the whole picture.
    void FlipHorizontal();
    void FlipVertical();
    void Invert();

    // The selected rectangle (the floating layer's place while there is one).
    std::optional<Rect> Selection() const;
    bool HasFloating() const { return floating.has_value(); }
    // Selects r clipped to the logo; an empty rectangle deselects.
    void Select(Rect r);
    void SelectAll();
    void Deselect();
    // Lifts the selection into the floating layer, leaving white behind.
    void Lift();
    // Makes grid the floating layer at `at`; the selection becomes its place.
    void Float(CodeGrid grid, Point at);
    void MoveFloatingTo(Point topLeft);
    void Commit();
    void Cancel();

    // The clipboard takes the floating layer or the selection; false when
    // there is neither.
    bool Copy();
    bool Cut();
    // Floats the clipboard at `at`; false when the clipboard is empty.
    bool Paste(Point at);
    bool HasClipboard() const { return clipboard.has_value(); }
    // Selection (or floating layer) becomes white and is deselected.
    void DeleteSelection();

    bool CanUndo() const { return !undoStack.empty() || floating.has_value(); }
    bool CanRedo() const { return !redoStack.empty(); }
    bool Undo();
    bool Redo();

    bool Modified() const { return Composed() != saved; }
    void MarkSaved() { saved = Composed(); }

private:
    struct Floating {
        CodeGrid grid;
        Point at;
        LogoCodes before;  // the picture before the layer was lifted or made
    };

    // Runs change on a copy of the picture and records a step when it
    // changed something.
    template <typename Change>
    void Apply(Change change);
    void Record(const LogoCodes& before);
    void Transform(CodeGrid (*transform)(CodeGrid));

    LogoCodes codes;
    LogoCodes saved;
    std::optional<Rect> selection;
    std::optional<Floating> floating;
    std::optional<CodeGrid> clipboard;
    std::deque<LogoCodes> undoStack;
    std::deque<LogoCodes> redoStack;
};
