// Large picture stores are kept when freed and handed out again: a picture made from a kept
// store must never show what the former picture left in it.
#include "Unit2/PixelStore.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Unit2/Image.h"

namespace varno {
namespace {

// 3000 x 3000 packed colours (36 MB) and 2100 x 2100 deep ones (35 MB): both are kept.
TEST(PixelStoreTest, AFilledPictureShowsNothingOfTheFormerOne) {
    for (int round = 0; round < 2; ++round) {
        { Image former(3000, 3000, 0x123456); }
        const Image picture(3000, 3000);
        EXPECT_TRUE(std::all_of(picture.pixels().begin(), picture.pixels().end(),
                                [](PackedColour c) { return c == kBlack; }));
        { DeepImage former(2100, 2100, PackDeepColour(1, 2, 3)); }
        const DeepImage deep(2100, 2100, DeepGrey(65535));
        EXPECT_TRUE(std::all_of(deep.pixels().begin(), deep.pixels().end(),
                                [](DeepColour c) { return c == DeepGrey(65535); }));
    }
}

TEST(PixelStoreTest, AStoreIsHandedOutAgainOnlyForItsOwnSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "nothing is kept under AddressSanitizer";
#else
    ReleaseKeptPixelStores();
    const std::size_t bytes = kKeptStoreBytes + 4096;
    const std::byte* first = AllocatePixelStore(bytes).get();  // freed at once, and kept
    const auto larger = AllocatePixelStore(bytes + 4096);
    EXPECT_NE(larger.get(), first);
    const auto again = AllocatePixelStore(bytes);
    EXPECT_EQ(again.get(), first);
    // Small stores are not kept; and a kept store can be held by two at once only if it is
    // handed out twice, which must not happen.
    const auto other = AllocatePixelStore(bytes);
    EXPECT_NE(other.get(), again.get());
    ReleaseKeptPixelStores();
#endif
}

}  // namespace
}  // namespace varno
