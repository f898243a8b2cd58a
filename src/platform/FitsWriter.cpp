// The FITS writer: the picture and its keywords are built in memory by CFITSIO, then replace
// the target file in one step.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <variant>
#include <string>
#include <string_view>
#include <vector>

#include "Unit2/Failure.h"
#include "platform/FileIO.h"
#include "platform/FitsFile.h"
#include "platform/FitsHandle.h"

namespace varno {
namespace {

// Writes one picture as a FITS image held in a growing memory buffer that CFITSIO manages, then
// hands the finished bytes to ReplaceFile. FitsBuilder owns that buffer, the CFITSIO handle and a
// shared status code; every helper passes this status into CFITSIO and calls Check, which throws
// Failure when the status is non-zero. The required order is: create the image, then write the
// keywords, then the pixel planes, then call Finish, whose result borrows the builder's buffer.
constexpr std::size_t kBlockBytes = 2880;  // FITS files come in blocks of this size
// Samples written per CFITSIO call. This is 262144, so a 4000-pixel-wide picture is written 65
// rows at a time.
constexpr std::int64_t kChunkSamples = std::int64_t{1} << 18;

// FITS headers hold printable ASCII only; anything else becomes '?'.
std::string HeaderText(std::string_view text) {
    // Text longer than 68 characters is cut to fit. Whether char is signed or unsigned, bytes of
    // 0x80 and above fail one of the two tests below.
    std::string ascii(text.substr(0, 68));
    for (char& c : ascii) {
        if (c < 0x20 || c > 0x7E) {
            c = '?';
        }
    }
    return ascii;
}

template <typename Pixel>
bool IsGrey(const BasicImage<Pixel>& image) {
    const auto pixels = image.pixels();
    // Every pixel must have equal channels. An empty picture would count as grey, but SaveFitsFile
    // rejects empty pictures first.
    if constexpr (std::is_same_v<Pixel, DeepColour>) {
        return std::all_of(pixels.begin(), pixels.end(), [](DeepColour c) {
            return DeepRedOf(c) == DeepGreenOf(c) && DeepGreenOf(c) == DeepBlueOf(c);
        });
    } else {
        return std::all_of(pixels.begin(), pixels.end(), [](PackedColour c) {
            return RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c);
        });
    }
}

class FitsBuilder {
  public:
    // CFITSIO keeps the addresses of data_ and size_ and updates them when it grows the buffer
    // with realloc; the buffer is freed here after the file is closed.
    explicit FitsBuilder(const QString& fileName) : fileName_(fileName) {
        // size_ starts at kBlockBytes to match this first allocation. If Fail throws here, data_
        // is still null, so nothing is leaked.
        data_ = std::malloc(kBlockBytes);  // NOLINT(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
        if (data_ == nullptr) {
            Fail();
        }
        fitsfile* created = nullptr;
        // The buffer grows in steps of 64 blocks, which is 184320 bytes, through realloc, which
        // may move data_.
        fits_create_memfile(&created, &data_, &size_, kBlockBytes * 64, std::realloc, &status_);
        file_.reset(created);
        Check();
    }
    ~FitsBuilder() {
        // The handle refers to data_, so it is reset first and the buffer is freed only after
        // that.
        file_.reset();
        std::free(data_);  // NOLINT(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
    }
    FitsBuilder(const FitsBuilder&) = delete;
    FitsBuilder& operator=(const FitsBuilder&) = delete;

    fitsfile* file() const { return file_.get(); }
    int* status() { return &status_; }
    void Check() {
        if (status_ != 0) {
            FitsStatusText(status_);
            Fail();
        }
    }
    [[noreturn]] void Fail() const { throw Failure("Cannot create file " + fileName_.toStdString()); }

    // Closes the file and gives its bytes: the data end rounded up to whole blocks.
    std::string_view Finish() {
        LONGLONG headerStart = 0;
        LONGLONG dataStart = 0;
        LONGLONG dataEnd = 0;
        // With a single image in the file, dataEnd is the byte length of the whole written file.
        fits_get_hduaddrll(file_.get(), &headerStart, &dataStart, &dataEnd, &status_);
        Check();
        // The handle is released before closing so it is not closed a second time. If the close
        // fails, file_ is already empty when Check throws.
        fitsfile* open = file_.release();
        fits_close_file(open, &status_);
        Check();
        // The length is rounded up to whole blocks, for example a dataEnd of 5000 gives 5760
        // bytes.
        const auto bytes = (static_cast<std::size_t>(dataEnd) + kBlockBytes - 1) / kBlockBytes *
                           kBlockBytes;
        if (bytes > size_) {
            Fail();
        }
        // The view points into data_ and stays valid only while this builder is alive.
        return {static_cast<const char*>(data_), bytes};
    }

  private:
    QString fileName_;
    void* data_ = nullptr;
    std::size_t size_ = kBlockBytes;
    int status_ = 0;
    FitsHandle file_;
};

// Must run after fits_create_imgll. CFITSIO calls do nothing once status is non-zero, so the
// single Check at the end reports the first failure.
void WriteKeywords(FitsBuilder& fits, int height, const SaveOptions& options) {
    fitsfile* file = fits.file();
    int* status = fits.status();
    fits_write_key_str(file, "CREATOR", "Varno Image Creator", "program that wrote this file",
                       status);
    fits_write_date(file, status);
    if (options.observationTimeUtc) {
        fits_write_key_str(file, "DATE-OBS", HeaderText(*options.observationTimeUtc).c_str(),
                           "time of observation (UTC)", status);
    }
    if (options.observer) {
        fits_write_key_str(file, "OBSERVER", HeaderText(*options.observer).c_str(),
                           "observer", status);
    }
    if (options.disk) {
        // FITS counts pixels from 1 at the centre of the first one, rows from the bottom.
        const double x = options.disk->X0 + 1.0;
        // For example, with a height of 1000, a centre at Y0 = 0 on the top image row becomes FITS
        // row 1000.
        const double y = static_cast<double>(height) - options.disk->Y0;
        fits_write_key_dbl(file, "CRPIX1", x, 10, "solar disk centre, column (pixels)", status);
        fits_write_key_dbl(file, "CRPIX2", y, 10, "solar disk centre, row (pixels)", status);
        fits_write_key_dbl(file, "R_SUN", options.disk->R, 10, "solar disk radius (pixels)",
                           status);
        fits_write_comment(file, "The solar disk as fitted: centre CRPIX1, CRPIX2, radius R_SUN.",
                           status);
    }
    fits.Check();
}

// The picture's planes, bottom row first, as samples of type Sample.
template <typename Sample, typename Pixel, typename Level>
void WritePlanes(FitsBuilder& fits, const BasicImage<Pixel>& image, int planes, int fitsType,
                 Level level) {
    const std::int64_t width = image.width();
    const std::int64_t height = image.height();
    // The max with 1 keeps at least one row per chunk for widths above kChunkSamples.
    const std::int64_t rowsPerChunk = std::max<std::int64_t>(1, kChunkSamples / width);
    // The buffer is sized for the largest chunk; a picture shorter than one chunk needs only
    // height times width samples.
    std::vector<Sample> buffer(static_cast<std::size_t>(std::min(rowsPerChunk, height) * width));
    for (int plane = 0; plane < planes; ++plane) {
        for (std::int64_t first = 0; first < height; first += rowsPerChunk) {
            const std::int64_t rows = std::min(rowsPerChunk, height - first);
            for (std::int64_t r = 0; r < rows; ++r) {
                // The row order is flipped, so chunk 0 with r = 0 reads the picture's last row.
                const auto row = image.row(static_cast<int>(height - 1 - (first + r)));
                Sample* out = buffer.data() + r * width;
                for (std::size_t x = 0; x < row.size(); ++x) {
                    out[x] = static_cast<Sample>(level(row[x], plane));
                }
            }
            // Writing starts at column 1 of FITS row first+1 in plane plane+1. Because every chunk
            // holds whole rows, its rows*width samples fill consecutive rows.
            std::array<LONGLONG, 3> start = {1, first + 1, plane + 1};
            fits_write_pixll(fits.file(), fitsType, start.data(), rows * width, buffer.data(),
                             fits.status());
            fits.Check();
        }
    }
}

template <typename Pixel>
void WritePicture(FitsBuilder& fits, const BasicImage<Pixel>& image, const SaveOptions& options) {
    const bool grey = IsGrey(image);
    // A grey picture is stored as one 2-D plane; otherwise it becomes a 3-D cube of three planes,
    // and the third entry in sizes is used only then.
    const int planes = grey ? 1 : 3;
    std::array<LONGLONG, 3> sizes = {image.width(), image.height(), 3};
    constexpr bool kDeep = std::is_same_v<Pixel, DeepColour>;
    // Any depth other than 8 is written as 16-bit unsigned samples.
    const bool eightBits = options.depth == 8;
    fits_create_imgll(fits.file(), eightBits ? BYTE_IMG : USHORT_IMG, planes == 1 ? 2 : 3,
                      sizes.data(), fits.status());
    fits.Check();
    WriteKeywords(fits, image.height(), options);
    if constexpr (kDeep) {
        if (eightBits) {
            WritePlanes<std::uint8_t>(fits, image, planes, TBYTE, [](DeepColour c, int plane) {
                const PackedColour narrow = PackedFromDeep(c);
                // Each plane takes the byte at 8*plane bits. For example, 0x00AABBCC gives 0xCC,
                // 0xBB and 0xAA for planes 0, 1 and 2.
                return (static_cast<std::uint32_t>(narrow) >> (8 * plane)) & 0xFFu;
            });
        } else {
            WritePlanes<std::uint16_t>(fits, image, planes, TUSHORT, [](DeepColour c, int plane) {
                // Deep colours carry 16 bits per channel, taken at 16*plane bits.
                return static_cast<std::uint32_t>(c >> (16 * plane)) & 0xFFFFu;
            });
        }
    } else if (eightBits) {
        WritePlanes<std::uint8_t>(fits, image, planes, TBYTE, [](PackedColour c, int plane) {
            return (static_cast<std::uint32_t>(c) >> (8 * plane)) & 0xFFu;
        });
    } else {
        WritePlanes<std::uint16_t>(fits, image, planes, TUSHORT, [](PackedColour c, int plane) {
            // Multiplying by 257 spreads an 8-bit value over 16 bits: 0xFF becomes 0xFFFF and 0x80
            // becomes 0x8080.
            return ((static_cast<std::uint32_t>(c) >> (8 * plane)) & 0xFFu) * 257u;
        });
    }
}

}  // namespace

void SaveFitsFile(const QString& fileName, const PicturePixels& pixels, const SaveOptions& options) {
    // Empty pictures are rejected before any buffer is allocated.
    const bool empty = std::visit([](const auto& image) { return image.empty(); }, pixels);
    if (empty) {
        throw Failure("Cannot create file " + fileName.toStdString());
    }
    FitsBuilder fits(fileName);
    std::visit([&](const auto& image) { WritePicture(fits, image, options); }, pixels);
    // The view from Finish is used within this statement, while fits still owns the buffer.
    ReplaceFile(fileName, fits.Finish());
}

}  // namespace varno
