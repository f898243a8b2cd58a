// The installed program itself: its help, its exit status for wrong usage, and its streams.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace {

struct Finished {
    int status = -1;
    QString out;
    QString err;
};

Finished RunTool(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(VARNO_TOOL), args);
    Finished finished;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "varno did not finish";
        return finished;
    }
    finished.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    finished.out = QString::fromUtf8(process.readAllStandardOutput());
    finished.err = QString::fromUtf8(process.readAllStandardError());
    return finished;
}

TEST(VarnoProcessTest, HelpOfTheToolAndOfEachCommandOnStandardOutput) {
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"analyse", "--help"},
                                    QStringList{"create", "--help"}}) {
        const Finished run = RunTool(args);
        EXPECT_EQ(run.status, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.startsWith("Usage: varno")) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    EXPECT_TRUE(RunTool({"create", "--help"}).out.contains("--overwrite"));
}

TEST(VarnoProcessTest, WrongUsageExitsTwoNamingTheArgument) {
    const Finished run = RunTool({"analyse", "--frobnicate", "sun.bmp"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("'--frobnicate'")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(RunTool({}).status, 2);
}

TEST(VarnoProcessTest, UnreadableFileExitsOneWithItsMessageOnStandardError) {
    const Finished run = RunTool({"analyse", "/nonexistent/sun.bmp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("Cannot open file /nonexistent/sun.bmp")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

}  // namespace
