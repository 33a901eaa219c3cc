// The SVG writer against drawings made on the core's raster canvas: places in
// the drawing's pixels, the direction of arcs, dots joined into runs in the
// screen's order of painting, covered dots left out, text escaped.
#include "drawing/raster_canvas.h"
#include "drawing/svg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace common;

constexpr Rgb kRed = 0xffff0000, kBlue = 0xff0000ff;

// Text 12 pixels a line, nothing drawn: the SVG is made from the record alone.
// (The shapes and the picture drawing without "override": the painter
// interface loses them once the core's raster draws them itself.)
struct NoPainter : RasterPainter {
    void drawCircle(PixelBuffer&, double, double, double, int, Pixel, const Pixel*) {}
    void drawArc(PixelBuffer&, double, double, double, const ScreenArc&, int, Pixel) {}
    void drawWideLine(PixelBuffer&, double, double, double, double, int, Pixel) {}
    void drawPictureDrawing(PixelBuffer&, const RasterPicture&, double) {}
    PixelRect drawText(PixelBuffer&, const TextOp&, double, double, double) override { return {}; }
    double lineHeight(int, bool, double) override { return 12; }
    int currentFont() override { return 0; }
    void drawScaledPicture(PixelBuffer&, const RasterPicture&, double) override {}
};

// A 200 x 100 drawing, x from 0 to 200 and y from 100 down to 0 (y up).
class Drawing : public RasterCanvas {
public:
    Drawing() {
        setPainter(&painter_);
        setDevice(200, 100, 1);
        Scale(0, 100, 200, 0);
        Cls();
    }
    std::string svg() const {
        SvgShell shell;
        shell.textWidth = [](const TextOp& t) { return 6.0 * double(t.text.size()); };
        return writeSvg(record(), 200, 100, 0xffffffff, shell);
    }

protected:
    void ensureBuffer(bool) override {}
    void postPush() override {}
    void showDirty(const PixelRect&) override {}
    void redrawn() override {}

private:
    NoPainter painter_;
};

size_t count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST(SvgWriter, ShapesInTheDrawingsPixels) {
    struct Case {
        const char* name;
        void (*draw)(Drawing&);
        const char* expected;
    };
    const Case cases[] = {
        {"line, y up", [](Drawing& d) { d.Line(50, 75, 150, 25, kRed); },
         "<line x1=\"50\" y1=\"25\" x2=\"150\" y2=\"75\" stroke=\"#ff0000\" stroke-width=\"1\" "
         "stroke-linecap=\"square\"/>"},
        {"pen width",
         [](Drawing& d) {
             d.DrawWidth = 3;
             d.Line(0, 50, 200, 50, kBlue);
         },
         "stroke=\"#0000ff\" stroke-width=\"3\""},
        {"box filled with FillColor",
         [](Drawing& d) {
             d.FillStyle = 0;
             d.FillColor = kBlue;
             d.Line(10, 90, 30, 70, kRed, LineForm::Box);
         },
         "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"#0000ff\"/>\n<rect x=\"10\" y=\"10\" width=\"20\" "
         "height=\"20\" fill=\"none\" stroke=\"#ff0000\""},
        {"circle, radius in x units", [](Drawing& d) { d.Circle(100, 50, 25, kRed); },
         "<circle cx=\"100\" cy=\"50\" r=\"25\" fill=\"none\" stroke=\"#ff0000\""},
        // Counter-clockwise in user coordinates (y up) is counter-clockwise on
        // the screen: from (120, 50) up to (100, 30), SVG's sweep flag 0.
        {"quarter arc", [](Drawing& d) { d.Circle(100, 50, 20, kRed, 0, float(3.14159265359 / 2)); },
         "d=\"M120 50 A20 20 0 0 0 100 30\""},
        {"text escaped, bold",
         [](Drawing& d) {
             d.FontBold = true;
             d.CurrentX = 20;
             d.CurrentY = 80;
             d.Print(std::string_view("a<b&c"));
         },
         "<text x=\"20\" y=\"30\" font-family=\"Liberation Sans\" font-size=\"11\" font-weight=\"bold\" "
         "fill=\"#000000\" xml:space=\"preserve\">a&lt;b&amp;c</text>"},
    };
    for (const Case& c : cases) {
        Drawing d;
        c.draw(d);
        EXPECT_NE(d.svg().find(c.expected), std::string::npos) << c.name << "\n" << d.svg();
    }
}

TEST(SvgWriter, NeighboringDotsAreOneRunLoneDotsSquares) {
    Drawing d;
    for (int x = 10; x < 20; ++x) d.PSet(float(x), 50, kRed);
    d.PSet(100, 20, kRed);
    const std::string svg = d.svg();
    EXPECT_EQ(count(svg, "<polyline"), 1u) << svg;
    // Ten dots on a line: the path keeps only its ends.
    EXPECT_NE(svg.find("points=\"10,50 19,50\""), std::string::npos) << svg;
    // A square the pen wide about the dot's exact place.
    EXPECT_NE(svg.find("<path fill=\"#ff0000\" d=\"M99.5 79.5h1v1h-1z\"/>"), std::string::npos) << svg;
}

TEST(SvgWriter, DotsKeepTheScreensOrderOfPainting) {
    // A blue dot over a red run: the red run is written first, under it.
    Drawing d;
    for (int x = 10; x < 20; ++x) d.PSet(float(x), 50, kRed);
    d.PSet(15, 50, kBlue);
    const std::string svg = d.svg();
    const size_t red = svg.find("stroke=\"#ff0000\""), blue = svg.find("fill=\"#0000ff\"");
    ASSERT_NE(red, std::string::npos);
    ASSERT_NE(blue, std::string::npos);
    EXPECT_LT(red, blue) << svg;
}

TEST(SvgWriter, DotsAWipeCoversAreLeftOut) {
    // An animation's column: dots, then a vertical wipe over them, then new dots.
    Drawing d;
    d.PSet(40, 30, kRed);
    d.Line(40, 100, 40, 0, 0xffffffff);
    d.PSet(40, 60, kBlue);
    const std::string svg = d.svg();
    EXPECT_EQ(svg.find("#ff0000"), std::string::npos) << svg;
    EXPECT_NE(svg.find("#0000ff"), std::string::npos) << svg;
}

TEST(SvgWriter, ClsStartsTheDrawingAgain) {
    Drawing d;
    d.Line(0, 0, 200, 100, kRed);
    d.Cls();
    d.Line(0, 100, 200, 0, kBlue);
    const std::string svg = d.svg();
    EXPECT_EQ(svg.find("#ff0000"), std::string::npos) << svg;
    EXPECT_EQ(count(svg, "<line"), 1u) << svg;
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

}  // namespace
