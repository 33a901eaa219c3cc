// The page's fit to any screen and the hit map of a touch: which control a
// tap at a point of a zoomed layout hits.
#include "midend/hit_map.h"
#include "midend/page_zoom.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using common::ControlRow;
using common::HitTarget;
using common::Kind;
using common::PixelBox;

// In twips (15 a pixel at 100 %): two small buttons 7 pixels apart, a label
// over the right edge of the first, a field below them, a lone button in
// free space and a hidden button beside it.
constexpr ControlRow kTable[] = {
    {"Minus", Kind::Button, "-", 150, 150, 135, 195, 1},     // 10,10 9x13
    {"Plus", Kind::Button, "+", 390, 150, 135, 195, 2},      // 26,10 9x13
    {"Unit", Kind::Label, "mm", 270, 150, 150, 195, -1},     // 18,10 10x13: covers 1 px of each
    {"Field", Kind::TextField, "1", 150, 600, 900, 285, 3},  // 10,40 60x19
    {"Lone", Kind::Button, "Go", 3000, 3000, 135, 195, 4},   // 200,200 9x13
    {"Gone", Kind::Button, "x", 3300, 3000, 135, 195, 5},    // 220,200, hidden
    {"Lamp", Kind::Lamp, "", 3000, 150, 195, 195, -1},       // takes no taps
};
enum { Minus, Plus, Unit, Field, Lone, Gone, Lamp };
const std::vector<bool> kShown = {true, true, true, true, true, false, true};

// A case's name for the test's name: the letters and digits of its words.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name;
    bool upper = true;
    for (const char* p = info.param.what; *p; ++p) {
        const char ch = *p;
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
            name += upper && ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

struct HitCase {
    const char* what;
    int percent;
    double x, y;
    int hit;
};

class HitMap : public testing::TestWithParam<HitCase> {};

TEST_P(HitMap, TapHitsTheNearestControlWithinReach) {
    const HitCase& c = GetParam();
    const std::vector<HitTarget> targets = common::hitTargets(kTable, c.percent, kShown);
    EXPECT_EQ(common::hitAt(targets, c.x, c.y), c.hit) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, HitMap,
    testing::Values(HitCase{"centre of a small button", 100, 14.5, 16.5, Minus},
                    HitCase{"under the label that covers the button's edge", 100, 18.5, 16, Minus},
                    HitCase{"between two buttons, nearer the left", 100, 20.5, 16, Minus},
                    HitCase{"between two buttons, nearer the right", 100, 23.5, 16, Plus},
                    HitCase{"exactly halfway between two buttons: neither", 100, 22.5, 16, -1},
                    HitCase{"8 px right of + hits +, not a far control", 100, 43, 16, Plus},
                    HitCase{"12 px above a button", 100, 14, -2, Minus},
                    HitCase{"13 px above a button: nothing", 100, 14, -3, -1},
                    HitCase{"12 px left of the lone button", 100, 188, 206, Lone},
                    HitCase{"12 px right of the lone button's edge", 100, 221, 206, Lone},
                    HitCase{"a hidden button takes nothing, its neighbour takes its place", 100, 220.5, 206, Lone},
                    HitCase{"diagonal beyond the reach", 100, 200 - 9, 200 - 9, -1},
                    HitCase{"diagonal within the reach", 100, 200 - 8, 200 - 8, Lone},
                    HitCase{"a lamp takes no taps", 100, 206, 16, -1},
                    HitCase{"between the buttons and the field, nearer the field", 100, 14, 34, Field},
                    HitCase{"between the buttons and the field, nearer the button", 100, 14, 26, Minus},
                    HitCase{"at 200 % the boxes double, the reach stays 12 px", 200, 56, 20, Plus},
                    HitCase{"at 200 % just beyond the reach", 200, 400 - 13, 410, -1},
                    HitCase{"at 53 % the boxes shrink, the reach stays 12 px", 53, 60, 60, -1},
                    HitCase{"at 53 % a tap 12 px left of the lone button", 53, 106 - 12, 108, Lone}),
    caseName<HitCase>);

TEST(HitMap, TheLoneButtonsTargetIsAtLeast24By24) {
    const std::vector<HitTarget> targets = common::hitTargets(kTable, 100, kShown);
    // The button is 9 x 13 at (200, 200): its target reaches 12 px beyond each edge.
    int wide = 0;
    for (double x = 150; x < 260; x += 0.5)
        if (common::hitAt(targets, x, 206) == Lone) ++wide;
    int high = 0;
    for (double y = 150; y < 260; y += 0.5)
        if (common::hitAt(targets, 204, y) == Lone) ++high;
    EXPECT_EQ(wide / 2.0, 9 + 24 + 0.5);
    EXPECT_EQ(high / 2.0, 13 + 24 + 0.5);
}

TEST(HitMap, NumbersTheTargetsFromTheWindowsBase) {
    const std::vector<HitTarget> targets = common::hitTargets(kTable, 100, kShown, 40);
    ASSERT_EQ(targets.size(), 4u);
    EXPECT_EQ(targets[0].control, 40 + Minus);
    EXPECT_EQ(targets[3].control, 40 + Lone);
    EXPECT_EQ(targets[3].box, (PixelBox{200, 200, 9, 13}));
    EXPECT_EQ(common::hitAt(targets, 1e300 * 1e300, 0), -1);
}

TEST(HitMap, AMoveOfMoreThanTheSlopIsNoTap) {
    EXPECT_TRUE(common::isTap(0, 0));
    EXPECT_TRUE(common::isTap(6, -8));
    EXPECT_FALSE(common::isTap(0, 10.5));
    EXPECT_FALSE(common::isTap(-8, 7));
}

// The windows of the programs at 100 %, in twips: Vantrel's is 682 pixels wide.
struct FitCase {
    const char* what;
    int widthTwips, heightTwips;
    common::PixelSize available;
    int fit;
};

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, FitsTheWindowWithItsRoom) {
    const FitCase& c = GetParam();
    const common::PixelSize room{24, 48};
    const int fit = common::pageFittingZoom(c.widthTwips, c.heightTwips, room, c.available);
    EXPECT_EQ(fit, c.fit) << c.what;
    if (fit == common::kMinPageZoom) return;  // not even the least zoom fits
    // What it gives fits, and the next percent up does not (below 100 %).
    EXPECT_LE(common::zoomedPixels(c.widthTwips, fit) + room.width, c.available.width) << c.what;
    EXPECT_LE(common::zoomedPixels(c.heightTwips, fit) + room.height, c.available.height) << c.what;
    if (fit < 100) {
        const bool wider = common::zoomedPixels(c.widthTwips, fit + 1) + room.width > c.available.width;
        const bool higher = common::zoomedPixels(c.heightTwips, fit + 1) + room.height > c.available.height;
        EXPECT_TRUE(wider || higher) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Fit,
    testing::Values(FitCase{"a phone upright: fitted to its width", 10230, 6000, {390, 844}, 53},
                    FitCase{"a phone sideways: fitted to its height", 10230, 6000, {844, 390}, 85},
                    FitCase{"a projector just too narrow", 10230, 6000, {683, 512}, 96},
                    FitCase{"a desktop: the largest step", 10230, 6000, {1920, 1080}, 250},
                    FitCase{"just room at 100 %", 10230, 6000, {706, 448}, 100},
                    FitCase{"a tiny frame: the least zoom", 10230, 6000, {100, 100}, common::kMinPageZoom}),
    caseName<FitCase>);

TEST(PageZoom, OpensFittedOnATouchScreenAndNeverLargerThanFits) {
    const struct {
        std::optional<std::string_view> kept;
        bool touch;
        int wanted;
    } cases[] = {
        {std::nullopt, true, common::kFitZoom},  // nothing kept, touch: fit
        {std::nullopt, false, 100},              // nothing kept, a mouse: 100 %
        {"abc", true, 100},                      // a broken kept text: 100 %
        {"", true, 100},
        {"150", true, 150},
        {"75", false, 75},
        {"7", false, 100},
        {"53", false, 100},  // a fitted percent names no step
        {"fit", false, common::kFitZoom},
        {"fit", true, common::kFitZoom},
        {"fit ", true, 100},
        {"FIT", false, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::wantedZoom(c.kept, c.touch), c.wanted) << (c.kept ? std::string(*c.kept) : "(none)");
    EXPECT_EQ(common::pageZoom(0, 150), 150);
    EXPECT_EQ(common::pageZoom(0, 53), 53);
    EXPECT_EQ(common::pageZoom(100, 53), 53);
    EXPECT_EQ(common::pageZoom(125, 250), 125);
    EXPECT_EQ(common::pageZoom(100000, 400), 300);
}

// What the page keeps for a choice reads back as that choice: a step as
// itself, a fit (at any percent it gave) as a fit.
TEST(PageZoom, AKeptChoiceReadsBackAsTheSameChoice) {
    for (int step : common::kPageZoomSteps) {
        EXPECT_EQ(common::keptPageZoom(step), std::to_string(step));
        EXPECT_EQ(common::wantedZoom(common::keptPageZoom(step), false), step);
    }
    EXPECT_EQ(common::keptPageZoom(common::kFitZoom), "fit");
    const int back = common::wantedZoom(common::keptPageZoom(common::kFitZoom), false);
    EXPECT_EQ(back, common::kFitZoom);
    EXPECT_EQ(common::pageZoom(back, 53), 53) << "fitted again on a phone";
    EXPECT_EQ(common::pageZoom(back, 250), 250) << "and on a desktop";
    EXPECT_EQ(common::keptPageZoom(53), "") << "no percent that names no step";
}

TEST(PageZoom, StepsBelow100InThePageOnly) {
    EXPECT_EQ(common::nextPageZoomStep(100, -1), 90);
    EXPECT_EQ(common::nextPageZoomStep(53, -1), 50);
    EXPECT_EQ(common::nextPageZoomStep(53, +1), 67);
    EXPECT_EQ(common::nextPageZoomStep(50, -1), 50);
    EXPECT_EQ(common::nextPageZoomStep(300, +1), 300);
    EXPECT_EQ(common::pageZoomStepOf("75"), 75);
    EXPECT_EQ(common::pageZoomStepOf("53"), 0);
    EXPECT_EQ(common::pageZoomStepOf(" 75"), 0);
    EXPECT_EQ(common::pageBoundedZoom(5), common::kMinPageZoom);
    // The desktop keeps its steps.
    EXPECT_EQ(common::nextZoomStep(100, -1), 100);
    EXPECT_FALSE(common::isZoomStep(75));
}

TEST(PageZoom, SaysTheWindowIsLargerSideways) {
    EXPECT_TRUE(common::largerTurned(10230, 6000, {24, 48}, {390, 844}));
    EXPECT_FALSE(common::largerTurned(10230, 6000, {24, 48}, {844, 390}));
    // A window taller than wide on an upright screen: no larger sideways.
    EXPECT_FALSE(common::largerTurned(6000, 10230, {24, 48}, {390, 844}));
}

}  // namespace
