// Colors as 24-bit RGB triples, in Qt's QRgb form (0xffRRGGBB).
#pragma once

#include <QRgb>

namespace colors {

inline constexpr QRgb Black = qRgb(0, 0, 0);
inline constexpr QRgb White = qRgb(255, 255, 255);
inline constexpr QRgb Red = qRgb(255, 0, 0);
inline constexpr QRgb Green = qRgb(0, 255, 0);
inline constexpr QRgb Blue = qRgb(0, 0, 255);

// Color i of the standard 16-color palette (0 black ... 7 light grey ... 15 white).
QRgb QBColor(int i);

}  // namespace colors
