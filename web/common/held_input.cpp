// The page's input held while a run lasts: the script tells the module what
// the user did, in the mid-end's words, and does what the hold says; when the
// run is over it takes the held input back one by one and replays it.
#include "export.h"
#include "midend/input_hold.h"

#include <string>

namespace {

using common::midend::HeldInput;
using common::midend::Input;

// The page's windows are held together: a run holds every one of them.
constexpr common::midend::WindowId kPage = 1;
// The modifiers' bits as the script gives them.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

common::midend::InputHold<> hold;
HeldInput handedBack;  // the input the last rfl_held_next gave back

}  // namespace

// A run begins (on 1) or ends (on 0): the page's input is held or no longer.
RFL_EXPORT(rfl_hold) void rfl_hold(int on) {
    if (on) hold.begin(kPage);
    else hold.end(kPage);
}

// An input the user made while a run lasts: kind (the mid-end's Input, by
// number), where (CSS pixels), a wheel's turn, the modifiers (1 Shift, 2 Ctrl,
// 4 Alt) and a key's name of keyLength bytes at key. What the page does with
// it: 0 lets it act, 1 holds it, 2 takes it for good.
RFL_EXPORT(rfl_hold_input)
int rfl_hold_input(int kind, double x, double y, double delta, int modifiers, const char* key, int keyLength) {
    if (kind < 0 || kind > static_cast<int>(Input::Other)) return 0;
    HeldInput in;
    in.input = static_cast<Input>(kind);
    in.x = x;
    in.y = y;
    in.delta = delta;
    if (key && keyLength > 0) in.key.assign(key, static_cast<size_t>(keyLength));
    in.shift = (modifiers & kShift) != 0;
    in.ctrl = (modifiers & kCtrl) != 0;
    in.alt = (modifiers & kAlt) != 0;
    return static_cast<int>(hold.arrive(kPage, common::midend::Arrival::AtControl, std::move(in)));
}

// The next held input to replay, its kind by number; -1 when none is due
// (nothing held, or a run holds the page again). Its values follow.
RFL_EXPORT(rfl_held_next) int rfl_held_next() {
    auto e = hold.next();
    if (!e) return -1;
    handedBack = std::move(e->input);
    return static_cast<int>(handedBack.input);
}
RFL_EXPORT(rfl_held_x) double rfl_held_x() { return handedBack.x; }
RFL_EXPORT(rfl_held_y) double rfl_held_y() { return handedBack.y; }
RFL_EXPORT(rfl_held_delta) double rfl_held_delta() { return handedBack.delta; }
RFL_EXPORT(rfl_held_modifiers) int rfl_held_modifiers() {
    return (handedBack.shift ? kShift : 0) | (handedBack.ctrl ? kCtrl : 0) | (handedBack.alt ? kAlt : 0);
}
RFL_EXPORT(rfl_held_key) const char* rfl_held_key() { return handedBack.key.c_str(); }
RFL_EXPORT(rfl_held_key_length) int rfl_held_key_length() { return static_cast<int>(handedBack.key.size()); }
