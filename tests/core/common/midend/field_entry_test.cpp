// How a window's fields take what is typed: the keyboard and Enter of a
// touch screen, and the note beside a number field that holds a comma.
#include "midend/events.h"
#include "midend/field_entry.h"
#include "midend/zoom_layout.h"

#include "measure_load.h"
#include "measured_load_dialog.h"
#include "orbisk_controls.h"
#include "travel_controls.h"
#include "vantrel_controls.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

using common::commaNote;
using common::ControlId;
using common::ControlRow;
using common::FieldEntry;
using common::FormEvents;

struct NoteCase {
    const char* text;
    const char* note;  // "" for none
};

TEST(CommaNote, ShownOnlyWhereAPointWasMeant) {
    const NoteCase cases[] = {
        {"0,5", "Read as 0; use a point: 0.5"},
        {"10,497", "Read as 10; use a point: 10.497"},
        {" 0 ,5 ", "Read as 0; use a point: 0.5"},  // blanks are skipped, as the rule skips them
        {"-1,25", "Read as -1; use a point: -1.25"},
        {"-0,5", "Read as 0; use a point: -0.5"},  // no minus zero
        {",5", "Read as 0; use a point: .5"},
        {"+2,5E3", "Read as 2; use a point: +2.5E3"},
        {"1,000", "Read as 1; use a point: 1.000"},
        {"1,5,5", "Read as 1; use a point: 1.5,5"},
        {"0.5", ""},    // the point as meant
        {"0.5,3", ""},  // a point already: the comma means something else
        {"5,", ""},     // no digit after it: the number read is the one typed
        {"5, x", ""},
        {"1E3,5", ""},  // the comma after an exponent
        {"&H1,5", ""},
        {"Y", ""},
        {"", ""},
        {",", ""},
    };
    for (const NoteCase& c : cases) EXPECT_EQ(commaNote(c.text).text(), c.note) << '"' << c.text << '"';
    const common::FieldNote two = commaNote("0,5");
    EXPECT_EQ(two.lines(2), "Read as 0;\nuse a point: 0.5");
    EXPECT_EQ(two.lines(3), "Read as 0;\nuse a point:\n0.5");
}

struct Window {
    const char* name;
    const common::WindowRow& row;
    std::span<const ControlRow> controls;
};
const Window kWindows[] = {
    {"Vantrel", vantrel::kWindow, vantrel::kControls},
    {"Vantrel's lab", vantrel::loadform::kWindow, vantrel::loadform::kControls},
    {"Orbisk", orbisk::kWindow, orbisk::kControls},
    {"Orbisk's measured load", orbisk::kMeasuredLoadWindow, orbisk::kMeasuredLoadControls},
    {"Travel", travel::kWindow, travel::kControls},
};

const ControlRow& rowOf(std::span<const ControlRow> rows, const char* name) {
    for (const ControlRow& r : rows)
        if (std::string(r.name) == name) return r;
    ADD_FAILURE() << name;
    return rows[0];
}

TEST(FieldEntry, KeyboardsOfTheWindowsFields) {
    struct Case {
        std::span<const ControlRow> rows;
        const char* field;
        FieldEntry entry;
        const char* mode;
    } cases[] = {
        {travel::kControls, "magGamma", FieldEntry::Number, "decimal"},
        {travel::kControls, "Speed", FieldEntry::Number, "decimal"},
        {travel::kControls, "PlotToT", FieldEntry::Text, "text"},
        {travel::kControls, "plotSWR", FieldEntry::Text, "text"},
        {travel::kControls, "VoltSWR", FieldEntry::Reading, "decimal"},
        {orbisk::kControls, "Realvalue", FieldEntry::Number, "decimal"},
        {orbisk::kControls, "ZrR", FieldEntry::Reading, "decimal"},
        {orbisk::kMeasuredLoadControls, "MeasCm", FieldEntry::Reading, "decimal"},
        {vantrel::kControls, "PositionVar", FieldEntry::Number, "decimal"},
        {vantrel::kControls, "Emeas", FieldEntry::Number, "decimal"},  // Store Reference reads it
        {vantrel::kControls, "VSWR", FieldEntry::Reading, "decimal"},
        {vantrel::loadform::kControls, "SwrAtMinimum", FieldEntry::Number, "decimal"},
        {vantrel::loadform::kControls, "MinimumZ", FieldEntry::Reading, "decimal"},
        {vantrel::kControls, "StoreRef", FieldEntry::None, nullptr},
    };
    for (const Case& c : cases) {
        const ControlRow& r = rowOf(c.rows, c.field);
        EXPECT_EQ(common::fieldEntry(r), c.entry) << c.field;
        EXPECT_STREQ(common::inputModeOf(r), c.mode) << c.field;
    }
    EXPECT_STREQ(common::enterKeyHintOf(rowOf(travel::kControls, "magGamma"), false), "next");
    EXPECT_STREQ(common::enterKeyHintOf(rowOf(orbisk::kMeasuredLoadControls, "MeasCm"), true), "done");
    EXPECT_EQ(common::enterKeyHintOf(rowOf(travel::kControls, "cmdPlot"), false), nullptr);
}

bool overlaps(const common::TwipBox& a, const ControlRow& c) {
    return a.left < c.left + c.width && c.left < a.left + a.width && a.top < c.top + c.height &&
           c.top < a.top + a.height;
}

// Every number field of every window finds a place for a likely note, clear
// of the other controls and inside the window: beside the field where the
// window has room there (Travel), else at the free room nearest to it.
TEST(NotePlace, BesideEveryNumberFieldClearOfTheOthers) {
    // "Read as 10; use a point: 10.497" in the windows' 11-pixel font (about 5.5 pixels a character).
    const int widths[3] = {170, 105, 66}, line = 13;
    for (const Window& w : kWindows)
        for (size_t i = 0; i < w.controls.size(); ++i) {
            if (common::fieldEntry(w.controls[i]) != FieldEntry::Number || (w.controls[i].flags & common::Hidden))
                continue;
            const ControlRow& f = w.controls[i];
            const common::TwipBox b =
                common::notePlace(w.controls, w.row, ControlId{static_cast<int>(i)}, widths, line).box;
            SCOPED_TRACE(std::string(w.name) + " " + f.name);
            EXPECT_GE(b.left, 0);
            EXPECT_GE(b.top, 0);
            EXPECT_LE(b.left + b.width, w.row.width);
            EXPECT_LE(b.top + b.height, w.row.height);
            for (const ControlRow& c : w.controls) EXPECT_FALSE(overlaps(b, c)) << c.name;
            if (std::string(w.name) != "Travel") continue;
            const int near = 4 * common::kTwipsPerPixel;
            EXPECT_TRUE(b.left < f.left + f.width + near && f.left - near < b.left + b.width &&
                        b.top < f.top + f.height + near && f.top - near < b.top + b.height)
                << b.left << "," << b.top << " " << b.width << "x" << b.height;
        }
}

TEST(NotePlace, RightOfTheFieldWhereThereIsRoom) {
    const ControlRow rows[] = {
        {"A", common::Kind::TextField, "", 150, 150, 750, 285, 0},
        {"B", common::Kind::Button, "", 150, 600, 750, 255, 1},
    };
    const common::WindowRow window{"", 0, 6000, 1500, false};
    const int widths[3] = {100, 60, 40};
    // 2 px right, centred on the field's height, one line.
    EXPECT_EQ(common::notePlace(rows, window, ControlId{0}, widths, 13), (common::NotePlace{{930, 195, 1530, 195}, 1}));
    // Another note standing there already, and no room below the field
    // before the button: at the field's upper right corner, over the other note.
    const common::TwipBox standing[] = {{930, 195, 1530, 195}};
    EXPECT_EQ(common::notePlace(rows, window, ControlId{0}, widths, 13, standing).box,
              (common::TwipBox{900, 0, 1530, 195}));
}

// The note stands from the field's leaving until it is next left without a
// comma; Enter moves on as Tab where no default button takes it.
TEST(FieldEvents, NoteMadeOnLeavingAndEnterMovesOn) {
    common::FormModel model(travel::kControls);
    FormEvents events(travel::kControls, model);
    std::vector<std::string> heard;
    events.onNote([&](ControlId id) { heard.push_back(events.note(id).text()); });
    std::string log;
    events.onLostFocus(travel::id::Reps, [&] { log += "reps(" + events.note(travel::id::Reps).text() + ")"; });

    events.focusTo(travel::id::magGamma);
    events.edited(travel::id::magGamma, "0,5");
    EXPECT_TRUE(events.note(travel::id::magGamma).empty());  // not while typing
    events.focusTo(travel::id::angGamma);
    EXPECT_EQ(events.note(travel::id::magGamma).text(), "Read as 0; use a point: 0.5");
    events.focusTo(travel::id::magGamma);
    events.focusTo(travel::id::angGamma);  // left again with the same text: no news
    events.edited(travel::id::magGamma, "0.5");
    EXPECT_EQ(events.note(travel::id::magGamma).text(), "Read as 0; use a point: 0.5");
    events.focusTo(travel::id::magGamma);
    events.focusTo(travel::id::angGamma);
    EXPECT_TRUE(events.note(travel::id::magGamma).empty());
    EXPECT_EQ(heard, (std::vector<std::string>{"Read as 0; use a point: 0.5", ""}));

    // A text field gets no note; the note is made before the field's LostFocus runs.
    events.focusTo(travel::id::PlotToT);
    events.edited(travel::id::PlotToT, "1,5");
    events.focusTo(travel::id::Reps);
    EXPECT_TRUE(events.note(travel::id::PlotToT).empty());
    events.edited(travel::id::Reps, "2,0");
    events.focusTo(travel::id::Speed);
    EXPECT_EQ(log, "reps(Read as 2; use a point: 2.0)");

    // Enter: on in the tab order, as Tab; nowhere from a button.
    EXPECT_EQ(events.enterMoves(travel::id::magGamma), events.nextFocus(travel::id::magGamma, false));
    EXPECT_EQ(events.enterMoves(travel::id::magGamma), travel::id::angGamma);
    EXPECT_EQ(events.enterMoves(travel::id::cmdPlot), ControlId{});
}

TEST(FieldEvents, DialogsEnterPressesOkAfterTheNoteIsMade) {
    common::FormModel model(vantrel::loadform::kControls);
    FormEvents events(vantrel::loadform::kControls, model);
    using namespace vantrel::loadform;
    std::string log;
    events.onClick(id::HandOver, [&] { log += "ok(" + events.note(id::LoadAt).text() + ")"; });
    events.setDialogKeys(id::HandOver, ControlId{});
    events.focusTo(id::LoadAt);
    events.edited(id::LoadAt, "62,5");
    EXPECT_EQ(events.enterMoves(id::LoadAt), ControlId{});  // Enter is the dialog's
    EXPECT_TRUE(events.key(FormEvents::Key::Return));
    EXPECT_EQ(log, "ok(Read as 62; use a point: 62.5)");
}

}  // namespace
