/*
 * Measures time as the shell's clock less startMs_ and compares it with the run's next due time,
 * so moving startMs_ shifts the frames still to come.
 */
#include "run_pacing.h"

#include <algorithm>

namespace common::midend {

void RunPacing::paused(double pausedMs) {
    if (run_.running()) startMs_ += pausedMs;
}

double RunPacing::waitMs(double nowMs) const {
    return std::max(0.0, static_cast<double>(run_.nextFrameDueMs()) - (nowMs - startMs_));
}

bool RunPacing::due(double nowMs) const { return nowMs - startMs_ >= static_cast<double>(run_.nextFrameDueMs()); }

bool RunPacing::catchUp(double nowMs, const std::function<double()>& clock) {
    const double budget = nowMs + kCatchUpMs;
    while (run_.running() && due(nowMs)) {
        run_.drawNextFrame();
        // The clock is read after the draw, so a wake-up with a due frame draws at least one.
        if (clock() > budget) break;
    }
    return run_.running();
}

}  // namespace common::midend
