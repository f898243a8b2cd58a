// The observation time of a FITS picture through the installed program: DATE-OBS with
// DATE-END or EXPTIME gives the middle of the exposure, ahead of the file's name.
#include <fitsio.h>
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SyntheticSun.h"
#include "Unit2/PackedColour.h"
#include "ToolRuns.h"

namespace varno {
namespace {

using Finished = varno::testing::Finished;

// Every run goes through the built program as its own process.
Finished RunTool(const QStringList& args) {
    return varno::testing::RunToolProcess(args);
}

// Each keyword is written to the header only when its field is set.
struct HeaderTime {
    std::optional<std::string> dateObs;
    std::optional<std::string> dateEnd;
    std::optional<double> exposure;
};

// A grey 8-bit FITS picture of a synthetic Sun with the time keywords, written by CFITSIO.
void WriteFits(const std::string& name, const HeaderTime& header) {
    // Draws a 200x180 synthetic Sun of radius 70 to store as the FITS picture.
    testing::SunOptions sun;
    sun.width = 200;
    sun.height = 180;
    sun.centreX = 99.5;
    sun.centreY = 90.0;
    sun.radius = 70.0;
    const Image picture = testing::DrawSyntheticSun(sun);
    std::vector<unsigned char> samples;
    for (int y = picture.height() - 1; y >= 0; --y) {  // FITS rows run from the bottom
        for (int x = 0; x < picture.width(); ++x) {
            // Only the green channel is kept, as the single 8-bit sample of each pixel.
            samples.push_back(static_cast<unsigned char>(GreenOf(picture.pixel(x, y))));
        }
    }
    int status = 0;
    fitsfile* raw = nullptr;
    // The leading "!" makes CFITSIO replace a file that already exists.
    fits_create_file(&raw, ("!" + name).c_str(), &status);
    ASSERT_EQ(status, 0) << name;
    const auto close = [](fitsfile* f) {
        int s = 0;
        fits_close_file(f, &s);
    };
    // The unique_ptr closes the file even when an ASSERT returns early, and the status of the
    // close is ignored.
    const std::unique_ptr<fitsfile, decltype(close)> file(raw, close);
    // FITS lists the axes with the width first, as NAXIS1, and then the height.
    long axes[2] = {picture.width(), picture.height()};
    fits_create_img(file.get(), BYTE_IMG, 2, axes, &status);
    if (header.dateObs) {
        fits_write_key_str(file.get(), "DATE-OBS", header.dateObs->c_str(), nullptr, &status);
    }
    if (header.dateEnd) {
        fits_write_key_str(file.get(), "DATE-END", header.dateEnd->c_str(), nullptr, &status);
    }
    if (header.exposure) {
        fits_write_key_dbl(file.get(), "EXPTIME", *header.exposure, -6, "seconds", &status);
    }
    // CFITSIO calls do nothing once status is non-zero, so the single check after this write
    // covers every call above.
    fits_write_img(file.get(), TBYTE, 1, static_cast<LONGLONG>(samples.size()), samples.data(),
                   &status);
    ASSERT_EQ(status, 0) << name;
}

TEST(FitsTimeProcessTest, AnalyseTakesTheMiddleOfTheExposureFromTheHeader) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    struct Row {
        std::string name;  // a date and time in the name lose to the header's
        HeaderTime header;
        QString utc;
    };
    // Each name carries a 2020 time that must lose to the header's. With DATE-END three seconds
    // after DATE-OBS, the time is the midpoint: 08:15:00 + 1.5 s = 08:15:01.500Z. With EXPTIME
    // 0.5, it is 00.5 + 0.25 = 00.750. With DATE-OBS alone, it is the start itself.
    const std::vector<Row> rows{
        {"sun_2020-01-01_00-00-00_end.fits",
         {"2024-05-03T08:15:00", "2024-05-03T08:15:03", std::nullopt},
         "2024-05-03T08:15:01.500Z"},
        {"sun_2020-01-01_00-00-00_exptime.fits",
         {"2024-05-03T08:15:00.5", std::nullopt, 0.5},
         "2024-05-03T08:15:00.750Z"},
        {"sun_2020-01-01_00-00-00_start.fits",
         {"2024-05-03T08:15:00", std::nullopt, std::nullopt},
         "2024-05-03T08:15:00Z"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = directory.filePath(QString::fromStdString(row.name)).toStdString();
        WriteFits(file, row.header);
        const Finished run = RunTool({"analyse", "--json", "-q", QString::fromStdString(file)});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // The whole standard output is parsed as one JSON object, since one file gives one line.
        const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        EXPECT_TRUE(json["found"].toBool());
        const QJsonObject time = json["time"].toObject();
        EXPECT_EQ(time["source"].toString(), "fits");
        EXPECT_EQ(time["utc"].toString(), row.utc);
    }
}

}  // namespace
}  // namespace varno
