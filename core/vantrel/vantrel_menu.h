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

}  // namespace vantrel
