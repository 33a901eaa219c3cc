// How a window's fields take what is typed, the same in every shell: which
// keyboard a touch screen offers for a field, what its Enter key says and
// does, and the note beside a number field whose text holds a comma where a
// decimal point was probably meant (the number rule stops at the comma, so
// the value read is not the one meant, and the student is told so).
#pragma once

#include "midend/controls.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace common {

// What a field takes.
enum class FieldEntry {
    None,     // no field
    Number,   // a number read by the field number rule: a comma gets a note
    Reading,  // a number the rule does not read as typed (a readout, a field with its own reader)
    Text,     // any text
};
FieldEntry fieldEntry(const ControlRow& row);

// The keyboard a touch screen offers for a field ("decimal" for numbers,
// "text"); null for no field.
const char* inputModeOf(const ControlRow& row);
// What the Enter key of a touch keyboard says in a field: "done" where Enter
// presses the window's default button, "next" where it moves on as Tab does;
// null for no field.
const char* enterKeyHintOf(const ControlRow& row, bool windowHasDefaultButton);

// The note beside a number field left with this text: "Read as 0; use a
// point: 0.5", in three parts that may stand on one, two or three lines
// ("Read as 0;", "use a point:", "0.5"); none (empty parts) when the text
// holds no comma where a point was probably meant: a comma right after the
// part the rule read (blanks, a sign and digits without a point) and
// followed by a digit.
struct FieldNote {
    std::string reading;  // "Read as 0;"
    std::string advice;   // "use a point:"
    std::string meant;    // "0.5"
    bool empty() const { return reading.empty(); }
    // The note on one line.
    std::string text() const { return lines(1); }
    // The note on 1, 2 or 3 lines, a line feed between them.
    std::string lines(int count) const;
    friend bool operator==(const FieldNote&, const FieldNote&) = default;
};
FieldNote commaNote(std::string_view text);

// A place and size in twips.
struct TwipBox {
    int left = 0, top = 0, width = 0, height = 0;
    friend constexpr bool operator==(const TwipBox&, const TwipBox&) = default;
};
// Where a note stands: its box and its number of lines.
struct NotePlace {
    TwipBox box;
    int lines = 1;
    friend constexpr bool operator==(const NotePlace&, const NotePlace&) = default;
};
// Where a note stands beside a field of a window: right of it, else below,
// above or left of it, on one line or else on two or three, within the
// window and clear of every control of the table and of the notes that
// stand already (others); in a window too full for that, at the nearest
// free place. The sizes are the shell's measures of the note's text at
// 100 %, pixels: the widest line of the note on one, two and three lines,
// and a line's height.
NotePlace notePlace(std::span<const ControlRow> rows, const WindowRow& window, ControlId field,
                    std::span<const int, 3> widths, int lineHeight, std::span<const TwipBox> others = {});

}  // namespace common
