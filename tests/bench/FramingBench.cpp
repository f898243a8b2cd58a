// Exact framing of a 6000 x 4000 colour picture into a 2048 x 2048 output (turn, shift and
// scale in one pass), beside OpenCV's warpAffine making the same output from the same map.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "SyntheticSun.h"
#include "Unit2/Framing.h"
#include "Unit2/ParallelRows.h"

#ifdef VARNO_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kOutput = 2048;

const varno::testing::SunOptions& SunOptions() {
    static const varno::testing::SunOptions options =
        varno::testing::BenchmarkSunOptions(kWidth, kHeight);
    return options;
}

const varno::Image& Sun() {
    static const varno::Image sun = varno::testing::DrawSyntheticSun(SunOptions());
    return sun;
}

// Turned by 30 degrees, the disk's radius made 900 output pixels.
varno::FramingRequest Request() {
    varno::FramingRequest request;
    request.X0 = SunOptions().centreX;
    request.Y0 = SunOptions().centreY;
    request.scale = 900.0 / SunOptions().radius;
    request.angle = 30.0;
    request.width = kOutput;
    request.height = kOutput;
    return request;
}

void BM_ExactFraming(benchmark::State& state) {
    const auto sampler = static_cast<varno::FramingSampler>(state.range(0));
    const varno::FramingRequest request = Request();
    Sun();  // drawn before the clock runs
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        varno::Image framed = varno::ExactFraming(Sun(), request, sampler);
        benchmark::DoNotOptimize(framed.pixels().data());
    }
    state.SetLabel(std::to_string(varno::RowBandWorkers(std::size_t{kOutput} * kOutput)) +
                   " threads");
}
BENCHMARK(BM_ExactFraming)
    ->ArgName("sampler")
    ->Arg(static_cast<int>(varno::FramingSampler::Bilinear))
    ->Arg(static_cast<int>(varno::FramingSampler::Bicubic))
    ->Arg(static_cast<int>(varno::FramingSampler::Lanczos3))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef VARNO_HAVE_OPENCV

const cv::Mat& SunMat() {
    static const cv::Mat mat = [] {
        cv::Mat m(kHeight, kWidth, CV_8UC4);
        std::memcpy(m.data, Sun().pixels().data(), Sun().pixelCount() * 4);
        return m;
    }();
    return mat;
}

// The same backward map: output (x, y) samples (ax x + bx y + cx, ay x + by y + cy).
cv::Mat InverseMap() {
    const varno::FramingMap m = varno::FramingMapOf(Request());
    return (cv::Mat_<double>(2, 3) << m.ax, m.bx, m.cx, m.ay, m.by, m.cy);
}

// Ours and OpenCV's in turn within one benchmark, on as many threads each, so that a load
// other work puts on the machine weighs on both alike.
void BM_InTurn_Framing(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int threads = static_cast<int>(state.range(0));
    varno::SetPictureThreadLimit(threads);
    cv::setNumThreads(threads);
    const varno::FramingRequest request = Request();
    const cv::Mat map = InverseMap();
    SunMat();  // drawn before the clock runs
    double ours = 0.0;
    double theirs = 0.0;
    // Our output's store is handed back to the next call by the pixel stores; OpenCV's output
    // is kept across the loop alike, so neither pays for fresh pages.
    cv::Mat warped;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        const auto t0 = Clock::now();
        const varno::Image framed =
            varno::ExactFraming(Sun(), request, varno::FramingSampler::Bilinear);
        benchmark::DoNotOptimize(framed.pixels().data());
        const auto t1 = Clock::now();
        cv::warpAffine(SunMat(), warped, map, cv::Size(kOutput, kOutput),
                       cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                       cv::Scalar(0, 0, 0, 0));
        benchmark::DoNotOptimize(warped.data);
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        theirs += std::chrono::duration<double>(t2 - t1).count();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000.0 * ours / n;
    state.counters["opencv_ms"] = 1000.0 * theirs / n;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_InTurn_Framing)->ArgName("threads")->Arg(2)->Arg(1)->UseRealTime();

#endif

}  // namespace

BENCHMARK_MAIN();
