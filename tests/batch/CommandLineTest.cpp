// Arguments of `varno analyse` and `varno create`: flags as option changes, and wrong usage
// named by the argument at fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/CommandLine.h"

namespace varno::batch {
namespace {

using Args = std::vector<std::string>;

// Parses with a default job count of 2 and returns the CreateCommand; on any other variant it
// records a non-fatal failure and returns a default-constructed command, so the calling test's own
// checks then fail instead of the test stopping here.
CreateCommand ParseCreate(const Args& args) {
    const Command command = ParseCommandLine(args, 2);
    const auto* create = std::get_if<CreateCommand>(&command);
    if (create == nullptr) {
        ADD_FAILURE() << "not a create command";
        return {};
    }
    return *create;
}

TEST(CommandLineTest, WrongUsageNamesTheArgument) {
    struct Row {
        Args args;
        std::string named;
    };
    // Each row must be rejected with a UsageError whose message contains `named`, either the
    // offending argument (often quoted, as 'two' for a non-numeric --jobs) or a phrase such as
    // "needs a value".
    const std::vector<Row> rows{
        {{}, "command is missing"},
        {{"frame", "a.bmp"}, "'frame'"},
        {{"analyse"}, "at least one FILE"},
        {{"analyse", "--jobs", "0", "a.bmp"}, "--jobs"},
        {{"analyse", "--jobs", "two", "a.bmp"}, "'two'"},
        {{"analyse", "--jobs"}, "--jobs needs a value"},
        {{"analyse", "--size", "5x5", "a.bmp"}, "'--size'"},
        {{"create", "a.bmp"}, "-o"},
        {{"create", "-o", "out"}, "at least one FILE"},
        {{"create", "a.bmp", "-o", "out", "--size", "500"}, "'500'"},
        {{"create", "a.bmp", "-o", "out", "--size", "500xwide"}, "'wide'"},
        {{"create", "a.bmp", "-o", "out", "--border", "2.5"}, "'2.5'"},
        {{"create", "a.bmp", "-o", "out", "--border-colour", "red"}, "'red'"},
        {{"create", "a.bmp", "-o", "out", "--text-colour", "White"}, "'White'"},
        {{"create", "a.bmp", "-o", "out", "--pos-tl", "10"}, "--pos-tl"},
        {{"create", "a.bmp", "-o", "out", "--pos-xx", "1,2"}, "'--pos-xx'"},
        {{"create", "a.bmp", "-o", "out", "--sampler", "cubic"}, "'cubic'"},
        {{"create", "a.bmp", "-o", "out", "--rotate=sideways"}, "'sideways'"},
        {{"create", "a.bmp", "-o", "out", "--rotate=1,5"}, "'1,5'"},
        {{"create", "a.bmp", "-o", "out", "--text-tl", "\xE2\x82\xAC\xE2\x98\x80"}, "--text-tl"},
        {{"create", "a.bmp", "-o", "out", "--overwrite=yes"}, "--overwrite takes no value"},
        {{"create", "a.bmp", "b.bmp", "-o", "out.bmp"}, "out.bmp"},
        {{"create", "a.bmp", "-o", "out", "--suffix", "x/y"}, "--suffix"},
    };
    // A row passes only when parsing throws UsageError; returning normally records "accepted", and
    // any other exception type escapes and fails the whole test.
    for (const Row& row : rows) {
        try {
            ParseCommandLine(row.args, 2);
            ADD_FAILURE() << "accepted: " << ::testing::PrintToString(row.args);
        } catch (const UsageError& wrong) {
            EXPECT_NE(std::string(wrong.what()).find(row.named), std::string::npos)
                << wrong.what() << " should name " << row.named;
        }
    }
}

// Nineteen arguments yield only eight changes: file names, -o, --jobs and --json go to their own
// fields, while each option-changing flag appends one change in command-line order, so --no-border
// stays before --border=3.
TEST(CommandLineTest, FlagsBecomeChangesInTheirOrder) {
    const CreateCommand command = ParseCreate(
        {"create", "a.bmp",     "--size",      "640X480",  "--no-border", "--border=3", "-o",
         "out",    "--text-br", "Caf\xC3\xA9", "--pos-br", "-5,470",      "--rotate",   "-12.5",
         "b.bmp",  "--sampler", "bl",          "--circle", "--jobs",      "3",          "--json"});
    EXPECT_EQ(command.files, (Args{"a.bmp", "b.bmp"}));
    EXPECT_EQ(command.output, "out");
    // --rotate given an angle both sets the rotate flag and appends a RotateAngle change carrying
    // -12.5.
    EXPECT_TRUE(command.rotate);
    EXPECT_EQ(command.report.jobs, 3);
    EXPECT_TRUE(command.report.json);
    using Kind = OptionChange::Kind;
    ASSERT_EQ(command.changes.size(), 8u);
    EXPECT_EQ(command.changes[0].kind, Kind::Size);
    // The size is accepted with an upper-case separator, "640X480" splitting into 640 and 480.
    EXPECT_EQ(command.changes[0].first, 640);
    EXPECT_EQ(command.changes[0].second, 480);
    EXPECT_EQ(command.changes[1].kind, Kind::NoBorder);
    EXPECT_EQ(command.changes[2].kind, Kind::Border);
    EXPECT_EQ(command.changes[2].first, 3);
    EXPECT_EQ(command.changes[3].kind, Kind::Text);
    // The br corner of --text-br is stored as corner 3.
    EXPECT_EQ(command.changes[3].corner, 3);
    // The two-byte UTF-8 argument becomes the single byte 0xE9 in the stored text.
    EXPECT_EQ(command.changes[3].text, "Caf\xE9");  // Windows-1252
    EXPECT_EQ(command.changes[4].kind, Kind::Position);
    EXPECT_EQ(command.changes[4].first, -5);
    EXPECT_EQ(command.changes[4].second, 470);
    EXPECT_EQ(command.changes[5].kind, Kind::RotateAngle);
    EXPECT_EQ(command.changes[5].angle, -12.5);
    EXPECT_EQ(command.changes[6].kind, Kind::Sampler);
    // "bl" selects the non-nearest sampler, so `nearest` is false.
    EXPECT_FALSE(command.changes[6].nearest);
    EXPECT_EQ(command.changes[7].kind, Kind::Circle);
}

// A bare --rotate does not consume the following file name as its angle: rotate is set, no change
// is added, and sun.bmp stays a file.
TEST(CommandLineTest, BareRotateTakesNoFileAsItsValue) {
    const CreateCommand command = ParseCreate({"create", "--rotate", "sun.bmp", "-o", "out"});
    EXPECT_TRUE(command.rotate);
    EXPECT_TRUE(command.changes.empty());
    EXPECT_EQ(command.files, (Args{"sun.bmp"}));
}

TEST(CommandLineTest, DoubleDashEndsTheOptions) {
    // After "--" every argument is a file even when it looks like a flag, so --json does not turn
    // on JSON output.
    const Command command = ParseCommandLine({"analyse", "--", "--json", "-q"}, 2);
    const auto& analyse = std::get<AnalyseCommand>(command);
    EXPECT_EQ(analyse.files, (Args{"--json", "-q"}));
    EXPECT_FALSE(analyse.report.json);
    EXPECT_EQ(analyse.report.jobs, 2);  // the default passed in
}

// --help or -h after a command, even after files, asks for that command's help; "help NAME" does
// the same, and --help alone gives the tool's help.
TEST(CommandLineTest, HelpForTheToolAndEachCommand) {
    struct Row {
        Args args;
        HelpTopic topic;
    };
    const std::vector<Row> rows{{{"--help"}, HelpTopic::Tool},
                                {{"help", "create"}, HelpTopic::Create},
                                {{"analyse", "a.bmp", "--help"}, HelpTopic::Analyse},
                                {{"create", "-h"}, HelpTopic::Create}};
    for (const Row& row : rows) {
        const Command command = ParseCommandLine(row.args, 1);
        ASSERT_TRUE(std::holds_alternative<HelpRequest>(command));
        EXPECT_EQ(std::get<HelpRequest>(command).topic, row.topic);
    }
}

}  // namespace
}  // namespace varno::batch
