// The picture types of the program: a grid of pixels, shared until written. `Image` holds the
// packed 8-bit colours of the specified road, `DeepImage` 16 bits per channel.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <memory>
#include <span>
#include <stdexcept>

#include "Unit2/DeepColour.h"
#include "Unit2/PackedColour.h"
#include "Unit2/PixelStore.h"

namespace varno {

template <typename Pixel>
struct PixelTraits;
template <>
struct PixelTraits<PackedColour> {
    static constexpr PackedColour kOutside = varno::kOutside;
    static constexpr PackedColour kBlack = varno::kBlack;
};
template <>
struct PixelTraits<DeepColour> {
    static constexpr DeepColour kOutside = kDeepOutside;
    static constexpr DeepColour kBlack = kDeepBlack;
};

// Width x height pixels in row-major order, pixel (0, 0) at the top left. Copies share their
// pixels until one of them is written (copy-on-write), so the program can keep several
// pictures that are often identical without paying for them.
template <typename Pixel>
class BasicImage {
  public:
    using PixelType = Pixel;

    BasicImage() = default;
    // A picture of the given size filled with one colour; sizes must not be negative.
    BasicImage(int width, int height, Pixel fill = PixelTraits<Pixel>::kBlack)
        : BasicImage(width, height, AllocatePixels(width, height)) {
        std::fill_n(pixels_.get(), pixelCount(), fill);
    }

    // A picture whose pixels are not set: for decoders that write every pixel themselves.
    static BasicImage Uninitialised(int width, int height) {
        return BasicImage(width, height, AllocatePixels(width, height));
    }

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    bool empty() const noexcept { return width_ == 0 || height_ == 0; }
    std::size_t pixelCount() const noexcept {
        return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    }
    bool contains(int x, int y) const noexcept {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    // PixelTraits<Pixel>::kOutside (-1 for packed colours) outside the picture.
    Pixel pixel(int x, int y) const noexcept {
        return contains(x, y) ? pixels_[Index(x, y)] : PixelTraits<Pixel>::kOutside;
    }
    // A hint that pixel (x, y) will be read soon: lets walks across rows overlap their
    // cache misses. Does nothing outside the picture.
    void prefetch(int x, int y) const noexcept {
        if (contains(x, y)) {
            __builtin_prefetch(pixels_.get() + Index(x, y));
        }
    }
    // A write outside the picture does nothing.
    void setPixel(int x, int y, Pixel colour) {
        if (!contains(x, y)) {
            return;
        }
        Detach();
        pixels_[Index(x, y)] = colour;
    }

    std::span<const Pixel> row(int y) const noexcept {
        return {pixels_.get() + Index(0, y), static_cast<std::size_t>(width_)};
    }
    std::span<Pixel> mutableRow(int y) {
        Detach();
        return {pixels_.get() + Index(0, y), static_cast<std::size_t>(width_)};
    }
    std::span<const Pixel> pixels() const noexcept { return {pixels_.get(), pixelCount()}; }
    std::span<Pixel> mutablePixels() {
        Detach();
        return {pixels_.get(), pixelCount()};
    }

    // True when both share one pixel store (no copy has been written since they were copied).
    bool sharesPixelsWith(const BasicImage& other) const noexcept {
        return pixels_ != nullptr && pixels_ == other.pixels_;
    }

    friend bool operator==(const BasicImage& a, const BasicImage& b) noexcept {
        if (a.width_ != b.width_ || a.height_ != b.height_) {
            return false;
        }
        return a.pixels_ == b.pixels_ ||
               std::equal(a.pixels().begin(), a.pixels().end(), b.pixels().begin());
    }

  private:
    BasicImage(int width, int height, std::shared_ptr<Pixel[]> pixels)
        : width_(width), height_(height), pixels_(std::move(pixels)) {}

    static std::shared_ptr<Pixel[]> AllocatePixels(int width, int height) {
        if (width < 0 || height < 0) {
            throw std::invalid_argument("A picture cannot have a negative size");
        }
        const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (count == 0) {
            return nullptr;
        }
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(Pixel)) {
            throw std::bad_array_new_length();
        }
        // The pixels are left unset: the caller fills them.
        const std::shared_ptr<std::byte[]> store = AllocatePixelStore(count * sizeof(Pixel));
        return std::shared_ptr<Pixel[]>(store, reinterpret_cast<Pixel*>(store.get()));
    }
    std::size_t Index(int x, int y) const noexcept {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    // Gives this picture a store of its own before it is written.
    void Detach() {
        if (pixels_ == nullptr || pixels_.use_count() == 1) {
            return;
        }
        auto own = AllocatePixels(width_, height_);
        std::copy_n(pixels_.get(), pixelCount(), own.get());
        pixels_ = std::move(own);
    }

    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<Pixel[]> pixels_;
};

// Packed colours 0x00BBGGRR: the picture of the specified road.
using Image = BasicImage<PackedColour>;
// 16 bits per channel, 0x0000BBBBGGGGRRRR: a deep picture (grey ones hold R = G = B).
using DeepImage = BasicImage<DeepColour>;

extern template class BasicImage<PackedColour>;
extern template class BasicImage<DeepColour>;

}  // namespace varno
