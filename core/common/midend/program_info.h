// A program's names and what it teaches, as every shell shows them: its
// command line, settings, desktop entry, icon, help page, page title and
// About text go by them.
#pragma once

namespace common {

struct ProgramInfo {
    const char* name;       // command name and settings name, e.g. "vantrel"
    const char* title;      // "Vantrel"
    const char* desktopId;  // "org.rflineteaching.Vantrel": desktop entry, icon and AppStream id
    const char* summary;    // one line of what it teaches, for --help and About
};

}  // namespace common
