/*
 * Looks up a color by number in a fixed table of opaque RGB words built at compile time.
 */
#include "drawing/colors.h"

namespace colors {

common::Rgb QBColor(int i) {
    using common::rgb;
    // The classic 16-color palette: dark colors 0-7, bright ones 8-15.
    static constexpr common::Rgb palette[16] = {
        rgb(0, 0, 0),     rgb(0, 0, 128),     rgb(0, 128, 0),     rgb(0, 128, 128),   rgb(128, 0, 0), rgb(128, 0, 128),
        rgb(128, 128, 0), rgb(192, 192, 192), rgb(128, 128, 128), rgb(0, 0, 255),     rgb(0, 255, 0), rgb(0, 255, 255),
        rgb(255, 0, 0),   rgb(255, 0, 255),   rgb(255, 255, 0),   rgb(255, 255, 255),
    };
    // Only the low four bits count, so 16 gives color 0 and -1 gives 15.
    return palette[i & 15];
}

}  // namespace colors
