// Writes Vantrel's line figure (vantrel/line_figure_drawing.h) as an
// uncompressed 24-bit BMP, the committed desktop/vantrel/KestrandFigure2.bmp.
//
//     line_figure OUTPUT.bmp

#include "line_figure_drawing.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using vantrel::figure::kHeight;
using vantrel::figure::kWidth;

// The figure as a black-and-white pixel grid; true is black.
class Grid : public vantrel::figure::Canvas {
public:
    Grid() : px_(static_cast<size_t>(kWidth) * kHeight, false) {}
    bool get(int c, int r) const {
        return c >= 0 && c < kWidth && r >= 0 && r < kHeight && px_[static_cast<size_t>(r) * kWidth + c];
    }
    void fill(int left, int top, int right, int bottom) override {
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) set(c, r);
    }
    void fillEllipse(int left, int top, int right, int bottom) override {
        // The pixels whose centers lie inside.
        const double cx = (left + right + 1) / 2.0, cy = (top + bottom + 1) / 2.0;
        const double a = (right + 1 - left) / 2.0, b = (bottom + 1 - top) / 2.0;
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) {
                const double u = (c + 0.5 - cx) / a, v = (r + 0.5 - cy) / b;
                if (u * u + v * v <= 1.0) set(c, r);
            }
    }

private:
    void set(int c, int r) {
        if (c >= 0 && c < kWidth && r >= 0 && r < kHeight) px_[static_cast<size_t>(r) * kWidth + c] = true;
    }
    std::vector<bool> px_;
};

// --- BMP output -------------------------------------------------------------------

void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// An uncompressed 24-bit BMP: file header, 40-byte info header, rows bottom-up,
// each padded with zero bytes to a multiple of 4.
std::vector<unsigned char> encodeBmp(const Grid& g) {
    constexpr std::uint32_t kHeaders = 14 + 40;
    constexpr std::uint32_t kRowBytes = (kWidth * 3 + 3) / 4 * 4;
    constexpr std::uint32_t kImageBytes = kRowBytes * kHeight;
    constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 per inch
    std::vector<unsigned char> out;
    out.reserve(kHeaders + kImageBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, kHeaders + kImageBytes);  // file size
    put32(out, 0);                       // two reserved words
    put32(out, kHeaders);                // offset of the pixels
    put32(out, 40);                      // info header size
    put32(out, kWidth);
    put32(out, kHeight);  // positive: bottom-up
    put16(out, 1);        // planes
    put16(out, 24);       // bits per pixel
    put32(out, 0);        // no compression
    put32(out, kImageBytes);
    put32(out, kPixelsPerMetre);
    put32(out, kPixelsPerMetre);
    put32(out, 0);  // colors used: none (no palette)
    put32(out, 0);  // important colors: all
    for (int r = kHeight - 1; r >= 0; --r) {
        for (int c = 0; c < kWidth; ++c) {
            const unsigned char v = g.get(c, r) ? 0 : 255;
            out.insert(out.end(), {v, v, v});  // blue, green, red
        }
        for (std::uint32_t p = kWidth * 3; p < kRowBytes; ++p) out.push_back(0);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argc > 0 ? argv[0] : "line_figure");
        return 2;
    }
    Grid figure;
    vantrel::figure::drawFigure(figure);
    const std::vector<unsigned char> bytes = encodeBmp(figure);
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
