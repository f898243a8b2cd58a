// The FITS reader: CFITSIO finds the picture and hands over its raw samples; this file checks
// the shape and size, and turns the samples into the program's pixels.
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#if defined(__x86_64__)
#include <emmintrin.h>  // SSE2 unpacking and streaming stores
#include <tmmintrin.h>  // SSSE3 byte shuffles
#endif

#include "Unit2/BmpHeader.h"
#include "Unit2/EightBitView.h"
#include "Unit2/Failure.h"
#include "Unit2/HugePages.h"
#include "Unit2/ParallelRows.h"
#include "platform/FitsFile.h"
#include "platform/FitsHandle.h"
#include "platform/StreamedStores.h"

namespace varno {
namespace {

// More headers than this before an image extension are taken as a hostile file.
constexpr int kMaxHeaderUnits = 1000;

class FitsReader {
  public:
    // The whole file in memory.
    FitsReader(std::span<const std::byte> bytes, std::string name)
        : bytes_(bytes), name_(std::move(name)), fileSize_(bytes.size()) {}
    // The file's first bytes in memory, holding its headers; the samples are read from the
    // open file, band by band, where they lie.
    FitsReader(std::span<const std::byte> head, std::string name, int descriptor,
               std::uint64_t fileSize)
        : bytes_(head), name_(std::move(name)), fileSize_(fileSize), descriptor_(descriptor) {}

    Picture Read();

  private:
    [[noreturn]] void Fail(const std::string& reason) const { throw Failure(name_ + reason); }
    void Check(int status) const {
        if (status != 0) {
            Fail(" is not a valid FITS file: " + FitsStatusText(status));
        }
    }

    void Open();
    void MoveToPicture();
    void ReadShape();
    void ReadFacts(PictureFacts& facts) const;
    std::optional<std::string> RawValue(const char* key) const;
    std::optional<std::string> TextKey(const char* key) const;
    std::optional<double> NumberKey(const char* key) const;

    template <typename Raw>
    Picture ReadSamples();

    std::span<const std::byte> bytes_;
    std::string name_;
    std::uint64_t fileSize_;
    int descriptor_ = -1;
    void* memoryData_ = nullptr;  // CFITSIO's view of bytes_; outlives file_
    std::size_t memorySize_ = 0;
    FitsHandle file_;
    int bitpix_ = 0;
    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
    int planes_ = 1;
    std::int64_t dataStart_ = 0;  // where the samples begin in bytes_
    bool topDown_ = false;
    double scale_ = 1.0;
    double zero_ = 0.0;
    std::optional<long long> blank_;
    PictureFacts facts_;
};

void FitsReader::Open() {
    // Every FITS file starts with a header block whose first keyword is SIMPLE.
    constexpr std::string_view kSimple = "SIMPLE  =";
    if (bytes_.size() < kSimple.size() ||
        !std::equal(kSimple.begin(), kSimple.end(), bytes_.begin(),
                    [](char c, std::byte b) { return static_cast<std::byte>(c) == b; })) {
        Fail(" is not a FITS file");
    }
    // CFITSIO only reads a file opened READONLY; its interface has no const. It keeps the
    // addresses of the buffer's pointer and size while the file is open. The name given is
    // empty so that nothing in the file's real name is taken as a filter or an extension.
    memoryData_ = const_cast<std::byte*>(bytes_.data());  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    memorySize_ = bytes_.size();
    fitsfile* opened = nullptr;
    int status = 0;
    fits_open_memfile(&opened, "", READONLY, &memoryData_, &memorySize_, 0, nullptr, &status);
    file_.reset(opened);
    Check(status);
}

void FitsReader::MoveToPicture() {
    int status = 0;
    int axes = 0;
    fits_get_img_dim(file_.get(), &axes, &status);
    Check(status);
    for (int unit = 1; axes == 0; ++unit) {
        int type = 0;
        if (unit > kMaxHeaderUnits) {
            Fail(" holds no picture");
        }
        fits_movrel_hdu(file_.get(), 1, &type, &status);
        if (status == END_OF_FILE) {
            FitsStatusText(status);
            Fail(" holds no picture");
        }
        Check(status);
        if (type == IMAGE_HDU) {
            fits_get_img_dim(file_.get(), &axes, &status);
            Check(status);
            if (axes == 0) {
                Fail(" holds no picture");
            }
        }
    }
    int compressed = fits_is_compressed_image(file_.get(), &status);
    Check(status);
    if (compressed != 0) {
        Fail(" holds a tile-compressed picture, which cannot be opened");
    }
}

void FitsReader::ReadShape() {
    int status = 0;
    int axes = 0;
    std::array<LONGLONG, 3> sizes{};
    fits_get_img_paramll(file_.get(), 3, &bitpix_, &axes, sizes.data(), &status);
    Check(status);
    const std::string allowed = "; only 2 (grey) or 3 with 3 planes (colour) can be opened";
    if (axes < 2 || axes > 3) {
        Fail(" has " + std::to_string(axes) + (axes == 1 ? " axis" : " axes") + allowed);
    }
    planes_ = axes == 3 ? static_cast<int>(std::min<LONGLONG>(sizes[2], 4)) : 1;
    if (axes == 3 && sizes[2] != 1 && sizes[2] != 3) {
        Fail(" has 3 axes with " + std::to_string(sizes[2]) + " planes" + allowed);
    }
    width_ = sizes[0];
    height_ = sizes[1];
    if (width_ <= 0 || height_ <= 0) {
        Fail(" holds an empty picture");
    }
    if (width_ > kMaxPicturePixels || height_ > kMaxPicturePixels ||
        width_ * height_ > kMaxPicturePixels) {
        Fail(" is too large: " + std::to_string(width_) + " x " + std::to_string(height_) +
             " pixels (at most 100 megapixels)");
    }
    LONGLONG headerStart = 0;
    LONGLONG dataStart = 0;
    LONGLONG dataEnd = 0;
    fits_get_hduaddrll(file_.get(), &headerStart, &dataStart, &dataEnd, &status);
    Check(status);
    const std::int64_t dataBytes = width_ * height_ * planes_ * (std::abs(bitpix_) / 8);
    if (dataStart < 0 || dataStart + dataBytes > static_cast<std::int64_t>(fileSize_)) {
        Fail(" is incomplete: its pixel data ends early");
    }
    dataStart_ = dataStart;
}

// Keyword values are taken as the header's text and parsed here: CFITSIO's own conversion of
// a malformed number overruns a buffer (found by fuzzing).
std::optional<std::string> FitsReader::RawValue(const char* key) const {
    char value[FLEN_VALUE] = {};
    int status = 0;
    fits_read_keyword(file_.get(), key, value, nullptr, &status);
    if (status != 0) {
        FitsStatusText(status);
        return std::nullopt;
    }
    std::string text = value;
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A text value: between quotes, where two quotes stand for one; trailing blanks do not count.
std::optional<std::string> FitsReader::TextKey(const char* key) const {
    const auto raw = RawValue(key);
    if (!raw || raw->empty()) {
        return std::nullopt;
    }
    std::string text;
    if ((*raw)[0] == '\'') {
        for (std::size_t i = 1; i < raw->size(); ++i) {
            if ((*raw)[i] == '\'') {
                if (i + 1 < raw->size() && (*raw)[i + 1] == '\'') {
                    text += '\'';
                    ++i;
                    continue;
                }
                break;
            }
            text += (*raw)[i];
        }
    } else {
        text = *raw;
    }
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

// A finite number, also with FITS's D exponent (1.5D3).
std::optional<double> FitsReader::NumberKey(const char* key) const {
    const auto raw = RawValue(key);
    if (!raw || raw->empty()) {
        return std::nullopt;
    }
    std::string text = raw->front() == '+' ? raw->substr(1) : *raw;
    std::replace(text.begin(), text.end(), 'D', 'E');
    std::replace(text.begin(), text.end(), 'd', 'e');
    double value = 0.0;
    const std::string_view view = text;
    const auto [stop, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || stop != view.data() + view.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Facts of this header; those it does not give are kept from an earlier one.
void FitsReader::ReadFacts(PictureFacts& facts) const {
    const auto keep = [](auto& fact, auto value) {
        if (value) {
            fact = std::move(value);
        }
    };
    keep(facts.dateObs, TextKey("DATE-OBS"));
    keep(facts.dateEnd, TextKey("DATE-END"));
    keep(facts.observer, TextKey("OBSERVER"));
    keep(facts.exposureSeconds, NumberKey("EXPOSURE"));
    keep(facts.exposureSeconds, NumberKey("EXPTIME"));
}

// One big-endian sample of the file.
template <typename Raw>
Raw BigEndian(const std::byte* at) {
    using Bits = std::conditional_t<sizeof(Raw) == 1, std::uint8_t,
                 std::conditional_t<sizeof(Raw) == 2, std::uint16_t,
                 std::conditional_t<sizeof(Raw) == 4, std::uint32_t, std::uint64_t>>>;
    Bits bits = 0;
    std::memcpy(&bits, at, sizeof(bits));
    if constexpr (sizeof(Raw) == 2) {
        bits = __builtin_bswap16(bits);
    } else if constexpr (sizeof(Raw) == 4) {
        bits = __builtin_bswap32(bits);
    } else if constexpr (sizeof(Raw) == 8) {
        bits = __builtin_bswap64(bits);
    }
    return std::bit_cast<Raw>(bits);
}

// How samples become levels of 0 .. 65535 (or 0 .. 255 for unscaled bytes).
struct LevelMap {
    double scale = 1.0;
    double zero = 0.0;
    std::optional<long long> blank;
    bool linear = false;  // map [low, high] onto the full range
    std::optional<long long> offset;  // integers kept as they are: level = raw + offset
    double low = 0.0;
    double high = 0.0;

    template <typename Raw>
    bool IsMissing(Raw raw) const {
        if constexpr (std::is_floating_point_v<Raw>) {
            return !std::isfinite(raw);
        } else {
            return blank && static_cast<long long>(raw) == *blank;
        }
    }
    template <typename Raw>
    double Physical(Raw raw) const {
        return zero + scale * static_cast<double>(raw);
    }
    template <typename Raw>
    int Level(Raw raw) const {
        if (IsMissing(raw)) {
            return 0;
        }
        if constexpr (std::is_integral_v<Raw>) {
            if (offset) {
                return static_cast<int>(std::clamp<long long>(raw + *offset, 0, 65535));
            }
        }
        const double value = Physical(raw);
        if (!std::isfinite(value)) {
            return 0;
        }
        if (!linear) {
            return static_cast<int>(std::clamp(std::floor(value + 0.5), 0.0, 65535.0));
        }
        if (high <= low) {
            return 0;  // a picture of one value, or none
        }
        const double level = (value - low) * 65535.0 / (high - low);
        return static_cast<int>(std::clamp(std::floor(level + 0.5), 0.0, 65535.0));
    }
};

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Unsigned 16-bit samples (BZERO 32768): swap the bytes, flip the top bit, eight at a time.
__attribute__((target("ssse3"))) void UnsignedLevels(const std::byte* in,
                                                     std::span<std::uint16_t> levels) {
    const __m128i swap = _mm_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    std::size_t x = 0;
    for (; x + 8 <= levels.size(); x += 8) {
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&levels[x]),
                         _mm_xor_si128(_mm_shuffle_epi8(raw, swap), flip));
    }
    for (; x < levels.size(); ++x) {
        levels[x] = static_cast<std::uint16_t>(BigEndian<std::int16_t>(in + 2 * x) + 32768);
    }
}
bool HasShuffle() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#else
void UnsignedLevels(const std::byte*, std::span<std::uint16_t>) {}
bool HasShuffle() {
    return false;
}
#endif

// A row of deep pixels from its three planes' levels, in streamed stores (see
// StreamedStores.h).
void PackDeepRow(std::span<const std::uint16_t> red, std::span<const std::uint16_t> green,
                 std::span<const std::uint16_t> blue, std::span<DeepColour> row) {
    std::size_t x = 0;
#if defined(__x86_64__)
    // Deep pixels are 8 bytes: at most one before the row's 16-byte units begin.
    if ((reinterpret_cast<std::uintptr_t>(row.data()) % 16) != 0 && !row.empty()) {
        row[0] = PackDeepColour(red[0], green[0], blue[0]);
        x = 1;
    }
    const __m128i zero = _mm_setzero_si128();
    for (; x + 8 <= row.size(); x += 8) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&red[x]));
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&green[x]));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&blue[x]));
        const __m128i rgLow = _mm_unpacklo_epi16(r, g);
        const __m128i rgHigh = _mm_unpackhi_epi16(r, g);
        const __m128i bLow = _mm_unpacklo_epi16(b, zero);
        const __m128i bHigh = _mm_unpackhi_epi16(b, zero);
        auto* out = reinterpret_cast<__m128i*>(&row[x]);
        _mm_stream_si128(out, _mm_unpacklo_epi32(rgLow, bLow));
        _mm_stream_si128(out + 1, _mm_unpackhi_epi32(rgLow, bLow));
        _mm_stream_si128(out + 2, _mm_unpacklo_epi32(rgHigh, bHigh));
        _mm_stream_si128(out + 3, _mm_unpackhi_epi32(rgHigh, bHigh));
    }
#endif
    for (; x < row.size(); ++x) {
        row[x] = PackDeepColour(red[x], green[x], blue[x]);
    }
}

// The levels of one row of one plane. Integers kept as they are without BLANK take a tight
// loop the compiler vectorises; everything else goes sample by sample through the map.
template <typename Raw>
void RowLevels(const std::byte* in, const LevelMap& map, std::span<std::uint16_t> levels) {
    constexpr auto kSize = static_cast<std::ptrdiff_t>(sizeof(Raw));
    const auto count = static_cast<std::ptrdiff_t>(levels.size());
    if constexpr (std::is_integral_v<Raw> && sizeof(Raw) <= 2) {
        if (map.offset && !map.blank) {
            if (sizeof(Raw) == 2 && *map.offset == 32768 && HasShuffle()) {
                UnsignedLevels(in, levels);
                return;
            }
            const auto offset = static_cast<int>(*map.offset);
            for (std::ptrdiff_t x = 0; x < count; ++x) {
                const int level = static_cast<int>(BigEndian<Raw>(in + x * kSize)) + offset;
                levels[static_cast<std::size_t>(x)] =
                    static_cast<std::uint16_t>(std::clamp(level, 0, 65535));
            }
            return;
        }
    }
    for (std::ptrdiff_t x = 0; x < count; ++x) {
        levels[static_cast<std::size_t>(x)] =
            static_cast<std::uint16_t>(map.Level(BigEndian<Raw>(in + x * kSize)));
    }
}

// Where the samples of rows are found: in the bytes in memory, or read from the open file a
// block of rows at a time into a buffer of the caller's band.
class SampleRows {
  public:
    SampleRows(const std::byte* memory, int descriptor, std::int64_t dataStart, std::int64_t width,
               std::int64_t height, int planes, std::size_t sampleBytes)
        : memory_(memory), descriptor_(descriptor), dataStart_(dataStart), height_(height),
          planes_(planes), rowBytes_(static_cast<std::size_t>(width) * sampleBytes) {}

    std::size_t RowBytes() const { return rowBytes_; }

    // Calls visit(planes, first, count) for blocks covering the FITS rows [first, last):
    // planes[p] holds the `count` rows of plane p from row `first`, RowBytes() apart. False
    // when the file could not be read.
    template <typename Visit>
    bool ForEachBlock(std::int64_t first, std::int64_t last, Visit&& visit) const {
        std::array<const std::byte*, 3> planes{};
        if (memory_ != nullptr) {
            for (int p = 0; p < planes_; ++p) {
                planes[static_cast<std::size_t>(p)] = memory_ + RowOffset(p, first);
            }
            visit(planes, first, last - first);
            return true;
        }
        // Blocks of about a megabyte a plane: large reads that stay in the cache.
        constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
        const auto blockRows =
            static_cast<std::int64_t>(std::max<std::size_t>(1, kBlockBytes / rowBytes_));
        std::vector<std::byte> buffer(static_cast<std::size_t>(std::min(blockRows, last - first)) *
                                      rowBytes_ * static_cast<std::size_t>(planes_));
        for (std::int64_t row = first; row < last; row += blockRows) {
            const std::int64_t count = std::min(blockRows, last - row);
            const std::size_t bytes = static_cast<std::size_t>(count) * rowBytes_;
            for (int p = 0; p < planes_; ++p) {
                std::byte* into = buffer.data() + static_cast<std::size_t>(p) * bytes;
                if (!ReadAt(RowOffset(p, row), into, bytes)) {
                    return false;
                }
                planes[static_cast<std::size_t>(p)] = into;
            }
            visit(planes, row, count);
        }
        return true;
    }

  private:
    std::size_t RowOffset(int plane, std::int64_t row) const {
        return static_cast<std::size_t>(dataStart_) +
               (static_cast<std::size_t>(plane) * static_cast<std::size_t>(height_) +
                static_cast<std::size_t>(row)) *
                   rowBytes_;
    }
    bool ReadAt(std::size_t offset, std::byte* into, std::size_t size) const {
        while (size > 0) {
            const ssize_t got = ::pread(descriptor_, into, size, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return false;
            }
            into += got;
            size -= static_cast<std::size_t>(got);
            offset += got;
        }
        return true;
    }

    const std::byte* memory_;
    int descriptor_;
    std::int64_t dataStart_;
    std::int64_t height_;
    int planes_;
    std::size_t rowBytes_;
};

template <typename Raw>
Picture FitsReader::ReadSamples() {
    // Scaling is applied here, where BLANK and the range are known.
    LevelMap map;
    map.scale = scale_;
    map.zero = zero_;
    map.blank = blank_;
    const SampleRows rows(descriptor_ < 0 ? bytes_.data() : nullptr, descriptor_, dataStart_,
                          width_, height_, planes_, sizeof(Raw));
    const auto unreadable = [this] { Fail(" cannot be read to its end"); };

    const bool eightBit = bitpix_ == 8 && scale_ == 1.0 && zero_ == 0.0;
    bool needRange = bitpix_ != 8 && bitpix_ != 16;
    if (!eightBit && !needRange) {
        // Integers of 8 or 16 bits keep their values when every possible one fits.
        const double a = map.Physical(std::numeric_limits<Raw>::lowest());
        const double b = map.Physical(std::numeric_limits<Raw>::max());
        const bool integral = scale_ == 1.0 && zero_ == std::floor(zero_);
        needRange = !integral || std::min(a, b) < 0.0 || std::max(a, b) > 65535.0;
    }
    if (needRange) {
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        const bool read = rows.ForEachBlock(0, height_, [&](const auto& planes, std::int64_t,
                                                            std::int64_t count) {
            for (int plane = 0; plane < planes_; ++plane) {
                const std::byte* in = planes[static_cast<std::size_t>(plane)];
                for (std::int64_t i = 0; i < count * width_; ++i) {
                    const Raw raw = BigEndian<Raw>(in + i * static_cast<std::int64_t>(sizeof(Raw)));
                    if (!map.IsMissing(raw)) {
                        const double value = map.Physical(raw);
                        if (std::isfinite(value)) {
                            low = std::min(low, value);
                            high = std::max(high, value);
                        }
                    }
                }
            }
        });
        if (!read) {
            unreadable();
        }
        const bool fits16 = low >= 0.0 && high <= 65535.0;
        map.linear = bitpix_ != 8 && bitpix_ != 16 ? true : !fits16;
        map.low = low;
        map.high = high;
    }
    if (!map.linear && std::is_integral_v<Raw> && scale_ == 1.0 && zero_ == std::floor(zero_) &&
        std::abs(zero_) < 1e15) {
        map.offset = static_cast<long long>(zero_);
    }
    if (eightBit) {
        map.offset = 0;  // bytes as they are; BLANK still reads as 0
    }

    const int width = static_cast<int>(width_);
    const int height = static_cast<int>(height_);
    const bool grey = planes_ == 1;
    // Bands of rows on both cores; each row's planes are turned into levels, then packed in
    // one pass over the row's pixels.
    // The levels' scale, gathered while they are in the cache.
    ScaleEvidence evidence;
    std::mutex gathering;
    const auto fill = [&](auto& image, auto packRow) {
        auto store = image.mutablePixels();
        std::atomic<bool> complete = true;
        ForEachRowBand(height, store.size(), [&](int firstRow, int lastRow) {
            ScaleEvidence band;
            std::vector<std::uint16_t> levels(static_cast<std::size_t>(width) * 3);
            const std::span<std::uint16_t> red(levels.data(), static_cast<std::size_t>(width));
            const std::span<std::uint16_t> green = grey ? red : std::span(red.end(), red.size());
            const std::span<std::uint16_t> blue = grey ? red : std::span(green.end(), red.size());
            const bool read = rows.ForEachBlock(firstRow, lastRow, [&](const auto& planes,
                                                                       std::int64_t first,
                                                                       std::int64_t count) {
                for (std::int64_t r = 0; r < count; ++r) {
                    const std::size_t skip = static_cast<std::size_t>(r) * rows.RowBytes();
                    RowLevels<Raw>(planes[0] + skip, map, red);
                    if (!grey) {
                        RowLevels<Raw>(planes[1] + skip, map, green);
                        RowLevels<Raw>(planes[2] + skip, map, blue);
                    }
                    if (!eightBit) {  // only a deep picture has a scale to spread by
                        band.AddLevels(red);
                        if (!grey) {
                            band.AddLevels(green);
                            band.AddLevels(blue);
                        }
                    }
                    const auto fitsRow = static_cast<int>(first + r);
                    const int y = topDown_ ? fitsRow : height - 1 - fitsRow;
                    packRow(
                        red, green, blue,
                        store.subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                                      static_cast<std::size_t>(width)));
                }
            });
            FinishStreamedStores();
            if (!read) {
                complete = false;
            }
            const std::scoped_lock lock(gathering);
            evidence.Add(band);
        });
        if (!complete) {
            unreadable();
        }
    };

    Picture picture;
    picture.source = {.format = "FITS",
                      .bitsPerSample = std::abs(bitpix_),
                      .channels = grey ? 1 : 3,
                      .floatingPoint = bitpix_ < 0};
    picture.facts = facts_;
    if (eightBit) {
        Image image = Image::Uninitialised(width, height);
        fill(image, [](std::span<const std::uint16_t> red, std::span<const std::uint16_t> green,
                       std::span<const std::uint16_t> blue, std::span<PackedColour> row) {
            for (std::size_t x = 0; x < row.size(); ++x) {
                row[x] = static_cast<PackedColour>(std::uint32_t{red[x]} |
                                                   (std::uint32_t{green[x]} << 8) |
                                                   (std::uint32_t{blue[x]} << 16));
            }
        });
        picture.pixels = std::move(image);
    } else {
        DeepImage image = DeepImage::Uninitialised(width, height);
        fill(image, PackDeepRow);
        picture.pixels = std::move(image);
        picture.deepScale = evidence.Scale();
    }
    return picture;
}

Picture FitsReader::Read() {
    Open();
    ReadFacts(facts_);
    MoveToPicture();
    ReadShape();
    ReadFacts(facts_);
    scale_ = NumberKey("BSCALE").value_or(1.0);
    zero_ = NumberKey("BZERO").value_or(0.0);
    if (scale_ == 0.0) {
        scale_ = 1.0;  // a scale of 0 would make every pixel the same
    }
    if (bitpix_ > 0) {
        const auto blank = NumberKey("BLANK");
        if (blank && *blank == std::floor(*blank) && std::abs(*blank) < 9.2e18) {
            blank_ = static_cast<long long>(*blank);
        }
    }
    if (const auto order = TextKey("ROWORDER")) {
        std::string upper = *order;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        topDown_ = upper == "TOP-DOWN";
    }
    switch (bitpix_) {
        case BYTE_IMG:
            return ReadSamples<std::uint8_t>();
        case SHORT_IMG:
            return ReadSamples<std::int16_t>();
        case LONG_IMG:
            return ReadSamples<std::int32_t>();
        case LONGLONG_IMG:
            return ReadSamples<long long>();
        case FLOAT_IMG:
            return ReadSamples<float>();
        case DOUBLE_IMG:
            return ReadSamples<double>();
        default:
            Fail(" has BITPIX " + std::to_string(bitpix_) + ", which is not a FITS sample type");
    }
}

}  // namespace

Picture LoadFitsBytes(std::span<const std::byte> bytes, const QString& nameForMessages) {
    return FitsReader(bytes, nameForMessages.toStdString()).Read();
}

Picture LoadFitsFile(const QString& fileName) {
    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly)) {
        throw Failure("Cannot open file " + fileName.toStdString());
    }
    const qint64 size = file.size();
    // The headers are read from the file's first bytes, and the samples straight from the file
    // in bands on every core. When the picture's header lies further on (an image extension
    // after a primary picture), or cannot be read from the first bytes, the whole file is read.
    constexpr qint64 kHeadBytes = qint64{1} << 20;
    if (size > kHeadBytes) {
        QByteArray head(kHeadBytes, Qt::Uninitialized);
        if (file.read(head.data(), kHeadBytes) == kHeadBytes) {
            try {
                return FitsReader(std::as_bytes(std::span(head.constData(),
                                                          static_cast<std::size_t>(head.size()))),
                                  fileName.toStdString(), file.handle(),
                                  static_cast<std::uint64_t>(size))
                    .Read();
            } catch (const Failure&) {  // read again as a whole below, for the true reason
            }
        }
        if (!file.seek(0)) {
            throw Failure("Cannot open file " + fileName.toStdString());
        }
    }
    // Read into a buffer of the file's size, on huge pages. The largest picture that opens
    // (100 megapixels, three planes of 64-bit samples) takes 2.4 GB.
    constexpr qint64 kMaxFileBytes = qint64{4} << 30;
    if (size > kMaxFileBytes) {
        throw Failure(fileName.toStdString() + " is too large: more than 4 GB");
    }
    QByteArray bytes(size, Qt::Uninitialized);
    AdviseHugePages(bytes.data(), static_cast<std::size_t>(size));
    if (file.read(bytes.data(), size) != size) {
        throw Failure("Cannot open file " + fileName.toStdString());
    }
    return LoadFitsBytes(std::as_bytes(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size()))),
                         fileName);
}

}  // namespace varno
