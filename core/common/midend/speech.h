// What a screen reader hears of a window, the same in every shell: the
// readouts and lamps whose new values are announced politely after an event
// (the student's own typing is never announced), and the drawings' text
// alternatives, which describe what each drawing shows now. The words come
// from the program's tables and its describer; the shell only puts the
// announcement in a live region and a description on its drawing.
#pragma once

#include "midend/controls.h"
#include "midend/form_model.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

// A readout, lamp or drawing of a window whose new value is announced (its
// control, found in the table while compiling), with the words it is
// announced by. A drawing's value is its description.
struct SpokenReadout {
    ControlId control;
    const char* name;
};

// The text that describes a drawing (a surface of the window) as it stands now.
using Describer = std::function<std::string(ControlId)>;

class Speech {
public:
    // The speech of a window of that table and model; describe gives the
    // drawings' texts (none: the drawings keep their table's descriptions).
    Speech(std::span<const ControlRow> rows, const FormModel& model, std::span<const SpokenReadout> readouts,
           Describer describe = {});

    // Each readout whose value differs from what was last announced (or, the
    // first time, from what the window showed then), in the readouts' order:
    // "SWR 1.293; Max lamp lit". Empty when nothing is to be said. A field
    // with the focus is the student's to type in: its text is taken as said.
    std::string announcement();
    // The drawings whose description changed since the last call (all, the
    // first time), with their new texts.
    std::vector<std::pair<ControlId, std::string>> descriptions();
    // A drawing's description now; empty without a describer.
    std::string description(ControlId id) const;

private:
    // What a readout says now: a field's or label's text without its
    // blanks, a lamp "lit" or "not lit", a drawing its description.
    std::string valueOf(ControlId id) const;

    std::span<const ControlRow> rows_;
    const FormModel& model_;
    Describer describe_;
    std::vector<ControlId> readouts_;
    std::vector<const char*> names_;
    std::vector<std::string> said_;  // per readout: its value last announced
    bool started_ = false;
    std::vector<ControlId> drawings_;     // the window's surfaces
    std::vector<std::string> described_;  // per drawing: its last description
    bool describedOnce_ = false;
};

// A readout's text as it is said: without the blanks around it.
std::string spokenText(std::string_view text);

}  // namespace common
