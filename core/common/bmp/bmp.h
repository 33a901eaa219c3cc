// Reading an uncompressed BMP from its bytes: the soundness checks that keep a
// damaged or hostile file from crashing the program or making it allocate
// without bound, and the pixels. Opening the file is the shell's part.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace common {

// Largest picture file read, bytes (a 2000 x 2000 24-bit image with room to spare).
inline constexpr std::int64_t kMaxPictureBytes = 16 * 1024 * 1024;
// Largest width or height accepted, pixels.
inline constexpr int kMaxPictureSide = 4096;

// A decoded picture: rows top down, each pixel a 0xFFRRGGBB word.
struct Bitmap {
    int width = 0;                      // pixels
    int height = 0;                     // pixels
    std::vector<std::uint32_t> pixels;  // width * height words, row after row
};

// True when the bytes are an uncompressed BMP whose header is consistent with
// its length: "BM", a known header size, 1/4/8/24/32 bits per pixel, sides
// within kMaxPictureSide, pixel data behind the headers and all its rows present.
bool isSoundBmp(std::span<const std::uint8_t> bytes);

// Decodes the bytes as BMP (never as another format); nothing when unsound or
// when a palette picture's color table is broken.
std::optional<Bitmap> decodeBmp(std::span<const std::uint8_t> bytes);

}  // namespace common
