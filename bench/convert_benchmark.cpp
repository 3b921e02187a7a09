// Time of the Import window's re-render: the last scaled frame is kept, so a
// change of dither, brightness, contrast or invert only renders 100 x 58
// pixels (the aim is well under 2 ms). The first scaling of a fit, from a
// picture as the JPEG decoder hands over a 6000 x 4000 photograph
// (750 x 500), is timed beside it. Moving the crop frame over a picture
// decoded whole at 6000 x 4000 (a PNG) re-renders from the reduced working
// copy: the aim is under 5 ms a move, the working copy's making (once a
// picture) is timed apart.
#include "convert/crop.hpp"
#include "convert/source_picture.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A photograph-like grey picture: smooth shading, fine texture, a hard edge.
GreyPicture PhotoLike(int width, int height) {
    GreyPicture picture{width, height, Samples<float>(static_cast<std::size_t>(width * height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float shade = 0.5f + 0.4f * std::sin(x * 0.013f) * std::cos(y * 0.021f);
            const float texture = 0.08f * std::sin(x * 0.9f + y * 1.7f);
            const float edge = x > width / 3 && y > height / 2 ? -0.3f : 0.0f;
            picture.grey[static_cast<std::size_t>(y * width + x)] = std::clamp(shade + texture + edge, 0.0f, 1.0f);
        }
    return picture;
}

void BM_ReRender(benchmark::State& state) {
    SourcePicture picture(PhotoLike(750, 500), {}, 750, 500);
    ConvertRequest request{.quick = true};
    request.settings.dither = static_cast<Dither>(state.range(0));
    benchmark::DoNotOptimize(picture.Convert(request));  // scales once, as the window does on opening
    int step = 0;
    for (auto _ : state) {
        // A slider being dragged: a new brightness every time.
        request.settings.brightness = step++ % 201 - 100;
        request.settings.invert = step % 2 == 0;
        benchmark::DoNotOptimize(picture.Convert(request));
    }
    state.SetLabel(std::string(kDitherNames[static_cast<std::size_t>(state.range(0))]));
}
BENCHMARK(BM_ReRender)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_FirstScaleOfAFit(benchmark::State& state) {
    const GreyPicture picture = PhotoLike(750, 500);
    const CropRect frame = FitFrame(750, 500, static_cast<Fit>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ScaleFrameToLogo(picture, frame, 750, 500));
    state.SetLabel(std::string(kFitNames[static_cast<std::size_t>(state.range(0))]));
}
BENCHMARK(BM_FirstScaleOfAFit)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

const GreyPicture& BigPicture() {
    static const GreyPicture picture = PhotoLike(6000, 4000);
    return picture;
}

// A frame dragged over the picture: a new place every time, at the size
// given in per cent of the Cover frame.
void BM_MoveFrame(benchmark::State& state) {
    SourcePicture picture(BigPicture(), {}, 6000, 4000);
    const CropRect cover = FitFrame(6000, 4000, Fit::Cover);
    const double share = static_cast<double>(state.range(0)) / 100;
    const CropRect start{0, 0, cover.width * share, cover.height * share};
    const FrameLimits limits = LimitsFor(6000, 4000, Fit::Cover);
    benchmark::DoNotOptimize(picture.Convert({.frame = start, .quick = true}));  // the working copy is made once
    int step = 0;
    for (auto _ : state) {
        const CropRect frame = MovedFrame(start, (step * 37) % 2000, (step * 23) % 1500, limits);
        ++step;
        benchmark::DoNotOptimize(picture.Convert({.frame = frame, .quick = true}));
    }
    state.SetLabel("frame " + std::to_string(static_cast<int>(start.width)) + " px wide");
}
BENCHMARK(BM_MoveFrame)->Arg(100)->Arg(40)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_MoveFrameWholePicture(benchmark::State& state) {
    // Without the working copy, for comparison: every move averages the full picture.
    const CropRect cover = FitFrame(6000, 4000, Fit::Cover);
    int step = 0;
    for (auto _ : state) {
        CropRect frame = cover;
        frame.x = (step++ * 37) % 2000;
        benchmark::DoNotOptimize(ScaleFrameToLogo(BigPicture(), frame, 6000, 4000));
    }
}
BENCHMARK(BM_MoveFrameWholePicture)->Unit(benchmark::kMicrosecond);

void BM_WorkingCopy(benchmark::State& state) {
    const CropRect cover = FitFrame(6000, 4000, Fit::Cover);
    for (auto _ : state) {
        FrameScaler scaler(BigPicture(), 6000, 4000);
        benchmark::DoNotOptimize(scaler.Scaled(cover, std::nullopt, true));
    }
}
BENCHMARK(BM_WorkingCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
