// The teacher's choices for an exercise: read strictly, offered in the
// window as they allow, graded into a score and a status, and the exercise
// kept as a short text it is taken up again from.
#include "exercise_choices.h"
#include "lab.h"
#include "measure_load.h"
#include "numbers/numbers.h"
#include "recording_canvas.h"
#include "vantrel_controls.h"
#include "vantrel_logic.h"
#include "vantrel_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vantrel;
using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(ExerciseChoices, AreReadStrictlyAndWrittenBackAsGiven) {
    struct Case {
        Pairs pairs;
        std::string refusal;   // "" when taken
        std::string fragment;  // the choices written back, when taken
    };
    const std::string freqs = "the frequencies are one to four numbers of MHz from 300 to 3000, separated by commas";
    const Case cases[] = {
        {{}, "", ""},
        {{{"exercise", "42"}, {"zoom", "x"}}, "", ""},  // others' pairs are theirs
        {{{"tools", "probe"}, {"reveal", "never"}, {"tries", "2"}, {"freq", "600,900"}, {"pass", "80"}},
         "",
         "&tools=probe&reveal=never&tries=2&freq=600,900&pass=80"},
        {{{"tools", "sweep"}, {"reveal", "request"}, {"freq", "600"}, {"pass", "70"}}, "", ""},  // the defaults said
        {{{"reveal", "last"}, {"freq", "300,3000,912.5,1200.25"}}, "", "&reveal=last&freq=300,3000,912.5,1200.25"},
        {{{"pass", "0"}}, "", "&pass=0"},
        {{{"pass", "100"}, {"tries", "9"}}, "", "&tries=9&pass=100"},
        {{{"tools", "Probe"}},
         "--tools: the tools are 'probe' (the probe alone) or 'sweep' (the sweep too), not 'Probe'",
         ""},
        {{{"tools", ""}}, "--tools: the tools are 'probe' (the probe alone) or 'sweep' (the sweep too), not ''", ""},
        {{{"reveal", "after"}},
         "--reveal: the true load is shown on 'request', after the 'last' try or 'never', not 'after'",
         ""},
        {{{"tries", "0"}}, "--tries: tries is a whole number from 1 to 9, not '0'", ""},
        {{{"tries", "10"}}, "--tries: tries is a whole number from 1 to 9, not '10'", ""},
        {{{"tries", " 2"}}, "--tries: tries is a whole number from 1 to 9, not ' 2'", ""},
        {{{"tries", "+2"}}, "--tries: tries is a whole number from 1 to 9, not '+2'", ""},
        {{{"pass", "101"}}, "--pass: the pass mark is a whole number from 0 to 100, not '101'", ""},
        {{{"pass", "-1"}}, "--pass: the pass mark is a whole number from 0 to 100, not '-1'", ""},
        {{{"pass", "0070"}}, "--pass: the pass mark is a whole number from 0 to 100, not '0070'", ""},
        {{{"freq", "299.9"}}, "--freq: " + freqs + ", not '299.9'", ""},
        {{{"freq", "3000.1"}}, "--freq: " + freqs + ", not '3000.1'", ""},
        {{{"freq", "600,"}}, "--freq: " + freqs + ", not '600,'", ""},
        {{{"freq", "600,600"}}, "--freq: " + freqs + ", not '600,600'", ""},
        {{{"freq", "600, 900"}}, "--freq: " + freqs + ", not '600, 900'", ""},
        {{{"freq", "6e2"}}, "--freq: " + freqs + ", not '6e2'", ""},
        {{{"freq", "600."}}, "--freq: " + freqs + ", not '600.'", ""},
        {{{"freq", "600,700,800,900,1000"}}, "--freq: " + freqs + ", not '600,700,800,900,1000'", ""},
        {{{"freq", "600,7000"}}, "--freq: " + freqs + ", not '600,7000'", ""},
        {{{"tries", "2"}, {"tries", "3"}}, "--tries: given twice", ""},
    };
    for (const Case& c : cases) {
        const ChoicesRead r = readChoices(c.pairs);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(r.choices.has_value(), c.refusal.empty()) << c.refusal;
        if (r.choices) {
            EXPECT_EQ(choicesFragment(*r.choices), c.fragment);
        }
    }
}

// A shell that keeps the messages and types the answers it is given.
class Shell : public VantrelShell, public VantrelMenuShell {
public:
    void LoadLineFigure() override {}
    void DoEvents() override {}
    void End() override {}
    void showSweep(const Sweep&) override { ++sweeps; }
    MeasureLoadLogic& measureLoad() override { return measure; }
    void showMeasureLoad() override {}
    void tell(const midend::Dialog& message) override { told.push_back(message.text); }
    void ask(const midend::Dialog&, std::function<void(const std::string&)> answered) override { answered(typed); }
    int sweeps = 0;
    common::FormModel measureForm{loadform::kControls};
    MeasureLoadLogic measure{measureForm};
    std::vector<std::string> told;
    std::string typed;
};

class Window : public testing::Test {
protected:
    Window() { logic.start(); }
    void pick(int hidden) {
        form.select(id::Load, hidden);
        logic.LoadClick();
    }
    // The entries' enabled states: sweep, exercise, answer, reveal.
    std::string offered() {
        std::string out;
        for (const common::MenuItem& m : logic.menuItems())
            if (m.action != MeasureLoad) out += m.enabled ? '1' : '0';
        return out;
    }
    void answer(const std::string& text) {
        shell.typed = text;
        chooseMenuEntry(logic, AnswerLoad, shell);
    }
    common::FormModel form{kControls};
    coretest::RecordingCanvas Slide{"Slide"}, Meter{"Meter"};
    Shell shell;
    VantrelLogic logic{form, Slide, Meter, shell};
};

// What the window offers for each set of choices, before an answer and after
// each of three: the sweep, another exercise, an answer and the true load.
TEST_F(Window, OffersOnlyWhatTheChoicesAllow) {
    struct Case {
        const char* name;
        Pairs pairs;
        const char* offered[4];  // before an answer, after the first, the second, the third
        bool fromSweep;
    };
    const Case cases[] = {
        {"the default", {}, {"1111", "1111", "1111", "1111"}, true},
        {"the probe alone", {{"tools", "probe"}}, {"0011", "0011", "0011", "0011"}, false},
        {"never shown", {{"reveal", "never"}}, {"1010", "1010", "1010", "1010"}, true},
        {"after the last of two", {{"reveal", "last"}}, {"1010", "1010", "1011", "1011"}, true},
        {"three tries", {{"tries", "3"}}, {"1011", "1011", "1011", "1001"}, true},
        {"one try, then shown", {{"tries", "1"}, {"reveal", "last"}}, {"1010", "1001", "1001", "1001"}, true},
        {"one try, never shown, probe",
         {{"tries", "1"}, {"reveal", "never"}, {"tools", "probe"}},
         {"0010", "0000", "0000", "0000"},
         false},
    };
    for (const Case& c : cases) {
        const ChoicesRead r = readChoices(c.pairs);
        ASSERT_TRUE(r.choices) << c.name;
        logic.startExercise(42, *r.choices);
        pick(0);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(offered(), c.offered[n]) << c.name << " after " << n << " answers";
            answer("50+50j");
        }
        chooseMenuEntry(logic, MeasureLoad, shell);
        EXPECT_EQ(shell.measureForm.enabled(loadform::id::FromSweep), c.fromSweep) << c.name;
        // A disabled entry chosen all the same does nothing.
        const int sweeps = shell.sweeps;
        const size_t told = shell.told.size();
        chooseMenuEntry(logic, RecordSweep, shell);
        chooseMenuEntry(logic, RevealLoad, shell);
        EXPECT_EQ(shell.sweeps - sweeps, c.fromSweep ? 1 : 0) << c.name;
        EXPECT_EQ(shell.told.size() - told, c.offered[3][3] == '1' ? 1u : 0u) << c.name;
    }
}

// The address the page keeps for a reload or Back carries the teacher's
// choices with the seed: one without them would start another exercise, and
// a platform's saved state would not be taken up.
TEST_F(Window, TheAddressKeptStartsTheSameExerciseWithItsChoices) {
    const Pairs given = {{"tools", "probe"}, {"reveal", "last"}, {"tries", "2"}};
    logic.startExercise(2027, *readChoices(given).choices);
    const std::string fragment = exerciseFragment(logic);
    EXPECT_EQ(fragment, "exercise=2027&tools=probe&reveal=last&tries=2");
    Pairs again;  // the fragment's name=value pairs (nothing in it is escaped)
    for (size_t at = 0; at <= fragment.size();) {
        const size_t end = std::min(fragment.find('&', at), fragment.size());
        const std::string pair = fragment.substr(at, end - at);
        const size_t is = pair.find('=');
        again.emplace_back(pair.substr(0, is), pair.substr(is + 1));
        at = end + 1;
    }
    ASSERT_EQ(again.front(), (std::pair<std::string, std::string>{"exercise", "2027"}));
    EXPECT_EQ(*readChoices(again).choices, logic.exercise()->choices());
    logic.startExercise(7);
    EXPECT_EQ(exerciseFragment(logic), "exercise=7");
}

TEST_F(Window, TheTeachersFrequencyIsTheWindowsAndTheDefaultLeavesItAlone) {
    form.setText(id::Freq, "700");
    logic.startExercise(42);
    EXPECT_EQ(form.text(id::Freq), "700");
    logic.startExercise(42, *readChoices({{"freq", "912.5,600"}}).choices);
    EXPECT_EQ(form.text(id::Freq), "912.5");
}

TEST(Exercise, TheMessagesSayTheTriesAndTheLastOne) {
    Exercise tries(42, *readChoices({{"tries", "2"}, {"reveal", "never"}}).choices);
    EXPECT_NE(tries.answer(0, "50").find("\nTries left for this load: 1."), std::string::npos);
    EXPECT_NE(tries.answer(0, "50").find("\nThat was the last try for this load."), std::string::npos);
    EXPECT_EQ(tries.answer(0, "50"), "Unknown 1: no tries left for this load (2 of 2 used).");
    EXPECT_EQ(tries.answers(0), 2);
    EXPECT_FALSE(tries.revealed(0));
    EXPECT_EQ(tries.reveal(0), "");
    Exercise last(42, *readChoices({{"tries", "1"}, {"reveal", "last"}}).choices);
    EXPECT_NE(last.answer(1, "50").find("\nUnknown 2 is "), std::string::npos);
    EXPECT_TRUE(last.revealed(1));
}

// The score: each load's best counted answer earns 20, 15, 8 or 0 points by
// its verdict; answers beyond the counted tries or after the load was shown
// earn nothing.
TEST(Exercise, IsScoredByTheVerdictsAndPassesAtTheMark) {
    const auto exact = [](std::complex<double> z) {
        return num::plainNumberText(z.real()) + (z.imag() < 0 ? "-" : "+") + num::plainNumberText(std::abs(z.imag())) +
               "j";
    };
    Exercise e(42);
    const auto& loads = e.loads();
    EXPECT_EQ(e.score(), 0);
    EXPECT_EQ(e.status(), "incomplete");
    e.answer(0, "1e3");  // no impedance: nothing
    e.answer(0, exact(loads[0].z));
    EXPECT_EQ(e.score(), 20);
    EXPECT_EQ(e.lastGraded()->distance, 0);
    EXPECT_TRUE(e.lastGraded()->counted);
    e.answer(0, "1+1j");  // the second counts, the best stays
    EXPECT_EQ(e.score(), 20);
    e.answer(0, exact(loads[0].z));
    EXPECT_FALSE(e.lastGraded()->counted);
    EXPECT_EQ(e.lastGraded()->attempt, 3);
    e.reveal(1);  // shown: its answers earn nothing
    e.answer(1, exact(loads[1].z));
    EXPECT_EQ(e.score(), 20);
    EXPECT_EQ(e.status(), "incomplete");
    for (int i = 2; i < kHiddenLoads; ++i) e.answer(i, exact(loads[static_cast<size_t>(i)].z));
    EXPECT_EQ(e.score(), 80);
    EXPECT_EQ(e.status(), "passed");

    Exercise f(42, *readChoices({{"tries", "1"}, {"pass", "90"}}).choices);
    for (int i = 0; i < kHiddenLoads; ++i) f.answer(i, i ? exact(f.loads()[static_cast<size_t>(i)].z) : "1+1j");
    EXPECT_EQ(f.score(), 80);  // the first load far off, its one try gone
    EXPECT_EQ(f.status(), "failed");
    for (const auto& [d, points] : std::vector<std::pair<double, int>>{
             {0, 20}, {0.0199, 20}, {0.02, 15}, {0.0499, 15}, {0.05, 8}, {0.1499, 8}, {0.15, 0}, {2, 0}})
        EXPECT_EQ(answerPoints(d), points) << d;
}

TEST(Exercise, IsTakenUpFromItsStateAndABadStateIsRefused) {
    Exercise e(2027, *readChoices({{"tries", "3"}, {"reveal", "last"}, {"freq", "600,912.5"}}).choices);
    e.answer(0, "50");
    e.answer(0, "20+5j");
    e.answer(0, "20+5j");
    e.answer(3, "1000");
    const std::string state = e.state();
    EXPECT_EQ(state.rfind("v1;2027;&reveal=last&tries=3&freq=600,912.5;3r/", 0), 0u) << state;
    const std::optional<Exercise> back = Exercise::fromState(state);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->state(), state);
    EXPECT_EQ(back->score(), e.score());
    EXPECT_EQ(back->status(), e.status());
    EXPECT_EQ(back->answers(0), 3);
    EXPECT_TRUE(back->revealed(0));
    EXPECT_FALSE(back->canAnswer(0));
    EXPECT_EQ(back->choices(), e.choices());
    EXPECT_EQ(Exercise::fromState(Exercise(0).state())->state(), "v1;0;;0;0;0;0;0");

    const std::string bad[] = {
        "",
        "v1",
        "v2;42;;0;0;0;0;0",
        "v1;42;;0;0;0;0",
        "v1;42;;0;0;0;0;0;0",
        "v1;-1;;0;0;0;0;0",
        "v1;42;&tries=0;0;0;0;0;0",              // a choice refused
        "v1;42;tries=2;0;0;0;0;0",               // not the written form
        "v1;42;&pass=70;0;0;0;0;0",              // a default written out
        "v1;42;&tries=2&tools=probe;0;0;0;0;0",  // out of order
        "v1;42;&zoom=2;0;0;0;0;0",
        "v1;42;&tries=2;3;0;0;0;0",  // more answers than tries
        "v1;42;;1/100/200;0;0;0;0",  // more counted than given
        "v1;42;;3/1/2/3;0;0;0;0",    // more counted than count
        "v1;42;;1/20001;0;0;0;0",    // a distance beyond 2
        "v1;42;;1/-1;0;0;0;0",
        "v1;42;;1/;0;0;0;0",
        "v1;42;;1000;0;0;0;0",
        "v1;42;;x;0;0;0;0",
        "v1;42;;r;0;0;0;0",
        "v1;42;;1rr;0;0;0;0",
        "v1;42;&reveal=never;1r;0;0;0;0",  // shown where it never is
        "v1;42;&reveal=last;1r;0;0;0;0",   // shown before the last try
        std::string("v1;42;;0;0;0;0;0\0", 17),
        "v1;42;;0;0;0;0;0 ",
    };
    for (const std::string& s : bad) EXPECT_FALSE(Exercise::fromState(s)) << s;
    // Too long, though every part reads.
    EXPECT_FALSE(Exercise::fromState("v1;42;;0;0;0;0;" + std::string(kLargestState, '0')));
    // The longest state there is fits SCORM 1.2's suspend data.
    Exercise most(9223372036854775807ULL, *readChoices({{"tries", "9"},
                                                        {"tools", "probe"},
                                                        {"reveal", "last"},
                                                        {"freq", "1234.5678,2345.6789,3000,999.9999"},
                                                        {"pass", "100"}})
                                               .choices);
    for (int i = 0; i < kHiddenLoads; ++i)
        for (int k = 0; k < 9; ++k) most.answer(i, "99999+99999j");
    EXPECT_LE(most.state().size(), kLargestState);
    EXPECT_TRUE(Exercise::fromState(most.state()));
}

// The sheet says what the window shows: the student stores the reference at
// the grid's highest voltage and reads the SWR at its lowest, for every load
// at every frequency; a reactive load's is a number, not "Infinite".
TEST_F(Window, TheSheetSaysWhatTheWindowShowsOnTheGrid) {
    const ExerciseChoices choices = *readChoices({{"freq", "600,912.5"}}).choices;
    const std::string sheet = teacherSheet(7, choices);
    std::string choicesLine(1, '\n');
    choicesLine += choicesText(choices);
    choicesLine += '\n';
    EXPECT_NE(sheet.find(choicesLine), std::string::npos);
    EXPECT_EQ(sheet.rfind(answerSheet(7, 600), 0), 0u);
    logic.startExercise(7, choices);
    int lines = 0;
    for (const char* f : {"600", "912.5"}) {
        const std::string head = std::string("What a student measures at ") + f + " MHz";
        size_t at = sheet.find(head);
        ASSERT_NE(at, std::string::npos) << sheet;
        std::istringstream in(sheet.substr(sheet.find('\n', at) + 1));
        form.setText(id::Freq, f);
        logic.FreqLostFocus();
        for (int i = 0; i < kHiddenLoads; ++i) {
            std::string line;
            ASSERT_TRUE(std::getline(in, line));
            pick(i);
            // "Unknown 1: SWR 5.2005 at 52.8 cm (the highest voltage at 40.3 cm; ..."
            const std::string swr = line.substr(line.find("SWR ") + 4, line.find(" at ") - line.find("SWR ") - 4);
            const double lowest = std::stod(line.substr(line.find(" at ") + 4));
            const double highest = std::stod(line.substr(line.find("voltage at ") + 11));
            // The probe brought there with the millimetre step, as a student does.
            form.writeNumber(id::PositionVar, num::roundHalfUp(highest - 0.1, 1));
            logic.incMMClick();
            logic.StoreRefClick();
            form.writeNumber(id::PositionVar, num::roundHalfUp(lowest - 0.1, 1));
            logic.incMMClick();
            std::string shown = form.text(id::VSWR);
            shown.erase(0, shown.find_first_not_of(' '));
            EXPECT_EQ(shown, swr) << line;
            EXPECT_EQ(shown.find("Infinite"), std::string::npos) << line;
            ++lines;
        }
    }
    EXPECT_EQ(lines, 10);
}

}  // namespace
