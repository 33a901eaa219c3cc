// The plain point type of the drawing operations, shared by the drawing layer
// and the code that computes what to draw (the Smith chart's grid).
#pragma once

namespace common {

// A point in user coordinates, single precision as every coordinate the
// drawing layer is handed.
struct Dot {
    float x = 0;
    float y = 0;
};

}  // namespace common
