// The core's drawing without a toolkit: the raster canvas on its own pixel
// buffer, its record and its push pacing, with a painter that only counts
// what is handed to it.
#include "drawing/raster_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace common;

constexpr Rgb kWhite = 0xffffffff, kBlack = 0xff000000, kRed = 0xffff0000;

// Counts the painter's operations; text is one line 10 pixels high.
struct CountingPainter : RasterPainter {
    int texts = 0;
    PixelRect drawText(PixelBuffer&, const TextOp&, double x, double y, double) override {
        ++texts;
        return {int(x), int(y), int(x) + 10, int(y) + 10};
    }
    double lineHeight(int, bool, double scale) override { return 10 * scale; }
    int currentFont() override { return 0; }
    void drawScaledPicture(PixelBuffer&, const RasterPicture&, double) override {}
};

// A 200 x 100 canvas with x from 0 to 200 and y from 100 down to 0, pushing
// into a counter.
class TestCanvas : public RasterCanvas {
public:
    TestCanvas() {
        setPainter(&painter);
        setDevice(200, 100, 1);
        Scale(0, 100, 200, 0);
        Cls();
        flush();
    }
    // The posted push arrives (the shell's event loop runs).
    void arrive() { pushPosted(); }
    Pixel at(int x, int y) const { return buffer().pixels()[y * buffer().stride() + x]; }
    int count(Pixel c) const {
        const Pixel* p = buffer().pixels();
        return int(std::count(p, p + buffer().stride() * buffer().height(), c));
    }
    CountingPainter painter;
    int posted = 0;
    std::vector<PixelRect> shown;

protected:
    void ensureBuffer(bool) override {}
    void postPush() override { ++posted; }
    void showDirty(const PixelRect& r) override { shown.push_back(r); }
    void redrawn() override {}
};

TEST(RasterCanvas, WritesDotsLinesBoxesAndCirclesItselfAndHandsTextToThePainter) {
    TestCanvas c;
    c.PSet(10.5f, 90.5f, kRed);  // the pixel holding the point: column 10, row 9
    EXPECT_EQ(c.at(10, 9), kRed);
    c.Line(20, 80, 60, 80, kBlack);  // a row, both ends included
    EXPECT_EQ(c.at(20, 20), kBlack);
    EXPECT_EQ(c.at(60, 20), kBlack);
    EXPECT_EQ(c.at(61, 20), kWhite);
    c.Line(100, 10, 120, 30, kBlack, LineForm::FilledBox);
    EXPECT_EQ(c.at(110, 80), kBlack);
    c.Line(0, 0, 199, 99, kRed);  // a one-pixel diagonal: one pixel a column
    int column = 0;
    for (int y = 0; y < 100; ++y) column += c.at(150, y) == kRed;
    EXPECT_EQ(column, 1);
    // A wide diagonal, a ring and an arc of it, 3 pixels wide: in the
    // buffer at once, nothing handed to the painter but the text.
    c.DrawWidth = 3;
    c.Cls();
    c.Line(0, 99, 199, 0, kRed);
    int across = 0;  // the wide line's pixels in column 150, about row 75
    for (int y = 60; y < 90; ++y) across += c.at(150, y) == kRed;
    EXPECT_GE(across, 3);
    EXPECT_LE(across, 4);
    c.Cls();
    c.Circle(50, 50, 20, kBlack);
    // The ring crosses row 50 about 20 pixels left and right of its center, 3 pixels wide; its inside stays empty.
    int left = 0, right = 0;
    for (int x = 25; x < 36; ++x) left += c.at(x, 50) == kBlack;
    for (int x = 64; x < 75; ++x) right += c.at(x, 50) == kBlack;
    EXPECT_EQ(left, 3);
    EXPECT_EQ(right, 3);
    EXPECT_EQ(c.at(50, 50), kWhite);
    c.Cls();
    c.Circle(50, 50, 20, kBlack, 0, 1);  // from the right, counter-clockwise, less than a quarter
    EXPECT_EQ(c.at(69, 49), kBlack);
    EXPECT_EQ(c.at(30, 49), kWhite);
    c.Print("text");
    EXPECT_EQ(c.painter.texts, 1);
    // The next line starts at the left edge, one line (10 pixels) further down.
    EXPECT_EQ(c.CurrentX, 0);
    EXPECT_EQ(c.CurrentY, -10);
}

TEST(RasterCanvas, AKeptListDrawsThePixelsOfOnePSetPerDotAgainAtAnotherZoom) {
    auto dots = std::make_shared<std::vector<Dot>>();
    for (int i = 0; i < 3000; ++i) dots->push_back({float(i % 200) + 0.25f, float(i % 97) + 0.5f});
    TestCanvas kept, single;
    kept.PSets(std::shared_ptr<const std::vector<Dot>>(dots), kRed);
    for (const Dot& d : *dots) single.PSet(d.x, d.y, kRed);
    EXPECT_TRUE(std::equal(kept.buffer().pixels(), kept.buffer().pixels() + 200 * 100, single.buffer().pixels()));
    EXPECT_EQ(kept.record().size(), 2u);  // the scale and the list
    // Drawn again from the record at twice the scale: the same as drawn there.
    ASSERT_TRUE(kept.setZoom(2));
    ASSERT_TRUE(kept.setDevice(400, 200, 1));
    TestCanvas twice;
    twice.setZoom(2);
    twice.setDevice(400, 200, 1);
    twice.Scale(0, 100, 200, 0);
    for (const Dot& d : *dots) twice.PSet(d.x, d.y, kRed);
    EXPECT_TRUE(std::equal(kept.buffer().pixels(), kept.buffer().pixels() + 400 * 200, twice.buffer().pixels()));
}

TEST(DrawingRecord, AWipeDropsTheColumnItCoversAndTheRecordStaysBounded) {
    TestCanvas c;
    // An animation: each frame wipes each column and draws its dots.
    for (int frame = 0; frame < 200; ++frame)
        for (int x = 0; x < 50; ++x) {
            c.Line(float(x), 100, float(x), 0, kWhite);
            const Dot dots[] = {{float(x), float(frame % 90)}, {float(x), 50}};
            const Rgb colors[] = {kRed, kBlack};
            c.PSets(dots, colors);
        }
    const size_t live =
        std::count_if(c.record().entries().begin(), c.record().entries().end(), [](const Entry& e) { return !e.dead; });
    EXPECT_EQ(live, 1u + 2 * 50) << "the scale and the last frame's wipe and column at each x";
    EXPECT_LT(c.record().size(), 20000u / 2) << "covered frames are dropped";
    EXPECT_EQ(c.count(kBlack), 50);
}

// Text as a solid block of its color, so that its pixels show where it was drawn.
struct BlockPainter : CountingPainter {
    PixelRect drawText(PixelBuffer& b, const TextOp& t, double x, double y, double) override {
        const PixelRect r{int(x), int(y), int(x) + 12, int(y) + 6};
        for (int row = std::max(r.top, 0); row <= std::min(r.bottom, b.height() - 1); ++row)
            for (int col = std::max(r.left, 0); col <= std::min(r.right, b.width() - 1); ++col)
                b.row(row)[col] = t.color;
        return r;
    }
};

// A surface at a zoom as its shell makes it: the buffer that many times the size at 100 %.
void setZoom(RasterCanvas& c, double zoom) {
    c.setZoom(zoom);
    c.setDevice(int(200 * zoom), int(100 * zoom), 1);
}

// A wipe of a column whose pixels the canvas knows writes just the rows drawn
// since: the pixels must be those of the column written whole (here a filled
// box of no width, the same pixels without the knowledge), whatever else was
// drawn over the column between two wipes, at any zoom (at a quarter several
// columns share a pixel column) and across a new buffer.
TEST(RasterCanvas, WipesOfKnownColumnsGiveThePixelsOfWholeColumns) {
    struct Step {
        const char* name;
        std::function<void(RasterCanvas&)> draw;  // between two frames, on both canvases
    };
    const Step steps[] = {
        {"nothing", [](RasterCanvas&) {}},
        {"row across", [](RasterCanvas& c) { c.Line(0, 50, 200, 50, kBlack); }},
        {"dot", [](RasterCanvas& c) { c.PSet(40.5f, 60.5f, kRed); }},
        {"many dots in a column",
         [](RasterCanvas& c) {
             for (int i = 0; i < 12; ++i) c.PSet(41.5f, 25.5f + 4 * i, kRed);
         }},
        {"a list of dots",
         [](RasterCanvas& c) {
             std::vector<Dot> dots;
             for (int i = 0; i < 40; ++i) dots.push_back({30.5f + i, 30.5f + i});
             c.PSets(dots, kBlack);
         }},
        {"wide dot",
         [](RasterCanvas& c) {
             c.DrawWidth = 3;
             c.PSet(60, 40, kBlack);
             c.DrawWidth = 1;
         }},
        {"ring", [](RasterCanvas& c) { c.Circle(80, 50, 25, kRed); }},
        {"text",
         [](RasterCanvas& c) {
             c.CurrentX = 50, c.CurrentY = 55;
             c.ForeColor = kRed;
             c.Print("AC");
             c.ForeColor = kBlack;
         }},
        {"shorter wipe", [](RasterCanvas& c) { c.Line(45, 30, 45, 60, kWhite); }},
        {"wipe of another color", [](RasterCanvas& c) { c.Line(46, 20, 46, 80, kRed); }},
        {"clear", [](RasterCanvas& c) { c.Cls(); }},
        {"new background", [](RasterCanvas& c) { c.setBackground(0xff808080u); }},
        {"zoom", [](RasterCanvas& c) { setZoom(c, c.zoom() == 1 ? 0.5 : 1); }},
        {"white again", [](RasterCanvas& c) { c.setBackground(kWhite); }},
    };
    for (const double zoom : {1.0, 0.25}) {
        SCOPED_TRACE(zoom);
        TestCanvas known, whole;
        BlockPainter kp, wp;
        known.setPainter(&kp), whole.setPainter(&wp);
        setZoom(known, zoom), setZoom(whole, zoom);
        auto same = [&] {
            const PixelBuffer& k = known.buffer();
            return std::equal(k.pixels(), k.pixels() + k.width() * k.height(), whole.buffer().pixels());
        };
        auto frame = [&](int f) {
            for (int k = 0; k < 150; ++k) {
                const float x = 10 + 1.06f * float(k);
                known.Line(x, 20, x, 80, kWhite);
                whole.Line(x, 20, x, 80, kWhite, LineForm::FilledBox);
                // The axis, two waves and their sum, now and then beyond the strip.
                const float a = 30 * std::sin(0.07f * float(k) + 0.3f * float(f)),
                            b = 25 * std::cos(0.05f * float(k) - 0.2f * float(f));
                const Dot dots[] = {{x, 50}, {x, 50 + a}, {x, 50 + b}, {x, 50 + a + b}};
                const Rgb colors[] = {kBlack, 0xff0000ffu, kRed, kBlack};
                known.PSets(dots, colors);
                whole.PSets(dots, colors);
            }
        };
        int f = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            frame(f++);
            step.draw(known);
            step.draw(whole);
            ASSERT_TRUE(same()) << "after the step";
            frame(f++);
            ASSERT_TRUE(same()) << "a frame after the step";
            frame(f++);
            ASSERT_TRUE(same()) << "two frames after the step";
        }
    }
}

TEST(DrawingRecord, ConsecutiveDotsOfOneStateAreOneEntry) {
    TestCanvas c;
    for (int i = 0; i < 100; ++i) c.PSet(float(i), 10, kRed);
    c.PSet(5, 5, kBlack);
    c.DrawWidth = 2;
    c.PSet(6, 6, kBlack);
    ASSERT_EQ(c.record().size(), 4u);  // scale, the red run, a black dot, a wider black dot
    const auto* run = std::get_if<DotsOp>(&c.record().entries()[1].op);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->dots().size(), 100u);
    EXPECT_TRUE(std::holds_alternative<DotOp>(c.record().entries()[2].op));
}

TEST(PushPacer, PostsOncePerBatchAndPushesAtDisplayRateDuringLongDrawing) {
    TestCanvas c;
    std::int64_t ms = 0;
    c.setPushClock([&ms] { return ms; });
    c.arrive();
    c.posted = 0;
    c.shown.clear();
    for (int i = 0; i < 10 * PushPacer::kWorkPerClockCheck; ++i) {
        c.PSet(float(i % 200), 50, kRed);
        if (i % PushPacer::kWorkPerClockCheck == 0) ms += 5;  // 5 ms per 256 dots
    }
    EXPECT_EQ(c.posted, 1);
    // 50 ms of drawing, the clock looked at every 256 dots (every 5 ms): a
    // push at 20 and at 40 ms, once 16 ms have passed since the last.
    EXPECT_EQ(c.pushCount(), 2);
    EXPECT_EQ(c.shown.size(), 2u);
    c.flush();
    EXPECT_EQ(c.shown.size(), 3u);
    c.flush();  // nothing pending: nothing shown
    EXPECT_EQ(c.shown.size(), 3u);
}

TEST(ScreenArc, MirroredAxesMirrorTheAngleAndTurnTheDirection) {
    ScreenArc arc;
    ASSERT_TRUE(screenArc(0, 1, 1, -1, arc));  // y upward: as on paper
    EXPECT_DOUBLE_EQ(arc.startDegrees, 0);
    EXPECT_NEAR(arc.sweepDegrees, 57.2957795, 1e-6);
    ASSERT_TRUE(screenArc(0, 1, 1, 1, arc));  // y downward: clockwise on the screen
    EXPECT_NEAR(arc.sweepDegrees, -57.2957795, 1e-6);
    EXPECT_FALSE(screenArc(2, 2, 1, -1, arc));
    ASSERT_TRUE(screenArc(0, float(2 * 3.14159265358979), 1, -1, arc));  // whole turns are a full circle
    EXPECT_NEAR(arc.sweepDegrees, 360, 1e-9);
}

}  // namespace
