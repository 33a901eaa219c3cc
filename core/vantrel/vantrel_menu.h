// What the simulator's own menu entries do, for both shells: the lab's
// windows shown, the exercise's seed and answers asked and told. The shell
// only opens its windows and shows the boxes these give it.
#pragma once

#include "midend/dialogs.h"
#include "sweep.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

class VantrelLogic;
class MeasureLoadLogic;

// What the entries ask of the shell.
class VantrelMenuShell {
public:
    virtual ~VantrelMenuShell() = default;
    // Shows the sweep's window with this sweep drawn anew.
    virtual void showSweep(const Sweep& sweep) = 0;
    // The logic of "Measure the load", its window made when first asked.
    virtual MeasureLoadLogic& measureLoad() = 0;
    // Shows "Measure the load" in front.
    virtual void showMeasureLoad() = 0;
    // Shows a message, or asks a question and runs answered with the text
    // typed on OK (not at all when cancelled).
    virtual void tell(const midend::Dialog& message) = 0;
    virtual void ask(const midend::Dialog& question, std::function<void(const std::string&)> answered) = 0;
};

// Runs the entry of action (a MenuAction) chosen in the simulator's menu.
void chooseMenuEntry(VantrelLogic& logic, int action, VantrelMenuShell& shell);

// The boxes of the exercise.
midend::Dialog seedQuestion();
midend::Dialog noExercise(std::string_view typed);
midend::Dialog answerQuestion(int hidden);
// A seed given with the page's address (#exercise=SEED) that is refused, as
// the command line's --exercise says it.
midend::Dialog refusedStartSeed(std::string_view typed);
// A teacher's choice with the address that is refused, as the command line says it.
midend::Dialog refusedStartChoice(std::string_view refusal);
// A saved exercise that cannot be taken up: it starts afresh.
midend::Dialog refusedState();

// What the window shows while an exercise goes on ("Exercise 1234"; empty
// without one): the page beside the window and in its title, the desktop in
// its title bar only, so that the window's client area stays as it is.
std::string exerciseCaption(const VantrelLogic& logic);
// The window's title with that caption after its own ("... - Exercise 1234").
std::string exerciseTitle(const VantrelLogic& logic);
// The address fragment that starts the exercise going on again, with the
// teacher's choices ("exercise=1234", "exercise=42&tools=probe&tries=2"; empty
// without one).
std::string exerciseFragment(const VantrelLogic& logic);

// The page Vantrel's page hands a reading to, in the same folder.
inline constexpr char kOrbiskPage[] = "orbisk.html";
// Said when that page is not beside this one, instead of the browser's error.
midend::Dialog siblingMissing(std::string_view page);
// Said when the browser refused to open that page in a tab of its own; the
// page adds a link to it, which a press opens.
midend::Dialog newTabRefused(std::string_view page);

}  // namespace vantrel
