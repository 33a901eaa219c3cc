// A drawing's record rendered as vector operations onto any painter (SVG,
// PDF, print): lines, boxes, circles, arcs and text as the painter's own
// shapes, dots joined into runs, a picture by its drawing where it has one.
#pragma once

#include "drawing/record.h"
#include "surface_painter.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QSize>

#include <functional>

namespace common {

// Draws the record in logical pixels of a base-sized area at 100 % (clipped
// to it) over the background; fontOf gives the font a TextOp names.
void renderRecord(QPainter& painter, const DrawingRecord& record, QSize base, QColor background,
                  const std::function<const QFont&(int)>& fontOf);

}  // namespace common
