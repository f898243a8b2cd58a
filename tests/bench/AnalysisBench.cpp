// The disk analysis and the grey conversion on large pictures, beside a memcpy of the pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <vector>

#include "SyntheticSun.h"
#include "Unit2/DiskAnalysis.h"
#include "Unit2/Tone.h"

namespace varno {
namespace {

// One orange Sun per size, drawn once: drawing a 24-megapixel Sun takes longer than analysing it.
const Image& Sun(int width, int height) {
    // One picture per distinct size is kept for the whole run, so every benchmark of a size reads
    // the same pixels; references handed out stay valid because std::map never moves its nodes
    // when later sizes are added.
    static std::map<std::pair<int, int>, Image> pictures;
    // try_emplace default-constructs an empty Image only for a new size, and inserted says whether
    // it still has to be drawn.
    auto [it, inserted] = pictures.try_emplace({width, height});
    if (inserted) {
        const testing::SunOptions o = testing::BenchmarkSunOptions(width, height);
        it->second = testing::DrawSyntheticSun(o);
    }
    return it->second;
}

// Throughput is counted in packed colours moved, iterations × pixelCount × sizeof(PackedColour),
// so every benchmark here reads against the memcpy one; for 2048 x 2048 that is 4,194,304 colours
// per iteration.
void SetPictureLabel(benchmark::State& state, const Image& picture) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(picture.pixelCount() * sizeof(PackedColour)));
}

void BM_Memcpy(benchmark::State& state) {
    const Image& picture = Sun(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<PackedColour> target(picture.pixelCount(), 1);  // faulted in before timing
    for (auto _ : state) {
        std::memcpy(target.data(), picture.pixels().data(),
                    picture.pixelCount() * sizeof(PackedColour));
        // DoNotOptimize and ClobberMemory make the copy count as used, so the compiler cannot drop
        // the memcpy from the loop.
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    SetPictureLabel(state, picture);
}

void BM_FindSolarDisk(benchmark::State& state) {
    // A copy and not a reference: ConvertToGrey works in place, and the cached colour Sun must
    // stay colour for the other benchmarks.
    Image grey = Sun(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ConvertToGrey(grey);
    // The edge table and fit are the finder's outputs, reused by every iteration.
    EdgeTable table{};
    DiskFit fit{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindSolarDisk(grey, table, fit));
    }
    SetPictureLabel(state, grey);
}

// Given the colour picture itself, unlike BM_FindSolarDisk, whose grey conversion happens outside
// the timed loop.
void BM_FindSolarDiskInGrey(benchmark::State& state) {
    const Image& colour = Sun(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    EdgeTable table{};
    DiskFit fit{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindSolarDiskInGrey(colour, table, fit));
    }
    SetPictureLabel(state, colour);
}

void BM_ConvertToGrey(benchmark::State& state) {
    const Image& colour = Sun(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The colours are kept apart so that each iteration can start again from the colour picture.
    std::vector<PackedColour> original(colour.pixels().begin(), colour.pixels().end());
    Image picture = colour;
    picture.mutablePixels();  // own store, faulted in
    for (auto _ : state) {
        // ConvertToGrey changes the picture in place, so the colours are restored first, untimed;
        // without this, every iteration after the first would convert an already grey picture.
        state.PauseTiming();
        std::memcpy(picture.mutablePixels().data(), original.data(),
                    original.size() * sizeof(PackedColour));
        state.ResumeTiming();
        ConvertToGrey(picture);
        benchmark::ClobberMemory();
    }
    SetPictureLabel(state, picture);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({2048, 2048})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Memcpy)->Apply(Sizes);
BENCHMARK(BM_FindSolarDisk)->Apply(Sizes);
BENCHMARK(BM_FindSolarDiskInGrey)->Apply(Sizes);
BENCHMARK(BM_ConvertToGrey)->Apply(Sizes);

}  // namespace
}  // namespace varno

BENCHMARK_MAIN();
