// An animation written through FFmpeg's libraries: H.264 in MP4, VP9 in WebM, GIF, or FFV1
// in Matroska (lossless, 16 bits per channel), one frame after another, appearing under its
// name only when it is complete.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Unit2/Image.h"

namespace varno {

enum class AnimationFormat { Mp4, WebM, Gif, Mkv };

// The format a file name asks for by its ending (.mp4, .webm, .gif, .mkv), or nothing.
std::optional<AnimationFormat> AnimationFormatOf(const std::filesystem::path& path);

class AnimationWriter {
  public:
    // Starts the animation in a temporary file beside path. Every frame must be width x
    // height; H.264 and VP9 need even sides, so an odd side gets one black column or row
    // more. Throws Failure naming the file and the reason.
    AnimationWriter(std::filesystem::path path, int width, int height, int fps);
    AnimationWriter(const AnimationWriter&) = delete;
    AnimationWriter& operator=(const AnimationWriter&) = delete;
    // An animation that was not finished leaves no file behind.
    ~AnimationWriter();

    // Encodes the next frame, shown for 1 / fps seconds. Throws Failure.
    void addFrame(const Image& frame);
    // The same for a deep frame: Matroska keeps its 16 bits (an 8-bit frame is stored there
    // widened, v x 257); the other formats hold 8 bits, rounded from v / 257 here only.
    void addFrame(const DeepImage& frame);
    // Writes the rest and puts the file in place of any former one. Throws Failure.
    void finish();

    int frames() const noexcept;

  private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
};

}  // namespace varno
