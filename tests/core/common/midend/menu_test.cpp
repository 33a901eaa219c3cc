// The window menu, its boxes, picture names and kept settings as the core
// gives them to both shells.
#include "midend/dialogs.h"
#include "midend/menu_model.h"
#include "midend/page_zoom.h"
#include "midend/pictures_model.h"
#include "midend/settings_keys.h"
#include "midend/zoom_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using midend::Command;
using midend::MenuEntry;
using midend::ShellKind;

// The state of a menu opened in a shell, over a drawing or not.
midend::MenuState state(ShellKind shell, bool picture = false, bool main = false, int zoom = 100, int fitting = 100) {
    // The caller fills own afterwards where a test needs program entries; this helper sets only
    // the shell, the drawing flags and the two zoom percents.
    midend::MenuState s;
    s.shell = shell;
    s.hasPicture = picture;
    s.pictureIsMain = main;
    s.zoom = zoom;
    s.fittingZoom = fitting;
    return s;
}

// The entries' captions in order, "-" for a separator, "[Zoom" and "]" around the submenu.
std::vector<std::string> captions(const std::vector<MenuEntry>& menu) {
    std::vector<std::string> out;
    for (const MenuEntry& e : menu) {
        // The nested menu comes out flat: a submenu's start and end are ordinary items of the
        // list, so one vector comparison checks the order, the grouping and the nesting together.
        // Flags, keys and values are not compared here; the tests that need them go through
        // find().
        switch (e.kind) {
            case MenuEntry::Kind::Entry:
                out.push_back(e.caption);
                break;
            case MenuEntry::Kind::Separator:
                out.push_back("-");
                break;
            case MenuEntry::Kind::BeginSubmenu:
                out.push_back("[" + e.caption);
                break;
            case MenuEntry::Kind::EndSubmenu:
                out.push_back("]");
                break;
        }
    }
    return out;
}

// Returns the first entry with this caption. Separators and submenu starts are passed over, so
// "Zoom", which captions() shows as "[Zoom", cannot be found here. The result refers into menu, so
// callers keep the menu in a named variable for as long as they use the entry.
const MenuEntry& find(const std::vector<MenuEntry>& menu, const std::string& caption) {
    for (const MenuEntry& e : menu)
        if (e.kind == MenuEntry::Kind::Entry && e.caption == caption) return e;
    // A static object, because the reference returned for a missing caption must outlive the call.
    // ADD_FAILURE marks the test as failed without stopping it, so the caller goes on to compare
    // against this default entry and may report further failures.
    static const MenuEntry none;
    ADD_FAILURE() << "no entry " << caption;
    return none;
}

TEST(WindowMenu, EachShellHasItsPictureEntriesTheProgramsOwnBelowThemAndOneFitCaption) {
    midend::MenuState s = state(ShellKind::Desktop, true, true, 100, 300);
    // Each program entry gives its caption and action number, then optionally the checkable and
    // checked flags and last whether it is enabled. An entry that leaves out the last one is
    // enabled, as "Scales" shows in the next test.
    s.own = {{"Record a sweep", 1}, {"Layer", 2, true, true}};
    // The end that both shells share. Only the desktop list takes it whole; the page has further
    // zoom steps inside the submenu and so joins it later.
    const std::vector<std::string> tail = {"Zoom in", "Zoom out", "[Zoom", "100 %", "125 %",         "150 %",
                                           "200 %",   "250 %",    "300 %", "-",     "Fit to screen", "]",
                                           "-",       "Help",     "About", "-",     "Quit"};
    std::vector<std::string> desktop = {"Copy picture",
                                        "Save picture as\u2026",
                                        "Save window as\u2026",
                                        "Print\u2026",
                                        "-",
                                        "Record a sweep",
                                        "Layer",
                                        "-"};
    desktop.insert(desktop.end(), tail.begin(), tail.end());
    EXPECT_EQ(captions(midend::windowMenu(s)), desktop);
    s.shell = ShellKind::Page;
    // With no program entries the group's closing separator must go too: a single "-" stands
    // between Print and "Zoom in", where the desktop list has "-", two entries and another "-".
    s.own.clear();
    std::vector<std::string> page = {"Copy picture",
                                     "Save picture as PNG\u2026",
                                     "Save picture as SVG\u2026",
                                     "Save window as PNG\u2026",
                                     "Print\u2026",
                                     "-",
                                     "Zoom in",
                                     "Zoom out",
                                     "[Zoom",
                                     "50 %",
                                     "67 %",
                                     "75 %",
                                     "90 %"};
    // Skips "Zoom in", "Zoom out" and "[Zoom", which the page list already holds ahead of its
    // steps below 100 %. The joined submenu then runs 50, 67, 75, 90, 100 and on to 300.
    page.insert(page.end(), tail.begin() + 3, tail.end());
    EXPECT_EQ(captions(midend::windowMenu(s)), page) << "no program entries, no group of them";
}

TEST(WindowMenu, TheProgramsEntriesKeepTheirActionCheckMarkAndEnabledState) {
    midend::MenuState s = state(ShellKind::Desktop);
    s.own = {{"Answer", 4, false, false, false}, {"Scales", 3, true, true}};
    const auto menu = midend::windowMenu(s);
    const MenuEntry& answer = find(menu, "Answer");
    // Program entries share one command, and the value tells them apart: it is the action number
    // given in own, here 4.
    EXPECT_EQ(answer.command, Command::Program);
    EXPECT_EQ(answer.value, 4);
    EXPECT_FALSE(answer.enabled);
    const MenuEntry& scales = find(menu, "Scales");
    // Not exclusive: a program's check mark stands by itself, whereas the zoom steps are checkable
    // and exclusive because just one of them can be the current zoom.
    EXPECT_TRUE(scales.checkable && scales.checked && scales.enabled && !scales.exclusive);
    EXPECT_EQ(scales.value, 3);
}

TEST(WindowMenu, PictureEntriesNeedADrawingAndShowTheirKeysOnlyForTheMainOne) {
    // Three menus for each shell: over no drawing, over a drawing that is not the main one, and
    // over the main one. Having a drawing decides whether the picture entries are enabled; being
    // the main one decides only whether their keys are shown.
    for (ShellKind shell : {ShellKind::Desktop, ShellKind::Page}) {
        // The page has two entries for saving a picture; its PNG one is the counterpart of the
        // desktop's single entry and the one that shows Ctrl+S.
        const std::string save = shell == ShellKind::Desktop ? "Save picture as\u2026" : "Save picture as PNG\u2026";
        const auto none = midend::windowMenu(state(shell));
        EXPECT_FALSE(find(none, "Copy picture").enabled);
        EXPECT_FALSE(find(none, save).enabled);
        EXPECT_TRUE(find(none, "Print\u2026").enabled) << "the whole window";
        const auto other = midend::windowMenu(state(shell, true));
        EXPECT_TRUE(find(other, "Copy picture").enabled);
        EXPECT_EQ(find(other, "Copy picture").keys, "");
        EXPECT_EQ(find(other, save).keys, "");
        EXPECT_EQ(find(other, "Print\u2026").keys, "Ctrl+P") << "Ctrl+P prints the drawing under the pointer";
        const auto main = midend::windowMenu(state(shell, true, true));
        EXPECT_EQ(find(main, "Copy picture").keys, "Ctrl+Shift+C");
        EXPECT_EQ(find(main, save).keys, "Ctrl+S");
        EXPECT_EQ(find(main, "Help").keys, "F1");
    }
}

TEST(WindowMenu, TheBrowserKeepsItsOwnZoomAndQuitKeys) {
    const auto desktop = midend::windowMenu(state(ShellKind::Desktop, false, false, 100, 300));
    const auto page = midend::windowMenu(state(ShellKind::Page, false, false, 100, 300));
    // "125 %" is the counterexample: its keys are empty in both shells, so Ctrl+0 belongs to the
    // 100 % step and not to zoom steps in general.
    const struct {
        const char* caption;
        const char* keys;
    } cases[] = {{"Zoom in", "Ctrl++"}, {"Zoom out", "Ctrl+-"}, {"100 %", "Ctrl+0"}, {"Quit", "Ctrl+Q"}, {"125 %", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(find(desktop, c.caption).keys, c.keys) << c.caption;
        // find() fails the test for a missing caption, so this also demands that the page still
        // offers these entries, Quit among them, and merely shows no key.
        EXPECT_EQ(find(page, c.caption).keys, "") << c.caption;
    }
}

// Zoom in goes to the next step the screen holds; a step it does not hold is
// there but cannot be chosen; Fit to screen sets the largest that fits.
TEST(WindowMenu, ZoomEntriesSetTheStepTheyNameWithinTheScreen) {
    // A disabled entry carries the current zoom as its value. At 150 fitting 150 the next step,
    // 200, is too large, so "Zoom in" is off with value 150, while "Zoom out" leads to 125. At 100
    // "Zoom out" is off because the desktop has no smaller step.
    const struct {
        int zoom, fitting;
        bool in;
        int inTo;
        bool out;
        int outTo;
    } cases[] = {
        {100, 300, true, 125, false, 100}, {150, 300, true, 200, true, 125},   {300, 300, false, 300, true, 250},
        {150, 150, false, 150, true, 125}, {100, 100, false, 100, false, 100},
    };
    for (const auto& c : cases) {
        const auto menu = midend::windowMenu(state(ShellKind::Desktop, false, false, c.zoom, c.fitting));
        const std::string at = std::to_string(c.zoom) + " % fitting " + std::to_string(c.fitting);
        EXPECT_EQ(find(menu, "Zoom in").enabled, c.in) << at;
        EXPECT_EQ(find(menu, "Zoom in").value, c.inTo) << at;
        EXPECT_EQ(find(menu, "Zoom out").enabled, c.out) << at;
        EXPECT_EQ(find(menu, "Zoom out").value, c.outTo) << at;
        EXPECT_EQ(find(menu, "Fit to screen").value, c.fitting) << at;
        for (int step : common::kZoomSteps) {
            const MenuEntry& e = find(menu, std::to_string(step) + " %");
            EXPECT_EQ(e.command, Command::Zoom);
            EXPECT_EQ(e.value, step);
            EXPECT_TRUE(e.checkable && e.exclusive);
            // At 150 fitting 150 the 150 entry is checked and enabled, 100 and 125 are enabled but
            // unchecked, and 200 and above are disabled. The comparison is "at most", so a step
            // that fits exactly can be chosen.
            EXPECT_EQ(e.checked, step == c.zoom) << at << " step " << step;
            EXPECT_EQ(e.enabled, step <= c.fitting) << at << " step " << step;
        }
    }
}

// The page's zoom entries go through the page's steps, those below 100 %
// too, for a window fitted to a small screen; its Fit to screen fits and
// keeps fitting, whatever percent that gives.
TEST(WindowMenu, ThePagesZoomEntriesSetThePagesStepsAndFit) {
    // The zoom need not be a step here. From 53 "Zoom out" goes to 50, but "Zoom in" would need
    // 67, more than the 53 that fits, and is off. At 90 fitting 96 the next step, 100, is too
    // large as well. At 30, below the smallest step, both are off and keep the value 30.
    const struct {
        int zoom, fitting;
        bool in;
        int inTo;
        bool out;
        int outTo;
    } cases[] = {
        {100, 300, true, 125, true, 90}, {53, 53, false, 53, true, 50},  {90, 96, false, 90, true, 75},
        {50, 50, false, 50, false, 50},  {30, 30, false, 30, false, 30}, {300, 300, false, 300, true, 250},
    };
    for (const auto& c : cases) {
        const auto menu = midend::windowMenu(state(ShellKind::Page, false, false, c.zoom, c.fitting));
        const std::string at = std::to_string(c.zoom) + " % fitting " + std::to_string(c.fitting);
        EXPECT_EQ(find(menu, "Zoom in").enabled, c.in) << at;
        EXPECT_EQ(find(menu, "Zoom in").value, c.inTo) << at;
        EXPECT_EQ(find(menu, "Zoom out").enabled, c.out) << at;
        EXPECT_EQ(find(menu, "Zoom out").value, c.outTo) << at;
        // The page's entry carries the marker kFitZoom, where the desktop's carries the fitting
        // percent itself. A percent such as 53 names no step and could not be kept as a choice;
        // the marker is kept as "fit" and fitted anew for the screen at hand.
        EXPECT_EQ(find(menu, "Fit to screen").value, common::kFitZoom) << at;
        EXPECT_TRUE(find(menu, "Fit to screen").enabled) << at;
        for (int step : common::kPageZoomSteps) {
            const MenuEntry& e = find(menu, std::to_string(step) + " %");
            EXPECT_EQ(e.value, step);
            // For a fitted zoom of 53 or 30 this expects no step to be checked, since none equals
            // it.
            EXPECT_EQ(e.checked, step == c.zoom) << at << " step " << step;
            EXPECT_EQ(e.enabled, step <= c.fitting) << at << " step " << step;
        }
    }
}

// The letter's case follows Caps Lock as well as Shift, so it cannot tell whether Shift is down;
// the shift flag decides. "S" with Ctrl alone saves, but with Ctrl and Shift it does nothing. An
// additional modifier also cancels a key: Ctrl+Alt+P and Ctrl+F1 give None.
TEST(WindowKeys, CopySaveAndPrintAreControlKeysInEitherCaseAndF1IsHelp) {
    const struct {
        const char* key;
        bool ctrl, shift, alt;
        Command want;
    } cases[] = {
        {"s", true, false, false, Command::SavePicturePng},
        {"S", true, false, false, Command::SavePicturePng},  // Caps Lock
        {"S", true, true, false, Command::None},
        {"s", false, false, false, Command::None},
        {"C", true, true, false, Command::CopyPicture},
        {"c", true, true, false, Command::CopyPicture},  // Caps Lock with Shift
        {"c", true, false, false, Command::None},        // the field's copy
        {"p", true, false, false, Command::Print},
        {"P", true, false, false, Command::Print},
        {"p", true, false, true, Command::None},
        {"F1", false, false, false, Command::Help},
        {"F1", true, false, false, Command::None},
        {"F2", false, false, false, Command::None},
        {"Tab", false, false, false, Command::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(midend::windowKey(c.key, c.ctrl, c.shift, c.alt), c.want)
            << c.key << (c.ctrl ? " ctrl" : "") << (c.shift ? " shift" : "") << (c.alt ? " alt" : "");
}

TEST(Dialogs, TheReplaceQuestionAndTheFailuresSayWhatTheDesktopSaid) {
    const midend::Dialog replace = midend::replaceQuestion("a.png");
    EXPECT_EQ(replace.kind, midend::Dialog::Kind::YesNo);
    EXPECT_EQ(replace.title, "File exists");
    EXPECT_EQ(replace.text, "\"a.png\" already exists.\nDo you want to replace it?");
    // The last argument adds the sentence about the kept file to a picture's message. The reason
    // passed in stands on its own line between the failure and that sentence.
    EXPECT_EQ(midend::notSaved(midend::Failed::Picture, "/t/a.png", "Disk full.", true).text,
              "Could not save \"/t/a.png\".\nDisk full.\nThe file that was there is kept as it was.");
    EXPECT_EQ(midend::notSaved(midend::Failed::Picture, "/t/a.png", "Disk full.", false).title, "Picture not saved");
    const midend::Dialog print = midend::notSaved(midend::Failed::Print, "/t/a.pdf", "No room.", false);
    EXPECT_EQ(print.title, "Not printed");
    EXPECT_EQ(print.text, "Could not print to \"/t/a.pdf\".\nNo room.");
    // A sweep's message leaves out the sentence about the kept file even though the last argument
    // is true, unlike a picture's.
    const midend::Dialog sweep = midend::notSaved(midend::Failed::Sweep, "/t/s.csv", "No room.", true);
    EXPECT_EQ(sweep.title, "Sweep not saved");
    EXPECT_EQ(sweep.text, "Could not save \"/t/s.csv\".\nNo room.");
    // Only the ellipsis at the end of a menu caption is dropped, so the same text can head the box
    // it opens; a caption without one comes back unchanged, as the last check shows.
    EXPECT_EQ(midend::titleOf("Exercise with hidden loads\u2026"), "Exercise with hidden loads");
    EXPECT_EQ(midend::helpTitle("Orbisk"), "Orbisk Help");
    EXPECT_EQ(midend::aboutTitle("Orbisk"), "About Orbisk");
    EXPECT_EQ(midend::titleOf("Record a sweep"), "Record a sweep");
}

TEST(Pictures, DrawingsAndWindowsAreNamedForWhatTheyShow) {
    EXPECT_EQ(midend::pictureName("Slide"), "line");
    EXPECT_EQ(midend::pictureName("Meter"), "meter");
    EXPECT_EQ(midend::pictureName("SC"), "chart");
    EXPECT_EQ(midend::pictureName("Plotbox"), "waves");
    EXPECT_EQ(midend::pictureName("SweepPlot"), "sweep");
    // An inner capital becomes a hyphen and a small letter here, while windowPictureName below
    // turns "SweepWindow" into small letters without a hyphen.
    EXPECT_EQ(midend::pictureName("BlankChart"), "blank-chart");
    EXPECT_EQ(midend::windowPictureName("Form1"), "window");
    EXPECT_EQ(midend::windowPictureName("SweepWindow"), "sweepwindow");
    // The name is program, hyphen, what, and an empty program takes its hyphen with it. Characters
    // such as / : * ? each become an underscore, a run of blanks becomes one and a blank at the
    // end goes. Leading dots are dropped, so ".profile" gives no hidden file, but a final dot
    // stays: "...chart." becomes "chart." and then "chart..png". When nothing is left, the name is
    // "picture".
    const struct {
        const char* program;
        const char* what;
        const char* file;
    } cases[] = {
        {"vantrel", "line", "vantrel-line.png"},
        {"orbisk", "a/b: c*?", "orbisk-a_b_ c__.png"},
        {"", "smith", "smith.png"},
        {"", ".profile", "profile.png"},
        {"", "..", "picture.png"},
        {"", "...chart.", "chart..png"},
        {"", "", "picture.png"},
        {"travel", "two   blanks ", "travel-two blanks.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(midend::pictureFileName(c.program, c.what, ".png"), c.file) << c.what;
}

TEST(Pictures, TheMainDrawingIsTheLargestVisibleSurfaceOfTheTable) {
    using common::Kind;
    // The two largest rows are decoys: "Field" has the greatest area but is no Surface, and
    // "Hidden", at 4,500,000 the largest Surface, is left out by the visibility test. "Large" and
    // "Same" tie at 1,350,000 with their sides swapped, so the area decides and not the width or
    // the height.
    constexpr common::ControlRow table[] = {
        {"Field", Kind::TextField, "", 0, 0, 9000, 9000, 0},   {"Small", Kind::Surface, "", 0, 0, 300, 300, 1},
        {"Large", Kind::Surface, "", 600, 0, 1500, 900, 2},    {"Same", Kind::Surface, "", 600, 0, 900, 1500, 3},
        {"Hidden", Kind::Surface, "", 0, 1000, 3000, 1500, 4},
    };
    EXPECT_EQ(midend::mainDrawing(table, [](int i) { return i != 4; }), 2) << "the first of equal areas";
    // Row 0 is visible and far larger, yet the text field is passed over and the small surface
    // wins. The result is a row's index in the table.
    EXPECT_EQ(midend::mainDrawing(table, [](int i) { return i == 1 || i == 0; }), 1);
    // With no visible surface the result is -1, which must be checked before it is used as an
    // index.
    EXPECT_EQ(midend::mainDrawing(table, [](int) { return false; }), -1);
}

TEST(Settings, AKeptZoomIsExactlyTheDigitsOfAStepAndALayerIsOnOnlyForOne) {
    // The zoom key's check is the zoom steps' own (midend/zoom_layout.h).
    EXPECT_EQ(common::zoomStepOf("150"), 150);
    EXPECT_EQ(common::zoomStepOf("300"), 300);
    // Zero means refused and can't be mistaken for a step. The text must match exactly: a leading
    // zero or a blank around 150 is refused, and so is "2e2", although a lenient number reader
    // would take it for the step 200. Plain numbers such as 175 fail because they name no step.
    for (const char* refused : {"", "0150", "150 ", " 150", "2e2", "7", "175", "-150", "100000", "150150"})
        EXPECT_EQ(common::zoomStepOf(refused), 0) << '"' << refused << '"';
    EXPECT_TRUE(midend::settingOn(std::string("1")));
    // The first value is an empty optional, so a layer with nothing kept is off. Neither "true"
    // nor a "1" followed by a blank counts as on: the text is compared whole, without trimming.
    for (const std::optional<std::string>& off : {std::optional<std::string>(), std::optional<std::string>("0"),
                                                  std::optional<std::string>("true"), std::optional<std::string>("1 ")})
        EXPECT_FALSE(midend::settingOn(off));
}

}  // namespace
