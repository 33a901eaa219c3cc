/*
 * Turns a chosen menu entry into calls on the simulator's logic and on the shell, and builds the
 * texts of the boxes involved. chooseMenuEntry is the centre: it checks whether the entry is
 * allowed, gets the data from VantrelLogic and hands a finished sweep, reading or message to the
 * shell. Questions are answered later through a callback, so what held when the box opened is
 * checked again where it can change. The caption, title and address fragment are worked out from
 * the logic's current exercise on each call, and nothing is stored here.
 */
#include "vantrel_menu.h"

#include "lab.h"
#include "measure_load.h"
#include "vantrel_controls.h"
#include "vantrel_logic.h"
#include "vantrel_program.h"

namespace vantrel {

midend::Dialog seedQuestion() {
    return {midend::Dialog::Kind::Ask, "seedQuestion", midend::titleOf(kExerciseText),
            "The seed your teacher gave (a whole number):"};
}

// seedRefusal gives a phrase without a full stop; it is added here, while refusedStartSeed uses
// the phrase bare in its command-line form.
midend::Dialog noExercise(std::string_view typed) {
    return {midend::Dialog::Kind::Tell, "exerciseMessage", "No exercise",
            "No exercise started: " + seedRefusal(typed) + "."};
}

// hidden must be the index of a hidden load, not the -1 that chosenHidden gives for none;
// chooseMenuEntry checks this first.
midend::Dialog answerQuestion(int hidden) {
    return {midend::Dialog::Kind::Ask, "answerQuestion", midend::titleOf(kAnswerText),
            "The impedance of " + hiddenName(hidden) + " in ohms (as 95+110j):"};
}

midend::Dialog refusedStartSeed(std::string_view typed) {
    return {midend::Dialog::Kind::Tell, "exerciseMessage", kProgram.title,
            std::string(kProgram.name) + ": --exercise: " + seedRefusal(typed)};
}

midend::Dialog refusedStartChoice(std::string_view refusal) {
    return {midend::Dialog::Kind::Tell, "exerciseMessage", kProgram.title,
            std::string(kProgram.name) + ": " + std::string(refusal)};
}

midend::Dialog refusedState() { return {midend::Dialog::Kind::Tell, "exerciseMessage", kProgram.title, kStateRefused}; }

std::string exerciseCaption(const VantrelLogic& logic) {
    const std::optional<Exercise>& e = logic.exercise();
    return e ? "Exercise " + std::to_string(e->seed()) : std::string();
}

std::string exerciseTitle(const VantrelLogic& logic) {
    const std::string caption = exerciseCaption(logic);
    return caption.empty() ? std::string(kWindow.caption) : std::string(kWindow.caption) + " - " + caption;
}

// choicesFragment is appended with no separator, so it has to bring its own "&", as in
// "exercise=42&tools=probe&tries=2".
std::string exerciseFragment(const VantrelLogic& logic) {
    const std::optional<Exercise>& e = logic.exercise();
    return e ? "exercise=" + std::to_string(e->seed()) + choicesFragment(e->choices()) : std::string();
}

midend::Dialog siblingMissing(std::string_view page) {
    return {midend::Dialog::Kind::Tell, "siblingMissing", std::string(kProgram.title),
            std::string(page) +
                " was not found beside this page: put it in the same folder as this page, "
                "then hand the reading over again."};
}

midend::Dialog newTabRefused(std::string_view page) {
    return {midend::Dialog::Kind::Tell, "newTabRefused", std::string(kProgram.title),
            "The browser did not open " + std::string(page) +
                " in a new tab. Open it with the link below; this page keeps your work."};
}

namespace {

// A message about a hidden load, titled with its name.
midend::Dialog aboutLoad(int hidden, std::string text) {
    return {midend::Dialog::Kind::Tell, "exerciseMessage", hiddenName(hidden), std::move(text)};
}

}  // namespace

// The references to logic and shell are captured by the callbacks, so both objects must outlive an
// open question. An unknown action does nothing.
void chooseMenuEntry(VantrelLogic& logic, int action, VantrelMenuShell& shell) {
    switch (action) {
        case RecordSweep:
            // Asked again here although the menu disables the entry, so the rule holds however the
            // action arrives.
            if (logic.sweepAllowed()) shell.showSweep(logic.sweep());
            break;
        case MeasureLoad:
            // The reading and the sweep permission go in before the window is shown, so it opens
            // with current values.
            shell.measureLoad().takeReading(logic.probeReading());
            shell.measureLoad().allowSweep(logic.sweepAllowed());
            shell.showMeasureLoad();
            break;
        case StartExercise:
            shell.ask(seedQuestion(), [&logic, &shell](const std::string& text) {
                // Starts with the default choices, which leave the frequency field as it is.
                if (const std::optional<std::uint64_t> seed = parseSeed(text)) logic.startExercise(*seed);
                else shell.tell(noExercise(text));
            });
            break;
        case AnswerLoad: {
            const int hidden = logic.chosenHidden();
            if (hidden < 0) break;
            // hidden is captured by value: it is the load named in the question, to be compared
            // with the choice at the time of the answer.
            shell.ask(answerQuestion(hidden), [&logic, &shell, hidden](const std::string& text) {
                // The list's choice may have moved while the question was open.
                if (logic.chosenHidden() == hidden && logic.exercise()->canAnswer(hidden))
                    shell.tell(aboutLoad(hidden, logic.answer(text)));
            });
            break;
        }
        case RevealLoad:
            // The order of the tests matters: only an index of 0 or more proves that there is an
            // exercise to dereference.
            if (logic.chosenHidden() >= 0 && logic.exercise()->canReveal(logic.chosenHidden()))
                shell.tell(aboutLoad(logic.chosenHidden(), logic.reveal()));
            break;
        default:
            break;
    }
}

}  // namespace vantrel
