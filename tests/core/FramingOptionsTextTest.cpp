// Framing options and the texts' style through the options file and back; what cannot be
// read leaves the defaults, so a hand-edited file never breaks the 1:1 cut.
#include <gtest/gtest.h>

#include "Unit2/FramingOptionsText.h"

namespace varno {
namespace {

TEST(FramingOptionsText, RoundTripAndDefaults) {
    OptionStore store;
    const FramingOptions exact{true, 480, FramingSampler::Lanczos3, true};
    const TextStyle style{TextAnchor::Corners, 18.0};
    StoreFramingOptions(store, exact);
    StoreTextStyle(store, style);
    const OptionStore reread = ReadOptionsText(OptionsText(store));
    EXPECT_EQ(FramingOptionsOf(reread), exact);
    EXPECT_EQ(TextStyleOf(reread), style);

    EXPECT_FALSE(FramingOptionsOf(OptionStore{}).exact());
    EXPECT_EQ(TextStyleOf(OptionStore{}), TextStyle{});
    const OptionStore odd = ReadOptionsText(
        "output.centre = middle\noutput.radius = -3\noutput.sampler = bicubic\n"
        "texts.anchor = left\ntexts.points = 9000\n");
    EXPECT_FALSE(FramingOptionsOf(odd).exact());  // a sampler alone is no request to resample
    EXPECT_EQ(FramingOptionsOf(odd).sampler, FramingSampler::Bicubic);
    EXPECT_EQ(TextStyleOf(odd), TextStyle{});
}

}  // namespace
}  // namespace varno
