// The line figure as the page shows it: drawn by the program's own drawing of
// it, at one image pixel per device pixel and at any other scale (sharp at
// every zoom).
#pragma once

#include "page.h"

#include <memory>

namespace web {

// The figure, made once.
const std::shared_ptr<const PagePicture>& lineFigure();

}  // namespace web
