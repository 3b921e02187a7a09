/*
 * Turns requests on one decoded picture into logos. Convert settles the frame, has the scaler
 * average it, stretches the tones if asked and renders the four greys; a request for a part skips
 * the frame and tiles the reduced picture instead. The kind, the tone levels and the whole
 * picture's attention frame are worked out on first use and kept, as they depend on the picture
 * and not on the request.
 */
#include "convert/source_picture.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The picture at most the logo's size: contained when larger, as it is when not.
GreyPicture AtMostLogoSize(const GreyPicture& picture) {
    if (picture.width <= kLogoWidth && picture.height <= kLogoHeight)
        return picture;
    // The tighter axis decides: 400 x 100 gives min(0.25, 0.58), so 100 x 25. The clamp below
    // keeps a very thin picture, such as 1000 x 2, at least one pixel high.
    const double scale =
        std::min(static_cast<double>(kLogoWidth) / picture.width, static_cast<double>(kLogoHeight) / picture.height);
    const int width = std::clamp(static_cast<int>(std::lround(picture.width * scale)), 1, kLogoWidth);
    const int height = std::clamp(static_cast<int>(std::lround(picture.height * scale)), 1, kLogoHeight);
    return ScaleGrey(picture, width, height);
}

}  // namespace

SourcePicture::SourcePicture(GreyPicture grey, RgbaPicture colours, int width, int height)
    : scaler(std::move(grey), width, height), colours(std::make_shared<const RgbaPicture>(std::move(colours))) {}

PictureKind SourcePicture::Kind() {
    // What the automatic dither weighs when it converts the picture untouched.
    if (!kind)
        kind = KindOf(scaler.Scaled(Frame({}), std::nullopt, false).grey);
    return *kind;
}

CropRect SourcePicture::Frame(const ConvertRequest& request) {
    // An explicit frame overrides the crop, the fit and the gravity.
    if (request.frame)
        return *request.frame;
    const CropRect area =
        request.crop.value_or(CropRect{0, 0, static_cast<double>(Width()), static_cast<double>(Height())});
    const int width = static_cast<int>(area.width);
    const int height = static_cast<int>(area.height);
    CropRect frame;
    switch (request.settings.fit) {
    case Fit::Stretch: return area;
    case Fit::Contain: frame = FitFrame(width, height, Fit::Contain); break;
    case Fit::Cover:
        if (request.gravity == Gravity::Attention)
            return AttentionFrameOf(area);
        frame = FitFrame(width, height, Fit::Cover);
        break;
    }
    // FitFrame centres within an area that starts at 0, 0, so the crop's own origin is added back.
    frame.x += area.x;
    frame.y += area.y;
    return frame;
}

CropRect SourcePicture::AttentionFrameOf(const CropRect& area) {
    const RgbaPicture& picture = *colours;
    // Only the whole picture's frame is kept; a crop's is computed anew on each call.
    if (area == CropRect{0, 0, static_cast<double>(Width()), static_cast<double>(Height())}) {
        if (!attention)
            attention = AttentionFrame(AttentionSample(picture), Width(), Height());
        return *attention;
    }
    // Just the crop's part of the colours, which may be reduced.
    const double perPixel = static_cast<double>(picture.width) / Width();
    // Truncation can bring a small crop to nothing in reduced colours (5 pixels at 0.125 give 0),
    // hence the minimum of one pixel.
    CropRect frame = AttentionFrame(AttentionSample(picture, static_cast<int>(area.x * perPixel),
                                                    static_cast<int>(area.y * perPixel),
                                                    std::max(1, static_cast<int>(area.width * perPixel)),
                                                    std::max(1, static_cast<int>(area.height * perPixel))),
                                    static_cast<int>(area.width), static_cast<int>(area.height));
    frame.x += area.x;
    frame.y += area.y;
    return frame;
}

ToneLevels SourcePicture::Levels() {
    if (!tone)
        tone = AutoToneLevels(scaler.Source());
    return *tone;
}

ConvertedLogo SourcePicture::Convert(const ConvertRequest& request) {
    if (request.part)
        return Part(request);
    // Passing the crop as the shown area turns white whatever a Contain frame takes in beyond it,
    // even where the picture goes on.
    const GreyPicture& scaled = scaler.Scaled(Frame(request), request.crop, request.quick);
    if (!request.autoTone)
        return {RenderLogo(scaled, request.settings)};
    // A copy, because scaled refers to the picture the scaler keeps: stretched in place, it would
    // be stretched again when the same frame is next asked for.
    GreyPicture toned = scaled;
    StretchLevels(toned, Levels());
    return {RenderLogo(toned, request.settings)};
}

ConvertedLogo SourcePicture::Part(const ConvertRequest& request) {
    const GreyPicture& picture = scaler.Source();
    // An empty picture would make the remainders below divide by zero.
    if (picture.width <= 0 || picture.height <= 0)
        return {{}, 0, 0};
    const GreyPicture part = AtMostLogoSize(picture);
    // The conversion works on the whole logo: the part is tiled over it, so
    // the automatic dither weighs the part's own greys, not a white margin.
    GreyPicture tiled{kLogoWidth, kLogoHeight, Samples<float>(kLogoWidth * kLogoHeight)};
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            tiled.grey[static_cast<std::size_t>(y * kLogoWidth + x)] = part.At(x % part.width, y % part.height);
    if (request.autoTone)
        StretchLevels(tiled, Levels());
    // The part's size goes along so the caller can tell the first tile, at the top left, from its
    // repeats.
    return {RenderLogo(tiled, request.settings), part.width, part.height};
}
