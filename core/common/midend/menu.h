// Entries a program adds to its window's menu, as plain data: the shell shows
// them as they are (caption, check mark, enabled) and hands the chosen
// entry's action back to the program.
#pragma once

#include <string>

namespace common {

struct MenuItem {
    std::string caption;     // UTF-8, as shown
    int action = 0;          // the program's own number for what the entry does
    bool checkable = false;  // an on/off entry
    bool checked = false;
    bool enabled = true;
};

}  // namespace common
