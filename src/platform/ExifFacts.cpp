// EXIF through libexif: the orientation and the observation time of a JPEG, and the turns
// that stand the picture upright.
#include "platform/ExifFacts.h"

#include <libexif/exif-data.h>

#include <cstring>
#include <memory>

#include "Unit2/Turns.h"

namespace varno {
namespace {

// Deleter that lets a unique_ptr hold ExifData: it drops libexif's reference with exif_data_unref
// rather than calling delete.
struct ExifDataUnref {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
// Deleter for the allocator; in ExifTimeBlock it is declared before the data, so the data is
// released first and the allocator last.
struct ExifMemUnref {
    void operator()(ExifMem* mem) const { exif_mem_unref(mem); }
};

// The text of an ASCII entry, up to its first NUL or its stated size, whichever comes first;
// nothing when the entry is absent, has another format or reads as empty.
std::optional<std::string> AsciiEntry(ExifData* data, ExifIfd ifd, ExifTag tag) {
    ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
    if (entry == nullptr || entry->format != EXIF_FORMAT_ASCII || entry->data == nullptr ||
        entry->size == 0) {
        return std::nullopt;
    }
    const auto* text = reinterpret_cast<const char*>(entry->data);
    // strnlen is bounded by the entry's size, so an entry without a closing NUL is never read past
    // its end; bytes "ab\0\0" of size 4 give "ab".
    std::string value(text, strnlen(text, entry->size));
    if (value.empty()) {
        return std::nullopt;
    }
    return value;
}

// Builds an ASCII entry in the data's own allocator and hands it to the directory; throws
// bad_alloc when either allocation fails.
void AddAsciiEntry(ExifMem* mem, ExifContent* ifd, ExifTag tag, const std::string& value) {
    ExifEntry* entry = exif_entry_new_mem(mem);
    if (entry == nullptr) {
        throw std::bad_alloc();
    }
    // The closing NUL is copied and counted as well: "+02:00" becomes 7 bytes and 7 components.
    const std::size_t size = value.size() + 1;
    entry->data = static_cast<unsigned char*>(exif_mem_alloc(mem, static_cast<ExifLong>(size)));
    if (entry->data == nullptr) {
        // The new entry is released before throwing, so nothing is left behind in the allocator.
        exif_entry_unref(entry);
        throw std::bad_alloc();
    }
    std::memcpy(entry->data, value.c_str(), size);
    entry->size = static_cast<unsigned int>(size);
    entry->components = size;
    entry->format = EXIF_FORMAT_ASCII;
    entry->tag = tag;
    exif_content_add_entry(ifd, entry);
    exif_entry_unref(entry);  // the directory holds it now
}

}  // namespace

// Only a block longer than the six header bytes that begins with them is parsed; every other
// block, including one of exactly six bytes, keeps the defaults.
ExifFacts ReadExifFacts(std::span<const std::uint8_t> block) {
    ExifFacts facts;
    constexpr std::uint8_t kHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    if (block.size() <= sizeof(kHeader) || std::memcmp(block.data(), kHeader, sizeof(kHeader)) != 0) {
        return facts;
    }
    const std::unique_ptr<ExifData, ExifDataUnref> data(exif_data_new());
    if (data == nullptr) {
        return facts;
    }
    // Read what is there: no entries added or dropped to follow the standard.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // Unknown tags are kept as well, so libexif drops nothing it finds.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    // Whatever libexif manages to load is searched below; an entry it could not read simply leaves
    // its fact at the default.
    exif_data_load_data(data.get(), block.data(), static_cast<unsigned int>(block.size()));

    ExifEntry* orientation = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (orientation != nullptr && orientation->format == EXIF_FORMAT_SHORT &&
        orientation->components >= 1 && orientation->data != nullptr && orientation->size >= 2) {
        // The short is read in the byte order the block declared. Its value is not limited to 1..8
        // here; Oriented leaves an unknown value as it is.
        facts.orientation =
            exif_get_short(orientation->data, exif_data_get_byte_order(data.get()));
    }
    facts.dateTime = AsciiEntry(data.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL);
    facts.timeOffset = AsciiEntry(data.get(), EXIF_IFD_EXIF, EXIF_TAG_OFFSET_TIME_ORIGINAL);
    return facts;
}

// Writes little-endian EXIF data holding the two ASCII entries, serialises it with libexif and
// copies the result into a string.
std::string ExifTimeBlock(const std::string& dateTime, const std::string& timeOffset) {
    const std::unique_ptr<ExifMem, ExifMemUnref> mem(exif_mem_new_default());
    if (mem == nullptr) {
        throw std::bad_alloc();
    }
    const std::unique_ptr<ExifData, ExifDataUnref> data(exif_data_new_mem(mem.get()));
    if (data == nullptr) {
        throw std::bad_alloc();
    }
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_byte_order(data.get(), EXIF_BYTE_ORDER_INTEL);
    AddAsciiEntry(mem.get(), data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL, dateTime);
    AddAsciiEntry(mem.get(), data->ifd[EXIF_IFD_EXIF], EXIF_TAG_OFFSET_TIME_ORIGINAL, timeOffset);
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data.get(), &bytes, &size);
    // A null buffer means the save could not allocate.
    if (bytes == nullptr) {
        throw std::bad_alloc();
    }
    std::string block(reinterpret_cast<const char*>(bytes), size);
    // The buffer came from this allocator, so it is freed through the same one.
    exif_mem_free(mem.get(), bytes);
    return block;
}

std::optional<std::string> ExifDateTime(const std::string& iso) {
    const auto digits = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i) {
            if (iso[i] < '0' || iso[i] > '9') {
                return false;
            }
        }
        return true;
    };
    // The size test comes first in the chain, so the digit checks never index beyond the string.
    if (iso.size() < 19 || !digits(0, 4) || iso[4] != '-' || !digits(5, 2) || iso[7] != '-' ||
        !digits(8, 2) || (iso[10] != 'T' && iso[10] != ' ') || !digits(11, 2) ||
        iso[13] != ':' || !digits(14, 2) || iso[16] != ':' || !digits(17, 2)) {
        return std::nullopt;
    }
    // Only the first 19 characters are kept, so fractions of a second and any zone are dropped.
    // The dashes at 4 and 7 become colons, and the T or space at 10 becomes a space.
    std::string text = iso.substr(0, 19);
    text[4] = ':';
    text[7] = ':';
    text[10] = ' ';
    return text;
}

Image Oriented(const Image& picture, int orientation) {
    // Each case undoes the stored orientation with one operation, or with a mirror or flip
    // followed by a quarter turn. Orientation 1 and anything outside 2..8 return an unchanged
    // copy.
    switch (orientation) {
        case 2:
            return Mirror(picture);
        case 3:
            return Rotation180(picture);
        case 4:
            return Flip(picture);
        case 5:  // transposed: new (i, j) = old (j, i)
            return Rotation90(Flip(picture), true);
        case 6:
            return Rotation90(picture, true);
        case 7:  // transverse: new (i, j) = old (W - 1 - j, H - 1 - i)
            return Rotation90(Mirror(picture), true);
        case 8:
            return Rotation90(picture, false);
        default:
            return picture;
    }
}

}  // namespace varno
