// An animation written through FFmpeg's libraries: H.264 in MP4, VP9 in WebM, or GIF, one
// frame after another, appearing under its name only when it is complete.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Unit2/Image.h"

namespace varno {

enum class AnimationFormat { Mp4, WebM, Gif };

// The format a file name asks for by its ending (.mp4, .webm, .gif), or nothing.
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
    // Writes the rest and puts the file in place of any former one. Throws Failure.
    void finish();

    int frames() const noexcept;

  private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
};

}  // namespace varno
