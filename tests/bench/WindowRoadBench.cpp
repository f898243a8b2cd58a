// The main window's road with a 6000 x 4000 colour picture: opening it (from the dialog's answer
// to the picture on show), "Create Image" of 500 x 500, switching an overlay on, and the
// process's peak memory with the picture open and an output created. Loading and analysing the
// same file without a window is timed in the same run as the yardstick for the opening.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>

#include "SyntheticSun.h"
#include "Unit1.h"
#include "Unit2/PictureAnalysis.h"
#include "Unit2/Settings.h"
#include "Unit2/SettingsText.h"
#include "platform/BitmapFile.h"
#include "platform/BmpWriter.h"
#include "platform/ErrorBox.h"
#include "platform/FileIO.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr double kPictureMegabytes = kWidth * kHeight * 4 / 1e6;

// Answers the open dialog with the benchmark's picture; every other box is counted, since a
// message would mean the road went wrong.
class AnsweringDialogs final : public varno::Dialogs {
  public:
    QString Picture;
    int Messages = 0;

    std::optional<QString> AskOpenFileName(QWidget*, const varno::FileDialogRequest&) override {
        return Picture;
    }
    std::optional<QString> AskSaveFileName(QWidget*, const varno::FileDialogRequest&) override {
        return std::nullopt;
    }
    void ShowStopMessage(QWidget*, const QString& caption, const QString& text) override {
        ++Messages;
        std::fprintf(stderr, "message %s: %s\n", qPrintable(caption), qPrintable(text));
    }
    void ShowModal(QDialog& window) override { window.reject(); }
    bool OpenHelpPage(const QUrl&) override { return false; }
};

AnsweringDialogs& Dialogs() {
    static AnsweringDialogs dialogs;
    return dialogs;
}

// Made in main, after the application, and destroyed before it.
std::unique_ptr<TForm1>& FormHolder() {
    static std::unique_ptr<TForm1> form;
    return form;
}

TForm1& Form() {
    return *FormHolder();
}

// Until every posted event, the paints included, has been handled.
void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void Trigger(const char* item) {
    Form().findChild<QAction*>(QLatin1String(item))->trigger();
    Settle();
}

void Click(const char* button) {
    Form().findChild<QPushButton*>(QLatin1String(button))->click();
    Settle();
}

void SetMark(const char* item, bool checked) {
    if (Form().findChild<QAction*>(QLatin1String(item))->isChecked() != checked) {
        Trigger(item);
    }
}

bool OutputShown() {
    return !Form().findChild<QWidget*>(QStringLiteral("Image2"))->isHidden();
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;  // ru_maxrss counts kB
}

// Runs first, while the process has held nothing but the window: the high-water mark is that
// of one picture opened with both marks on and an output created from it.
void BM_PeakMemory_OpenMarkAndCreate(benchmark::State& state) {
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        SetMark("Points1", true);
        SetMark("Circle1", true);
        Trigger("Open1");
        Click("Button1");
    }
    const double peak = PeakMegabytes();
    state.counters["peak_MB"] = peak;
    state.counters["picture_MB"] = kPictureMegabytes;
    state.counters["peak_per_picture"] = peak / kPictureMegabytes;
    if (!OutputShown()) {
        state.SkipWithError("no output was created");
    }
}
BENCHMARK(BM_PeakMemory_OpenMarkAndCreate)->Iterations(1)->Unit(benchmark::kMillisecond);

// What `varno analyse` does with the file: load it and analyse it.
void BM_Yardstick_LoadAndAnalyse(benchmark::State& state) {
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        const varno::Image picture = varno::LoadBitmapFile(Dialogs().Picture);
        const varno::PictureAnalysis analysis = varno::AnalysePicture(picture);
        benchmark::DoNotOptimize(analysis.fit);
    }
}
BENCHMARK(BM_Yardstick_LoadAndAnalyse)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the dialog's answer to the picture on show, with no marks or with both.
void BM_Open(benchmark::State& state) {
    const bool marks = state.range(0) != 0;
    SetMark("Points1", marks);
    SetMark("Circle1", marks);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        Trigger("Open1");
    }
}
BENCHMARK(BM_Open)->ArgName("marks")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Create Image" 500 x 500 (border 1) from the opened picture, its showing included.
void BM_CreateImage500(benchmark::State& state) {
    SetMark("Points1", false);
    SetMark("Circle1", false);
    Form().findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("500"));
    Form().findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("500"));
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        state.PauseTiming();
        Trigger("Open1");  // a second press would cut from the output
        state.ResumeTiming();
        Click("Button1");
    }
    if (!OutputShown()) {
        state.SkipWithError("no output was created");
    }
}
BENCHMARK(BM_CreateImage500)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Switching one overlay on, with the opened picture on show (working) or with the output on
// show (output: the output is created again from the unmarked picture).
void BM_OverlayOn(benchmark::State& state) {
    const char* item = state.range(0) == 0 ? "Points1" : "Circle1";
    const bool output = state.range(1) != 0;
    SetMark("Points1", false);
    SetMark("Circle1", false);
    Trigger("Open1");
    if (output) {
        Click("Button1");
    }
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        Trigger(item);
        state.PauseTiming();
        Trigger(item);
        state.ResumeTiming();
    }
    state.SetLabel(std::string(item) + (output ? " over the output" : " over the picture"));
}
BENCHMARK(BM_OverlayOn)
    ->ArgNames({"circle", "output"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void WritePicture(const QString& path) {
    varno::testing::SunOptions sun;
    sun.width = kWidth;
    sun.height = kHeight;
    sun.centreX = 3011.4;
    sun.centreY = 1987.7;
    sun.radius = 1800.0;
    sun.noise = 4.0;
    sun.red = 1.0;
    sun.green = 0.85;
    sun.blue = 0.55;
    varno::SaveBmp(varno::testing::DrawSyntheticSun(sun), path);
}

}  // namespace

int main(int argc, char** argv) {
    // Drawn by a process of its own, so that this one's peak memory is the window's.
    if (argc == 3 && std::strcmp(argv[1], "--write-picture") == 0) {
        WritePicture(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    varno::ErrorBoxApplication application(argc, argv, Dialogs());
    benchmark::Initialize(&argc, argv);
    QTemporaryDir directory;
    if (!directory.isValid() || !QDir::setCurrent(directory.path())) {
        return 1;
    }
    Dialogs().Picture = directory.filePath(QStringLiteral("sun6000x4000.bmp"));
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--write-picture"), Dialogs().Picture}) != 0) {
        std::fprintf(stderr, "the picture could not be written\n");
        return 1;
    }
    // The settings file the window starts from: no welcome window.
    varno::Settings settings;
    settings.SkipWelcome = true;
    varno::ReplaceFile(QString::fromLatin1(varno::kSettingsFileName.data()),
                       varno::SettingsText(settings));
    FormHolder() = std::make_unique<TForm1>(Dialogs(), QString());
    Form().show();
    Settle();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FormHolder().reset();
    std::fprintf(stderr, "%d message box(es) shown\n", Dialogs().Messages);
    return 0;
}
