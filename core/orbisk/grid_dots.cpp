#include "grid_dots.h"

#include "smith.h"

namespace orbisk {
namespace {

// The dots a forEach…Dot walk calls for, each coordinate rounded to single
// precision as the surface is handed it.
template <class Walk>
DotList collect(Walk walk) {
    auto dots = std::make_shared<std::vector<common::Dot>>();
    walk([&](double x, double y) { dots->push_back({float(x), float(y)}); });
    return dots;
}

}  // namespace

const DotList& resistanceCircleDots() {
    // A function-local static: built once, on first use.
    static const DotList dots = collect([](auto&& dot) { forEachResistanceDot(dot); });
    return dots;
}

const DotList& reactanceArcDots() {
    static const DotList dots = collect([](auto&& dot) { forEachReactanceDot(dot); });
    return dots;
}

}  // namespace orbisk
