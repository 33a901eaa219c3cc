/*
 * Turns what a shell reports into writes to the form model and calls of the program's handlers,
 * which stand in vectors indexed by table row. Clicks, edits and choices must pass the live test
 * first. A move of the focus writes the model, then leaves the old field, which renews its note
 * before its LostFocus handler runs. After end() these reports have no effect.
 */
#include "midend/events.h"

#include "midend/tab_order.h"

#include <utility>

namespace common {

FormEvents::FormEvents(std::span<const ControlRow> rows, FormModel& model)
    : rows_(rows),
      model_(model),
      order_(common::tabOrder(rows)),
      clicks_(rows.size()),
      lostFocus_(rows.size()),
      notes_(rows.size()) {}

void FormEvents::onClick(ControlId id, std::function<void()> handler) {
    clicks_[static_cast<size_t>(id.index)] = std::move(handler);
}

void FormEvents::onLostFocus(ControlId id, std::function<void()> handler) {
    lostFocus_[static_cast<size_t>(id.index)] = std::move(handler);
}

void FormEvents::setDialogKeys(ControlId ok, ControlId cancel) {
    ok_ = ok;
    cancel_ = cancel;
}

bool FormEvents::live(ControlId id) const {
    return !ended_ && id.index >= 0 && id.index < static_cast<int>(rows_.size()) && model_.enabled(id) &&
           model_.visible(id);
}

void FormEvents::click(ControlId id) {
    if (!live(id)) return;
    // A copy: the handler may give the control another one.
    if (const std::function<void()> handler = clicks_[static_cast<size_t>(id.index)]) handler();
}

void FormEvents::runLostFocus(ControlId id) {
    // Unlike click, this does not ask whether the control is enabled or visible, so a field
    // disabled or hidden while it had the focus still runs its handler. ended_ is tested again
    // because the note listener could have ended the window.
    if (ended_ || id.index < 0 || id.index >= static_cast<int>(rows_.size())) return;
    if (const std::function<void()> handler = lostFocus_[static_cast<size_t>(id.index)]) handler();
}

void FormEvents::leave(ControlId id) {
    if (ended_ || id.index < 0 || id.index >= static_cast<int>(rows_.size())) return;
    // The note is made from the text as typed, before the handler can rewrite it: "0,5" still has
    // its comma here.
    if (fieldEntry(rows_[static_cast<size_t>(id.index)]) == FieldEntry::Number) {
        FieldNote note = commaNote(model_.text(id));
        FieldNote& standing = notes_[static_cast<size_t>(id.index)];
        if (note != standing) {
            standing = std::move(note);
            if (noteListener_) noteListener_(id);
        }
    }
    runLostFocus(id);
}

void FormEvents::focusMoved(ControlId from, ControlId to) {
    if (ended_ || from == to) return;
    if (to.index >= 0 && to.index < static_cast<int>(rows_.size())) {
        // The flag covers only the model write, so changes the handlers make in leave are not
        // taken for the user's own.
        reporting_ = true;
        model_.setFocus(to);
        reporting_ = false;
    }
    leave(from);
}

ControlId FormEvents::enterMoves(ControlId at) const {
    if (ended_ || hasDefaultButton() || at.index < 0 || at.index >= static_cast<int>(rows_.size()) ||
        rows_[static_cast<size_t>(at.index)].kind != Kind::TextField)
        return {};
    const ControlId next = nextFocus(at, false);
    return next == at ? ControlId{} : next;
}

bool FormEvents::edited(ControlId id, std::string text) {
    if (!live(id)) return false;
    reporting_ = true;
    model_.setText(id, std::move(text));
    reporting_ = false;
    return true;
}

bool FormEvents::chosen(ControlId id, int entry) {
    if (!live(id)) return false;
    reporting_ = true;
    model_.select(id, entry);
    reporting_ = false;
    return true;
}

bool FormEvents::key(Key key) {
    if (ended_) return false;
    if (key == Key::Return && ok_.index >= 0) {
        const ControlId at = model_.focus();
        // Return moves no focus, so the field is left here explicitly and its check is done before
        // ok's handler runs. If that check disables or hides ok, the click does nothing, yet the
        // key counts as used.
        if (at.index >= 0 && rows_[static_cast<size_t>(at.index)].kind == Kind::TextField) leave(at);
        click(ok_);
        return true;
    }
    if (key == Key::Escape && cancel_.index >= 0) {
        click(cancel_);
        return true;
    }
    return false;
}

bool FormEvents::canFocus(ControlId id) const {
    if (id.index < 0 || id.index >= static_cast<int>(rows_.size())) return false;
    return tabPosition(order_, id) > 0 && model_.enabled(id) && model_.visible(id);
}

ControlId FormEvents::nextFocus(ControlId from, bool backward) const {
    const int n = static_cast<int>(order_.size());
    // From a control that cannot take the focus now, as from none.
    const int at = canFocus(from) ? tabPosition(order_, from) - 1 : -1;
    for (int step = 1; step <= n; ++step) {
        // With n = 3 and at = 0, one step back gives -1 % 3 = -1, and adding 3 makes it 2, the
        // last place. Step n comes back to the start itself, which enterMoves turns into none.
        const int i = at < 0 ? (backward ? n - step : step - 1) : ((at + (backward ? -step : step)) % n + n) % n;
        if (canFocus(ControlId{order_[static_cast<size_t>(i)]})) return ControlId{order_[static_cast<size_t>(i)]};
    }
    return {};
}

}  // namespace common
