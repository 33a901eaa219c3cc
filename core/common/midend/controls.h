// A window's controls as one table of plain data: every control's name, kind,
// caption, place and size in twips (1/1440 inch, 15 twips per pixel at 96
// DPI), tab index, colors and flags. Each shell builds its widgets (or page
// elements) from the table by one loop; the programs' logic names a control
// by its ControlId, found in the table when the program is compiled.
#pragma once

#include "drawing/colors.h"

#include <span>
#include <string_view>

namespace common {

enum class Kind { Label, TextField, Button, List, Lamp, Surface };

// Flags of a control; text is left-aligned unless Centered or Right is given.
enum Flag : unsigned {
    Bold = 1u << 0,
    LargeBold = 1u << 1,  // the larger bold text of the "-" buttons
    Hidden = 1u << 2,
    Centered = 1u << 3,
    Right = 1u << 4,
    Wrap = 1u << 5,    // a label that wraps within its width
    Framed = 1u << 6,  // a surface with a sunken border
    // A field where any text may be typed (a "Y" or "N"), not a number.
    TextEntry = 1u << 7,
    // A number field whose text the field number rule does not read as
    // typed: a readout the program writes, or a field whose own reader
    // refuses what it cannot read and says so.
    OwnReading = 1u << 8,
};

// No color given: the toolkit's own.
inline constexpr Rgb kDefaultColor = 0;

// One row of a window's control table.
struct ControlRow {
    const char* name;
    Kind kind;
    const char* text;              // caption or initial text
    int left, top, width, height;  // twips
    int tabIndex;                  // -1: none
    Rgb back = kDefaultColor;      // background; a lamp's fill
    unsigned flags = 0;
    Rgb fore = kDefaultColor;  // text, or a surface's drawing color
};

// The window itself.
struct WindowRow {
    const char* caption;
    Rgb back;
    int width, height;  // client area, twips
    bool centered;      // centered on the screen when it first shows
};

// What a screen reader says for a control: its name (a caption or the label
// beside it) and, for drawings, what they show.
struct AccessibleRow {
    const char* control;
    const char* name;
    const char* description = nullptr;
};

// A control of a table: its row's index.
struct ControlId {
    int index = -1;
    friend constexpr bool operator==(ControlId, ControlId) = default;
};

// The events of a control that run a program's handlers.
enum class Event { Click, LostFocus };

// One row of a program's handler table: the control, the event and the
// member of the program's logic that handles it. Each shell binds the rows
// of the table to its controls by one loop.
template <class Logic>
struct HandlerRow {
    ControlId control;
    Event event;
    void (Logic::*handler)();
};

// Never defined: a name that is not in the table reaches this call while the
// compiler evaluates controlId, which stops the build there.
void noControlOfThatName(std::string_view name);

// The control of that name in a table, found while compiling: a misspelt or
// missing name does not compile.
consteval ControlId controlId(std::span<const ControlRow> rows, std::string_view name) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::string_view(rows[i].name) == name) return ControlId{static_cast<int>(i)};
    noControlOfThatName(name);
    return {};
}

// True when the control takes the focus: it has a tab index, is shown, and
// is no label or lamp.
constexpr bool takesFocus(const ControlRow& c) {
    return c.tabIndex >= 0 && !(c.flags & Hidden) && c.kind != Kind::Label && c.kind != Kind::Lamp;
}

}  // namespace common
