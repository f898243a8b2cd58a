// The tool run as a process through QProcess, and in this process through RunVarno.
#include "ToolRuns.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <sstream>

#include "batch/Varno.h"

namespace varno::testing {

Finished RunToolProcess(const QStringList& args) {
    QProcess process;
    // VARNO_TOOL is a compile-time string naming the program to start.
    process.start(QStringLiteral(VARNO_TOOL), args);
    Finished finished;
    // After 60000 ms, or one minute, the process is killed and waited for, and the result keeps
    // its status of -1 with empty output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "varno did not finish";
        return finished;
    }
    // A crash gives -1 rather than an exit code, which is undefined in that case.
    finished.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    finished.out = QString::fromUtf8(process.readAllStandardOutput());
    finished.err = QString::fromUtf8(process.readAllStandardError());
    return finished;
}

RunResult RunToolHere(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    RunResult result;
    // Both streams are caught in ostringstreams, so the caller can search the text after the run.
    result.status = batch::RunVarno(args, {out, err, false});
    result.out = out.str();
    result.err = err.str();
    return result;
}

}  // namespace varno::testing
