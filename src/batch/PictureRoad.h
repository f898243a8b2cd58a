// The window's road for one picture, from the opened file to the output it saves: the same
// core and edge calls in the same order, so the tool gives what the window gives.
#pragma once

#include <optional>
#include <string>

#include "Unit2/DiskFinder.h"
#include "Unit2/Image.h"
#include "Unit2/ImageLabels.h"
#include "Unit2/OutputOptions.h"
#include "Unit2/Picture.h"
#include "Unit2/PictureAnalysis.h"
#include "batch/SunRoad.h"

namespace varno::batch {

// The labels are written with "." as the decimal separator, whatever the locale.
inline constexpr char kLabelSeparator = '.';

ImageLabelTexts LabelsOf(const Image& picture, const PictureAnalysis& analysis);

template <typename Picture>
struct CreatedOutputOf {
    PictureAnalysis input;               // the opened picture, as opening found it
    std::optional<std::string> refusal;  // the size message of "Create Image", if refused
    Picture output;                      // the saved picture, texts and all
    PictureAnalysis outputAnalysis;      // what "Create Image" finds in it afterwards
};
using CreatedOutput = CreatedOutputOf<Image>;
using CreatedPicture = CreatedOutputOf<PicturePixels>;

// Opening (analysis, then the overlays the options ask for on the working picture), when
// rotate is set one press of "Rotate Image" (the plan applied to the unmarked picture, the
// analysis again, the overlays redrawn), then "Create Image" and the analysis of the output.
// With sun steps, north up is one more press after that (the edge and circle overlays redrawn
// on the turned picture), and the grid and compass are drawn on the output after the cut,
// where they follow the turns and the cut (the output's analysis is made before them).
// The texts must be expanded already. Needs a QGuiApplication for the texts.
CreatedOutput CreateFromPicture(Image picture, const OutputOptions& options, bool rotate,
                                const SunSteps* sun = nullptr);
// Points first, then the circle, as the window draws them: after opening and after a
// rotation the circle lies on top. For Image and DeepImage.
template <typename Picture>
void DrawWantedOverlays(Picture& working, const PictureAnalysis& analysis,
                        const OutputOptions& options);

// The classic finder is exactly the window's analysis; the precise one gives its kept limb
// points as the edge table, so that the crosses mark them.
PictureAnalysis AnalyseByFinder(const PicturePixels& picture, Finder finder);

// A caller that has analysed the picture with the finder already passes that analysis as
// input, so that it is not made twice.
// The same road for a picture of any depth (a deep picture stays deep to the output), every
// analysis (the input's, after each turn, the output's) made by the finder. With the classic
// finder an 8-bit picture's output is exactly the one above.
CreatedPicture CreateFromPicture(PicturePixels picture, const OutputOptions& options, bool rotate,
                                 const SunSteps* sun = nullptr, Finder finder = Finder::Classic,
                                 const PictureAnalysis* input = nullptr);

}  // namespace varno::batch
