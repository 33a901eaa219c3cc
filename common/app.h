// What the three programs share around their window: the command line, the
// application's look and identity, help and the About box.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace common {

class Form;

struct ProgramInfo {
    const char* name;          // command name and settings name, e.g. "vantrel"
    const char* title;         // "Vantrel"
    const char* desktopId;     // "org.rflineteaching.Vantrel"
    const char* summary;       // one line of what it teaches, for --help and About
};

// Parses the command line, builds the window with make(), shows it and runs
// the event loop; returns the program's exit status.
int runProgram(int argc, char** argv, const ProgramInfo& info,
               const std::function<std::unique_ptr<Form>()>& make);

// The help window of the program that window belongs to.
void showHelp(QWidget* window);
// The About box.
void showAbout(QWidget* window);

}  // namespace common
