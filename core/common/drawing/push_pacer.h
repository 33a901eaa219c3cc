// When drawing reaches the screen: a batch of drawing is pushed as soon as
// the running handler returns to the shell's event loop, and while a handler
// draws for long, at display rate. The clock is the shell's (a test sets its
// own so that the pacing does not depend on the machine's load).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace common {

class PushPacer {
public:
    // What the pacer asks of its shell: to post one push for when the
    // handler returns, and to push now.
    struct Shell {
        std::function<void()> post;
        std::function<void()> push;
    };
    explicit PushPacer(Shell shell) : shell_(std::move(shell)) {}

    // Display rate while a handler draws, milliseconds between pushes.
    static constexpr std::int64_t kIntervalMs = 16;
    // Dots' worth of work between two looks at the clock.
    static constexpr int kWorkPerClockCheck = 256;

    // After drawing weight dots' worth of work with a change pending: the
    // push is posted once, and pushed now when a display frame has passed.
    void drew(int weight) {
        if (!posted_) {
            posted_ = true;
            shell_.post();
        }
        work_ += weight;
        if (work_ < kWorkPerClockCheck) return;
        work_ = 0;
        if (now() - lastPush_ >= kIntervalMs) {
            shell_.push();
            ++pushes_;
        }
    }
    // The posted push arrived.
    void arrived() { posted_ = false; }
    // A push is being made now.
    void pushing() { lastPush_ = now(); }
    // Pushes made during long handlers.
    int pushes() const { return pushes_; }
    // The clock, milliseconds; the steady clock when none is given.
    void setClock(std::function<std::int64_t()> clock) {
        clock_ = std::move(clock);
        lastPush_ = now();
    }

private:
    std::int64_t now() const {
        if (clock_) return clock_();
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    Shell shell_;
    std::function<std::int64_t()> clock_;
    std::int64_t lastPush_ = now();
    int work_ = 0;
    bool posted_ = false;
    int pushes_ = 0;
};

}  // namespace common
