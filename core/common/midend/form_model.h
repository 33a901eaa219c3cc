// The state of a window's controls, as the programs' logic sees it: each
// control's text, enabled state and visibility, which control has the focus,
// a list's entries and selection and a lamp's fill color. The logic reads and
// writes it; a shell shows it and tells it what the user did. Every change the
// logic makes is announced to the shell's listener, at once and in order, so
// the screen follows each write as it happens.
#pragma once

#include "drawing/colors.h"
#include "midend/controls.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class FormModel {
public:
    // What changed about a control.
    enum class Change { Text, Enabled, Visible, Focus, Entries, Selection, Fill };
    using Listener = std::function<void(ControlId, Change)>;

    // The controls of a table with their initial texts, hidden ones invisible,
    // lamps in their fill color (white when the table gives none).
    explicit FormModel(std::span<const ControlRow> rows);

    // The shell that shows the controls; it hears every change from now on.
    void setListener(Listener listener) { listener_ = std::move(listener); }

    // --- texts ------------------------------------------------------------------
    const std::string& text(ControlId id) const { return at(id).text; }
    // Sets a text; announced even when it is the same, as a rewrite.
    void setText(ControlId id, std::string text);
    // The text read as a field number.
    double number(ControlId id) const;
    // Writes a computed number as field text and gives back the number the
    // field holds now, the one every later read sees: its 15 significant digits.
    double writeNumber(ControlId id, double value);
    // Writes a text and gives back its field number.
    double writeText(ControlId id, std::string text);

    // --- state ------------------------------------------------------------------
    bool enabled(ControlId id) const { return at(id).enabled; }
    void setEnabled(ControlId id, bool enabled);
    bool visible(ControlId id) const { return at(id).visible; }
    void setVisible(ControlId id, bool visible);
    // The control with the focus; none (index -1) when the window has none.
    ControlId focus() const { return focus_; }
    void setFocus(ControlId id);

    // --- lists ------------------------------------------------------------------
    const std::vector<std::string>& entries(ControlId id) const { return at(id).entries; }
    void setEntries(ControlId id, std::vector<std::string> entries);
    // The selected entry, -1 for none.
    int selected(ControlId id) const { return at(id).selected; }
    void select(ControlId id, int entry);
    // The selected entry's text, "" when none is selected.
    std::string_view selectedText(ControlId id) const;

    // --- lamps ------------------------------------------------------------------
    Rgb fill(ControlId id) const { return at(id).fill; }
    void setFill(ControlId id, Rgb color);

    // Number of controls, as many as the table's rows.
    int size() const { return static_cast<int>(controls_.size()); }

private:
    struct Control {
        std::string text;
        bool enabled = true;
        bool visible = true;
        std::vector<std::string> entries;
        int selected = -1;
        Rgb fill = colors::White;
    };
    const Control& at(ControlId id) const { return controls_[static_cast<size_t>(id.index)]; }
    Control& at(ControlId id) { return controls_[static_cast<size_t>(id.index)]; }
    void announce(ControlId id, Change change) const {
        if (listener_) listener_(id, change);
    }

    std::vector<Control> controls_;  // in the table's order
    ControlId focus_;
    Listener listener_;
};

}  // namespace common
