// Each step visits the picture's depth and calls the step written for it.
#include "Unit2/AnyDepth.h"

#include <algorithm>
#include <utility>

#include "Unit2/EightBitView.h"
#include "Unit2/Overlays.h"

namespace varno {

int DepthOf(const PicturePixels& picture) {
    return std::holds_alternative<DeepImage>(picture) ? 16 : 8;
}

// The generic lambda receives the held Image or DeepImage and calls the overload for that depth.
PictureAnalysis AnalysePicture(const PicturePixels& picture) {
    return std::visit([](const auto& p) { return AnalysePicture(p); }, picture);
}

CheckedAnalysis AnalyseWithFinder(const PicturePixels& picture, Finder finder) {
    if (const auto* eight = std::get_if<Image>(&picture)) {
        return AnalyseWithFinder(*eight, finder);
    }
    const DeepImage& deep = std::get<DeepImage>(picture);
    return AnalyseWithFinder(deep, finder);
}

PixelRect DrawEdgeCrosses(PicturePixels& working, const EdgeTable& table) {
    return std::visit([&](auto& p) { return DrawEdgeCrosses(p, table); }, working);
}

PixelRect DrawFittedCircle(PicturePixels& working, const DiskFit& fit) {
    return std::visit([&](auto& p) { return DrawFittedCircle(p, fit); }, working);
}

PixelRect RestoreMarkedArea(PicturePixels& working, const PicturePixels& reference,
                            const PixelRect& area) {
    // When the depths differ, the working picture cannot be patched in place; it becomes the whole
    // reference, and the full picture is returned as touched.
    if (working.index() != reference.index()) {
        working = reference;
        // A store of its own, as the restore of one depth gives.
        std::visit([](auto& p) { p.mutablePixels(); }, working);
        return {0, 0, WidthOf(reference), HeightOf(reference)};
    }
    return std::visit(
        [&](auto& p) {
            // The index check above makes p's type the same as the reference's, so this std::get
            // matches the held type.
            return RestoreMarkedArea(p, std::get<std::decay_t<decltype(p)>>(reference), area);
        },
        working);
}

PicturePixels ApplyRotationPlan(const PicturePixels& reference, const RotationPlan& plan,
                                const DiskFit& fit, Sampler sampler) {
    return std::visit(
        [&](const auto& p) -> PicturePixels { return ApplyRotationPlan(p, plan, fit, sampler); },
        reference);
}

Image ScreenPicture(const PicturePixels& picture) {
    if (const auto* eight = std::get_if<Image>(&picture)) {
        return *eight;
    }
    // Each pixel narrowed on its own, so that a drawing can be brought up to date in place.
    // For a picture spread to the full range this is exactly its 8-bit view.
    return std::get<Image>(WithDepth(picture, 8));
}

// The area is clamped to both pictures, so a negative edge or an edge past either picture only
// shortens the loops; right and bottom are exclusive. Example: left -5, right 300 on 200-wide
// pictures covers x 0..199.
void RefreshScreenPicture(Image& screen, const DeepImage& picture, const PixelRect& area) {
    const int left = std::max(area.left, 0);
    const int right = std::min(area.right, std::min(screen.width(), picture.width()));
    const int top = std::max(area.top, 0);
    const int bottom = std::min(area.bottom, std::min(screen.height(), picture.height()));
    for (int y = top; y < bottom; ++y) {
        const auto from = picture.row(y);
        const auto to = screen.mutableRow(y);
        for (int x = left; x < right; ++x) {
            const auto i = static_cast<std::size_t>(x);
            to[i] = PackedFromDeep(from[i]);
        }
    }
}

// A picture already at the asked depth is returned unchanged; otherwise every pixel is converted
// into a new picture of the same size.
PicturePixels WithDepth(const PicturePixels& picture, int bits) {
    if (bits == DepthOf(picture)) {
        return picture;
    }
    if (bits == 8) {
        const DeepImage& deep = std::get<DeepImage>(picture);
        // Left uninitialised because the transform writes every pixel; both pictures have the same
        // pixel count.
        Image narrow = Image::Uninitialised(deep.width(), deep.height());
        std::ranges::transform(deep.pixels(), narrow.mutablePixels().begin(), PackedFromDeep);
        return narrow;
    }
    const Image& eight = std::get<Image>(picture);
    DeepImage wide = DeepImage::Uninitialised(eight.width(), eight.height());
    std::ranges::transform(eight.pixels(), wide.mutablePixels().begin(), DeepFromPacked);
    return wide;
}

}  // namespace varno
