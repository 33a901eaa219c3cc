/*
 * Looks a color number up in a fixed table.
 */
#include "colors.h"

namespace colors {

QRgb QBColor(int i) {
    // The classic 16-color palette: dark colors 0-7, bright ones 8-15.
    static constexpr QRgb palette[16] = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
    };
    // Only the low four bits count, so every number lands in the table: 17 gives 1, -1 gives 15.
    return palette[i & 15];
}

}  // namespace colors
