// The Sun's orientation through the installed program: varno sun, the observation time of
// analyse in its order of precedence, and wrong --time and --site as wrong usage.
#include <gtest/gtest.h>
#include <utime.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>

#include "SyntheticSun.h"
#include "Unit2/ObservationTime.h"
#include "Unit2/SolarEphemeris.h"
#include "platform/BmpWriter.h"
#include "ToolRuns.h"

namespace varno {
namespace {

using Finished = varno::testing::Finished;

Finished RunTool(const QStringList& args) {
    return varno::testing::RunToolProcess(args);
}

// Parses one JSON text. Text that is not a JSON object gives an empty QJsonObject, so later
// lookups fail their expectations instead of crashing.
QJsonObject JsonOf(const QString& line) {
    return QJsonDocument::fromJson(line.toUtf8()).object();
}

TEST(VarnoSunProcessTest, SunPrintsTheEphemerisAsJson) {
    const Finished run = RunTool({"sun", "--json", "1992-10-13T00:00:00Z"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QJsonObject json = JsonOf(run.out);
    // QJsonObject keeps its keys sorted, so this is the exact key set in code-unit order, with the
    // upper-case names first.
    EXPECT_EQ(json.keys(),
              (QStringList{"B0", "L0", "P", "carrington", "radius_arcsec", "utc"}));
    // P and L0 must match the library's own SolarEphemerisAt to within EXPECT_DOUBLE_EQ's few
    // units in the last place, and then fixed reference values to 0.01 degree.
    const SolarEphemeris sun = SolarEphemerisAt(*ParseIsoTime("1992-10-13T00:00:00Z"));
    EXPECT_DOUBLE_EQ(json["P"].toDouble(), sun.P);
    EXPECT_DOUBLE_EQ(json["L0"].toDouble(), sun.L0);
    EXPECT_NEAR(json["P"].toDouble(), 26.27, 0.01);
    EXPECT_NEAR(json["B0"].toDouble(), 5.99, 0.01);
    EXPECT_NEAR(json["carrington"].toDouble(), 1861.337, 0.001);
    EXPECT_EQ(json["utc"].toString(), "1992-10-13T00:00:00Z");

    // An offset is turned into UT; the texts name every value.
    const Finished texts = RunTool({"sun", "1992-10-13T02:00:00+02:00"});
    EXPECT_EQ(texts.status, 0);
    // 02:00 at +02:00 is midnight UT. The plain-text output starts with the utc line and then P to
    // three decimals.
    EXPECT_TRUE(texts.out.startsWith("utc = 1992-10-13T00:00:00Z\nP = 26.273\n"))
        << texts.out.toStdString();
    for (const char* name : {"B0 = ", "L0 = ", "carrington = ", "radius_arcsec = "}) {
        EXPECT_TRUE(texts.out.contains(name)) << name;
    }
}

TEST(VarnoSunProcessTest, TimesOutside1900To2100SayTheirValuesAreUntested) {
    // One instant just before 1900 and one just after 2100. Each still exits 0 with values and
    // adds the untested-range note.
    for (const QString& time : {QString("1899-06-01T12:00:00Z"), QString("2101-03-01T00:00:00Z")}) {
        const Finished run = RunTool({"sun", time, "--json"});
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(JsonOf(run.out).contains("P"));
        EXPECT_TRUE(run.err.contains("out of their tested range")) << run.err.toStdString();
    }
    // An hour before the end of 2100 is still inside the range, so standard error stays empty.
    EXPECT_TRUE(RunTool({"sun", "2100-12-31T23:00:00Z"}).err.isEmpty());
}

TEST(VarnoSunProcessTest, WrongTimeAndSiteAreWrongUsageNamingTheArgument) {
    struct Row {
        QStringList args;
        QString named;
    };
    // Each row pairs wrong arguments with the text the error must contain: the quoted value, the
    // name of a missing positional, or the option. The cases are a date without a time, February
    // 30, a time without a date, a site with one number, a latitude of 91, words for numbers, a
    // grid step of 0 and an unaccepted colour name.
    const QList<Row> rows{
        {{"sun", "2024-05-03"}, "'2024-05-03'"},
        {{"sun"}, "TIME"},
        {{"analyse", "--time", "yesterday", "sun.bmp"}, "--time"},
        {{"analyse", "--time=2024-02-30T08:00:00Z", "sun.bmp"}, "--time"},
        {{"create", "sun.bmp", "-o", "out", "--time", "08:15"}, "--time"},
        {{"create", "sun.bmp", "-o", "out", "--site", "48.2"}, "--site"},
        {{"create", "sun.bmp", "-o", "out", "--site", "91,16"}, "--site"},
        {{"create", "sun.bmp", "-o", "out", "--site", "north,east"}, "--site"},
        {{"create", "sun.bmp", "-o", "out", "--camera-angle", "up"}, "--camera-angle"},
        {{"create", "sun.bmp", "-o", "out", "--grid-step", "0"}, "--grid-step"},
        {{"create", "sun.bmp", "-o", "out", "--overlay-colour", "teal"}, "--overlay-colour"},
    };
    for (const Row& row : rows) {
        const Finished run = RunTool(row.args);
        EXPECT_EQ(run.status, 2) << row.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(row.named)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

// One picture, its clues taken away from the best: the given time, then the date and time
// in its name, then its modification time.
TEST(VarnoSunProcessTest, AnalyseTakesTheTimeFromTheBestClue) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    testing::SunOptions options;
    options.width = 200;
    options.height = 180;
    options.centreX = 99.5;
    options.centreY = 90.0;
    options.radius = 70.0;
    const Image picture = testing::DrawSyntheticSun(options);
    // The date and time in this name, 2024-05-03 08-15-00, is expected back as 08:15 UT in the
    // second row.
    const QString named = directory.filePath("sun_2024-05-03_08-15-00.bmp");
    const QString plain = directory.filePath("sun.bmp");
    SaveBmp(picture, named);
    SaveBmp(picture, plain);
    // 2021-06-10T09:30:00Z as the modification time of both.
    const std::time_t modified = 1623317400;
    // Sets both the access time and the modification time of each file to the same instant.
    const utimbuf times{modified, modified};
    for (const QString& file : {named, plain}) {
        ASSERT_EQ(utime(file.toLocal8Bit().constData(), &times), 0);
    }
    struct Row {
        QStringList args;
        QString utc;
        QString source;
    };
    // Rows in order of precedence. The given 10:00+02:00 (08:00 UT) wins over the name's 08:15,
    // the name wins over the file time, and a plain name falls back to the modification time.
    const QList<Row> rows{
        {{"--time", "2024-05-03T10:00:00+02:00", named}, "2024-05-03T08:00:00Z", "given"},
        {{named}, "2024-05-03T08:15:00Z", "name"},
        {{plain}, "2021-06-10T09:30:00Z", "mtime"},
    };
    for (const Row& row : rows) {
        // The command and its flags are put before each row's arguments.
        const Finished run = RunTool(QStringList{"analyse", "--json", "-q"} + row.args);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QJsonObject time = JsonOf(run.out)["time"].toObject();
        EXPECT_EQ(time["utc"].toString(), row.utc) << row.source.toStdString();
        EXPECT_EQ(time["source"].toString(), row.source);
        // The modification time is the last resort, and said so.
        EXPECT_EQ(time.contains("note"), row.source == "mtime") << row.source.toStdString();
        EXPECT_TRUE(JsonOf(run.out)["found"].toBool());
    }
}

}  // namespace
}  // namespace varno
