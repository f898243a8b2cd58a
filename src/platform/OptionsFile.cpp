// Loading and saving the options file by its bare name, like the settings files.
#include "platform/OptionsFile.h"

#include <QString>

#include "Unit2/Failure.h"
#include "platform/FileIO.h"

namespace varno {
namespace {

QString OptionsFileName() {
    return QString::fromLatin1(kOptionsFileName.data(),
                               static_cast<qsizetype>(kOptionsFileName.size()));
}

}  // namespace

OptionStore ReadOptionsFile() {
    const std::optional<std::string> bytes = ReadFileBytes(OptionsFileName());
    return bytes ? ReadOptionsText(*bytes) : OptionStore{};
}

void WriteOptionsFile(const OptionStore& options) {
    try {
        ReplaceFile(OptionsFileName(), OptionsText(options));
    } catch (const Failure&) {
        // As with the settings files: the options of this run are lost, nothing is asked.
    }
}

}  // namespace varno
