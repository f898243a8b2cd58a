// The tool on pictures of every type and depth: one 8-bit picture stored as BMP, PNG, TIFF and
// FITS gives one fit and one output; the same picture widened to 16 bits gives the 8-bit fit
// and the 8-bit output widened.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "SyntheticSun.h"
#include "Unit2/AnyDepth.h"
#include "batch/Varno.h"
#include "platform/PictureFile.h"

namespace varno::batch {
namespace {

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the tool in this process through RunVarno, catching stdout and stderr in strings instead of
// starting a program.
ToolRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.status = RunVarno(args, {out, err, false});
    run.out = out.str();
    run.err = err.str();
    return run;
}

QJsonObject Json(const std::string& line) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
}

class VarnoFormatsTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const {
        return directory.filePath(QString::fromStdString(name)).toStdString();
    }
    // A 640 by 600 picture with fractional centre and different red, green and blue factors. Its
    // three channels stay distinct through every format.
    Image Sun() const {
        testing::SunOptions sun;
        sun.width = 640;
        sun.height = 600;
        sun.centreX = 321.3;
        sun.centreY = 298.6;
        sun.radius = 210.0;
        sun.red = 1.0;
        sun.green = 0.75;
        sun.blue = 0.4;
        sun.noise = 4.0;
        return testing::DrawSyntheticSun(sun);
    }
    QTemporaryDir directory;
};

TEST_F(VarnoFormatsTest, OnePictureInEveryLosslessTypeGivesOneFitAndOneOutput) {
    const Image sun = Sun();
    struct Stored {
        const char* name;
        PictureFormat format;
        const char* formatWord;
    };
    const std::vector<Stored> stored{{"sun.bmp", PictureFormat::Bmp, "BMP"},
                                     {"sun.png", PictureFormat::Png, "PNG"},
                                     {"sun.tif", PictureFormat::Tiff, "TIFF"},
                                     {"sun.fits", PictureFormat::Fits, "FITS"}};
    std::vector<std::string> fits;
    std::vector<PicturePixels> outputs;
    for (const Stored& file : stored) {
        SaveOptions eightBits;
        eightBits.depth = 8;
        // Each format is written at 8 bits from the same image, so any difference in fit or output
        // comes from reading the file back.
        SavePicture(QString::fromStdString(Path(file.name)), sun, file.format, eightBits);
        // With --json and -q the whole of stdout is one JSON object, which is parsed as a single
        // line.
        const ToolRun analysed = RunTool({"analyse", "--json", "-q", Path(file.name)});
        ASSERT_EQ(analysed.status, 0) << analysed.err;
        const QJsonObject json = Json(analysed.out);
        EXPECT_EQ(json["format"].toString().toStdString(), file.formatWord);
        EXPECT_EQ(json["bit_depth"].toInt(), 8);
        EXPECT_EQ(json["channels"].toInt(), 3);
        // std::to_string prints six decimals, so fits must agree to a millionth of a pixel.
        fits.push_back(std::to_string(json["X0"].toDouble()) + " " +
                       std::to_string(json["Y0"].toDouble()) + " " +
                       std::to_string(json["R"].toDouble()));
        // The output of each into a PNG, which holds any depth without loss.
        const std::string out = Path(std::string("out_") + file.name + ".png");
        const ToolRun created =
            RunTool({"create", "-q", "--circle", "--rotate", "90", Path(file.name), "-o", out});
        ASSERT_EQ(created.status, 0) << created.err;
        // Only pixels are kept, so PNG's own metadata does not take part in the comparison.
        outputs.push_back(OpenPicture(QString::fromStdString(out)).pixels);
    }
    for (std::size_t i = 1; i < stored.size(); ++i) {
        EXPECT_EQ(fits[i], fits[0]) << stored[i].name;
        EXPECT_EQ(outputs[i], outputs[0]) << stored[i].name;
    }
}

TEST_F(VarnoFormatsTest, WidenedPictureGivesTheEightBitFitAndTheOutputWidened) {
    const Image sun = Sun();
    // Default SaveOptions keep the image's 8 bits. deep.png holds the same picture widened to 16.
    SavePicture(QString::fromStdString(Path("eight.png")), sun, PictureFormat::Png, {});
    SavePicture(QString::fromStdString(Path("deep.png")), WithDepth(sun, 16), PictureFormat::Png,
                {});
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--points", "--circle"},
          std::vector<std::string>{"--rotate", "flip", "--border", "5", "--border-colour", "white",
                                   "--text-colour", "white"},
          std::vector<std::string>{"--rotate", "-90", "--size", "300x280"},
          std::vector<std::string>{"--rotate", "17.5", "--sampler", "nn"}}) {
        // The same output names are reused on every pass of the loop, so --overwrite is needed
        // after the first.
        std::vector<std::string> eightArgs{"create",          "-q", "--overwrite",
                                           Path("eight.png"), "-o", Path("eight_out.png")};
        std::vector<std::string> deepArgs{"create",         "-q", "--overwrite",
                                          Path("deep.png"), "-o", Path("deep_out.png")};
        eightArgs.insert(eightArgs.end(), options.begin(), options.end());
        deepArgs.insert(deepArgs.end(), options.begin(), options.end());
        ASSERT_EQ(RunTool(eightArgs).status, 0);
        ASSERT_EQ(RunTool(deepArgs).status, 0);
        const Picture eight = OpenPicture(QString::fromStdString(Path("eight_out.png")));
        const Picture deep = OpenPicture(QString::fromStdString(Path("deep_out.png")));
        EXPECT_EQ(deep.source.bitsPerSample, 16);
        // A 16-bit input must give a 16-bit output equal to the 8-bit output widened. The first
        // option names the failing set.
        EXPECT_EQ(deep.pixels, WithDepth(eight.pixels, 16)) << options.front();
    }
}

TEST_F(VarnoFormatsTest, FormatAndDepthChooseTheOutputsType) {
    SavePicture(QString::fromStdString(Path("sun.png")), Sun(), PictureFormat::Png, {});
    const ToolRun run = RunTool(
        {"create", "-q", Path("sun.png"), "-o", Path("out"), "--format", "fits", "--depth", "16"});
    ASSERT_EQ(run.status, 0) << run.err;
    // With --format fits the output in out/ takes the .fits extension.
    const Picture written = OpenPicture(QString::fromStdString(Path("out/sun.fits")));
    EXPECT_EQ(written.source.format, "FITS");
    EXPECT_EQ(written.source.bitsPerSample, 16);
    // An unknown format word and an unsupported depth are both usage errors with status 2.
    EXPECT_EQ(RunTool({"create", Path("sun.png"), "-o", Path("x"), "--format", "gif"}).status, 2);
    EXPECT_EQ(RunTool({"create", Path("sun.png"), "-o", Path("x"), "--depth", "12"}).status, 2);
}

}  // namespace
}  // namespace varno::batch
