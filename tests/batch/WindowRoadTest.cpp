// The note that names the corner texts an output's edges cut, as the window shows it.
#include <gtest/gtest.h>

#include "batch/WindowRoad.h"

namespace varno::batch {
namespace {

TEST(WindowRoad, CutTextsNoteNamesEveryCutTextInCornerOrder) {
    // Each case pairs the cut state of the corners (top-left, top-right, bottom-left,
    // bottom-right) with the expected note. No cut gives an empty note, two names join with "and",
    // and three or more use commas and a final "and", always in corner order.
    const std::pair<std::array<bool, 4>, const char*> cases[] = {
        {{false, false, false, false}, ""},
        {{false, true, false, false}, "The top-right text runs past the output's edge"},
        {{true, false, false, true},
         "The top-left and bottom-right texts run past the output's edge"},
        {{true, true, false, true},
         "The top-left, top-right and bottom-right texts run past the output's edge"},
        {{true, true, true, true},
         "The top-left, top-right, bottom-left and bottom-right texts run past the output's "
         "edge"},
    };
    for (const auto& [cut, note] : cases) {
        EXPECT_EQ(CutTextsNote(cut), note);
    }
}

TEST(WindowRoad, OutputNoteJoinsTheCutTextsAndTheTimesNote) {
    // {} is all four corners uncut. An empty times note then gives an empty result, a times note
    // alone stands as it is, and a cut note and a times note join with "; ".
    EXPECT_EQ(OutputNote({}, ""), "");
    EXPECT_EQ(OutputNote({}, "taken as UT"), "taken as UT");
    EXPECT_EQ(OutputNote({true, false, false, false}, "taken as UT"),
              "The top-left text runs past the output's edge; taken as UT");
}

}  // namespace
}  // namespace varno::batch
