// The options file in the current working directory, beside the settings files.
#pragma once

#include "Unit2/OptionsText.h"

namespace varno {

// A missing or unreadable file gives no options (the program then behaves as without them).
OptionStore ReadOptionsFile();
// Replaced safely like the settings files; a file that cannot be written is skipped.
void WriteOptionsFile(const OptionStore& options);

}  // namespace varno
