// What the editor puts on and takes from the desktop's clipboard.
//
// How it works: a copied grid travels in our own format for a lossless round
// trip between editors (see-through cells included): "ZLP1", the width and
// height as 16-bit little-endian numbers, then one byte a cell, row by row.
// DecodeGrid refuses anything else (a wrong tag, sizes of 0 or above
// kMaxClipSide, a length that does not match, a cell that is no code). A
// picture from any other program is converted as a part
// (convert/source_picture.hpp): one larger than the logo is fitted into it
// (contain), a smaller one keeps its size; the automatic dither keeps a
// drawing's greys exact and dithers a photograph. PartGrid makes the grid
// of the part that Paste places.
#pragma once

#include "editor/drawing.hpp"
#include "convert/source_picture.hpp"

#include <optional>
#include <span>
#include <vector>

inline constexpr int kMaxClipSide = 2048;

[[nodiscard]] std::vector<std::uint8_t> EncodeGrid(const CodeGrid& grid);
[[nodiscard]] std::optional<CodeGrid> DecodeGrid(std::span<const std::uint8_t> bytes);

// A picture converted as a part, as a grid of its size; empty for an empty picture.
[[nodiscard]] CodeGrid PartGrid(const ConvertedLogo& part);
