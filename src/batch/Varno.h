// The command-line tool `varno`: its commands run on the arguments after the program's name.
#pragma once

#include <string>
#include <vector>

#include "batch/Progress.h"

namespace varno::batch {

// Exit status: 0 when every file was done, 1 when any failed (or, for create, was refused),
// 2 for wrong usage. Creates a QGuiApplication for the corner texts when none exists.
int RunVarno(const std::vector<std::string>& args, Console console);

}  // namespace varno::batch
