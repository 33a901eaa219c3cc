#include "page_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace web {

// The buffer's words are 0xAARRGGBB, in the little-endian memory the bytes
// B, G, R, A; the canvas takes R, G, B, A: red and blue change places. With
// WebAssembly's SIMD sixteen pixels a step, four vectors of one shuffle
// each; else and for the rest two pixels at a time, as one 64-bit word.
void swapRedBlue(const std::uint32_t* in, std::uint32_t* out, int n) {
    int x = 0;
#ifdef __wasm_simd128__
    for (; x + 16 <= n; x += 16) {
        const v128_t a = wasm_v128_load(in + x), b = wasm_v128_load(in + x + 4);
        const v128_t c = wasm_v128_load(in + x + 8), d = wasm_v128_load(in + x + 12);
        wasm_v128_store(out + x, wasm_i8x16_shuffle(a, a, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15));
        wasm_v128_store(out + x + 4, wasm_i8x16_shuffle(b, b, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15));
        wasm_v128_store(out + x + 8, wasm_i8x16_shuffle(c, c, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15));
        wasm_v128_store(out + x + 12, wasm_i8x16_shuffle(d, d, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15));
    }
#endif
    constexpr std::uint64_t kKeep = 0xff00ff00ff00ff00u, kLow = 0x000000ff000000ffu;
    for (; x + 1 < n; x += 2) {
        std::uint64_t v;
        std::memcpy(&v, in + x, sizeof v);
        v = (v & kKeep) | ((v >> 16) & kLow) | ((v & kLow) << 16);
        std::memcpy(out + x, &v, sizeof v);
    }
    if (x < n) {
        const std::uint32_t v = in[x];
        out[x] = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
    }
}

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
    const double r = (color >> 16) & 0xffu, g = (color >> 8) & 0xffu, bl = color & 0xffu;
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
            const std::uint32_t nr = roundHalfUp(((v >> 16) & 0xffu) * u + r * f);
            const std::uint32_t ng = roundHalfUp(((v >> 8) & 0xffu) * u + g * f);
            const std::uint32_t nb = roundHalfUp((v & 0xffu) * u + bl * f);
            row[x] = 0xff000000u | nr << 16 | ng << 8 | nb;
        }
    }
}

}  // namespace web
