// The mid-end's rules between the user and a window: the order of LostFocus
// and Click, the guards of disabled and hidden controls, a dialog's keys,
// the tab order, and the zoom steps and pixel sizes of the layout.
#include "midend/events.h"
#include "midend/tab_order.h"
#include "midend/zoom_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using common::ControlId;
using common::ControlRow;
using common::FormEvents;
using common::Kind;

// Tab indexes out of the table's order, a hidden field, a label and a lamp
// with tab indexes of their own, two controls sharing an index.
constexpr ControlRow kTable[] = {
    {"Caption", Kind::Label, "Caption", 0, 0, 900, 255, 3},
    {"Field", Kind::TextField, "20.0", 0, 300, 900, 285, 2},
    {"Secret", Kind::TextField, "1", 0, 600, 900, 285, 1, common::kDefaultColor, common::Hidden},
    {"Other", Kind::TextField, "x", 0, 900, 900, 285, 4},
    {"Go", Kind::Button, "Go", 0, 1200, 900, 255, 0},
    {"Lamp", Kind::Lamp, "", 0, 1500, 255, 165, 5},
    {"List", Kind::List, "", 0, 1800, 900, 900, 6},
    {"Cancel", Kind::Button, "Cancel", 0, 2700, 900, 255, 6},
};
constexpr ControlId kField{1}, kSecret{2}, kOther{3}, kGo{4}, kList{6}, kCancel{7};

class Events : public testing::Test {
protected:
    Events() : model(kTable), events(kTable, model) {
        events.onLostFocus(kField, [this] { log += "lost(focus " + name(model.focus()) + ") "; });
        events.onLostFocus(kOther, [this] { log += "lost-other "; });
        events.onClick(kGo, [this] { log += "go "; });
        events.onClick(kCancel, [this] { log += "cancel "; });
        events.onClick(kList, [this] { log += "list(" + std::string(model.selectedText(kList)) + ") "; });
        model.setEntries(kList, {"open", "short"});
        model.setFocus(events.firstFocus());
    }
    static std::string name(ControlId id) { return id.index < 0 ? "none" : kTable[id.index].name; }
    std::vector<std::string> tabRound(ControlId from, bool backward, int steps) const {
        std::vector<std::string> names;
        for (int i = 0; i < steps; ++i) names.push_back(name(from = events.nextFocus(from, backward)));
        return names;
    }
    common::FormModel model;
    FormEvents events;
    std::string log;
};

TEST_F(Events, TheFieldLeftRunsItsLostFocusBeforeTheClickOfTheButtonThatTookTheFocus) {
    events.focusTo(kField);
    EXPECT_EQ(log, "") << "a move from a button runs nothing";
    // The press gives the button the focus, its release clicks it.
    events.focusTo(kGo);
    events.click(kGo);
    EXPECT_EQ(log, "lost(focus Go) go ") << "the model holds the new focus when LostFocus runs";
    log.clear();
    events.focusTo(kGo);
    events.focusMoved(kField, kField);
    EXPECT_EQ(log, "") << "no move, no LostFocus";
    // A field left for a place of the window that is no control keeps the model's focus.
    events.focusMoved(kOther, ControlId{});
    EXPECT_EQ(log, "lost-other ");
    EXPECT_EQ(model.focus(), kGo);
}

TEST_F(Events, AClickOnADisabledOrHiddenControlNeverReachesTheHandler) {
    model.setEnabled(kGo, false);
    events.click(kGo);
    model.setEnabled(kGo, true);
    model.setVisible(kCancel, false);
    events.click(kCancel);
    EXPECT_EQ(log, "");
    events.click(kGo);
    EXPECT_EQ(log, "go ") << "enabled again, it clicks";
    events.end();
    events.click(kGo);
    events.focusMoved(kField, kGo);
    EXPECT_EQ(log, "go ") << "nothing runs once the window ended";
}

TEST_F(Events, ADisabledOrHiddenControlTakesNoChange) {
    EXPECT_TRUE(events.edited(kField, "21"));
    EXPECT_FALSE(events.edited(kSecret, "2"));
    model.setEnabled(kList, false);
    EXPECT_FALSE(events.chosen(kList, 1));
    model.setEnabled(kList, true);
    EXPECT_TRUE(events.chosen(kList, 1));
    events.click(kList);
    EXPECT_EQ(model.text(kField), "21");
    EXPECT_EQ(model.text(kSecret), "1");
    EXPECT_EQ(log, "list(short) ");
}

TEST_F(Events, TheUsersOwnChangesAreReportedAsSuch) {
    std::vector<bool> reported;
    model.setListener([&](ControlId, common::FormModel::Change) { reported.push_back(events.reporting()); });
    events.onLostFocus(kField, [this] { model.setText(kOther, "checked"); });
    events.edited(kField, "22");
    events.focusTo(kField);
    events.focusTo(kGo);
    // The typed text and both moves are the user's; the check's write is the program's.
    EXPECT_EQ(reported, (std::vector<bool>{true, true, true, false}));
}

TEST_F(Events, ReturnChecksTheFieldWithTheFocusAndPressesOkEscapePressesCancel) {
    EXPECT_FALSE(events.key(FormEvents::Key::Return)) << "a window without dialog keys takes none";
    events.setDialogKeys(kGo, kCancel);
    events.focusTo(kField);
    EXPECT_TRUE(events.key(FormEvents::Key::Return));
    EXPECT_EQ(log, "lost(focus Field) go ") << "the check as a move would run it, the focus staying";
    events.focusTo(kList);
    log.clear();
    EXPECT_TRUE(events.key(FormEvents::Key::Return));
    EXPECT_TRUE(events.key(FormEvents::Key::Escape));
    EXPECT_EQ(log, "go cancel ");
    log.clear();
    model.setEnabled(kGo, false);
    EXPECT_TRUE(events.key(FormEvents::Key::Return));
    EXPECT_EQ(log, "") << "a disabled OK is not pressed by its key either";
}

TEST_F(Events, TabGoesRoundTheTabOrderPastControlsThatCannotTakeTheFocus) {
    // Labels, lamps and hidden controls are not in it; equal indexes keep the table's order.
    EXPECT_EQ(events.tabOrder(), (std::vector<int>{4, 1, 3, 6, 7}));
    EXPECT_EQ(common::tabPosition(events.tabOrder(), kGo), 1);
    EXPECT_EQ(common::tabPosition(events.tabOrder(), kSecret), 0);
    EXPECT_EQ(name(events.firstFocus()), "Go");
    EXPECT_EQ(tabRound(kGo, false, 5), (std::vector<std::string>{"Field", "Other", "List", "Cancel", "Go"}));
    EXPECT_EQ(tabRound(kGo, true, 2), (std::vector<std::string>{"Cancel", "List"}));
    EXPECT_EQ(name(events.nextFocus(ControlId{}, false)), "Go");
    EXPECT_EQ(name(events.nextFocus(ControlId{}, true)), "Cancel");
    model.setEnabled(kOther, false);
    model.setVisible(kList, false);
    EXPECT_FALSE(events.canFocus(kOther));
    EXPECT_TRUE(events.canFocus(kField));
    EXPECT_EQ(tabRound(kField, false, 3), (std::vector<std::string>{"Cancel", "Go", "Field"}));
    EXPECT_EQ(name(events.nextFocus(kOther, false)), "Go") << "from a control that cannot take it, as from none";
    for (ControlId id : {kGo, kField, kCancel}) model.setEnabled(id, false);
    EXPECT_EQ(name(events.nextFocus(kGo, false)), "none");
}

TEST(ZoomLayout, TheLargestStepThatFitsTheFreeArea) {
    // A window of 9855 x 4260 twips (657 x 284 pixels at 100 %).
    struct Case {
        common::PixelSize frame, available;
        int zoom;
    };
    const Case cases[] = {
        {{0, 0}, {657, 284}, 100},    {{0, 0}, {656, 284}, 100},    {{24, 48}, {1280, 720}, 150},
        {{24, 48}, {1338, 616}, 200}, {{24, 48}, {1337, 616}, 150}, {{8, 29}, {1280, 1024}, 150},
        {{0, 0}, {1971, 852}, 300},   {{0, 0}, {5000, 400}, 125},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::fittingZoom(9855, 4260, c.frame, c.available), c.zoom)
            << c.available.width << "x" << c.available.height << " less " << c.frame.width << "x" << c.frame.height;
}

TEST(ZoomLayout, AKeptZoomIsExactlyTheDigitsOfAStep) {
    for (const char* text : {"100", "125", "300"}) EXPECT_TRUE(common::isZoomStep(common::zoomStepOf(text))) << text;
    for (const char* text : {"", "0", "110", " 150", "150 ", "+150", "0150", "150.0", "1e2", "400"})
        EXPECT_EQ(common::zoomStepOf(text), 0) << "[" << text << "]";
}

TEST(ZoomLayout, FontsAndFramesGrowWithTheZoom) {
    EXPECT_EQ(common::controlFontPixels(0, 100), 11);
    EXPECT_EQ(common::controlFontPixels(common::Bold, 150), 17);  // 16.5 rounded up
    EXPECT_EQ(common::controlFontPixels(common::LargeBold, 125), 16);
    // A list's row is the layout's, not a browser's font metrics: 13 px at 100 %.
    EXPECT_EQ(common::listRowPixels(100), 13);
    EXPECT_EQ(common::listRowPixels(150), 20);  // 19.5 rounded up
    EXPECT_EQ(common::framePixels(1.0), 2);
    EXPECT_EQ(common::framePixels(1.25), 3);  // 2.5 rounded away from zero
    EXPECT_EQ(common::framePixels(0.25), 1);
    // Controls that touch in the table still touch zoomed.
    const common::PixelBox a = common::zoomedBox(120, 120, 735, 285, 125),
                           b = common::zoomedBox(855, 120, 735, 285, 125);
    EXPECT_EQ(a.left + a.width, b.left);
    EXPECT_EQ(common::zoomedBox(120, 120, 735, 285, 100), (common::PixelBox{8, 8, 49, 19}));
}

}  // namespace
