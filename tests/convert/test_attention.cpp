// The attention crop on plain pixel buffers: a face or a non-skin animal
// placed at known spots of portraits, panoramas and squares over a textured
// sky; the frame it picks must hold the whole subject. A centred subject and
// a picture without one keep the centre frame.
#include "convert/attention.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Paints small scenes and checks where the attention crop puts its frame on them. Scene draws a
// Subject into an RGB sample, AttentionFrame picks a frame from that sample and the picture's full
// size, and FitFrame's Cover frame is the yardstick. An off-centre subject has to lie inside a
// frame of the Cover size; in the other test the frame must sit exactly where Cover puts it.
// Subjects and frames are in the picture's pixels, even when the sample is smaller.
enum class Kind { None, Face, Cat };

// x and y are the centre. For Kind::None the radius is still set to 1, because Scene divides by it
// before it looks at the kind.
struct Subject {
    Kind kind;
    double x, y, radius;  // in the picture's pixels
};

// Limits before the cast, since 256 would wrap round to 0. The bounds are long because lround
// returns long and clamp takes one type.
std::uint8_t Byte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// A sky from deep to pale blue with a little seeded grain, and the subject:
// a face (skin, eyes, mouth) or a ginger cat's head with dark stripes.
ColourSample Scene(int width, int height, const Subject& subject, double scale = 1.0) {
    ColourSample picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    // A fixed seed gives the same grain on each run, so a failure can be repeated.
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            // The remainder 0 to 12 becomes -6 to 6. The same amount goes on all three channels,
            // so the grain varies the brightness and hardly the hue.
            const double grain = static_cast<double>((seed >> 16) % 13) - 6;
            const double t = static_cast<double>(y) / height;
            double r = 111 + 109 * t + grain, g = 168 + 67 * t + grain, b = 220 + 25 * t + grain;
            // The subject in the picture's pixels.
            const double px = x / scale, py = y / scale;
            // Distances in radii, from -1 to 1 inside the subject, so the features below grow with
            // it. At scale 0.25, sample column 150 is picture column 600, the middle of a face at
            // x 600.
            const double dx = (px - subject.x) / subject.radius, dy = (py - subject.y) / subject.radius;
            if (subject.kind != Kind::None && dx * dx + dy * dy < 1) {
                // The absolute value mirrors one eye into two. With a radius of 50 they lie 17.5
                // pixels either side of the centre and 10 above it, as y grows downwards.
                const bool eye = std::hypot(std::abs(dx) - 0.35, dy + 0.2) < 0.12;
                const bool mouth = std::abs(dx) < 0.3 && std::abs(dy - 0.45) < 0.06;
                if (subject.kind == Kind::Face) {
                    r = 226, g = 182, b = 150;
                    if (eye)
                        r = 40, g = 30, b = 30;
                    if (mouth)
                        r = 150, g = 60, b = 60;
                } else {
                    // A stripe starts every 0.2 radii and is 0.06 wide: at 0.25 the fraction is
                    // 0.25, a stripe, and at 0.3 it is 0.5, plain fur. Adding the whole number 10
                    // does not move the pattern.
                    const bool stripe = std::fmod(std::abs(dx) * 5 + 10, 1.0) < 0.3 && dy < 0.1;
                    r = stripe ? 110 : 205, g = stripe ? 60 : 120, b = stripe ? 25 : 55;
                    if (eye)
                        r = 120, g = 160, b = 40;
                }
            }
            const std::size_t at = 3 * (static_cast<std::size_t>(y) * width + x);
            picture.rgb[at] = Byte(r);
            picture.rgb[at + 1] = Byte(g);
            picture.rgb[at + 2] = Byte(b);
        }
    return picture;
}

TEST(Attention, TheFrameHoldsTheSubject) {
    struct Case {
        const char* what;
        int width, height;  // the picture's
        Subject subject;
        double sampleScale = 1.0;
    } cases[] = {
        {"portrait, face in the upper third", 300, 450, {Kind::Face, 150, 90, 50}},
        {"portrait, face near the bottom", 300, 450, {Kind::Face, 120, 375, 50}},
        {"portrait, face in the middle", 300, 450, {Kind::Face, 150, 225, 50}},
        {"tall picture, face at the top", 200, 800, {Kind::Face, 100, 70, 45}},
        {"square, face at the top", 400, 400, {Kind::Face, 200, 80, 60}},
        {"panorama, face at the left", 900, 300, {Kind::Face, 120, 150, 60}},
        {"panorama, face at the right", 900, 300, {Kind::Face, 800, 120, 70}},
        {"panorama, cat at the right", 900, 300, {Kind::Cat, 790, 170, 70}},
        {"panorama, cat at the left", 1200, 300, {Kind::Cat, 90, 150, 80}},
        {"sampled at a quarter of the picture", 1200, 1800, {Kind::Face, 600, 330, 200}, 0.25},
    };
    for (const auto& c : cases) {
        const auto sampleWidth = static_cast<int>(std::lround(c.width * c.sampleScale));
        const auto sampleHeight = static_cast<int>(std::lround(c.height * c.sampleScale));
        const ColourSample sample = Scene(sampleWidth, sampleHeight, c.subject, c.sampleScale);
        const CropRect frame = AttentionFrame(sample, c.width, c.height);
        // Only the position may differ from Cover. In the 300 x 450 portrait the frame is 300 x
        // 174 and the centred one starts at y 138, below a face that spans 40 to 140; to pass, the
        // frame must start at 41 or higher up, with one pixel of slack.
        const CropRect cover = FitFrame(c.width, c.height, Fit::Cover);
        const std::string at = std::string(c.what) + ": frame " + std::to_string(frame.width) + "x" +
                               std::to_string(frame.height) + "+" + std::to_string(frame.x) + "+" +
                               std::to_string(frame.y);
        EXPECT_NEAR(frame.width, cover.width, 1e-6) << at;
        EXPECT_NEAR(frame.height, cover.height, 1e-6) << at;
        EXPECT_LE(frame.x, c.subject.x - c.subject.radius + 1) << at;
        EXPECT_GE(frame.Right(), c.subject.x + c.subject.radius - 1) << at;
        EXPECT_LE(frame.y, c.subject.y - c.subject.radius + 1) << at;
        EXPECT_GE(frame.Bottom(), c.subject.y + c.subject.radius - 1) << at;
    }
}

// In the 400 x 232 row the face is far off centre, but the Cover frame is the whole picture, so
// there is no room to move and the answer is 0, 0.
TEST(Attention, WithoutAClearSubjectTheCentreStays) {
    struct Case {
        const char* what;
        int width, height;
        Subject subject;
    } cases[] = {
        {"a centred face", 300, 450, {Kind::Face, 150, 225, 50}},
        {"a centred cat in a panorama", 900, 300, {Kind::Cat, 450, 150, 80}},
        {"nothing but sky", 300, 450, {Kind::None, 0, 0, 1}},
        {"the logo's own shape", 400, 232, {Kind::Face, 60, 60, 40}},
    };
    for (const auto& c : cases) {
        const CropRect frame = AttentionFrame(Scene(c.width, c.height, c.subject), c.width, c.height);
        const CropRect centre = FitFrame(c.width, c.height, Fit::Cover);
        EXPECT_NEAR(frame.x, centre.x, 1e-6) << c.what;
        EXPECT_NEAR(frame.y, centre.y, 1e-6) << c.what;
    }
}

// An unknown spelling gives nullopt, so a caller can tell it from a valid gravity.
TEST(Attention, GravityByName) {
    EXPECT_EQ(GravityNamed("center"), Gravity::Center);
    EXPECT_EQ(GravityNamed("attention"), Gravity::Attention);
    EXPECT_EQ(GravityNamed("centre"), std::nullopt);
}

}  // namespace
