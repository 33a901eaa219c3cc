// What a window does with what the user did, the same in every shell and for
// every window (a program's main window, the lab's windows, a dialog). The
// shell reports a click on a control, a move of the focus, a text typed, a
// list's choice and a dialog's key; this puts each into the window's form
// model and runs the program's handlers in the order the programs rely on:
// the field the focus leaves runs its LostFocus before anything the control
// that took the focus does, and a control that is disabled or hidden runs no
// Click and takes no change. The shell's own widgets decide nothing of this.
#pragma once

#include "midend/controls.h"
#include "midend/field_entry.h"
#include "midend/form_model.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace common {

class FormEvents {
public:
    // The events of a window of that table, told to its model.
    FormEvents(std::span<const ControlRow> rows, FormModel& model);

    // --- the program's handlers -------------------------------------------------------
    // Runs a handler on a button's or a list's Click, or on a field's LostFocus.
    void onClick(ControlId id, std::function<void()> handler);
    void onLostFocus(ControlId id, std::function<void()> handler);
    // Runs each handler of a program's table on its control's event.
    template <class Logic, size_t N>
    void bindHandlers(Logic& logic, const HandlerRow<Logic> (&rows)[N]) {
        for (const HandlerRow<Logic>& row : rows) {
            auto run = [&logic, handler = row.handler] { (logic.*handler)(); };
            if (row.event == Event::Click) onClick(row.control, run);
            else onLostFocus(row.control, run);
        }
    }
    // A dialog's keys: Return presses ok, Escape presses cancel (none: -1).
    void setDialogKeys(ControlId ok, ControlId cancel);

    // --- what the user did ----------------------------------------------------------------
    // A click on a button, or a choice in a list made: its Click runs, unless
    // the control is disabled or hidden or the window has ended.
    void click(ControlId id);
    // The focus moved from a control to another of the window (to: none, a
    // place in the window that is no control of the table). The model holds
    // the new focus, then the field left runs its LostFocus.
    void focusMoved(ControlId from, ControlId to);
    // The same, from the control the model holds the focus in.
    void focusTo(ControlId to) { focusMoved(model_.focus(), to); }
    // A field's text as typing or pasting made it; false (the model keeps its
    // text) for a disabled or hidden field.
    bool edited(ControlId id, std::string text);
    // An entry of a list chosen (-1: none); false (the model keeps its
    // selection) for a disabled or hidden list. The Click is the shell's to report.
    bool chosen(ControlId id, int entry);
    // A dialog's key pressed with no modifier.
    enum class Key { Return, Escape };
    // Return: the field with the focus runs its LostFocus check, as a move
    // of the focus would, and ok is pressed; Escape presses cancel. False
    // when the window has no button for that key.
    bool key(Key key);

    // --- the focus -----------------------------------------------------------------------------
    // The controls that take the focus, in tab order (indexes of the table's rows).
    const std::vector<int>& tabOrder() const { return order_; }
    // The control the focus starts on: the first of the tab order; none without one.
    ControlId firstFocus() const { return order_.empty() ? ControlId{} : ControlId{order_.front()}; }
    // True when a control takes the focus now: it is in the tab order and is
    // shown and enabled.
    bool canFocus(ControlId id) const;
    // Where Tab (or Shift+Tab, backward) moves the focus from a control:
    // round the tab order, past the controls that cannot take it now; from
    // none (or a control outside the order) to the first (the last). None
    // when no control can take it.
    ControlId nextFocus(ControlId from, bool backward) const;

    // --- fields -------------------------------------------------------------------------
    // True when Return presses a default button of the window (a dialog's OK).
    bool hasDefaultButton() const { return ok_.index >= 0; }
    // Where Enter in a field moves the focus on a touch keyboard: on in the
    // tab order, as Tab (the field's LostFocus check runs on the move);
    // none where Enter presses the window's default button, or at a
    // control that is no field.
    ControlId enterMoves(ControlId at) const;
    // The note beside a number field, as it stands since the field was last
    // left (commaNote): empty when there is none.
    const FieldNote& note(ControlId id) const { return notes_[static_cast<size_t>(id.index)]; }
    // Hears each field whose note came, changed or went.
    void onNote(std::function<void(ControlId)> listener) { noteListener_ = std::move(listener); }

    // The window ended: nothing runs any more.
    void end() { ended_ = true; }
    bool ended() const { return ended_; }
    // True while the model is being told what the user did (a shell that
    // shows the model's changes need not show these back).
    bool reporting() const { return reporting_; }

private:
    bool live(ControlId id) const;
    void runLostFocus(ControlId id);
    // A field is left: its note is made anew from its text, then its LostFocus runs.
    void leave(ControlId id);

    std::span<const ControlRow> rows_;
    FormModel& model_;
    std::vector<int> order_;
    std::vector<std::function<void()>> clicks_, lostFocus_;  // per control
    std::vector<FieldNote> notes_;                           // per control
    std::function<void(ControlId)> noteListener_;
    ControlId ok_, cancel_;
    bool ended_ = false;
    bool reporting_ = false;
};

}  // namespace common
