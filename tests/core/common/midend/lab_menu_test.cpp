// The programs' own menu entries as the core runs them for both shells:
// Vantrel's lab windows and exercise boxes, Orbisk's measured load, layers
// and blank chart.
#include "lab_window_logic.h"
#include "measure_load.h"
#include "measured_load_dialog.h"
#include "orbisk_controls.h"
#include "orbisk_logic.h"
#include "orbisk_menu.h"
#include "choose_entry.h"
#include "recording_canvas.h"
#include "vantrel_controls.h"
#include "vantrel_logic.h"
#include "vantrel_menu.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using coretest::RecordingCanvas;
using midend::Dialog;

// A shell that keeps what the entries asked of it and answers questions as told.
class LabShell : public vantrel::VantrelShell, public vantrel::VantrelMenuShell {
public:
    void LoadLineFigure() override {}
    void DoEvents() override {}
    void End() override {}
    // Only the number of rows is kept, one entry per sweep shown, so a test can check both how
    // often a sweep was shown and how long it was.
    void showSweep(const vantrel::Sweep& sweep) override { sweeps.push_back(sweep.rows.size()); }
    vantrel::MeasureLoadLogic& measureLoad() override { return measure; }
    void showMeasureLoad() override { ++measureShown; }
    void tell(const Dialog& message) override { told.push_back(message); }
    // The answer is given inside this call, so whatever the entry does with it is over when
    // chooseMenuEntry returns. Without a typed answer the callback is never run, and the question
    // is still recorded.
    void ask(const Dialog& question, std::function<void(const std::string&)> answered) override {
        asked.push_back(question);
        if (typed) answered(*typed);
    }
    std::vector<size_t> sweeps;
    // Must stay above measure, which is built from it: members are initialised in the order they
    // are declared.
    common::FormModel measureForm{vantrel::loadform::kControls};
    vantrel::MeasureLoadLogic measure{measureForm};
    int measureShown = 0;
    std::vector<Dialog> told, asked;
    std::optional<std::string> typed;  // the answer typed to a question, none for Cancel
};

// Each test gets a started simulator with a fresh form and shell. logic is declared last because
// its initialiser takes the four members above it.
class VantrelMenu : public testing::Test {
protected:
    VantrelMenu() { logic.start(); }
    void choose(int action) { vantrel::chooseMenuEntry(logic, action, shell); }
    // The choice is followed by a direct call of the click handler, since the fixture has no
    // FormEvents to run it.
    void pick(std::string_view name) {
        chooseEntry(form, vantrel::id::Load, name);
        logic.LoadClick();
    }
    common::FormModel form{vantrel::kControls};
    RecordingCanvas Slide{"Slide"}, Meter{"Meter"};
    LabShell shell;
    vantrel::VantrelLogic logic{form, Slide, Meter, shell};
};

TEST_F(VantrelMenu, TheLabEntriesShowTheSweepAndTheMeasurementWithTheProbesReading) {
    pick("Load 17");
    choose(vantrel::RecordSweep);
    // The braces make a list of one element with the value 511, not 511 elements: one sweep was
    // shown, and it had 511 rows.
    EXPECT_EQ(shell.sweeps, std::vector<size_t>{511});
    choose(vantrel::MeasureLoad);
    choose(vantrel::MeasureLoad);
    EXPECT_EQ(shell.measureShown, 2);
    EXPECT_EQ(shell.measureForm.text(vantrel::loadform::id::SwrAtMinimum), "0.8075")
        << "the reading taken when it opens";
    // Neither entry goes through a message or a question; they reach the user only by showSweep
    // and showMeasureLoad.
    EXPECT_TRUE(shell.told.empty() && shell.asked.empty());
}

TEST_F(VantrelMenu, TheSeedIsAskedAndARefusedOneIsToldWhy) {
    // A number with a letter after it is refused as a whole, not read as 12.
    shell.typed = "12x";
    choose(vantrel::StartExercise);
    ASSERT_EQ(shell.asked.size(), 1u);
    EXPECT_EQ(shell.asked[0].kind, Dialog::Kind::Ask);
    EXPECT_EQ(shell.asked[0].name, "seedQuestion");
    EXPECT_EQ(shell.asked[0].title, "Exercise with hidden loads");
    EXPECT_EQ(shell.asked[0].text, "The seed your teacher gave (a whole number):");
    ASSERT_EQ(shell.told.size(), 1u);
    EXPECT_EQ(shell.told[0].title, "No exercise");
    // The reason is taken from seedRefusal, so this pins the sentence around it and not the
    // wording of the reason itself.
    EXPECT_EQ(shell.told[0].text, "No exercise started: " + vantrel::seedRefusal("12x") + ".");
    EXPECT_FALSE(logic.exercise());
    shell.typed.reset();  // Cancel
    choose(vantrel::StartExercise);
    // Still the one message of the refused seed: a cancelled question is dropped without a word.
    EXPECT_EQ(shell.told.size(), 1u);
    EXPECT_FALSE(logic.exercise());
    shell.typed = "2024";
    choose(vantrel::StartExercise);
    ASSERT_TRUE(logic.exercise());
    EXPECT_EQ(logic.exercise()->seed(), 2024u);
}

// The exercise shows in the title and the page's address; nothing of it
// before one starts, so the window's own title stays as it is.
TEST_F(VantrelMenu, TheExerciseGoingOnIsShownInTheTitleAndTheAddress) {
    const std::string title = vantrel::kWindow.caption;
    EXPECT_EQ(vantrel::exerciseCaption(logic), "");
    EXPECT_EQ(vantrel::exerciseTitle(logic), title);
    EXPECT_EQ(vantrel::exerciseFragment(logic), "");
    // This is 2^63 - 1. A double would round it to ...808, so the last digit shows that the seed
    // stays an integer on its way into the title and the address.
    shell.typed = "9223372036854775807";  // the largest seed, all its digits
    choose(vantrel::StartExercise);
    EXPECT_EQ(vantrel::exerciseCaption(logic), "Exercise 9223372036854775807");
    EXPECT_EQ(vantrel::exerciseTitle(logic), title + " - Exercise 9223372036854775807");
    EXPECT_EQ(vantrel::exerciseFragment(logic), "exercise=9223372036854775807");
    // rfind with position 0 can match only at the very start, so this is a "begins with" check;
    // the rest of the message is left open.
    EXPECT_EQ(vantrel::siblingMissing(vantrel::kOrbiskPage)
                  .text.rfind("orbisk.html was not found beside this page: put it in the same folder", 0),
              0u);
}

TEST_F(VantrelMenu, AnAnswerAndTheTrueLoadAreOnlyForTheHiddenLoadChosen) {
    shell.typed = "2024";
    choose(vantrel::StartExercise);
    choose(vantrel::AnswerLoad);
    choose(vantrel::RevealLoad);
    // The one question counted is the seed's, asked by StartExercise.
    EXPECT_EQ(shell.asked.size(), 1u) << "none chosen: nothing asked";
    EXPECT_TRUE(shell.told.empty());
    pick("Unknown 3");
    // The shell gives the same typed answer to whichever question comes next, so the seed has to
    // be replaced before AnswerLoad is chosen.
    shell.typed = "95+110j";
    choose(vantrel::AnswerLoad);
    ASSERT_EQ(shell.asked.size(), 2u);
    EXPECT_EQ(shell.asked[1].name, "answerQuestion");
    EXPECT_EQ(shell.asked[1].title, "Answer for this load");
    EXPECT_EQ(shell.asked[1].text, "The impedance of Unknown 3 in ohms (as 95+110j):");
    ASSERT_EQ(shell.told.size(), 1u);
    EXPECT_EQ(shell.told[0].title, "Unknown 3");
    EXPECT_EQ(shell.told[0].name, "exerciseMessage");
    EXPECT_NE(shell.told[0].text.find("95"), std::string::npos) << shell.told[0].text;
    choose(vantrel::RevealLoad);
    ASSERT_EQ(shell.told.size(), 2u);
    EXPECT_EQ(shell.told[1].title, "Unknown 3");
}

TEST_F(VantrelMenu, AnAnswerForALoadNoLongerChosenIsNotTold) {
    shell.typed = "2024";
    choose(vantrel::StartExercise);
    pick("Unknown 3");
    // The page's question stays open while the student picks another load.
    std::function<void(const std::string&)> later;
    // Keeps the callback instead of answering, so the test decides when the answer arrives. Its
    // told list is its own and starts empty: the messages in it can only come from this entry.
    struct Waiting : LabShell {
        std::function<void(const std::string&)>* keep;
        void ask(const Dialog&, std::function<void(const std::string&)> answered) override { *keep = answered; }
    };
    Waiting waiting;
    waiting.keep = &later;
    // Called directly because choose() would pass the fixture's shell, which answers at once.
    vantrel::chooseMenuEntry(logic, vantrel::AnswerLoad, waiting);
    // Stops the test here if nothing was asked; calling an empty std::function would throw.
    ASSERT_TRUE(later);
    // The answer below has the form the test above gets a reply to, so the changed choice is what
    // silences it.
    pick("Unknown 1");
    later("95+110j");
    EXPECT_TRUE(waiting.told.empty());
}

// "Measure the load" bound from its table reads the simulator at the moment
// asked, and its results follow the fields as they are left.
TEST_F(VantrelMenu, TheMeasureWindowsTableTakesTheReadingAndComputesAsFieldsAreLeft) {
    common::FormModel measureForm{vantrel::loadform::kControls};
    vantrel::MeasureWindowLogic measure{measureForm, logic};
    // Stands in for the window's dispatch: it runs the handlers the table lists for this control
    // and event. A row missing from the table runs nothing, and shows as a failed expectation
    // further down.
    auto run = [&](common::ControlId id, common::Event event) {
        for (const auto& row : vantrel::kMeasureHandlers)
            if (row.control == id && row.event == event) (measure.*row.handler)();
    };
    namespace field = vantrel::loadform::id;
    pick("Load 17");
    run(field::TakeReading, common::Event::Click);
    EXPECT_EQ(measureForm.text(field::SwrAtMinimum), "0.8075");
    // A reading typed: each field's LostFocus computes from the four.
    measureForm.setText(field::SwrAtMinimum, "2");
    measureForm.setText(field::MinimumAt, "20");
    measureForm.setText(field::LoadAt, "40");
    // Each of the four fields must recompute from all of them, so the frequency is changed
    // whichever field is left. Frequency times wavelength stays 30000: 600 gives 50 and 300 gives
    // 100. Every round after the first starts with 100 in the result, so a 50 proves that this
    // field's handler ran.
    for (common::ControlId f : {field::SwrAtMinimum, field::MinimumAt, field::LoadAt, field::FrequencyAt}) {
        measureForm.setText(field::FrequencyAt, "600");
        run(f, common::Event::LostFocus);
        const std::string at600 = measureForm.text(field::WavelengthCm);
        EXPECT_EQ(at600, "50") << vantrel::loadform::kControls[f.index].name << " left";
        measureForm.setText(field::FrequencyAt, "300");
        EXPECT_EQ(measureForm.text(field::WavelengthCm), at600) << "not before a field is left";
        run(f, common::Event::LostFocus);
        EXPECT_EQ(measureForm.text(field::WavelengthCm), "100")
            << vantrel::loadform::kControls[f.index].name << " left";
    }
    // The description runs over more than one line exactly when the sweep yields more than one
    // reading.
    EXPECT_EQ(vantrel::sweepDescription(logic.sweep()).find('\n') != std::string::npos,
              vantrel::sweepReadings(logic.sweep()).size() > 1);
}

class OrbiskShell : public orbisk::OrbiskMenuShell {
public:
    orbisk::MeasuredLoadDialogLogic& measuredLoad() override { return measured; }
    void showMeasuredLoad() override { ++shown; }
    void printBlankChart() override { ++blanks; }
    // Keeps the last value per key, so kept shows the settings as they stand, not how many times
    // they were written.
    void store(const char* key, const char* value) override { kept[key] = value; }
    common::FormModel measuredForm{orbisk::kMeasuredLoadControls};
    orbisk::MeasuredLoadDialogLogic measured{measuredForm, 50};
    int shown = 0, blanks = 0;
    std::map<std::string, std::string> kept;
};

TEST(OrbiskMenu, TheLayersAreSwitchedAndKeptAndTheOtherEntriesAskTheShell) {
    common::FormModel form{orbisk::kControls};
    RecordingCanvas SC{"SC"};
    coretest::CountingShell ends;
    orbisk::OrbiskLogic logic{form, SC, ends};
    logic.FormLoad();
    OrbiskShell shell;
    orbisk::chooseMenuEntry(logic, form, int(orbisk::MenuAction::AdmittanceGrid), shell);
    EXPECT_TRUE(logic.admittanceGrid());
    // Switching one layer stores both keys, the untouched one with its present state.
    EXPECT_EQ(shell.kept, (std::map<std::string, std::string>{{"admittance", "1"}, {"scales", "0"}}));
    orbisk::chooseMenuEntry(logic, form, int(orbisk::MenuAction::WavelengthScales), shell);
    // The same entry chosen a second time switches the layer off again, and leaves the other layer
    // on.
    orbisk::chooseMenuEntry(logic, form, int(orbisk::MenuAction::AdmittanceGrid), shell);
    EXPECT_EQ(shell.kept, (std::map<std::string, std::string>{{"admittance", "0"}, {"scales", "1"}}));
    orbisk::chooseMenuEntry(logic, form, int(orbisk::MenuAction::PrintBlankChart), shell);
    EXPECT_EQ(shell.blanks, 1);
    form.setText(orbisk::id::Zo, "75");
    orbisk::chooseMenuEntry(logic, form, int(orbisk::MenuAction::LoadFromMeasurement), shell);
    EXPECT_EQ(shell.shown, 1);
    EXPECT_EQ(shell.kept.size(), 2u) << "nothing else kept";

    // Kept layers come back at the next start; anything but "1" is off.
    std::map<std::string, std::string> stored{{"admittance", "1"}, {"scales", "yes"}};
    // The grid was last switched off and the scales on, so both stored values have to change
    // something: "1" turns the grid on, and "yes" turns the scales off instead of leaving them. A
    // key not found gives nullopt.
    orbisk::applyLayerSettings(logic, [&](std::string_view key) -> std::optional<std::string> {
        const auto at = stored.find(std::string(key));
        return at == stored.end() ? std::nullopt : std::optional<std::string>(at->second);
    });
    EXPECT_TRUE(logic.admittanceGrid());
    EXPECT_FALSE(logic.wavelengthScales());
    EXPECT_EQ(orbisk::refusedHandOver("--vswr: no number").text, "orbisk: --vswr: no number");
    EXPECT_EQ(orbisk::refusedHandOver("x").title, "Orbisk");
}

}  // namespace
