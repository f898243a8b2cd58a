// The installed program itself: its help, its exit status for wrong usage, and its streams.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "ToolRuns.h"

namespace {

using Finished = varno::testing::Finished;

// Runs the tool through RunToolProcess; the tests below read the exit status and the standard
// output and error texts of the Finished value it returns.
Finished RunTool(const QStringList& args) {
    return varno::testing::RunToolProcess(args);
}

TEST(VarnoProcessTest, HelpOfTheToolAndOfEachCommandOnStandardOutput) {
    // Covers the top-level help and the help of two commands. Each one must exit 0, begin with the
    // usage line and write nothing to standard error.
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"analyse", "--help"},
                                    QStringList{"create", "--help"}}) {
        const Finished run = RunTool(args);
        EXPECT_EQ(run.status, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.startsWith("Usage: varno")) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    // A separate check on the create help: besides starting with the usage line, it must name the
    // --overwrite option.
    EXPECT_TRUE(RunTool({"create", "--help"}).out.contains("--overwrite"));
}

TEST(VarnoProcessTest, WrongUsageExitsTwoNamingTheArgument) {
    // Exit 2 marks wrong usage, apart from the 1 of a file that fails in the next test. The
    // unknown option must be quoted in the message, and the file name is never reached as an
    // error.
    const Finished run = RunTool({"analyse", "--frobnicate", "sun.bmp"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("'--frobnicate'")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    // Running with no arguments at all is also wrong usage.
    EXPECT_EQ(RunTool({}).status, 2);
}

TEST(VarnoProcessTest, UnreadableFileExitsOneWithItsMessageOnStandardError) {
    // The usage is correct but the file cannot be opened, so the status is 1 and not 2.
    const Finished run = RunTool({"analyse", "/nonexistent/sun.bmp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("Cannot open file /nonexistent/sun.bmp")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

}  // namespace
