// The pace of a run of animation frames, from the shell's clock: each frame
// is due at its own time after the run's first frame, so a frame drawn late
// does not move the ones after it, and the run ends when its last frame is
// due however slow some frames were. The shell only wakes the run up: the
// desktop with a timer for the wait given here, the page at each of its
// animation frames; nothing here waits.
#pragma once

#include <cstdint>
#include <functional>

namespace common::midend {

// A run of frames that a program draws one at a time.
class PacedRun {
public:
    virtual ~PacedRun() = default;
    // True while frames are left.
    virtual bool running() const = 0;
    // When the next frame is due, milliseconds after the run's first frame.
    virtual std::int64_t nextFrameDueMs() const = 0;
    // Draws the next frame (the last one ends the run).
    virtual void drawNextFrame() = 0;
};

class RunPacing {
public:
    // The most time one wake-up of the page spends catching up with frames
    // that fell due meanwhile, milliseconds: the page keeps answering.
    static constexpr double kCatchUpMs = 12;

    explicit RunPacing(PacedRun& run) : run_(run) {}

    // The run's clock starts: its first frame is due at nowMs (milliseconds
    // of the shell's clock).
    void start(double nowMs) { startMs_ = nowMs; }
    // The run waited for pausedMs (a hidden page gets no frames): its frames
    // left come that much later, and it goes on where it was.
    void paused(double pausedMs);
    // Milliseconds from nowMs until the next frame is due; 0 when it is late.
    double waitMs(double nowMs) const;
    // True when the next frame is due at nowMs.
    bool due(double nowMs) const;
    // Draws every frame due by nowMs, but stops once the clock has passed
    // nowMs by kCatchUpMs (the rest follow at the next wake-up). True while
    // the run goes on.
    bool catchUp(double nowMs, const std::function<double()>& clock);

private:
    PacedRun& run_;
    double startMs_ = 0;  // the run's first frame, the shell's clock
};

}  // namespace common::midend
