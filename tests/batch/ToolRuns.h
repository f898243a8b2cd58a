// Running the tool in the batch tests: the built program as a process of its own, or its entry
// point in this process with the streams caught.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace varno::testing {

// The built program run with args: its exit status (-1 when it crashed or did not finish
// within a minute, which also fails the test) and what it wrote.
struct Finished {
    int status = -1;
    QString out;
    QString err;
};
Finished RunToolProcess(const QStringList& args);

// RunVarno in this process with its output and error streams caught.
struct RunResult {
    int status = 0;
    std::string out;
    std::string err;
};
RunResult RunToolHere(const std::vector<std::string>& args);

}  // namespace varno::testing
