// The raster's words in either channel order: every kind of write (fills,
// dots, lines, wipes with their column memos, shapes, pictures, text ink),
// drawn into a buffer of the desktop's order and into one of the canvas's,
// gives the same colors read back, and the canvas's words are the desktop's
// with red and blue changed over; also after the record is drawn again at
// another zoom and pixel ratio.
#include "page_pixels.h"
#include "drawing/raster_canvas.h"
#include "drawing/raster_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace common;

constexpr Rgb kRed = 0xffff0000, kBlue = 0xff0000ff, kOrange = 0xffff8000;
constexpr Rgb kTeal = 0xff208090, kPlum = 0xff803060, kSky = 0xff4080ff;

// Text as the page lays it: a fixed ink (a ramp of coverage) blended in the
// text's color by the page's own blend.
struct InkPainter : RasterPainter {
    PixelRect drawText(PixelBuffer& b, const TextOp& t, double x, double y, double) override {
        constexpr int kW = 24, kH = 9;
        std::uint8_t ink[kW * kH];
        for (int i = 0; i < kW * kH; ++i) ink[i] = std::uint8_t(i * 37 % 256);
        const int left = int(std::floor(x)), top = int(std::floor(y));
        web::blendInk(b, ink, left, top, kW, kH, t.color);
        return {left, top, left + kW - 1, top + kH - 1};
    }
    double lineHeight(int, bool, double scale) override { return 12 * scale; }
    int currentFont() override { return 0; }
    // As the page does between whole steps: the nearest image pixel.
    void drawScaledPicture(PixelBuffer& b, const RasterPicture& p, double scale) override {
        withPacking(b, [&](auto pack) {
            for (int y = 0; y < std::min(b.height(), int(std::ceil(p.height * scale))); ++y)
                for (int x = 0; x < std::min(b.width(), int(std::ceil(p.width * scale))); ++x)
                    b.row(y)[x] = pack(p.rows[std::min(p.height - 1, int((y + 0.5) / scale)) * p.stride +
                                              std::min(p.width - 1, int((x + 0.5) / scale))]);
        });
    }
};

// A 160 x 100 surface of one channel order, x from 0 to 160, y from 100 down to 0.
class OrderCanvas : public RasterCanvas {
public:
    explicit OrderCanvas(ChannelOrder order) {
        setChannelOrder(order);
        setPainter(&painter);
        setDevice(160, 100, 1);
        Scale(0, 100, 160, 0);
        Cls();
    }
    InkPainter painter;

protected:
    void ensureBuffer(bool) override {}
    void postPush() override {}
    void showDirty(const PixelRect&) override {}
    void redrawn() override {}
};

// A picture of 20 x 12 pixels in colors of unequal red and blue, with the
// figure's kind of drawing (a box and an ellipse) for the other scales.
std::shared_ptr<const RasterPicture> testPicture(bool withShapes) {
    struct Owned : RasterPicture {
        std::vector<std::uint32_t> pixels;
    };
    auto p = std::make_shared<Owned>();
    p->width = 20, p->height = 12, p->stride = 20, p->null = false;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            p->pixels.push_back(0xff000000u | std::uint32_t(x * 12) << 16 | 0x4000u | std::uint32_t(y * 20));
    p->rows = p->pixels.data();
    if (withShapes) {
        auto s = std::make_shared<PictureShapes>();
        s->width = 20, s->height = 12;
        s->ellipses.push_back({2, 1, 13, 10});
        s->boxes.push_back({14, 2, 18, 3});
        p->shapes = s;
    }
    return p;
}

struct Drawing {
    const char* name;
    std::function<void(RasterCanvas&)> draw;
    Rgb shows;  // a color the drawing must leave somewhere (the case draws something)
};

const std::vector<Drawing>& drawings() {
    static const std::vector<Drawing> all = {
        {"background and clear",
         [](RasterCanvas& c) {
             c.setBackground(kTeal);
             c.Cls();
         },
         kTeal},
        {"boxes, solid and open, wide",
         [](RasterCanvas& c) {
             c.Line(10, 90, 40, 60, kOrange, LineForm::FilledBox);
             c.FillStyle = 0, c.FillColor = kSky, c.DrawWidth = 3;
             c.Line(60, 90, 100, 50, kPlum, LineForm::Box);
         },
         kSky},
        {"dots: one, wide, lists, kept",
         [](RasterCanvas& c) {
             c.PSet(5.5f, 95.5f, kRed);
             std::vector<Dot> dots;
             for (int i = 0; i < 300; ++i) dots.push_back({float(i % 150) + 0.3f, float(i % 90) + 0.6f});
             c.PSets(dots, kBlue);
             c.PSets(std::make_shared<const std::vector<Dot>>(dots.begin(), dots.begin() + 120), kOrange);
             c.DrawWidth = 4;
             c.PSet(120, 20, kPlum);
             c.PSets(std::span(dots).subspan(200, 40), kTeal);
         },
         kOrange},
        {"dots each of its color, a column and a spread, one and three pixels",
         [](RasterCanvas& c) {
             const Rgb colors[] = {kRed, kBlue, kOrange, kTeal, kPlum, kSky};
             const Dot column[] = {{30.5f, 10}, {30.5f, 30}, {30.5f, 50}, {30.5f, 70}, {30.5f, 80}, {30.5f, 90}};
             const Dot spread[] = {{40, 10}, {60, 30}, {80, 50}, {100, 70}, {120, 80}, {140, 90}};
             c.PSets(column, colors);
             c.PSets(spread, colors);
             c.DrawWidth = 3;
             c.PSets(std::span(spread).first(3), std::span(colors).last(3));
         },
         kSky},
        {"lines: across, down, diagonal, of no length, thin and wide",
         [](RasterCanvas& c) {
             c.Line(0, 50, 160, 50, kRed);
             c.Line(80, 0, 80, 100, kBlue);
             c.Line(3, 7, 157, 93, kOrange);
             c.Line(70, 70, 70, 70, kPlum);
             c.DrawWidth = 5;
             c.Line(10, 90, 150, 15, kTeal);
             c.Line(20, 20, 60, 20, kSky);
             c.Line(130, 10, 130, 60, kPlum);
         },
         kTeal},
        {"wipes of known columns over dots, as an animation's frames",
         [](RasterCanvas& c) {
             c.setBackground(kSky);
             for (int frame = 0; frame < 6; ++frame)
                 for (int x = 0; x < 100; ++x) {
                     c.Line(float(x), 100, float(x), 0, kSky);  // the wipe, in the background
                     const Dot dots[] = {{float(x), float((x * 3 + frame * 7) % 90)}, {float(x), 45}};
                     const Rgb colors[] = {kRed, kPlum};
                     c.PSets(dots, colors);
                     c.PSet(float(x), float((x + frame) % 80) + 10, kOrange);
                 }
         },
         kOrange},
        {"circles and arcs: whole-pixel, filled, wide, thin and wide arcs",
         [](RasterCanvas& c) {
             c.Circle(40, 50, 20, kRed);
             c.FillStyle = 0, c.FillColor = kSky;
             c.Circle(100.3f, 47.7f, 25.4f, kBlue);
             c.DrawWidth = 3;
             c.Circle(130, 70, 18, kOrange);
             c.Circle(60, 40, 30, kTeal, 0.3f, 2.5f);
             c.DrawWidth = 1;
             c.Circle(60, 40, 35, kPlum, -1.0f, 1.7f);
         },
         kSky},
        {"text ink over colors",
         [](RasterCanvas& c) {
             c.Line(0, 100, 160, 60, kSky, LineForm::FilledBox);
             c.ForeColor = kRed, c.CurrentX = 10, c.CurrentY = 95;
             c.Print("ink");
             c.ForeColor = kBlue, c.CurrentX = 100, c.CurrentY = 30;
             c.Print("ink");
         },
         kRed},
        {"a picture of its pixels (at other scales in blocks, or smoothed)",
         [](RasterCanvas& c) { static_cast<RasterCanvas&>(c).drawPicture(testPicture(false)); }, 0xff0c4014},
        {"a picture with a drawing of its own (antialiased at other scales)",
         [](RasterCanvas& c) {
             static_cast<RasterCanvas&>(c).drawPicture(testPicture(true));
             c.Line(10, 10, 150, 40, kRed);
         },
         kRed},
    };
    return all;
}

// Both buffers hold the same colors, the canvas's as the desktop's words
// with red and blue changed over; and the drawing left its color somewhere.
void expectSameColors(const RasterCanvas& desktop, const RasterCanvas& canvas, Rgb shows) {
    const PixelBuffer& d = desktop.buffer();
    const PixelBuffer& c = canvas.buffer();
    ASSERT_EQ(d.width(), c.width());
    ASSERT_EQ(d.height(), c.height());
    int differ = 0, shown = 0, swapped = 0;
    for (int y = 0; y < d.height(); ++y)
        for (int x = 0; x < d.width(); ++x) {
            differ += d.colorAt(x, y) != c.colorAt(x, y);
            swapped += c.row(y)[x] != toCanvasOrder(d.row(y)[x]);
            shown += d.colorAt(x, y) == shows;
        }
    EXPECT_EQ(differ, 0) << "pixels of other colors";
    EXPECT_EQ(swapped, 0) << "words not in the canvas's order";
    EXPECT_GT(shown, 0) << "the drawing left none of its color";
}

TEST(ChannelOrder, EveryKindOfWriteGivesTheSameColorsInEitherOrder) {
    for (const Drawing& drawing : drawings()) {
        SCOPED_TRACE(drawing.name);
        OrderCanvas desktop(ChannelOrder::Desktop), canvas(ChannelOrder::Canvas);
        drawing.draw(desktop);
        drawing.draw(canvas);
        expectSameColors(desktop, canvas, drawing.shows);
        // The record drawn again at other zooms (between the whole steps
        // too) and at a pixel ratio of two.
        for (const auto& [zoom, ratio] : {std::pair{1.5, 1.0}, {2.0, 1.0}, {0.5, 1.0}, {1.0, 2.0}, {1.25, 2.0}}) {
            SCOPED_TRACE(zoom);
            SCOPED_TRACE(ratio);
            for (RasterCanvas* c : {static_cast<RasterCanvas*>(&desktop), static_cast<RasterCanvas*>(&canvas)}) {
                c->setZoom(zoom);
                c->setDevice(int(160 * zoom * ratio), int(100 * zoom * ratio), ratio);
            }
            expectSameColors(desktop, canvas, drawing.shows);
        }
    }
}

TEST(ChannelOrder, PacksAndUnpacksAndKeepsTheColorsWhenTheOrderChanges) {
    PixelBuffer b;
    b.resize(3, 2);
    b.fill(kOrange);
    b.fillRect(1, 1, 2, 1, kTeal);
    EXPECT_EQ(b.row(0)[0], kOrange) << "the desktop's words are 0xAARRGGBB";
    b.setOrder(ChannelOrder::Canvas);
    // Bytes R, G, B, A in memory.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(b.pixels());
    EXPECT_EQ(bytes[0], 0xff);
    EXPECT_EQ(bytes[1], 0x80);
    EXPECT_EQ(bytes[2], 0x00);
    EXPECT_EQ(bytes[3], 0xff);
    EXPECT_EQ(b.colorAt(0, 0), kOrange);
    EXPECT_EQ(b.colorAt(2, 1), kTeal);
    EXPECT_EQ(b.unpack(b.pack(kPlum)), kPlum);
    b.resize(4, 4);
    EXPECT_EQ(b.order(), ChannelOrder::Canvas) << "the order stays across a new size";
    b.fill(kSky);
    b.setOrder(ChannelOrder::Desktop);
    EXPECT_EQ(b.row(3)[3], kSky);
}

}  // namespace
