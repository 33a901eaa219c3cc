// The chart grid as lists of dots for the drawing surface. The dots are user
// coordinates of the chart and depend on no input, window size or pixel ratio,
// so each list is computed once, on the first view that needs it, and shared
// by every later drawing (and by the surface's record of it for a zoom).
#pragma once

#include "drawing/dot.h"

#include <memory>
#include <vector>

namespace orbisk {

// A fixed list of dots, shared without copies.
using DotList = std::shared_ptr<const std::vector<common::Dot>>;

// The dots of the circles of constant resistance, in drawing order.
const DotList& resistanceCircleDots();
// The dots of the arcs of constant reactance, in drawing order.
const DotList& reactanceArcDots();

}  // namespace orbisk
