// A program's own entries in its window's menu, as data: each shell shows
// them beside its own entries (pictures, zoom, help) and hands the chosen
// entry's action back to the program's logic.
#pragma once

#include <string>

namespace common {

// One entry of a program's menu.
struct MenuEntry {
    std::string caption;   // UTF-8; an ellipsis when the entry asks something first
    int action;            // handed back to the program when chosen
    bool enabled = true;
    bool checked = false;  // shown with a check mark when checkable
    bool checkable = false;
};

}  // namespace common
