// Loading arbitrary bytes as a BMP file: either a picture within the size limit or a Failure,
// and the same outcome whether plain files take the direct road or the toolkit's reader.
#include <unistd.h>

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "Unit2/BmpHeader.h"
#include "Unit2/Failure.h"
#include "platform/BitmapFile.h"

namespace {

// The loader reads files, so every input is written to one scratch file of this process.
const std::string& ScratchFile() {
    static const std::string name = "/tmp/varno-fuzz-bitmap-" + std::to_string(::getpid()) + ".bmp";
    return name;
}

// The picture, or the failure's message.
template <typename Load>
std::pair<std::optional<varno::Image>, std::string> Outcome(Load load) {
    try {
        return {load(QString::fromStdString(ScratchFile())), ""};
    } catch (const varno::Failure& failure) {
        return {std::nullopt, failure.what()};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(ScratchFile(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        const varno::Image picture = varno::LoadBitmapFile(QString::fromStdString(ScratchFile()));
        const auto pixels = static_cast<std::int64_t>(picture.pixelCount());
        if (picture.empty() || pixels > varno::kMaxPicturePixels) {
            std::abort();  // a loaded picture always has pixels, and never more than the limit
        }
        for (varno::PackedColour colour : picture.pixels()) {
            if ((colour & ~0xFFFFFF) != 0) {
                std::abort();  // every pixel is a packed colour
            }
        }
    } catch (const varno::Failure&) {
        // A clear message: what a broken file must give.
    }
    // Both roads for pictures of up to a megapixel: larger ones only take longer to compare
    // (a picture near the limit takes seconds to decode under the sanitizers).
    const auto layout = varno::ReadBmpLayout({data, size});
    if (layout && layout->width * layout->height <= 1'000'000 &&
        Outcome(varno::LoadBitmapFile) != Outcome(varno::LoadBitmapFileThroughToolkit)) {
        std::abort();  // the direct road read another picture than the toolkit's reader
    }
    return 0;
}
