// Which control a touch hits: the hit map of a window, from its control
// table and its zoomed layout. A finger is wider than the controls of a
// desktop window, so each control also takes the taps that land near it: a
// point inside a control's box hits it (the one drawn last where boxes
// overlap); a point outside every box hits the control whose edge is
// nearest, when that is within kTouchReach and no other control's edge is as
// near. A small button in free space so has a target of its size and 12
// pixels more on every side (at least 24 x 24), and two close controls split
// the space between them. Nothing drawn moves: only the taps are mapped.
#pragma once

#include "midend/controls.h"
#include "midend/zoom_layout.h"

#include <span>
#include <vector>

namespace common {

// How far outside its box a control takes a tap, CSS pixels.
inline constexpr double kTouchReach = 12;
// How far a finger may move between touching and lifting for a tap, CSS
// pixels; a longer move scrolls and chooses nothing.
inline constexpr double kTapSlop = 10;

// A control that takes taps: its box in pixels of the zoomed layout and its number.
struct HitTarget {
    PixelBox box;
    int control = -1;
};

// True for the kinds of control a tap acts on: buttons, fields, lists and drawings.
bool takesTaps(const ControlRow& row);
// The targets of a window's table at a zoom in percent, numbered from base;
// shown says for each row whether it is shown now.
std::vector<HitTarget> hitTargets(std::span<const ControlRow> rows, int percent, const std::vector<bool>& shown,
                                  int base = 0);
// The control a tap at (x, y), pixels of the window's client area, hits;
// -1 for none.
int hitAt(std::span<const HitTarget> targets, double x, double y, double reach = kTouchReach);
// True when a finger that moved by (dx, dy) pixels between touching and
// lifting made a tap.
bool isTap(double dx, double dy);

}  // namespace common
