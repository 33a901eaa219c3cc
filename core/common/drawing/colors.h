// Colors as 24-bit RGB triples in the form 0xffRRGGBB (the alpha byte is
// ignored), the form the toolkits' 32-bit pixels use too.
#pragma once

#include <cstdint>

namespace common {

// A 24-bit color as 0xffRRGGBB.
using Rgb = std::uint32_t;

// The color of red, green and blue parts 0 ... 255.
constexpr Rgb rgb(int red, int green, int blue) {
    return 0xff000000u | (Rgb(red & 0xff) << 16) | (Rgb(green & 0xff) << 8) | Rgb(blue & 0xff);
}

}  // namespace common

namespace colors {

inline constexpr common::Rgb Black = common::rgb(0, 0, 0);
inline constexpr common::Rgb White = common::rgb(255, 255, 255);
inline constexpr common::Rgb Red = common::rgb(255, 0, 0);
inline constexpr common::Rgb Green = common::rgb(0, 255, 0);
inline constexpr common::Rgb Blue = common::rgb(0, 0, 255);

// Color i of the standard 16-color palette (0 black ... 7 light gray ... 15 white).
common::Rgb QBColor(int i);

}  // namespace colors
