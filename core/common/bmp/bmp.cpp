#include "bmp/bmp.h"

#include <algorithm>
#include <cstddef>

namespace common {
namespace {

constexpr std::int64_t kFileHeader = 14;  // bytes before the info header
constexpr std::uint32_t kOpaque = 0xff000000;
// A palette index beyond the color table shows black; a one-color table of a
// 1-bit picture gives white for index 1.
constexpr std::uint32_t kMissingColor = kOpaque;
constexpr std::uint32_t kSecondMonoColor = 0xffffffff;
constexpr std::uint32_t kMaxColors = 256;

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return kOpaque | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
}

// The header's fields that decoding uses, once the header is sound.
struct Header {
    std::uint32_t dataOffset = 0;  // bytes from the start to the first row
    std::uint32_t infoSize = 0;    // bytes of the info header
    int width = 0;                 // pixels
    int height = 0;                // pixels; negative: rows run top down
    int bits = 0;                  // per pixel
    std::uint32_t colors = 0;      // colors used, 0: all the depth allows
    int rows() const { return height < 0 ? -height : height; }
    std::size_t stride() const { return ((std::size_t(width) * bits + 31) / 32) * 4; }  // bytes per row
};

Header headerOf(std::span<const std::uint8_t> b) {
    Header h;
    h.dataOffset = u32(b, 10);
    h.infoSize = u32(b, 14);
    h.width = static_cast<std::int32_t>(u32(b, 18));
    h.height = static_cast<std::int32_t>(u32(b, 22));
    h.bits = u16(b, 28);
    h.colors = u32(b, 46);
    return h;
}

// Uncompressed 24- and 32-bit pixels, read straight from the rows.
void decodeTrueColor(std::span<const std::uint8_t> b, const Header& h, Bitmap& out) {
    const int rows = h.rows();
    const int bytesPerPixel = h.bits / 8;
    const std::uint8_t* data = b.data() + h.dataOffset;
    for (int y = 0; y < rows; ++y) {
        // Rows run bottom-up unless the height is negative.
        const std::uint8_t* src = data + h.stride() * std::size_t(h.height < 0 ? y : rows - 1 - y);
        std::uint32_t* dst = out.pixels.data() + std::size_t(y) * std::size_t(h.width);
        for (int x = 0; x < h.width; ++x, src += bytesPerPixel) dst[x] = rgb(src[2], src[1], src[0]);
    }
}

// 1-, 4- and 8-bit pixels through the color table that follows the info
// header. The rows start at the data offset, or right after the color table
// when the offset points into it.
bool decodePalette(std::span<const std::uint8_t> b, const Header& h, Bitmap& out) {
    const std::uint32_t colors = h.colors ? h.colors : 1u << h.bits;
    if (colors > kMaxColors) return false;
    const std::size_t tableAt = std::size_t(kFileHeader) + h.infoSize;
    const std::size_t tableEnd = tableAt + std::size_t(colors) * 4;
    // The table and at least one byte after it must be in the file.
    if (tableEnd >= b.size()) return false;
    // Every index has a color: those beyond the table show black (for 1 bit,
    // index 1 of a one-color table is white).
    std::uint32_t table[kMaxColors];
    std::fill(std::begin(table), std::end(table), kMissingColor);
    for (std::uint32_t i = 0; i < colors; ++i) {
        const std::uint8_t* entry = b.data() + tableAt + 4 * i;  // blue, green, red, unused
        table[i] = rgb(entry[2], entry[1], entry[0]);
    }
    if (h.bits == 1 && colors == 1) table[1] = kSecondMonoColor;

    const std::size_t start = std::max<std::size_t>(h.dataOffset, tableEnd);
    const int rows = h.rows();
    const std::size_t stride = h.stride();
    // The rows must all be there, also when they start after the table.
    if (start + stride * std::size_t(rows) > b.size()) return false;
    const int perByte = 8 / h.bits;
    const unsigned mask = (1u << h.bits) - 1;
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* src = b.data() + start + stride * std::size_t(h.height < 0 ? y : rows - 1 - y);
        std::uint32_t* dst = out.pixels.data() + std::size_t(y) * std::size_t(h.width);
        for (int x = 0; x < h.width; ++x) {
            // The leftmost pixel sits in the highest bits of its byte.
            const int shift = h.bits * (perByte - 1 - x % perByte);
            dst[x] = table[(src[x / perByte] >> shift) & mask];
        }
    }
    return true;
}

}  // namespace

bool isSoundBmp(std::span<const std::uint8_t> b) {
    if (b.size() < std::size_t(kFileHeader) + 40 || std::int64_t(b.size()) > kMaxPictureBytes) return false;
    if (b[0] != 'B' || b[1] != 'M') return false;
    const std::uint32_t dataOffset = u32(b, 10);
    const std::uint32_t infoSize = u32(b, 14);
    if (infoSize != 40 && infoSize != 108 && infoSize != 124) return false;
    const std::int64_t width = static_cast<std::int32_t>(u32(b, 18));
    const std::int64_t height = static_cast<std::int32_t>(u32(b, 22));
    const std::uint16_t planes = u16(b, 26);
    const std::uint16_t bits = u16(b, 28);
    const std::uint32_t compression = u32(b, 30);
    if (planes != 1 || compression != 0) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    const std::int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || rows <= 0 || width > kMaxPictureSide || rows > kMaxPictureSide) return false;
    const std::int64_t stride = ((width * bits + 31) / 32) * 4;
    if (dataOffset < std::uint32_t(kFileHeader) + infoSize) return false;
    return std::int64_t(dataOffset) + stride * rows <= std::int64_t(b.size());
}

std::optional<Bitmap> decodeBmp(std::span<const std::uint8_t> bytes) {
    if (!isSoundBmp(bytes)) return std::nullopt;
    const Header h = headerOf(bytes);
    Bitmap out;
    out.width = h.width;
    out.height = h.rows();
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
    if (h.bits == 24 || h.bits == 32) {
        decodeTrueColor(bytes, h, out);
    } else if (!decodePalette(bytes, h, out)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace common
