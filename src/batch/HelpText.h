// The --help texts of the tool and of its two commands; the manual page says the same.
#pragma once

#include <string>

#include "batch/CommandLine.h"

namespace varno::batch {

std::string HelpText(HelpTopic topic);

}  // namespace varno::batch
