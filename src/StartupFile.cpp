// Finding the picture among the program's arguments.
#include "StartupFile.h"

#include <QUrl>

std::optional<QString> StartupPictureFile(const QStringList& arguments) {
    bool onlyFiles = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!onlyFiles && argument == QLatin1String("--")) {
            onlyFiles = true;
        } else if (onlyFiles || !argument.startsWith(QLatin1Char('-'))) {
            // Some launchers pass a file:// address even for %f.
            if (argument.startsWith(QLatin1String("file://"))) {
                return QUrl(argument).toLocalFile();
            }
            return argument;
        }
    }
    return std::nullopt;
}
