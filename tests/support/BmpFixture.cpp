/*
 * Builds BMP files byte by byte for tests. BmpFileBytes writes the file header, an info header of
 * the chosen size, the masks, the palette and the pixel data exactly as the options say, without
 * checking any of them. The Rows and IndexRows helpers produce pixel data in stored order: bottom
 * row first unless asked otherwise, with each row padded to four bytes, ready for pixelData.
 * PaletteImage gives the picture a loader should produce from indexed data, and WriteBytes saves
 * the bytes to disk.
 */
#include "BmpFixture.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace varno::testing {
namespace {

// Writes little-endian, lowest byte first: Put(bytes, 0x0102, 2) appends 02 and then 01.
void Put(Bytes& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Appends zeros until the row, counted from rowStart, is a multiple of four bytes long.
void PadRow(Bytes& bytes, std::size_t rowStart) {
    while ((bytes.size() - rowStart) % 4 != 0) {
        bytes.push_back(0);
    }
}

}  // namespace

Bytes BmpFileBytes(const BmpFileOptions& options) {
    // The 14-byte file header, the info header, 4 bytes per mask, and 3 bytes (core header) or 4
    // bytes per palette entry. With a 40-byte header, no masks and two colours, that is 14 + 40 +
    // 8 = 62.
    const auto headerSize =
        static_cast<std::uint32_t>(14 + options.infoSize + 4 * options.masks.size() +
                                   (options.infoSize == 12 ? 3 : 4) * options.palette.size());
    const std::uint32_t offset = options.pixelOffset.value_or(headerSize);
    Bytes bytes;
    bytes.push_back('B');
    bytes.push_back('M');
    // The file size field counts the headers and the pixel data, not any gap a larger pixelOffset
    // adds.
    Put(bytes, headerSize + static_cast<std::uint32_t>(options.pixelData.size()), 4);
    Put(bytes, 0, 4);
    Put(bytes, offset, 4);
    Put(bytes, options.infoSize, 4);
    // The 12-byte core header holds a 16-bit width and height and nothing after the bit count. A
    // negative height is written in two's complement.
    if (options.infoSize == 12) {
        Put(bytes, static_cast<std::uint32_t>(options.width), 2);
        Put(bytes, static_cast<std::uint32_t>(options.height), 2);
        Put(bytes, 1, 2);
        Put(bytes, options.bitsPerPixel, 2);
    } else {
        Put(bytes, static_cast<std::uint32_t>(options.width), 4);
        Put(bytes, static_cast<std::uint32_t>(options.height), 4);
        Put(bytes, 1, 2);
        Put(bytes, options.bitsPerPixel, 2);
        Put(bytes, options.compression, 4);
        Put(bytes, static_cast<std::uint32_t>(options.pixelData.size()), 4);
        Put(bytes, 2835, 4);  // 72 pixels per inch
        Put(bytes, 2835, 4);
        Put(bytes, options.colourCount.value_or(static_cast<std::uint32_t>(options.palette.size())),
            4);
        Put(bytes, 0, 4);
        // Zero-fills the extra fields of a longer info header, such as one of 108 or 124 bytes, so
        // only the first 40 bytes carry values.
        bytes.resize(14 + options.infoSize, 0);
    }
    for (std::uint32_t mask : options.masks) {
        Put(bytes, mask, 4);
    }
    for (std::uint32_t colour : options.palette) {
        Put(bytes, colour, options.infoSize == 12 ? 3 : 4);
    }
    // A pixelOffset beyond the headers leaves a zero gap. A smaller one shortens nothing: the
    // pixels still follow the palette, and the offset field points inside the headers.
    bytes.resize(std::max<std::size_t>(bytes.size(), offset), 0);
    bytes.insert(bytes.end(), options.pixelData.begin(), options.pixelData.end());
    return bytes;
}

Bytes Rows24(const Image& picture, bool topDown) {
    Bytes bytes;
    for (int i = 0; i < picture.height(); ++i) {
        // Output row i is picture row height-1-i unless topDown. A 5-pixel row is 15 bytes plus
        // one byte of padding.
        const int y = topDown ? i : picture.height() - 1 - i;
        const std::size_t start = bytes.size();
        for (PackedColour colour : picture.row(y)) {
            bytes.push_back(static_cast<std::uint8_t>(BlueOf(colour)));
            bytes.push_back(static_cast<std::uint8_t>(GreenOf(colour)));
            bytes.push_back(static_cast<std::uint8_t>(RedOf(colour)));
        }
        PadRow(bytes, start);
    }
    return bytes;
}

// Four bytes per pixel (B, G, R and a zero) keep every row a multiple of four, so no padding is
// added.
Bytes Rows32(const Image& picture) {
    Bytes bytes;
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (PackedColour colour : picture.row(y)) {
            bytes.push_back(static_cast<std::uint8_t>(BlueOf(colour)));
            bytes.push_back(static_cast<std::uint8_t>(GreenOf(colour)));
            bytes.push_back(static_cast<std::uint8_t>(RedOf(colour)));
            bytes.push_back(0);
        }
    }
    return bytes;
}

Bytes Rows16(const Image& picture) {
    Bytes bytes;
    for (int y = picture.height() - 1; y >= 0; --y) {
        const std::size_t start = bytes.size();
        for (PackedColour colour : picture.row(y)) {
            // Each channel loses its low three bits and the top bit stays clear. A 3-pixel row is
            // 6 bytes plus 2 bytes of padding.
            const auto value =
                static_cast<std::uint32_t>(((RedOf(colour) >> 3) << 10) |
                                           ((GreenOf(colour) >> 3) << 5) | (BlueOf(colour) >> 3));
            Put(bytes, value, 2);
        }
        PadRow(bytes, start);
    }
    return bytes;
}

Bytes IndexRows(const std::vector<std::vector<int>>& indices, int bitsPerPixel) {
    Bytes bytes;
    for (auto row = indices.rbegin(); row != indices.rend(); ++row) {
        const std::size_t start = bytes.size();
        int bitsUsed = 0;
        std::uint8_t current = 0;
        for (int index : *row) {
            // Indices are packed from the most significant bit: at 4 bits, indices 1 then 2 give
            // the byte 0x12.
            current = static_cast<std::uint8_t>(current | (index << (8 - bitsPerPixel - bitsUsed)));
            bitsUsed += bitsPerPixel;
            if (bitsUsed == 8) {
                bytes.push_back(current);
                current = 0;
                bitsUsed = 0;
            }
        }
        // A partly filled last byte is still written, with its unused low bits zero.
        if (bitsUsed > 0) {
            bytes.push_back(current);
        }
        PadRow(bytes, start);
    }
    return bytes;
}

Image PaletteImage(const std::vector<std::vector<int>>& indices,
                   const std::vector<std::uint32_t>& palette) {
    const int height = static_cast<int>(indices.size());
    // The width is taken from the first row; an empty list gives a 0 x 0 picture.
    const int width = height == 0 ? 0 : static_cast<int>(indices[0].size());
    Image picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each entry is read as 0x00RRGGBB; palette.at throws std::out_of_range for an index
            // past the end of the palette.
            const std::uint32_t rgb = palette.at(static_cast<std::size_t>(indices[y][x]));
            picture.setPixel(
                x, y,
                PackColour(static_cast<int>((rgb >> 16) & 0xFF),
                           static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)));
        }
    }
    return picture;
}

void WriteBytes(const std::string& fileName, const Bytes& bytes) {
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // The stream is checked after the write, so a file that cannot be opened and a failed write
    // both throw.
    if (!file) {
        throw std::runtime_error("cannot write the test file " + fileName);
    }
}

}  // namespace varno::testing
