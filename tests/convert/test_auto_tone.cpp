// Auto tone: the levels found on pictures whose quantiles are known by
// construction, the stretch they give, and the tone settings on top of it.
#include "convert/auto_tone.hpp"
#include "convert/source_picture.hpp"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// count pixels of each value, in that order.
GreyPicture Made(std::initializer_list<std::pair<int, float>> runs) {
    GreyPicture picture;
    for (const auto& [count, value] : runs)
        picture.grey.insert(picture.grey.end(), static_cast<std::size_t>(count), value);
    picture.width = static_cast<int>(picture.grey.size());
    picture.height = 1;
    return picture;
}

// count pixels spread evenly from `from` to `to`, between `outliers` black
// and as many white pixels.
GreyPicture Ramp(float from, float to, int count = 10000, int outliers = 0) {
    GreyPicture picture = Made({{outliers, 0.0f}});
    for (int i = 0; i < count; ++i)
        picture.grey.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(count - 1));
    picture.grey.insert(picture.grey.end(), static_cast<std::size_t>(outliers), 1.0f);
    picture.width = static_cast<int>(picture.grey.size());
    return picture;
}

TEST(AutoTone, LevelsAreTheHalfPercentQuantiles) {
    constexpr float kBin = 1.0f / 4096;  // the histogram's resolution
    struct Case {
        const char* what;
        GreyPicture picture;
        float low, high;
    } cases[] = {
        {"the full range", Ramp(0, 1), 0.005f, 0.995f},
        {"a dull picture", Ramp(0.3f, 0.5f), 0.301f, 0.499f},
        // 0.4 % glints and 0.4 % deep shadow are left out, 0.6 % are not.
        {"a few glints and shadows", Ramp(0.3f, 0.5f, 9920, 40), 0.3002f, 0.4998f},
        {"more of them", Ramp(0.3f, 0.5f, 9880, 60), 0.0f, 1.0f},
        {"one level with glints", Made({{40, 0.0f}, {9920, 0.4f}, {40, 1.0f}}), 0.0f, 1.0f},
        {"a backlit picture", Made({{5000, 0.02f}, {4000, 0.06f}, {1000, 0.9f}}), 0.02f, 0.9f + kBin},
    };
    for (const auto& c : cases) {
        const ToneLevels levels = AutoToneLevels(c.picture);
        EXPECT_NEAR(levels.low, c.low, 1.5f * kBin) << c.what;
        EXPECT_NEAR(levels.high, c.high, 1.5f * kBin) << c.what;
    }
}

TEST(AutoTone, OneLevelIsLeftAlone) {
    for (const float v : {0.0f, 0.5f, 1.0f}) {
        GreyPicture picture = Made({{1000, v}});
        StretchLevels(picture, AutoToneLevels(picture));
        for (const float out : picture.grey)
            ASSERT_EQ(out, v);
    }
    GreyPicture empty;
    StretchLevels(empty, AutoToneLevels(empty));
    EXPECT_TRUE(empty.grey.empty());
}

TEST(AutoTone, StretchesTheLevelsToBlackAndWhite) {
    GreyPicture picture = Made({{1, 0.2f}, {1, 0.3f}, {1, 0.4f}, {1, 0.5f}, {1, 0.6f}});
    StretchLevels(picture, {0.3f, 0.5f});
    const float expected[] = {0.0f, 0.0f, 0.5f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < picture.grey.size(); ++i)
        EXPECT_NEAR(picture.grey[i], expected[i], 1e-6) << i;
}

TEST(AutoTone, TheToneSettingsApplyOnTop) {
    // A dull picture: mid grey 0.2..0.3 in linear light, which dithers to
    // dark grey and black only; stretched, the whole range shows.
    GreyPicture dull{400, 232, Samples<float>(400 * 232)};
    for (int y = 0; y < 232; ++y)
        for (int x = 0; x < 400; ++x)
            dull.grey[static_cast<std::size_t>(y * 400 + x)] = 0.2f + 0.1f * static_cast<float>(x) / 399;
    SourcePicture source(dull, {}, 400, 232);
    ConvertRequest request{.frame = CropRect{0, 0, 400, 232}, .quick = true};
    request.settings.dither = Dither::None;
    const auto used = [&](bool autoTone) {
        request.autoTone = autoTone;
        std::array<int, 4> count{};
        for (const auto code : source.Convert(request).codes)
            ++count[code];
        return count;
    };
    const auto plain = used(false);
    EXPECT_EQ(plain[0] + plain[1], 0);
    const auto toned = used(true);
    for (int code = 0; code < 4; ++code)
        EXPECT_GT(toned[static_cast<std::size_t>(code)], 500) << code;
    request.settings.brightness = 60;
    const auto brighter = used(true);
    EXPECT_GT(brighter[0], toned[0] + 500);
}

}  // namespace
