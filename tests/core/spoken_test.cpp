// What a screen reader hears, without a window: the announcements of the
// readouts a handler changed (and not of a field the student types in), and
// the drawings' descriptions of the three programs in a few states.
#include "midend/speech.h"

#include "measured_load_dialog.h"
#include "orbisk_logic.h"
#include "orbisk_spoken.h"
#include "choose_entry.h"
#include "recording_canvas.h"
#include "travel_logic.h"
#include "travel_spoken.h"
#include "vantrel_logic.h"
#include "vantrel_spoken.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using coretest::RecordingCanvas;

// Stubs the three shell calls with empty bodies, so the handlers run without a window and the only
// effects left to observe are those on the form and the two canvases.
class QuietShell : public vantrel::VantrelShell {
public:
    void LoadLineFigure() override {}
    void DoEvents() override {}
    void End() override {}
};

// The constructor body runs after all members are built, so speech already exists when start()
// fills the form. Each test therefore begins with a started program from which no announcement has
// been taken yet.
class VantrelSpeech : public testing::Test {
protected:
    VantrelSpeech() { logic.start(); }
    // Selecting the entry and running its handler are two separate steps here. With a name that
    // matches no entry the selection stays as it was, but LoadClick still runs on it.
    void choose(std::string_view name) {
        chooseEntry(form, vantrel::id::Load, name);
        logic.LoadClick();
    }
    // Declaration order matters: members are initialised from top to bottom, and logic is handed
    // the form, both canvases and the shell, so it must come after them.
    common::FormModel form{vantrel::kControls};
    RecordingCanvas Slide{"Slide"}, Meter{"Meter"};
    QuietShell shell;
    vantrel::VantrelLogic logic{form, Slide, Meter, shell};
    // The callback reaches logic through the fixture, so a drawing's description is formed from
    // the state at the time of asking, not at construction.
    common::Speech speech{vantrel::kControls, form, vantrel::kSpokenReadouts,
                          [this](common::ControlId id) { return logic.describe(id); }};
};

TEST_F(VantrelSpeech, AProbeStepAnnouncesTheNewReadoutsOnce) {
    EXPECT_EQ(speech.announcement(), "") << "what the window shows at the start is not announced";
    choose("WN3");
    // Kept in a variable because asking consumes the changes: a second call returns an empty
    // string, as checked below.
    const std::string first = speech.announcement();
    const std::string said = "SWR " + common::spokenText(form.text(vantrel::id::VSWR)) + "; Voltage " +
                             common::spokenText(form.text(vantrel::id::Emeas));
    // rfind with position 0 can match only at the start, so this is a prefix test: SWR comes
    // first, then Voltage, and whatever else changed may follow.
    EXPECT_EQ(first.rfind(said, 0), 0u) << first;
    EXPECT_NE(first.find("Meter: The needle"), std::string::npos) << first;
    EXPECT_EQ(speech.announcement(), "") << "nothing changed since";
    // The old text is saved before the click so that the step can be shown to have changed it;
    // with an equal text there would be no SWR to announce.
    const std::string swr = form.text(vantrel::id::VSWR);
    logic.incCMClick();
    ASSERT_NE(form.text(vantrel::id::VSWR), swr);
    // The closing semicolon makes the whole value match: a longer number starting with the same
    // digits would fail.
    EXPECT_EQ(speech.announcement().rfind("SWR " + common::spokenText(form.text(vantrel::id::VSWR)) + ";", 0), 0u);
}

TEST_F(VantrelSpeech, TheLampsAreSaidLitOrNot) {
    // Takes whatever is pending, so that the exact comparisons below see the lamp alone.
    speech.announcement();
    form.setFill(vantrel::id::PeakLight, colors::Red);
    EXPECT_EQ(speech.announcement(), "Max lamp lit");
    form.setFill(vantrel::id::PeakLight, colors::White);
    EXPECT_EQ(speech.announcement(), "Max lamp not lit");
}

TEST_F(VantrelSpeech, TheLineAndTheMeterAreDescribedAsDrawn) {
    // Asks logic directly, bypassing speech; the two descriptions counted further down are still
    // reported as new after such calls.
    EXPECT_EQ(logic.describe(vantrel::id::Meter), "Nothing measured yet: the meter shows no needle");
    EXPECT_EQ(logic.describe(vantrel::id::Slide),
              "The probe carriage at 20 cm on the line's scale; termination Unterminated (the default) at 62.5 cm");
    choose("WN3");
    EXPECT_EQ(logic.describe(vantrel::id::Slide),
              "The probe carriage at 20 cm on the line's scale; termination WN3 at 66.2 cm");
    EXPECT_EQ(logic.describe(vantrel::id::Meter).rfind("The needle ", 0), 0u);
    // Only what changed is described anew.
    EXPECT_EQ(speech.descriptions().size(), 2u);
    EXPECT_TRUE(speech.descriptions().empty());
    logic.incMMClick();
    const auto now = speech.descriptions();
    // Stops the test here if the list is empty, since back() on an empty vector is undefined. Only
    // the last entry is compared, so the meter may come before it.
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(now.back().second, "The probe carriage at 20.1 cm on the line's scale; termination WN3 at 66.2 cm");
}

// Unlike the fixture above, this one does not start the program; each test calls FormLoad itself.
class OrbiskSpeech : public testing::Test {
protected:
    common::FormModel form{orbisk::kControls};
    RecordingCanvas SC{"SC"};
    coretest::CountingShell shell;
    orbisk::OrbiskLogic logic{form, SC, shell};
    common::Speech speech{orbisk::kControls, form, orbisk::kSpokenReadouts,
                          [this](common::ControlId id) { return logic.describe(id); }};
};

TEST_F(OrbiskSpeech, TheChartIsDescribedWithItsLoadCircleMarkersAndRotation) {
    logic.FormLoad();
    EXPECT_EQ(logic.describe(orbisk::id::SC), "Smith chart with no grid; no load plotted");
    logic.FullSCClick();
    form.setText(orbisk::id::Realvalue, "100");
    form.setText(orbisk::id::Imagvalue, "-50");
    logic.PlotClick();
    // The whole string is compared, so circle, markers and rotated impedance must be absent until
    // the rotation. The typed -50 appears as "- j50", its sign moved in front of the j.
    EXPECT_EQ(logic.describe(orbisk::id::SC), "Smith chart with the full chart; load 100 - j50 ohms on a 50 ohm line");
    form.setText(orbisk::id::Length, "0.125");
    logic.RotatetoGenClick();
    const std::string d = logic.describe(orbisk::id::SC);
    // Expected values are read from the form's own fields, so the checks below show that the
    // description agrees with the readouts, not that the arithmetic is right.
    const auto shown = [&](common::ControlId id) { return common::spokenText(form.text(id)); };
    EXPECT_NE(d.find("; its constant-VSWR circle, VSWR " + shown(orbisk::id::ValVSWR)), std::string::npos) << d;
    EXPECT_NE(d.find("; markers at " + shown(orbisk::id::Startmarker) + " and " + shown(orbisk::id::Endmarker)),
              std::string::npos)
        << d;
    EXPECT_NE(d.find("; rotated impedance " + shown(orbisk::id::ZrR) + " real, " + shown(orbisk::id::ZrI)),
              std::string::npos)
        << d;
}

TEST_F(OrbiskSpeech, AReadoutTheStudentTypesInIsNotAnnounced) {
    logic.FormLoad();
    speech.announcement();
    // The focus must be set before the text: it is what marks the following changes as typing.
    form.setFocus(orbisk::id::ZrR);
    form.setText(orbisk::id::ZrR, "1");
    form.setText(orbisk::id::ZrR, "12");
    EXPECT_EQ(speech.announcement(), "");
    form.setFocus(orbisk::id::Plot);
    EXPECT_EQ(speech.announcement(), "") << "what the student typed is not read back when the field is left";
    // Plot holds the focus now, so a change to this other field counts as a readout. The leading
    // space of the text is not spoken.
    form.setText(orbisk::id::ValVSWR, " 2.618");
    EXPECT_EQ(speech.announcement(), "VSWR 2.618");
}

TEST(OrbiskMeasuredSpeech, TheDialogSaysWhatItComputedAndItsNote) {
    common::FormModel form{orbisk::kMeasuredLoadControls};
    orbisk::MeasuredLoadDialogLogic dialog(form, 50);
    // No description callback is passed: this dialog's announcements come from its fields alone.
    common::Speech speech{orbisk::kMeasuredLoadControls, form, orbisk::kMeasuredSpokenReadouts};
    speech.announcement();
    form.setText(orbisk::measid::MeasVSWR, "4");
    dialog.MeasVSWRLostFocus();
    // The dialog was built with 50, and 50 / 4 = 12.5.
    EXPECT_EQ(speech.announcement(), "Impedance at the minimum (ohms) 12.5");
    form.setText(orbisk::measid::MeasCm, "10");
    form.setText(orbisk::measid::MeasFreq, "600");
    // Both fields are filled before the one handler runs, and the exact comparison below also
    // shows that the impedance already announced is not repeated.
    dialog.MeasCmLostFocus();
    const std::string said = speech.announcement();
    const std::string want = "Minimum to load, wavelengths " +
                             common::spokenText(form.text(orbisk::measid::MeasMinimum)) +
                             "; Note: " + form.text(orbisk::measid::MeasMessage);
    EXPECT_EQ(said, want);
}

TEST(TravelSpeech, ThePlotSaysARunAndThenThePatternsRatio) {
    common::FormModel form{travel::kControls};
    RecordingCanvas Plotbox{"Plotbox"};
    coretest::CountingShell shell;
    travel::TravelLogic logic{form, Plotbox, shell};
    common::Speech speech{travel::kControls, form, travel::kSpokenReadouts,
                          [&](common::ControlId id) { return logic.describe(id); }};
    speech.announcement();
    form.setText(travel::id::magGamma, "0.5");
    logic.cmdPlotClick();
    EXPECT_EQ(speech.announcement(), "Plot: The waves are running on the line; the plot is being drawn");
    logic.runToEnd();
    const std::string swr = common::spokenText(form.text(travel::id::VoltSWR));
    // An empty ratio would let the next comparison pass with nothing after "SWR", so the test
    // stops here instead.
    ASSERT_FALSE(swr.empty());
    EXPECT_EQ(speech.announcement(), "Plot: The line with its waves and the standing-wave pattern, SWR " + swr);
    // A second run of the same ratio is said again: the run comes between.
    logic.cmdPlotClick();
    // Takes the announcement of the running state. Without this call the description after the run
    // would equal the last one announced, and there would be no change to say.
    speech.announcement();
    logic.runToEnd();
    EXPECT_EQ(speech.announcement(), "Plot: The line with its waves and the standing-wave pattern, SWR " + swr);
}

}  // namespace
