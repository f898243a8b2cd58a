// Sizes, borders and rotation values that make no output are wrong usage, named by their
// argument; the words of --rotate and the bare option before a file still work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/CommandLine.h"

namespace varno::batch {
namespace {

using Args = std::vector<std::string>;

// Builds a create command line with one input and an output directory, then appends the options
// under test after -o, so the rows below differ only in those options.
Args Create(std::initializer_list<std::string> options) {
    Args args{"create", "sun.bmp", "-o", "out"};
    args.insert(args.end(), options);
    return args;
}

TEST(CommandLineUsageTest, NoOutputSizeNegativeBorderOrUnreadableRotation_AreWrongUsage) {
    const std::pair<Args, std::string> rows[] = {
        {Create({"--size", "0x0"}), "'0x0'"},        {Create({"--size", "0x300"}), "'0x300'"},
        {Create({"--size", "300x-2"}), "'300x-2'"},  {Create({"--border", "-3"}), "'-3'"},
        {Create({"--border=-1"}), "'-1'"},           {Create({"--rotate", "abc"}), "'abc'"},
        {Create({"--rotate", "1e300"}), "'1e300'"},  {Create({"--rotate", "1,5"}), "'1,5'"},
        {Create({"--rotate=stored2"}), "'stored2'"},
    };
    // Every row must be refused with a UsageError whose message quotes the bad value in single
    // quotes, for example '300x-2'. If a row is accepted instead, the failure message reports how
    // many files were parsed.
    for (const auto& [args, named] : rows) {
        try {
            const Command command = ParseCommandLine(args, 2);
            // If the command is not a CreateCommand, std::get throws std::bad_variant_access,
            // which the UsageError handler below does not catch.
            const auto& create = std::get<CreateCommand>(command);
            ADD_FAILURE() << "accepted: " << ::testing::PrintToString(args) << " with "
                          << create.files.size() << " files";
        } catch (const UsageError& wrong) {
            // Only the quoted value is checked, so the wording around it is free to change.
            EXPECT_NE(std::string(wrong.what()).find(named), std::string::npos) << wrong.what();
        }
    }
}

TEST(CommandLineUsageTest, RotateValues_WordsAnglesAndTheBareOption) {
    struct Row {
        Args args;
        std::size_t changes;  // rotation changes recorded
        Args files;
    };
    // The word stored records no change, while mirror and -12.5 record one each. A bare --rotate
    // at the end, or one followed by a word such as dir/sun, takes no value and leaves that word
    // as a file. --size and --border each count as one change, which gives 2 in the last row.
    const Row rows[] = {
        {{"create", "--rotate", "stored", "a.bmp", "-o", "out"}, 0, {"a.bmp"}},
        {{"create", "--rotate=stored", "a.bmp", "-o", "out"}, 0, {"a.bmp"}},
        {{"create", "--rotate", "mirror", "a.bmp", "-o", "out"}, 1, {"a.bmp"}},
        {{"create", "--rotate", "-12.5", "a.bmp", "-o", "out"}, 1, {"a.bmp"}},
        {{"create", "a.bmp", "-o", "out", "--rotate"}, 0, {"a.bmp"}},
        {{"create", "--rotate", "dir/sun", "-o", "out"}, 0, {"dir/sun"}},
        {{"create", "--size", "1x1", "--border", "0", "a.bmp", "-o", "out"}, 2, {"a.bmp"}},
    };
    for (const Row& row : rows) {
        // Each row must parse to a CreateCommand, or std::get throws and the test fails.
        const auto command = std::get<CreateCommand>(ParseCommandLine(row.args, 2));
        EXPECT_EQ(command.changes.size(), row.changes) << ::testing::PrintToString(row.args);
        EXPECT_EQ(command.files, row.files) << ::testing::PrintToString(row.args);
    }
}

}  // namespace
}  // namespace varno::batch
