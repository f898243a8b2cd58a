// --finder and --skip-doubtful through the installed program, on pictures written by the test.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "SyntheticSun.h"
#include "platform/BitmapFile.h"
#include "platform/BmpWriter.h"
#include "ToolRuns.h"

namespace varno {
namespace {

using Finished = varno::testing::Finished;

// Every run goes through the built program as its own process.
Finished RunTool(const QStringList& args) {
    return varno::testing::RunToolProcess(args);
}

// With --json the tool prints one JSON object per line, and index picks which line to parse.
QJsonObject Line(const QString& text, int index) {
    return QJsonDocument::fromJson(text.split('\n')[index].toUtf8()).object();
}

class FinderProcessTest : public ::testing::Test {
  protected:
    // Writes three inputs into the temporary directory: the drawn Sun with a bright corona, a flat
    // grey 320x240 picture with no disk, and an empty none.dat.
    void SetUp() override {
        ASSERT_TRUE(directory_.isValid());
        // A glowing corona passes the classic threshold and drags its fit outwards.
        sun_.width = 640;
        sun_.height = 560;
        sun_.centreX = 322.4;
        sun_.centreY = 268.8;
        sun_.radius = 190.3;
        sun_.noise = 4.0;
        sun_.limbDarkening = 0.3;
        sun_.disturbances.coronaLevel = 60.0;
        sun_.disturbances.coronaScale = 30.0;
        SaveBmp(testing::DrawSyntheticSun(sun_), path("sun.bmp"));
        SaveBmp(Image(320, 240, GreyPixel(90)), path("grey.bmp"));
        // The file is opened for writing and closed at once, which leaves it empty.
        QFile(path("none.dat")).open(QIODevice::WriteOnly);  // the start-up options
    }
    QString path(const QString& name) const { return directory_.filePath(name); }

    testing::SunOptions sun_;
    QTemporaryDir directory_;
};

// The precise finder must recover the drawn centre and radius to within half a pixel. It must also
// report a good fit from more than 300 points, with an RMS below 0.5 px and an angular gap below
// 10 degrees.
TEST_F(FinderProcessTest, AnalyseReportsTheChosenFinderAndAnHonestVerdict) {
    const Finished precise = RunTool({"analyse", "--json", "--finder", "precise", path("sun.bmp")});
    ASSERT_EQ(precise.status, 0) << precise.err.toStdString();
    const QJsonObject fit = Line(precise.out, 0);
    EXPECT_EQ(fit["finder"].toString(), "precise");
    EXPECT_NEAR(fit["X0"].toDouble(), sun_.centreX, 0.5);
    EXPECT_NEAR(fit["Y0"].toDouble(), sun_.centreY, 0.5);
    EXPECT_NEAR(fit["R"].toDouble(), sun_.radius, 0.5);
    const QJsonObject quality = fit["quality"].toObject();
    EXPECT_EQ(quality["verdict"].toString(), "good");
    EXPECT_GT(quality["points"].toInt(), 300);
    EXPECT_LT(quality["rms_px"].toDouble(), 0.5);
    EXPECT_LT(quality["gap_deg"].toDouble(), 10.0);

    // The default stays the classic finder; its dragged fit is not called good, and the
    // summary names the file.
    const Finished classic = RunTool({"analyse", "--json", path("sun.bmp")});
    ASSERT_EQ(classic.status, 0);
    const QJsonObject dragged = Line(classic.out, 0);
    EXPECT_EQ(dragged["finder"].toString(), "classic");
    // The drawn radius is 190.3, so the classic fit must be larger than 192.3 to show it is
    // dragged out by the corona.
    EXPECT_GT(dragged["R"].toDouble(), sun_.radius + 2.0);
    EXPECT_NE(dragged["quality"].toObject()["verdict"].toString(), "good");
    EXPECT_TRUE(classic.err.contains("fit not good: 1")) << classic.err.toStdString();
    EXPECT_TRUE(classic.err.contains(path("sun.bmp") + ": ")) << classic.err.toStdString();

    // An unknown finder name is wrong usage, which the program reports with exit status 2 and a
    // message naming the value.
    const Finished wrong = RunTool({"analyse", "--finder", "hough", path("sun.bmp")});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.contains("'hough' is neither classic nor precise"));
}

TEST_F(FinderProcessTest, CreateSkipsDoubtfulFitsAndCutsAroundThePreciseDisk) {
    const Finished run =
        RunTool({"create", "--settings", path("none.dat"), path("sun.bmp"), path("grey.bmp"), "-o",
                 path("out"), "--size", "400x400", "--no-border", "--finder", "precise",
                 "--skip-doubtful", "--json", "--jobs", "1"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject done = Line(run.out, 0);
    const QJsonObject skipped = Line(run.out, 1);
    EXPECT_EQ(done["status"].toString(), "done");
    EXPECT_EQ(skipped["status"].toString(), "skipped");
    EXPECT_TRUE(skipped["message"].toString().startsWith("disk fit "))
        << skipped["message"].toString().toStdString();
    EXPECT_FALSE(QFile::exists(path("out/grey.bmp")));
    EXPECT_TRUE(run.err.contains("skipped: 1")) << run.err.toStdString();
    // The output is cut around the precise disk: its own disk sits at its centre.
    const Image output = LoadBitmapFile(path("out/sun.bmp"));
    ASSERT_EQ(output.width(), 400);
    // The output is 400 pixels wide, so its middle is at (400 - 1) / 2 = 199.5. The disk found in
    // the output must sit there to within one pixel.
    EXPECT_NEAR(done["X0"].toDouble(), 199.5, 1.0);
    EXPECT_NEAR(done["Y0"].toDouble(), 199.5, 1.0);
    EXPECT_EQ(done["input_analysis"].toObject()["finder"].toString(), "precise");

    // Without --skip-doubtful the grey picture is cut all the same.
    const Finished all = RunTool({"create", "--settings", path("none.dat"), path("grey.bmp"), "-o",
                                  path("all"), "--size", "100x100", "--finder", "precise"});
    EXPECT_EQ(all.status, 0) << all.err.toStdString();
    EXPECT_TRUE(QFile::exists(path("all/grey.bmp")));
}

}  // namespace
}  // namespace varno
