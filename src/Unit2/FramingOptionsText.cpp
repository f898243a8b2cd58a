// Framing options and text style as "key = value" entries.
#include "Unit2/FramingOptionsText.h"

namespace varno {

FramingOptions FramingOptionsOf(const OptionStore& store) {
    FramingOptions options;
    // A missing key compares unequal to "exact", so only that word turns the exact centre on; any
    // other text or none keeps the cut.
    options.exactCentre = store.text(option_keys::kCentre) == "exact";
    // The arguments are default 0, then the range 0 .. kMostFramedSide, as the text points' 12, 4,
    // 400 below show; an unreadable or out-of-range value falls back or is held inside.
    options.radius = store.whole(option_keys::kRadius, 0, 0, static_cast<int>(kMostFramedSide));
    if (const auto name = store.text(option_keys::kSampler)) {
        // An unknown sampler name leaves the sampler FramingOptions starts with.
        if (const auto sampler = FramingSamplerNamed(*name)) {
            options.sampler = *sampler;
        }
    }
    options.samplerChosen = options.exactCentre || options.radius > 0;
    return options;
}

TextStyle TextStyleOf(const OptionStore& store) {
    TextStyle style;
    // Any text but "corners", or none, gives the top-left anchor.
    style.anchor = store.text(option_keys::kAnchor) == "corners" ? TextAnchor::Corners
                                                                 : TextAnchor::TopLeft;
    style.points = store.whole(option_keys::kTextPoints, 12, 4, 400);
    return style;
}

void StoreFramingOptions(OptionStore& store, const FramingOptions& options) {
    store.set(option_keys::kCentre, options.exactCentre ? "exact" : "cut");
    store.setWhole(option_keys::kRadius, options.radius);
    constexpr std::string_view kNames[] = {"bilinear", "bicubic", "lanczos3"};
    // The sampler's enumerator value indexes this list, so its order follows FramingSampler's; the
    // written name reads back only if FramingSamplerNamed knows it.
    store.set(option_keys::kSampler, kNames[static_cast<int>(options.sampler)]);
}

void StoreTextStyle(OptionStore& store, const TextStyle& style) {
    store.set(option_keys::kAnchor, style.anchor == TextAnchor::Corners ? "corners" : "top-left");
    store.setWhole(option_keys::kTextPoints, static_cast<int>(style.points));
}

}  // namespace varno
