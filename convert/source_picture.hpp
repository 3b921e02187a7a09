// The picture a logo is made from, and the one conversion every front end
// asks of it: the command-line tool's convert, the Import window and the
// editor's Paste.
//
// How it works: a SourcePicture holds what a reader gives
// (picture/picture_for_logo.hpp): the picture's linear grey and its colours,
// both perhaps reduced, and its size as shown, which frames and crops are
// given in. A ConvertRequest says what to make of it: a fit (Cover's frame
// placed by gravity, by the attention crop on the picture's subject) or a
// frame chosen by hand, a crop (the only part of the picture used: the fit
// applies to it and what lies beyond it is white), auto tone and the settings
// RenderLogo renders with. Convert scales the frame into the logo through a
// FrameScaler, which keeps the last frame scaled, so a change of a setting
// only re-renders the 5800 logo pixels; a quick request averages from the
// scaler's working copy, fast enough for a window that converts at every
// move of the frame. Auto tone stretches the levels of the whole picture
// (found once). A request for a part is Paste's: the picture alone, at its
// own size when it fits in the logo and contained when not, with no white
// around it, so only its own pixels weigh in the automatic dither.
//
// Kind tells a drawing from a photograph by the automatic dither's own rule
// (KindOf), on what that dither sees of the picture converted as a request
// with nothing set does (the whole picture contained): a picture is a
// drawing exactly when that conversion keeps it exact.
#pragma once

#include "convert/attention.hpp"
#include "convert/auto_tone.hpp"
#include "convert/convert.hpp"
#include "convert/crop.hpp"

#include <memory>
#include <optional>

struct ConvertRequest {
    ConvertSettings settings{};            // fit, dither, brightness, contrast, invert
    Gravity gravity = Gravity::Attention;  // where Cover's frame lies
    std::optional<CropRect> crop{};        // only this part of the picture, in its pixels as shown
    std::optional<CropRect> frame{};       // the frame itself, instead of the fit's
    bool autoTone = false;                 // the picture's levels stretched to black and white first
    bool quick = false;                    // from the working copy: a shade less exact, many times faster
    bool part = false;                     // the picture alone, for pasting; fit, gravity, crop and frame unused
};

struct ConvertedLogo {
    LogoCodes codes{};
    // The size of the result, whose codes start at the top left: the logo's,
    // or a part's own (0 x 0 for an empty picture).
    int width = kLogoWidth;
    int height = kLogoHeight;
};

class SourcePicture {
public:
    // width x height: the picture's own size as shown; grey and colours may be reduced.
    SourcePicture(GreyPicture grey, RgbaPicture colours, int width, int height);

    [[nodiscard]] int Width() const { return scaler.PictureWidth(); }
    [[nodiscard]] int Height() const { return scaler.PictureHeight(); }
    // For showing the picture; shared, so that a window can show it without a copy.
    [[nodiscard]] const std::shared_ptr<const RgbaPicture>& Colours() const { return colours; }

    [[nodiscard]] PictureKind Kind();
    // The frame a request converts: its own, or its fit's on its crop (the
    // whole picture when it has none).
    [[nodiscard]] CropRect Frame(const ConvertRequest& request);
    [[nodiscard]] ConvertedLogo Convert(const ConvertRequest& request);

private:
    [[nodiscard]] CropRect AttentionFrameOf(const CropRect& area);
    [[nodiscard]] ToneLevels Levels();
    [[nodiscard]] ConvertedLogo Part(const ConvertRequest& request);

    FrameScaler scaler;
    std::shared_ptr<const RgbaPicture> colours;
    std::optional<CropRect> attention;  // the whole picture's, found once
    std::optional<ToneLevels> tone;
    std::optional<PictureKind> kind;
};
