// Either finder on a picture, with the quality of its fit.
#include "Unit2/DiskFinder.h"

#include "Unit2/EightBitView.h"
#include "Unit2/Tone.h"

namespace varno {

// Any finder other than Precise is named "classic".
std::string_view FinderWord(Finder finder) {
    return finder == Finder::Precise ? "precise" : "classic";
}

// Words match exactly and with case: "Classic" gives none.
std::optional<Finder> FinderOfWord(std::string_view word) {
    if (word == "classic") {
        return Finder::Classic;
    }
    if (word == "precise") {
        return Finder::Precise;
    }
    return std::nullopt;
}

namespace {

// Fills the analysis from the precise finder's answer; none: the classic start values.
template <class View>
CheckedAnalysis FromPrecise(std::optional<PreciseDisk> disk, const View& view) {
    CheckedAnalysis checked;
    PictureAnalysis& analysis = checked.analysis;
    // Set even when no disk is found, so the colour flag never depends on the search.
    analysis.isColour = IsColourImage(view);
    if (!disk) {
        // Whole-pixel halves, truncated: a 1001 x 800 picture starts at (500, 400) with radius
        // 500.
        const int halfWidth = view.width() / 2;
        const int halfHeight = view.height() / 2;
        analysis.fit = {static_cast<double>(halfWidth), static_cast<double>(halfHeight),
                        static_cast<double>(halfWidth)};
        analysis.found = false;
        // The table stays empty and the quality carries only this reason.
        checked.quality.reason = "no disk found";
        return checked;
    }
    analysis.found = true;
    analysis.fit = disk->fit;
    analysis.table = EdgeTableOf(*disk);
    // Quality and points are moved out of the finder's answer, which this function holds by value.
    checked.quality = std::move(disk->quality);
    checked.limbPoints = std::move(disk->points);
    return checked;
}

template <class View>
CheckedAnalysis Classic(const View& picture) {
    CheckedAnalysis checked;
    // The quality is judged from exactly the table, fit and found flag AnalysePicture left.
    checked.analysis = AnalysePicture(picture);
    checked.quality = ClassicFitQuality(picture, checked.analysis.table, checked.analysis.fit,
                                        checked.analysis.found);
    return checked;
}

}  // namespace

CheckedAnalysis AnalyseWithFinder(const Image& picture, Finder finder) {
    if (finder == Finder::Classic) {
        return Classic(picture);
    }
    // The precise finder reads the picture itself; FromPrecise uses the picture only for the
    // colour flag and the start values.
    return FromPrecise(FindDiskPrecisely(picture), picture);
}

namespace {

// The classic finder on the view, the precise one on the deep picture itself.
template <class View>
CheckedAnalysis DeepWithFinder(const DeepImage& picture, const View& view, Finder finder) {
    if (finder == Finder::Classic) {
        return Classic(view);
    }
    // The deep picture goes to the precise finder at full depth; the view supplies only the colour
    // flag and, if no disk is found, the start values.
    return FromPrecise(FindDiskPrecisely(picture), view);
}

}  // namespace

CheckedAnalysis AnalyseWithFinder(const DeepImage& picture, const Image& eightBitView,
                                  Finder finder) {
    return DeepWithFinder(picture, eightBitView, finder);
}

CheckedAnalysis AnalyseWithFinder(const DeepImage& picture, Finder finder) {
    // The scale comes from a pass over every row; the view then narrows pixels only as they are
    // read.
    return DeepWithFinder(picture, NarrowingView(picture, EightBitScaleOf(picture)), finder);
}

}  // namespace varno
