// The notes beside a window's number fields (midend/field_entry.h): a small
// label, placed where the core's layout puts it, shown only while the note
// stands.
#pragma once

#include "midend/controls.h"
#include "midend/field_entry.h"

#include <QFont>
#include <QLabel>
#include <QWidget>

#include <span>
#include <vector>

namespace common {

class FieldNotes {
public:
    // The notes of the fields of a table, shown on the window.
    FieldNotes(QWidget* window, const WindowRow& form, std::span<const ControlRow> controls);
    // A field's note as it stands now (an empty note hides it), measured in
    // the window's font at 100 % and shown in its font at the zoom.
    void show(ControlId field, const FieldNote& note, const QFont& measure, const QFont& font);
    // The notes placed again at a zoom in percent, in the window's font there.
    void place(int zoomPercent, const QFont& font);

private:
    struct Shown {
        QLabel* label = nullptr;
        NotePlace place;
    };
    void placeOne(Shown& s, const QFont& font) const;

    QWidget* window_;
    WindowRow form_;
    std::span<const ControlRow> controls_;
    std::vector<Shown> notes_;  // per control
    int zoom_ = 100;
};

}  // namespace common
