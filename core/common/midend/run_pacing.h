// The pace of a run of animation frames, from the shell's clock: each frame
// is due at its own time after the run's first frame, so a frame drawn late
// does not move the ones after it, and the run ends when its last frame is
// due however slow some frames were. The shell only wakes the run up: the
// desktop with a timer for the wait given here, the page at each of its
// animation frames; nothing here waits.
#pragma once

#include <algorithm>

namespace common::midend {

// The most time one wake-up of the page spends catching up with frames that
// fell due meanwhile, milliseconds: the page keeps answering.
inline constexpr double kCatchUpMs = 12;

// Run is a run of frames that a program draws one at a time: running() while
// frames are left, nextFrameDueMs() when the next one is due (milliseconds
// after the first, an integer), drawNextFrame() draws it (the last one ends
// the run).
template <class Run>
class RunPacing {
public:
    explicit RunPacing(Run& run) : run_(run) {}

    // The run's clock starts: its first frame is due at nowMs (milliseconds
    // of the shell's clock).
    void start(double nowMs) { startMs_ = nowMs; }
    // The run waited for pausedMs (a hidden page gets no frames): its frames
    // left come that much later, and it goes on where it was.
    void paused(double pausedMs) {
        if (run_.running()) startMs_ += pausedMs;
    }
    // Milliseconds from nowMs until the next frame is due; 0 when it is late.
    double waitMs(double nowMs) const { return std::max(0.0, dueMs() - (nowMs - startMs_)); }
    // True when the next frame is due at nowMs.
    bool due(double nowMs) const { return nowMs - startMs_ >= dueMs(); }
    // Draws every frame due by nowMs, but stops once clock() has passed nowMs
    // by kCatchUpMs (the rest follow at the next wake-up). True while the run
    // goes on.
    template <class Clock>
    bool catchUp(double nowMs, Clock&& clock) {
        const double budget = nowMs + kCatchUpMs;
        while (run_.running() && due(nowMs)) {
            run_.drawNextFrame();
            if (clock() > budget) break;
        }
        return run_.running();
    }

private:
    double dueMs() const { return static_cast<double>(run_.nextFrameDueMs()); }

    Run& run_;
    double startMs_ = 0;  // the run's first frame, the shell's clock
};

}  // namespace common::midend
