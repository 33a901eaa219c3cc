// The page's touch: which control a tap hits, from the core's hit map over
// the window's table at the page's zoom, and whether the window would show
// larger with the screen turned.
#include "page.h"

#include "midend/hit_map.h"
#include "midend/page_zoom.h"

namespace web {

int PageProgram::hitAt(int window, double x, double y, int percent) const {
    if (window < 0 || static_cast<size_t>(window) >= windows_.size()) return -1;
    const Window& w = windows_[static_cast<size_t>(window)];
    std::vector<bool> shown(w.controls.size());
    for (size_t i = 0; i < shown.size(); ++i) shown[i] = w.model->visible(common::ControlId{static_cast<int>(i)});
    const std::vector<common::HitTarget> targets = common::hitTargets(w.controls, percent, shown, w.base);
    return common::hitAt(targets, x, y);
}

bool PageProgram::largerTurned(int frameWidth, int frameHeight, int width, int height) const {
    const common::WindowRow& row = windows_[0].row;
    return common::largerTurned(row.width, row.height, {frameWidth, frameHeight}, {width, height});
}

}  // namespace web
