#include "grid_dots.h"

#include "smith.h"

namespace orbisk {
namespace {

// The dots a forEach…Dot walk calls for, each coordinate rounded to single
// precision as the surface is handed it.
template <class Walk>
DotList collect(Walk walk, size_t expected) {
    auto dots = std::make_shared<std::vector<common::Dot>>();
    dots->reserve(expected);
    walk([&](double x, double y) { dots->push_back({float(x), float(y)}); });
    return dots;
}

}  // namespace

const DotList& resistanceCircleDots() {
    // 91,338 dots; a function-local static is built once, safely on first use.
    static const DotList dots =
        collect([](auto&& dot) { forEachResistanceDot(dot); }, 91338);
    return dots;
}

const DotList& reactanceArcDots() {
    static const DotList dots = collect([](auto&& dot) { forEachReactanceDot(dot); }, 31500);
    return dots;
}

}  // namespace orbisk
