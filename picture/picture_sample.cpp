/*
 * Works out a picture's size as shown, and shrinks its pixels to a small RGB copy. The two jobs
 * share no state. For the copy, the requested area is first clipped to the picture, then an output
 * size is chosen, and each output pixel averages its own box of source pixels.
 */
#include "picture/picture_sample.hpp"

#include <algorithm>

namespace {

constexpr int kSampleSide = 256;

}  // namespace

// Only which side is longer is compared, so a reduced decode works too: declared 4000x3000 with
// decoded 750x1000 gives 3000x4000. When either size is square no turn can be told, and the
// declared size stands.
PictureSize OrientedPictureSize(PictureSize declared, PictureSize decoded) {
    if (declared.width <= 0 || declared.height <= 0)
        return decoded;
    // A quarter turn shows whichever side was the longer as the other one.
    const bool turned = declared.width != declared.height && decoded.width != decoded.height &&
                        (declared.width > declared.height) != (decoded.width > decoded.height);
    return turned ? PictureSize{declared.height, declared.width} : declared;
}

ColourSample AttentionSample(const RgbaPicture& picture) {
    return AttentionSample(picture, 0, 0, picture.width, picture.height);
}

ColourSample AttentionSample(const RgbaPicture& picture, int x, int y, int width, int height) {
    // The inner max keeps the clamp's bounds in order for an empty picture, whose area then
    // shrinks to nothing and gives an empty sample.
    x = std::clamp(x, 0, std::max(0, picture.width - 1));
    y = std::clamp(y, 0, std::max(0, picture.height - 1));
    width = std::clamp(width, 0, picture.width - x);
    height = std::clamp(height, 0, picture.height - y);
    if (width <= 0 || height <= 0)
        return {};
    // Fitted into the sample's square, the shape kept, never enlarged.
    const double scale = std::min({1.0, double(kSampleSide) / width, double(kSampleSide) / height});
    const int outWidth = std::max(1, static_cast<int>(width * scale + 0.5));
    const int outHeight = std::max(1, static_cast<int>(height * scale + 0.5));
    ColourSample sample{outWidth, outHeight,
                        std::vector<std::uint8_t>(static_cast<std::size_t>(outWidth) * outHeight * 3)};
    for (int oy = 0; oy < outHeight; ++oy) {
        const int top = y + oy * height / outHeight;
        const int bottom = std::max(top + 1, y + (oy + 1) * height / outHeight);
        for (int ox = 0; ox < outWidth; ++ox) {
            // Each box ends where the next begins: 1000 columns into 256 gives 0 to 3, then 3 to
            // 7.
            const int left = x + ox * width / outWidth;
            const int right = std::max(left + 1, x + (ox + 1) * width / outWidth);
            unsigned sums[3] = {0, 0, 0};
            for (int sy = top; sy < bottom; ++sy) {
                const std::uint8_t* p =
                    &picture.rgba[(static_cast<std::size_t>(sy) * picture.width + static_cast<std::size_t>(left)) * 4];
                // Alpha 0 gives 255 whatever colour is stored; black at alpha 128 gives 127.
                for (int sx = left; sx < right; ++sx, p += 4)
                    for (int c = 0; c < 3; ++c)  // on white
                        sums[c] += (p[c] * p[3] + 255u * (255u - p[3]) + 127u) / 255u;
            }
            const unsigned count = static_cast<unsigned>((bottom - top) * (right - left));
            std::uint8_t* out = &sample.rgb[(static_cast<std::size_t>(oy) * outWidth + ox) * 3];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>((sums[c] + count / 2) / count);
        }
    }
    return sample;
}
