/*
 * Turns a number into text and passes it to Print's text form.
 */
#include "drawing/canvas.h"

#include "numbers/numbers.h"

namespace common {

void Canvas::Print(double value) { Print(num::printedNumber(value)); }

}  // namespace common
