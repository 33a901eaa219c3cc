// A picture shown on a drawing, as the SVG elements of both shells' vector
// pictures: a picture with shapes as its white ground, its boxes as one path
// on the pixels' edges (the lettering and the hatching stay crisp) and its
// ellipses smooth; an image without them as the image itself where the shell
// can encode it, else one rectangle a run of a row.
#pragma once

#include "drawing/record.h"

#include <functional>
#include <string>

namespace midend {

// The elements in the picture's own pixels (its upper-left corner at 0, 0);
// empty for no picture. imageData gives an image's encoded form as a data
// URL ("data:image/png;base64,..."), empty when it has none.
std::string pictureSvg(const common::RasterPicture& picture,
                       const std::function<std::string(const common::RasterPicture&)>& imageData = {});

}  // namespace midend
