// Either finder on a picture, with the quality of its fit.
#include "Unit2/DiskFinder.h"

#include "Unit2/Tone.h"

namespace varno {

std::string_view FinderWord(Finder finder) {
    return finder == Finder::Precise ? "precise" : "classic";
}

std::optional<Finder> FinderOfWord(std::string_view word) {
    if (word == "classic") {
        return Finder::Classic;
    }
    if (word == "precise") {
        return Finder::Precise;
    }
    return std::nullopt;
}

CheckedAnalysis AnalyseWithFinder(const Image& picture, Finder finder) {
    CheckedAnalysis checked;
    PictureAnalysis& analysis = checked.analysis;
    if (finder == Finder::Classic) {
        analysis = AnalysePicture(picture);
        checked.quality = ClassicFitQuality(picture, analysis.table, analysis.fit, analysis.found);
        return checked;
    }
    analysis.isColour = IsColourImage(picture);
    std::optional<PreciseDisk> disk = FindDiskPrecisely(picture);
    if (!disk) {
        const int halfWidth = picture.width() / 2;
        analysis.fit = {static_cast<double>(halfWidth), static_cast<double>(picture.height() / 2),
                        static_cast<double>(halfWidth)};
        analysis.found = false;
        checked.quality.reason = "no disk found";
        return checked;
    }
    analysis.found = true;
    analysis.fit = disk->fit;
    analysis.table = EdgeTableOf(*disk);
    checked.quality = std::move(disk->quality);
    checked.limbPoints = std::move(disk->points);
    return checked;
}

}  // namespace varno
