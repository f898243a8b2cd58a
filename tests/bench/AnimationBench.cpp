// Writing an animation of 100 frames of 1024 x 1024 (a noisy Sun drifting across), in each
// format, on one core: the frames per second the writer reaches.
#include <benchmark/benchmark.h>

#include <QDir>
#include <ctime>
#include <filesystem>
#include <vector>

#include "SyntheticSun.h"
#include "platform/AnimationWriter.h"

namespace {

constexpr int kSide = 1024;
constexpr int kFrames = 100;

const std::vector<varno::Image>& Frames() {
    static const std::vector<varno::Image> frames = [] {
        std::vector<varno::Image> drawn;
        for (int i = 0; i < kFrames; ++i) {
            varno::testing::SunOptions sun = varno::testing::BenchmarkSunOptions(kSide, kSide);
            sun.centreX += 0.37 * i;
            sun.centreY -= 0.21 * i;
            sun.seed = static_cast<std::uint32_t>(i + 1);
            drawn.push_back(varno::testing::DrawSyntheticSun(sun));
        }
        return drawn;
    }();
    return frames;
}

void BM_WriteAnimation(benchmark::State& state) {
    const char* names[] = {"varno-bench.mp4", "varno-bench.webm", "varno-bench.gif"};
    const std::filesystem::path path =
        std::filesystem::path(QDir::tempPath().toStdString()) / names[state.range(0)];
    const auto& frames = Frames();
    // The processor time the writer takes: on a shared machine the wall clock also counts
    // the others' work.
    double cpuSeconds = 0.0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        const std::clock_t start = std::clock();
        varno::AnimationWriter writer(path, kSide, kSide, 10);
        for (const varno::Image& frame : frames) {
            writer.addFrame(frame);
        }
        writer.finish();
        cpuSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }
    state.counters["frames_per_cpu_second"] =
        static_cast<double>(kFrames) * static_cast<double>(state.iterations()) / cpuSeconds;
    state.counters["frames_per_second"] = benchmark::Counter(
        static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.SetLabel(names[state.range(0)]);
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteAnimation)
    ->ArgName("format")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
