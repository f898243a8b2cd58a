// Opening a large colour BMP: Qt's own decoding beside everything opening adds to it (the
// packed colours, the tone test, the grey analysis), and a memcpy of the pixels as a yardstick.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "BmpFixture.h"
#include "SyntheticSun.h"
#include "Unit2/PictureAnalysis.h"
#include "platform/BitmapFile.h"

namespace varno {
namespace {

QTemporaryDir& Scratch() {
    static QTemporaryDir directory;
    return directory;
}

// One 24-bit file of an orange Sun per size, written once.
QString SunFile(int width, int height) {
    static std::map<std::pair<int, int>, QString> files;
    auto [it, inserted] = files.try_emplace({width, height});
    if (inserted) {
        const testing::SunOptions o = testing::BenchmarkSunOptions(width, height);
        const Image sun = testing::DrawSyntheticSun(o);
        it->second = Scratch().filePath(QString("sun-%1x%2.bmp").arg(width).arg(height));
        testing::WriteBytes(it->second.toStdString(),
                            testing::BmpFileBytes({.width = width,
                                                   .height = height,
                                                   .bitsPerPixel = 24,
                                                   .compression = 0,
                                                   .palette = {},
                                                   .masks = {},
                                                   .pixelData = testing::Rows24(sun),
                                                   .infoSize = 40,
                                                   .colourCount = {},
                                                   .pixelOffset = {}}));
    }
    return it->second;
}

void SetPictureBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) *
                            state.range(1) * 4);
}

void BM_Memcpy(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0) * state.range(1) * 4);
    const std::vector<char> source(bytes, 1);
    std::vector<char> target(bytes, 2);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state);
}

// What the toolkit's reader alone costs: the yardstick of opening.
void BM_QImageReaderRead(benchmark::State& state) {
    const QString file =
        SunFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        QImageReader reader(file, "bmp");
        QImage image;
        benchmark::DoNotOptimize(reader.read(&image));
    }
    SetPictureBytes(state);
}

void BM_LoadBitmapFile(benchmark::State& state) {
    const QString file =
        SunFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadBitmapFile(file).pixels().data());
    }
    SetPictureBytes(state);
}

// Loading, the tone test and the analysis of the grey version: what opening does with the file.
void BM_LoadAndAnalyse(benchmark::State& state) {
    const QString file =
        SunFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        const Image picture = LoadBitmapFile(file);
        benchmark::DoNotOptimize(AnalysePicture(picture).found);
    }
    SetPictureBytes(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({2048, 2048})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Memcpy)->Apply(Sizes);
BENCHMARK(BM_QImageReaderRead)->Apply(Sizes);
BENCHMARK(BM_LoadBitmapFile)->Apply(Sizes);
BENCHMARK(BM_LoadAndAnalyse)->Apply(Sizes);

}  // namespace
}  // namespace varno

int main(int argc, char** argv) {
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
