// What reading a picture gives a front end, without Qt.
//
// How it works: a read that succeeds holds the picture's linear grey for the
// conversion (convert/convert.hpp) and a colour copy for showing it and for the
// attention crop, both at most kMaxReadSide pixels a side and with the EXIF
// orientation applied, the size the picture's header declares (before
// orientation: see picture_for_logo.hpp) and, for a damaged picture, how much
// of it was read. A read that fails holds a sentence of the context
// "Picture" naming the picture as %1 (wording/core_text.hpp) and its kind,
// so a front end can word a kind its own way and tests can tell endings
// apart.
#pragma once

#include "convert/attention.hpp"
#include "convert/convert.hpp"
#include "wording/core_text.hpp"

#include <cstdint>
#include <optional>
#include <vector>

// The header cap for formats that are always decoded whole.
inline constexpr long long kMaxPicturePixels = 100'000'000;

// The longest side of the grey and the colour picture a read gives.
inline constexpr int kMaxReadSide = 2048;

enum class PictureProblem : std::uint8_t {
    None,
    Unreadable,        // the file itself: missing, not a regular file, empty, too large, no permission
    NotAPicture,       // no format this program reads
    Damaged,           // a decoder gave up on its data (or crashed on it)
    TooLarge,          // its declared size is beyond what is decoded
    TooMuchMemory,     // decoding needed more memory than a picture may take
    TooLong,           // decoding (drawing) took longer than a picture may take
    RefusedReference,  // it names another file or a style sheet, or reached outside itself
    NoDecoder,         // the decoder program is missing, could not start or answered nonsense
    Cancelled,         // the user stopped it
};

struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// How much of a damaged picture could be read: the rows from the top down
// (or, for a picture stored bottom row first, from the bottom up).
struct PictureDamage {
    int percentRead = 0;  // 0..99, rounded down
    bool fromBottom = false;
};

struct PictureRead {
    std::optional<GreyPicture> grey;                // set when the picture was read (perhaps only in part, see damage)
    RgbaPicture picture;                            // the decoded picture, for showing it; maybe reduced
    PictureSize size;                               // the picture's own size, before any reduction
    std::optional<PictureDamage> damage;            // set with grey when the picture is damaged; unread rows are white
    CoreText error;                                 // why not, naming the file, when grey is empty
    PictureProblem problem = PictureProblem::None;  // its kind
};

// "The picture is damaged: only the top 40 % could be read."
[[nodiscard]] CoreText DamageText(const PictureDamage& damage);

// A refusal of the context "Picture"; `name` becomes %1, `values` %2....
[[nodiscard]] PictureRead PictureRefusal(PictureProblem problem, const std::string& name, const char* source,
                                         std::vector<std::string> values = {});
