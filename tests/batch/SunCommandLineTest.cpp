// The arguments of the Sun's orientation: what they set, and that they leave the rest alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Unit2/ObservationTime.h"
#include "batch/CommandLine.h"

namespace varno::batch {
namespace {

using Args = std::vector<std::string>;

TEST(SunCommandLineTest, CreateTakesTheSunsOptions) {
    // The offset +02:00 makes 10:15 local equal to 08:15 UTC. The mixed-case hex colour #12A0fF
    // must read as 0x12, 0xA0, 0xFF.
    const Command command = ParseCommandLine(
        {"create", "a.bmp", "-o", "out", "--time=2024-05-03T10:15:00+02:00", "--north-up",
         "--camera-angle=-12.5", "--site", "48.21,-16.37", "--grid", "--grid-step", "10",
         "--compass", "solar", "--overlay-colour", "#12A0fF"},
        2);
    const auto& create = std::get<CreateCommand>(command);
    EXPECT_EQ(create.files, Args{"a.bmp"});
    // The Sun's options are kept in sun and record no entries in changes.
    EXPECT_TRUE(create.changes.empty());
    const SunRequest& sun = create.sun;
    EXPECT_EQ(sun.time, ParseIsoTime("2024-05-03T08:15:00Z"));
    EXPECT_TRUE(sun.northUp);
    EXPECT_EQ(sun.cameraAngle, -12.5);
    ASSERT_TRUE(sun.site);
    EXPECT_EQ(sun.site->latitude, 48.21);
    EXPECT_EQ(sun.site->longitude, -16.37);
    EXPECT_EQ(sun.gridStep, 10.0);
    EXPECT_EQ(sun.compass, CompassNorth::Solar);
    EXPECT_EQ(sun.overlayColour, PackColour(0x12, 0xA0, 0xFF));
}

TEST(SunCommandLineTest, DefaultsAskForNothingOfTheSun) {
    const Command plain = ParseCommandLine({"create", "a.bmp", "-o", "o"}, 2);
    const auto& create = std::get<CreateCommand>(plain);
    // With no Sun option given, nothing asks for the ephemeris and no time is set.
    EXPECT_FALSE(create.sun.needsEphemeris());
    EXPECT_FALSE(create.sun.time);
    // A bare --compass is celestial and leaves the next argument a file; --grid is 15 degrees.
    const Command withCompass =
        ParseCommandLine({"create", "--compass", "a.bmp", "--grid", "-o", "o"}, 2);
    const auto& compass = std::get<CreateCommand>(withCompass);
    EXPECT_EQ(compass.sun.compass, CompassNorth::Celestial);
    EXPECT_EQ(compass.files, Args{"a.bmp"});
    EXPECT_EQ(compass.sun.gridStep, 15.0);
}

TEST(SunCommandLineTest, SunAndAnalyseTakeATime) {
    // A time given without seconds reads as :00 seconds. The sun command holds a plain time, which
    // is why it is compared with the dereferenced parse.
    const Command sunCommand = ParseCommandLine({"sun", "--json", "2024-05-03T08:15Z"}, 2);
    const auto& sun = std::get<SunCommand>(sunCommand);
    EXPECT_TRUE(sun.json);
    EXPECT_EQ(sun.time, *ParseIsoTime("2024-05-03T08:15:00Z"));
    const Command analyseCommand =
        ParseCommandLine({"analyse", "--time", "2024-05-03T08:15:00Z", "a.bmp"}, 2);
    const auto& analyse = std::get<AnalyseCommand>(analyseCommand);
    EXPECT_EQ(analyse.time, ParseIsoTime("2024-05-03T08:15:00Z"));
    EXPECT_EQ(analyse.files, Args{"a.bmp"});
    EXPECT_EQ(std::get<HelpRequest>(ParseCommandLine({"help", "sun"}, 2)).topic, HelpTopic::Sun);
    // The sun command takes only one time. --compass accepts celestial or solar, and south is
    // neither.
    EXPECT_THROW(ParseCommandLine({"sun", "2024-05-03T08:15Z", "2024-05-04T08:15Z"}, 2), UsageError);
    EXPECT_THROW(ParseCommandLine({"create", "a.bmp", "-o", "o", "--compass=south"}, 2), UsageError);
}

}  // namespace
}  // namespace varno::batch
