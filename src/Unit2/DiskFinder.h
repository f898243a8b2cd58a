// The choice between the two disk finders, and what either leaves: the analysis the road uses
// and the quality of its fit.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "Unit2/FitQuality.h"
#include "Unit2/PictureAnalysis.h"
#include "Unit2/PreciseFinder.h"

namespace varno {

enum class Finder {
    Classic,  // FindSolarDisk: the per-degree limb search and its fit
    Precise,  // FindDiskPrecisely
};

// "classic" or "precise".
std::string_view FinderWord(Finder finder);
// The finder of a word; none for another word.
std::optional<Finder> FinderOfWord(std::string_view word);

struct CheckedAnalysis {
    // What the road uses: for the classic finder exactly AnalysePicture's result; for the
    // precise one its fit, its kept points as a table (EdgeTableOf) and whether it found a disk.
    PictureAnalysis analysis;
    FitQuality quality;
    std::vector<LimbPoint> limbPoints;  // precise finder only: every point, kept or rejected
};

// A precise finder that finds no disk leaves the classic start values (W div 2, H div 2,
// W div 2), an empty table, found false and a failed quality.
CheckedAnalysis AnalyseWithFinder(const Image& picture, Finder finder);

// A deep picture: the classic finder analyses its 8-bit view (what the screen shows), the
// precise one the deep picture itself at its full depth. Without a view at hand, the view is
// read only where the analysis looks; the answer is the same.
CheckedAnalysis AnalyseWithFinder(const DeepImage& picture, const Image& eightBitView,
                                  Finder finder);
CheckedAnalysis AnalyseWithFinder(const DeepImage& picture, Finder finder);

}  // namespace varno
