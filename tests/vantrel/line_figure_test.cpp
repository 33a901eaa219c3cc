// The committed line figure, read byte by byte: a plain uncompressed BMP that
// any loader shows, black and white only, with the line, its stands and its
// centimetre scale where the carriage drawn over it expects them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kWidth = 581;   // pixels
constexpr int kHeight = 125;  // pixels
constexpr int kRowBytes = (kWidth * 3 + 3) / 4 * 4;

// The surface's mapping: x -30.6 .. 73.4 over 625 pixels, y 6 .. -4.6 over 137.
double exactCol(double x) { return (x + 30.6) * 625.0 / 104.0; }
int colOf(double x) { return static_cast<int>(std::floor(exactCol(x))); }
int rowOf(double y) { return static_cast<int>(std::floor((6.0 - y) * 137.0 / 10.6)); }

// Where the figure puts things, in pixels, from the user-unit extents.
const int kTubeLeft = colOf(-7.1), kTubeRight = colOf(62.3);
const int kTubeTop = rowOf(1.8), kTubeBottom = rowOf(-0.2);
constexpr int kWall = 3;  // tube outline, pixels
const int kLeftPost[2] = {colOf(-3.9), colOf(-1.7)};
const int kRightPost[2] = {colOf(58.2), colOf(60.2)};
const int kPostTop = rowOf(2.1);
const int kLeftFoot[2] = {colOf(-6.9), colOf(1.3)};
const int kRightFoot[2] = {colOf(55.2), colOf(63.2)};
const int kFootTop = rowOf(-2.5), kFootBottom = rowOf(-3.4);
const int kZeroMark = colOf(0.1);  // 6 pixels per centimetre from here
const int kScaleTop = kTubeBottom + 2, kScaleBottom = rowOf(-2.0);
const int kScaleRight = kZeroMark + 6 * 56 + 2;
constexpr int kShortTick = 5, kLongTick = 9;  // pixels below the strip's top line
const int kLabelTop = kScaleTop + kLongTick + 3, kLabelBottom = kLabelTop + 6;
const int kWordLeft = colOf(-30.0), kWordRight = colOf(-23.0);
const int kWordTop = rowOf(2.9), kWordBottom = rowOf(2.3);
const int kCarriageSpaceBottom = rowOf(3.1);  // the lowest row reaching above y 3.1

int markCol(int cm) { return kZeroMark + 6 * cm; }

std::uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t le16(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

class LineFigure : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream in(RFL_FIGURE_PATH, std::ios::binary);
        bytes_ = std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }
    void SetUp() override {
        ASSERT_EQ(bytes_.size(), 54u + static_cast<size_t>(kRowBytes) * kHeight) << RFL_FIGURE_PATH;
    }

    // Byte offset of pixel (column, row), row 0 at the top (stored bottom-up).
    static size_t at(int c, int r) { return 54 + static_cast<size_t>(kHeight - 1 - r) * kRowBytes + 3 * c; }
    static bool black(int c, int r) {
        const size_t i = at(c, r);
        return bytes_[i] == 0 && bytes_[i + 1] == 0 && bytes_[i + 2] == 0;
    }
    // True when every pixel of the inclusive rectangle is black (or white).
    static bool allBlack(int l, int t, int r, int b) { return count(l, t, r, b) == (r - l + 1) * (b - t + 1); }
    static bool allWhite(int l, int t, int r, int b) { return count(l, t, r, b) == 0; }
    static int count(int l, int t, int r, int b) {
        int n = 0;
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) n += black(x, y);
        return n;
    }

    static std::vector<unsigned char> bytes_;
};
std::vector<unsigned char> LineFigure::bytes_;

TEST_F(LineFigure, HeaderIsPlainUncompressed24BitBmpAt96Dpi) {
    EXPECT_EQ(bytes_[0], 'B');
    EXPECT_EQ(bytes_[1], 'M');
    EXPECT_EQ(le32(bytes_, 2), bytes_.size());  // file size
    EXPECT_EQ(le32(bytes_, 10), 54u);           // pixel data offset
    EXPECT_EQ(le32(bytes_, 14), 40u);           // info header size
    EXPECT_EQ(le32(bytes_, 18), static_cast<std::uint32_t>(kWidth));
    EXPECT_EQ(le32(bytes_, 22), static_cast<std::uint32_t>(kHeight));              // positive: bottom-up
    EXPECT_EQ(le16(bytes_, 26), 1);                                                // planes
    EXPECT_EQ(le16(bytes_, 28), 24);                                               // bits per pixel
    EXPECT_EQ(le32(bytes_, 30), 0u);                                               // no compression
    EXPECT_EQ(le32(bytes_, 34), static_cast<std::uint32_t>(kRowBytes * kHeight));  // image size
    EXPECT_EQ(le32(bytes_, 38), 3780u);                                            // pixels per metre, across
    EXPECT_EQ(le32(bytes_, 42), 3780u);                                            // and down
}

TEST_F(LineFigure, HasOnlyBlackAndWhitePixels) {
    int blacks = 0;
    for (int r = 0; r < kHeight; ++r)
        for (int c = 0; c < kWidth; ++c) {
            const size_t i = at(c, r);
            const unsigned v = bytes_[i];
            ASSERT_TRUE((v == 0 || v == 255) && bytes_[i + 1] == v && bytes_[i + 2] == v)
                << "pixel (" << c << ", " << r << ")";
            blacks += v == 0;
        }
    // A real drawing, neither blank nor solid.
    EXPECT_GT(blacks, 3000);
    EXPECT_LT(blacks, kWidth * kHeight / 4);
}

TEST_F(LineFigure, EveryCentimetreMarkIsWithinAPixelOfWhereTheCarriageStandsForIt) {
    for (int cm = 0; cm <= 56; ++cm) {
        SCOPED_TRACE(::testing::Message() << cm << " cm");
        const int col = markCol(cm);
        // The probe drawn at x = cm covers the pixel holding x = cm.
        EXPECT_LE(std::abs(col - colOf(cm)), 1);
        EXPECT_LE(std::abs(col + 0.5 - exactCol(cm)), 1.0);
        const bool major = cm % 5 == 0;
        EXPECT_TRUE(allBlack(col, kScaleTop + 1, col, kScaleTop + (major ? kLongTick : kShortTick)));
        // (The 0 mark is also the strip's left edge.)
        if (cm > 0) {
            EXPECT_TRUE(allWhite(col, kScaleTop + (major ? kLongTick : kShortTick) + 1, col, kLabelTop - 1));
        }
        if (cm < 56) {
            EXPECT_TRUE(allWhite(col + 1, kScaleTop + 1, col + 5, kLabelTop - 1));
        }
    }
}

TEST_F(LineFigure, ScaleStripIsOutlinedUnderTheTube) {
    EXPECT_TRUE(allBlack(kZeroMark, kScaleTop, kScaleRight, kScaleTop));
    EXPECT_TRUE(allBlack(kZeroMark, kScaleBottom, kScaleRight, kScaleBottom));
    EXPECT_TRUE(allBlack(kZeroMark, kScaleTop, kZeroMark, kScaleBottom));
    EXPECT_TRUE(allBlack(kScaleRight, kScaleTop, kScaleRight, kScaleBottom));
    // Its outline spans x 0.1 .. 56.2 to within a pixel.
    EXPECT_LE(std::abs(kScaleRight - colOf(56.2)), 1);
    // White around it: a row between it and the tube, and clear of the stands.
    EXPECT_TRUE(allWhite(kZeroMark, kTubeBottom + 1, kScaleRight, kTubeBottom + 1));
    EXPECT_TRUE(allWhite(kZeroMark, kScaleBottom + 1, kScaleRight, kFootTop - 1));
    EXPECT_TRUE(allWhite(kLeftPost[1] + 1, kScaleTop, kZeroMark - 1, kScaleBottom));
    EXPECT_TRUE(allWhite(kScaleRight + 1, kScaleTop, kRightPost[0] - 1, kScaleBottom));
    // Inside, below the labels.
    EXPECT_TRUE(allWhite(kZeroMark + 1, kLabelBottom + 1, kScaleRight - 1, kScaleBottom - 1));
}

TEST_F(LineFigure, LabelsAreCenteredOnTheirLongTicks) {
    for (int cm = 5; cm <= 55; cm += 5) {
        SCOPED_TRACE(::testing::Message() << cm << " cm");
        const int col = markCol(cm);
        const int lastInside = std::min(col + 24, kScaleRight - 1);  // the strip's right edge is not ink of a label
        int left = kWidth, right = -1;
        for (int c = col - 8; c <= std::min(col + 8, lastInside); ++c)
            if (count(c, kLabelTop, c, kLabelBottom) > 0) {
                left = std::min(left, c);
                right = std::max(right, c);
            }
        ASSERT_LE(left, right) << "no label";
        EXPECT_EQ(left + right, 2 * col);
        EXPECT_EQ(right - left + 1, cm < 10 ? 5 : 11);  // one or two 5-pixel digits
        // Clear of the next mark's label and of the short ticks.
        EXPECT_TRUE(allWhite(col - 8, kLabelTop - 2, std::min(col + 8, lastInside), kLabelTop - 1));
        EXPECT_TRUE(allWhite(col + 6, kLabelTop, lastInside, kLabelBottom));
    }
}

TEST_F(LineFigure, TubeHasAThreePixelOutlineAndAWhiteInside) {
    auto inPost = [](int c) {
        return (c >= kLeftPost[0] && c <= kLeftPost[1]) || (c >= kRightPost[0] && c <= kRightPost[1]);
    };
    for (int c = kTubeLeft; c <= kTubeRight; ++c) {
        if (inPost(c)) continue;
        SCOPED_TRACE(::testing::Message() << "column " << c);
        ASSERT_TRUE(allBlack(c, kTubeTop, c, kTubeTop + kWall - 1));
        ASSERT_TRUE(allBlack(c, kTubeBottom - kWall + 1, c, kTubeBottom));
        ASSERT_TRUE(!black(c, kTubeTop - 1) && !black(c, kTubeBottom + 1));
        const bool wall = c < kTubeLeft + kWall || c > kTubeRight - kWall;
        ASSERT_EQ(count(c, kTubeTop + kWall, c, kTubeBottom - kWall),
                  wall ? kTubeBottom - kTubeTop + 1 - 2 * kWall : 0);
    }
    // Nothing but the feed cable touches the ends from outside.
    EXPECT_TRUE(allWhite(kTubeRight + 1, kTubeTop, kTubeRight + 6, kTubeBottom));
    EXPECT_TRUE(allWhite(kTubeLeft - 1, kTubeTop, kTubeLeft - 1, kTubeTop + kWall + 2));
}

TEST_F(LineFigure, PostsStandInFrontOfTheTubeOnOvalFeet) {
    for (const auto& [post, foot] : {std::pair{kLeftPost, kLeftFoot}, std::pair{kRightPost, kRightFoot}}) {
        SCOPED_TRACE(::testing::Message() << "post at column " << post[0]);
        // Solid from just under its rounded top, through the tube, into the foot.
        EXPECT_TRUE(allBlack(post[0], kPostTop + 3, post[1], kFootTop + 2));
        const int middle = (post[0] + post[1]) / 2;
        EXPECT_TRUE(allBlack(middle - 1, kPostTop, middle + 1, kPostTop));
        EXPECT_FALSE(black(post[0], kPostTop) || black(post[1], kPostTop));  // rounded corners
        EXPECT_TRUE(allWhite(post[0], kPostTop - 4, post[1], kPostTop - 1));
        EXPECT_LT(kPostTop, kTubeTop);  // it rises above the tube
        EXPECT_TRUE(allWhite(post[0] - 3, kTubeBottom + 1, post[0] - 1, kFootTop - 1));
        EXPECT_TRUE(allWhite(post[1] + 1, kTubeBottom + 1, post[1] + 3, kFootTop - 1));

        // The foot: solid through its middle, its corners cut off, white around it.
        const int fc = (foot[0] + foot[1]) / 2, fr = (kFootTop + kFootBottom) / 2;
        EXPECT_TRUE(allBlack(foot[0] + 1, fr, foot[1] - 1, fr));
        EXPECT_TRUE(allBlack(fc - 5, kFootTop, fc + 5, kFootBottom));
        for (const auto& [c, r] :
             {std::pair{foot[0], kFootTop}, {foot[1], kFootTop}, {foot[0], kFootBottom}, {foot[1], kFootBottom}})
            EXPECT_FALSE(black(c, r)) << "corner (" << c << ", " << r << ")";
        EXPECT_FALSE(allWhite(foot[0] - 3, kFootTop - 1, foot[1] + 3, kFootTop - 1));  // the post meets it
        EXPECT_TRUE(allWhite(foot[0] - 3, kFootBottom + 1, foot[1] + 3, kHeight - 1));
        EXPECT_TRUE(allWhite(foot[0] - 3, kFootTop, foot[0] - 1, kFootBottom));
        EXPECT_TRUE(allWhite(foot[1] + 1, kFootTop, foot[1] + 3, kFootBottom));
    }
}

TEST_F(LineFigure, SourceIsWrittenAtTheFarLeft) {
    // Bold lettering fills a good part of its box, and nothing else is drawn
    // left of the feed cable.
    const int ink = count(kWordLeft, kWordTop, kWordRight, kWordBottom);
    EXPECT_GT(ink, 120);
    EXPECT_LT(ink, (kWordRight - kWordLeft + 1) * (kWordBottom - kWordTop + 1) / 2);
    EXPECT_EQ(count(0, 0, kWordRight, kHeight - 1), ink);
    // Six letters: five gaps of white columns between ink, counted across the
    // baseline row, where the slant does not move them.
    int runs = 0;
    for (int c = kWordLeft; c <= kWordRight; ++c) runs += black(c, kWordBottom) && !black(c - 1, kWordBottom);
    EXPECT_GE(runs, 6);
}

TEST_F(LineFigure, FeedCableIsHatchedAndRunsFromTheWordIntoTheTube) {
    const int cableLeft = kWordRight + 2, cableRight = kTubeLeft - 1;
    // Its extent: x -23 .. -7, y 0.2 .. 3.1.
    EXPECT_TRUE(allWhite(cableLeft, 0, cableRight, kCarriageSpaceBottom));
    EXPECT_TRUE(allWhite(cableLeft - 1, rowOf(0.2) + 1, cableRight, kHeight - 1));
    // Level where it leaves the word, level where it enters the tube, and a
    // checkerboard inside both.
    for (const auto& [c0, r0] : {std::pair{cableLeft + 3, kWordTop}, std::pair{cableRight - 8, rowOf(0.2) - 6}}) {
        SCOPED_TRACE(::testing::Message() << "near column " << c0);
        for (int r = r0; r < r0 + 4; ++r)
            for (int c = c0; c < c0 + 6; ++c) {
                EXPECT_NE(black(c, r), black(c + 1, r)) << "(" << c << ", " << r << ")";
                EXPECT_EQ(black(c, r), black(c + 1, r + 1)) << "(" << c << ", " << r << ")";
            }
    }
    // It meets the tube's left wall between its top and bottom walls.
    EXPECT_GT(count(cableRight, kTubeTop + kWall, cableRight, kTubeBottom - kWall), 4);
    // Each column of it is one unbroken band (outline, hatching, outline).
    for (int c = cableLeft; c <= cableRight; ++c) {
        int first = -1, last = -1;
        for (int r = 0; r < kHeight; ++r)
            if (black(c, r)) {
                if (first < 0) first = r;
                last = r;
            }
        ASSERT_GE(first, 0) << "column " << c;
        EXPECT_TRUE(black(c, first) && black(c, last));
        EXPECT_GE(last - first, 8) << "column " << c;
        for (int r = first; r < last; ++r)
            EXPECT_TRUE(black(c, r) || black(c, r + 1)) << "gap at (" << c << ", " << r << ")";
    }
}

TEST_F(LineFigure, SpaceAboveTheLineIsLeftForTheCarriage) {
    EXPECT_TRUE(allWhite(0, 0, kWidth - 1, kCarriageSpaceBottom));
    // The carriage stands between the posts from 2 to 53 cm: above the tube
    // there is nothing there that it would hide but the tube's top wall.
    EXPECT_TRUE(allWhite(colOf(0), kCarriageSpaceBottom + 1, colOf(55), kTubeTop - 1));
}

}  // namespace
