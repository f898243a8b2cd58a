// Reads an animation back through FFmpeg's libraries: its codec, size, frame count, length
// and the mean grey level of every decoded frame, for tests of the animation writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varno::testing {

struct AnimationFacts {
    std::string codec;  // FFmpeg's codec name: "h264", "vp9", "gif"
    int width = 0;
    int height = 0;
    int frames = 0;              // decoded
    double seconds = 0.0;        // the container's duration
    std::vector<double> levels;  // mean grey level 0..255 of each frame, in order
    // Frames stored with 16-bit colour planes (FFV1's GBRP16): each as R, G, B per pixel, row
    // by row, as decoded; empty for other formats.
    std::vector<std::vector<std::uint16_t>> rgb16;
};

// Throws std::runtime_error when the file cannot be read.
AnimationFacts ProbeAnimation(const std::string& path);

}  // namespace varno::testing
