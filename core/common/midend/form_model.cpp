/*
 * Keeps one Control per table row, in the table's order, so an id indexes both; ids are not
 * range-checked. Each setter stores its value before announcing it, so a listener that reads the
 * model finds the change made. Writes that change nothing are not announced, except for texts and
 * entries.
 */
#include "midend/form_model.h"

#include "numbers/numbers.h"

namespace common {

FormModel::FormModel(std::span<const ControlRow> rows) {
    controls_.reserve(rows.size());
    for (const ControlRow& row : rows) {
        Control c;
        if (row.kind != Kind::List && row.text) c.text = row.text;
        c.visible = !(row.flags & Hidden);
        // The default color is 0, so it must be tested before the top byte is set; afterwards no
        // color equals 0.
        if (row.kind == Kind::Lamp && row.back != kDefaultColor) c.fill = row.back | 0xff000000u;
        controls_.push_back(std::move(c));
    }
}

void FormModel::setText(ControlId id, std::string text) {
    at(id).text = std::move(text);
    announce(id, Change::Text);
}

double FormModel::number(ControlId id) const { return num::fieldNumber(text(id)); }

double FormModel::writeNumber(ControlId id, double value) { return writeText(id, num::fieldText(value)); }

double FormModel::writeText(ControlId id, std::string text) {
    // Read first, because the next step moves the text away.
    const double value = num::fieldNumber(text);
    setText(id, std::move(text));
    return value;
}

void FormModel::setEnabled(ControlId id, bool enabled) {
    if (at(id).enabled == enabled) return;
    at(id).enabled = enabled;
    announce(id, Change::Enabled);
}

void FormModel::setVisible(ControlId id, bool visible) {
    if (at(id).visible == visible) return;
    at(id).visible = visible;
    announce(id, Change::Visible);
}

void FormModel::setFocus(ControlId id) {
    if (focus_ == id) return;
    focus_ = id;
    announce(id, Change::Focus);
}

void FormModel::setEntries(ControlId id, std::vector<std::string> entries) {
    Control& c = at(id);
    c.entries = std::move(entries);
    // The old index could lie past the new entries. This reset is announced only as Entries, not
    // as Selection.
    c.selected = -1;
    announce(id, Change::Entries);
}

void FormModel::select(ControlId id, int entry) {
    Control& c = at(id);
    if (entry < -1 || entry >= static_cast<int>(c.entries.size())) entry = -1;
    if (c.selected == entry) return;
    c.selected = entry;
    announce(id, Change::Selection);
}

std::string_view FormModel::selectedText(ControlId id) const {
    const Control& c = at(id);
    return c.selected < 0 ? std::string_view() : std::string_view(c.entries[static_cast<size_t>(c.selected)]);
}

void FormModel::setFill(ControlId id, Rgb color) {
    // Set before the comparison, since colors are held in this form: 0x0000ff is kept as
    // 0xff0000ff, and setting it again announces nothing.
    color |= 0xff000000u;
    if (at(id).fill == color) return;
    at(id).fill = color;
    announce(id, Change::Fill);
}

}  // namespace common
