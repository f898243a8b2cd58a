// Entry of the command-line tool `varno`.
#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "batch/Varno.h"

namespace {

// Qt's notes about its own set-up (a missing runtime directory and the like) say nothing
// about the pictures; everything else it reports is passed on.
void QtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg ||
        (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:")))) {
        return;
    }
    std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << '\n';
}

}  // namespace

int main(int argc, char* argv[]) {
    qInstallMessageHandler(QtMessages);
    // The corner texts need a GUI application but no screen: without a display, Qt's
    // offscreen platform draws them the same way.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status =
        varno::batch::RunVarno(args, {std::cout, std::cerr, isatty(STDERR_FILENO) == 1});
    std::cout.flush();
    return std::cout.fail() ? 1 : status;
}
