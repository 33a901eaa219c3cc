// The programs' own light palette. Every color a window shows comes from its
// control table or from this palette, never from the desktop theme, so a dark
// desktop theme cannot put white text on the windows' white and gray faces.
#pragma once

#include <QPalette>

namespace common {

// The standard light palette (black text on light gray faces and white fields,
// blue selection), every role of every color group set explicitly.
QPalette lightPalette();

}  // namespace common
