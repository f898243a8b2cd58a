// The picture named on the program's command line ("VarnoCreator FILE", as a desktop's file
// manager starts it).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The first argument after the program's name that is not an option ("-" starts one, "--"
// ends them); Qt's own options have already been taken out by the application.
std::optional<QString> StartupPictureFile(const QStringList& arguments);
