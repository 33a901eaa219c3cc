#include "page_pixels.h"

#include <algorithm>
#include <cmath>

namespace web {
namespace {

// The whole number nearest to x, a half rounded up (toward +infinity).
inline std::uint32_t roundHalfUp(double x) {
    double r = std::ceil(x);
    if (r - 0.5 > x) r -= 1.0;
    return static_cast<std::uint32_t>(r);
}

}  // namespace

void blendInk(common::PixelBuffer& b, const std::uint8_t* ink, int left, int top, int inkWidth, int inkHeight,
              std::uint32_t color) {
    // The text's color as a word of the buffer: each channel is mixed with
    // the one at its place in the pixel's word, in either channel order.
    const std::uint32_t word = b.pack(color);
    const double c2 = (word >> 16) & 0xffu, c1 = (word >> 8) & 0xffu, c0 = word & 0xffu;
    const int x0 = std::max(0, left), right = std::min(b.width() - 1, left + inkWidth - 1);
    const int bottom = std::min(b.height() - 1, top + inkHeight - 1);
    for (int y = std::max(0, top); y <= bottom; ++y) {
        common::Pixel* row = b.row(y);
        const std::uint8_t* cover = ink + std::ptrdiff_t(y - top) * inkWidth - left;
        for (int x = x0; x <= right; ++x) {
            const unsigned a = cover[x];
            if (!a) continue;
            const std::uint32_t v = row[x];
            const double f = a / 255.0, u = 1.0 - f;
            const std::uint32_t n2 = roundHalfUp(((v >> 16) & 0xffu) * u + c2 * f);
            const std::uint32_t n1 = roundHalfUp(((v >> 8) & 0xffu) * u + c1 * f);
            const std::uint32_t n0 = roundHalfUp((v & 0xffu) * u + c0 * f);
            row[x] = 0xff000000u | n2 << 16 | n1 << 8 | n0;
        }
    }
}

}  // namespace web
