// Time of the whole logo path for the sample logo: decode, accept, pack and
// build the ten packets, as the Open command does it; and the ten texts made
// from the logo's codes, as every Send does it.
#include "logo/bmp_reader.hpp"
#include "logo/logo.hpp"
#include "logo/logo_codes.hpp"
#include "logo/logo_globals.hpp"
#include "logo/packets.hpp"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::uint8_t> SampleLogoBytes() {
    std::ifstream in(ZEDOVUDE_SOURCE_DIR "/assets/sample-logo.bmp", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_SampleLogoToPackets(benchmark::State& state) {
    const auto file = SampleLogoBytes();
    for (auto _ : state) {
        LogoImage image = DecodeBmp(file);
        if (!AcceptLogoImage(image))
            state.SkipWithError("sample logo refused");
        PackLogo(image);
        BuildLogoPackets();
        benchmark::DoNotOptimize(LogoPacketText.data());
    }
}
BENCHMARK(BM_SampleLogoToPackets)->Unit(benchmark::kMicrosecond);

void BM_PackAndPackets(benchmark::State& state) {
    const LogoImage decoded = DecodeBmp(SampleLogoBytes());
    for (auto _ : state) {
        LogoImage image = decoded;
        PackLogo(image);
        BuildLogoPackets();
        benchmark::DoNotOptimize(LogoPacketText.data());
    }
}
BENCHMARK(BM_PackAndPackets)->Unit(benchmark::kMicrosecond);

void BM_CodesToPacketTexts(benchmark::State& state) {
    const LogoCodes codes = CodesOf(DecodeBmp(SampleLogoBytes()));
    for (auto _ : state) {
        const LogoPacketTexts texts = PacketTextsFor(codes);
        benchmark::DoNotOptimize(texts.data());
    }
}
BENCHMARK(BM_CodesToPacketTexts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
