// A window's user input held while a run lasts (Travel's animation), and
// handed back in the order it came when the run is over, as if it had just
// arrived.
//
// A run must keep the window answering (repaints, the desktop's "are you
// alive" ping, a close request) but must not run the window's other handlers
// in between. So the clicks, keys, wheel turns and menu requests made in a
// held window wait, in one queue, and a close request acts at once; the input
// of a window that closed meanwhile is dropped with it. A handler that a
// handed-back input runs may start a run again: the rest of the queue then
// waits for that run's end, and what arrives meanwhile joins the queue's end,
// so the order stays.
//
// The shells translate their own events into these words: each shell knows
// which of its events come from the user, where they arrive and which are a
// second form of one already taken (a browser's click after the pointer's
// press and release), and it replays what comes back through its own routing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace common::midend {

// What a user does, in every shell's words. The page's script numbers them
// in this order.
enum class Input : std::uint8_t {
    Press,        // a pointer button pressed
    Release,      // and released
    DoubleClick,  // the second press of a double click
    Move,         // the pointer moved
    Wheel,        // a wheel turned
    ContextMenu,  // the window's menu asked for
    Enter,        // the pointer came into the window
    Leave,        // and left it
    Key,          // a key pressed
    KeyRelease,   // and released
    Text,         // text from an input method
    Shortcut,     // a key that is one of the window's shortcuts, with any modifiers
    Echo,         // a second form of an input the shell already takes
    Close,        // the window's close request
    Other,        // anything else: repaints, timers, the desktop's ping
};

// Where an input arrives: at the window, from the window system before the
// shell picks the control under the pointer, or at a control.
enum class Arrival : std::uint8_t { AtWindow, AtControl };

// What becomes of an input made in a held window.
enum class During : std::uint8_t {
    Passes,     // acts at once
    Held,       // waits, and is handed back after the run
    Swallowed,  // taken and never handed back (its first form is held)
};

// The rule: what a held window's input does while the run lasts.
During duringRun(Input input, Arrival at);

// A held input in the shells' common words.
struct HeldInput {
    Input input = Input::Other;
    double x = 0, y = 0;  // where, the shell's pixels
    double delta = 0;     // a wheel's turn, the shell's pixels
    std::string key;      // a key's name
    bool shift = false, ctrl = false, alt = false;
};

// A shell's window, only compared.
using WindowId = std::uintptr_t;

// The held windows and their queue. Extra is what a shell keeps beside each
// input to replay it (the desktop's own copy of the event).
template <class Extra = std::monostate>
class InputHold {
public:
    // One input in the queue.
    struct Entry {
        WindowId window;
        HeldInput input;
        Extra extra;
    };

    // Holds the input of window from now on (once more when held already).
    void begin(WindowId window) {
        holds_.push_back(window);
        // What was handed back already is let go of.
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    // Ends one hold of window; its input is handed back once no hold is left.
    void end(WindowId window) {
        const auto it = std::find(holds_.begin(), holds_.end(), window);
        if (it != holds_.end()) holds_.erase(it);
    }
    // True while window is held.
    bool holds(WindowId window) const { return std::find(holds_.begin(), holds_.end(), window) != holds_.end(); }
    // True while any window is held.
    bool holding() const { return !holds_.empty(); }
    // The held windows, once per hold.
    const std::vector<WindowId>& windows() const { return holds_; }
    // Inputs waiting.
    std::size_t size() const { return queue_.size() - head_; }

    // An input made in window, arriving at: what the shell does with it now.
    // A held one joins the queue.
    During arrive(WindowId window, Arrival at, HeldInput input, Extra extra = {}) {
        if (!holds(window)) return During::Passes;
        const During what = duringRun(input.input, at);
        if (what == During::Held) queue_.push_back({window, std::move(input), std::move(extra)});
        return what;
    }

    // The window went away: its holds end and its input is dropped.
    void gone(WindowId window) {
        std::erase(holds_, window);
        queue_.erase(std::remove_if(queue_.begin() + static_cast<std::ptrdiff_t>(head_), queue_.end(),
                                    [window](const Entry& e) { return e.window == window; }),
                     queue_.end());
    }

    // The next input to hand back: the queue's first, unless its window is
    // held (again).
    std::optional<Entry> next() {
        if (head_ == queue_.size() || holds(queue_[head_].window)) return std::nullopt;
        Entry e = std::move(queue_[head_++]);
        if (head_ == queue_.size()) queue_.clear(), head_ = 0;
        return e;
    }

    // Hands the input back in order through deliver(entry), dropping that of
    // windows no longer open (open(window) false). A handler run by a
    // handed-back input that ends a hold of its own calls this again: the
    // loop further down the stack hands that input back after the rest.
    template <class Open, class Deliver>
    void handBack(Open&& open, Deliver&& deliver) {
        if (handingBack_) return;
        handingBack_ = true;
        while (auto e = next())
            if (open(e->window)) deliver(*e);
        handingBack_ = false;
    }

private:
    std::vector<WindowId> holds_;  // once per hold
    std::vector<Entry> queue_;     // in the order of arrival, handed back from head_ on
    std::size_t head_ = 0;
    bool handingBack_ = false;
};

}  // namespace common::midend
