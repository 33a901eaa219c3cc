/*
 * Writes a picture as SVG text in the first of three ways that applies: from its shapes, from the
 * encoded image imageData returns, or from runs of equal pixels in rows. Shapes win even where the
 * picture has pixels as well.
 */
#include "midend/picture_svg.h"

#include "drawing/raster_shapes.h"

#include <cstdio>

namespace midend {

std::string pictureSvg(const common::RasterPicture& p,
                       const std::function<std::string(const common::RasterPicture&)>& imageData) {
    std::string out;
    char buf[160];
    if (p.shapes) {
        const common::PictureShapes& s = *p.shapes;
        std::string boxes;
        for (const auto& b : s.boxes) {
            // right and bottom are the last pixels inside the box, hence the + 1: left 2 and right
            // 4 draw h3 and go back with h-3.
            std::snprintf(buf, sizeof buf, "M%d %dh%dv%dh%dz", b.left, b.top, b.right - b.left + 1,
                          b.bottom - b.top + 1, b.left - b.right - 1);
            boxes += buf;
        }
        out = "<rect width=\"" + std::to_string(s.width) + "\" height=\"" + std::to_string(s.height) +
              "\" fill=\"#ffffff\"/>\n<path fill=\"#000000\" d=\"" + boxes + "\"/>\n";
        for (const auto& e : s.ellipses) {
            // Edges count as for the boxes, so left 2 and right 4 give cx 3.5 and rx 1.5.
            std::snprintf(buf, sizeof buf, "<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"#000000\"/>\n",
                          (e.left + e.right + 1) / 2.0, (e.top + e.bottom + 1) / 2.0, (e.right + 1 - e.left) / 2.0,
                          (e.bottom + 1 - e.top) / 2.0);
            out += buf;
        }
        return out;
    }
    // Calling an empty std::function throws, so imageData itself is tested before the call.
    if (const std::string data = imageData && !p.null ? imageData(p) : std::string(); !data.empty())
        return "<image width=\"" + std::to_string(p.width) + "\" height=\"" + std::to_string(p.height) +
               "\" preserveAspectRatio=\"none\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:href=\"" + data +
               "\"/>\n";
    for (int y = 0; y < p.height && p.rows; ++y)
        for (int x = 0; x < p.width;) {
            const std::uint32_t c = p.rows[y * p.stride + x];
            // A run compares whole pixel values while the fill drops the top byte, so neighbours
            // that differ only there become two rectangles of one colour.
            int end = x + 1;
            while (end < p.width && p.rows[y * p.stride + end] == c) ++end;
            std::snprintf(buf, sizeof buf, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06x\"/>\n", x, y,
                          end - x, static_cast<unsigned>(c & 0xffffffu));
            out += buf;
            x = end;
        }
    return out;
}

}  // namespace midend
