// The core's BMP reader without the toolkit: exact pixels of small pictures of
// each kind, the committed line figure, and the files it refuses.
#include "bmp/bmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Headers of a width x height BMP of `bits` per pixel with `colors` palette
// entries after them, the rows right behind; the caller writes table and rows.
Bytes header(int width, int height, int bits, int colors) {
    const int rows = height < 0 ? -height : height;
    const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
    const size_t offset = 54 + 4 * size_t(colors);
    Bytes b(offset + stride * rows, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, std::uint32_t(b.size()));
    put32(b, 10, std::uint32_t(offset));
    put32(b, 14, 40);
    put32(b, 18, std::uint32_t(width));
    put32(b, 22, std::uint32_t(height));
    b[26] = 1;
    b[28] = static_cast<std::uint8_t>(bits);
    put32(b, 46, std::uint32_t(colors));
    return b;
}

TEST(Bmp, TrueColorRowsBottomUpOrTopDown) {
    for (int height : {2, -2}) {
        Bytes b = header(2, height, 24, 0);
        // File rows of 8 bytes (6 of pixels, blue green red, and 2 of padding).
        const std::uint8_t first[] = {1, 2, 3, 4, 5, 6}, second[] = {7, 8, 9, 10, 11, 12};
        std::copy(std::begin(first), std::end(first), b.begin() + 54);
        std::copy(std::begin(second), std::end(second), b.begin() + 62);
        const auto image = common::decodeBmp(b);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, 2);
        ASSERT_EQ(image->height, 2);
        // The first file row is the bottom one unless the height is negative.
        const std::vector<std::uint32_t> bottomUp = {0xff090807, 0xff0c0b0a, 0xff030201, 0xff060504};
        const std::vector<std::uint32_t> topDown = {0xff030201, 0xff060504, 0xff090807, 0xff0c0b0a};
        EXPECT_EQ(image->pixels, height > 0 ? bottomUp : topDown) << height;
    }
}

TEST(Bmp, PaletteIndexesFromTheHighBitsAndBeyondTheTableBlack) {
    // 4 bits, three colors: pixels 0, 1, 2, 5 in one row.
    Bytes b = header(4, 1, 4, 3);
    const std::uint8_t table[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};  // red, green, blue
    std::copy(std::begin(table), std::end(table), b.begin() + 54);
    b[66] = 0x01;
    b[67] = 0x25;
    const auto image = common::decodeBmp(b);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<std::uint32_t>{0xffff0000, 0xff00ff00, 0xff0000ff, 0xff000000}));

    // 1 bit with a one-color table: index 1 is white.
    Bytes mono = header(3, 1, 1, 1);
    mono[54] = 0x10, mono[55] = 0x20, mono[56] = 0x30;
    mono[58] = 0xa0;  // 1 0 1
    const auto monoImage = common::decodeBmp(mono);
    ASSERT_TRUE(monoImage);
    EXPECT_EQ(monoImage->pixels, (std::vector<std::uint32_t>{0xffffffff, 0xff302010, 0xffffffff}));
}

TEST(Bmp, TheLineFigureIsBlackAndWhite) {
    std::ifstream file(RFL_FIGURE_PATH, std::ios::binary);
    ASSERT_TRUE(file);
    const Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto image = common::decodeBmp(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 581);
    EXPECT_EQ(image->height, 125);
    size_t black = 0, white = 0;
    for (std::uint32_t p : image->pixels) {
        black += p == 0xff000000;
        white += p == 0xffffffff;
    }
    EXPECT_EQ(black + white, image->pixels.size());
    EXPECT_GT(black, 0u);
    EXPECT_GT(white, black);
}

TEST(Bmp, UnsoundFilesAreRefused) {
    const Bytes good = header(3, 2, 24, 0);
    ASSERT_TRUE(common::isSoundBmp(good));
    ASSERT_TRUE(common::decodeBmp(good));
    struct Case {
        const char* name;
        size_t at;  // where to write
        std::uint32_t value;
        int width;  // bytes written: 2 or 4
    };
    const Case cases[] = {
        {"not BM", 0, 'P' | 'N' << 8, 2},
        {"unknown info size", 14, 12, 4},
        {"zero width", 18, 0, 4},
        {"zero height", 22, 0, 4},
        {"too wide", 18, 4097, 4},
        {"too tall", 22, 4097, 4},
        {"two planes", 26, 2, 2},
        {"16 bits", 28, 16, 2},
        {"run-length coded", 30, 1, 4},
        {"offset inside the headers", 10, 53, 4},
        {"offset past the rows", 10, 55, 4},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        for (int i = 0; i < c.width; ++i) b[c.at + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        EXPECT_FALSE(common::isSoundBmp(b)) << c.name;
        EXPECT_FALSE(common::decodeBmp(b)) << c.name;
    }
    EXPECT_FALSE(common::decodeBmp(Bytes(good.begin(), good.end() - 1))) << "a byte short";
    EXPECT_FALSE(common::decodeBmp(Bytes(good.begin(), good.begin() + 54))) << "headers only";
    Bytes palette = header(2, 2, 8, 0);
    put32(palette, 46, 257);
    EXPECT_FALSE(common::decodeBmp(palette)) << "more than 256 colors";
}

}  // namespace
