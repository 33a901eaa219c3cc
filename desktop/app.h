// What a program does around its window: the command line, the application's
// look and identity, the remembered zoom, and the window's keys and menu.
// The program itself (its ProgramInfo and its window) is passed in.
#pragma once

#include "program.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace common {

class Form;

// What the command line asks for.
struct CommandLine {
    bool run = true;      // false: print, then exit with status
    int status = 0;       // exit status when not run
    QString output;       // for standard output (--help, --version)
    QString error;        // one line for standard error
    int zoom = 0;         // percent from --zoom; 0 when not given
};

// Reads the arguments (the program name first) without building anything.
// --help, --version, --zoom N (N one of kZoomSteps); Qt's own options
// (-platform, -display, ...) are let through to the application.
CommandLine parseCommandLine(const QStringList& arguments, const ProgramInfo& info);

// The zoom last chosen in the program's window (100 when none or not a step).
int rememberedZoom(const ProgramInfo& info);
void rememberZoom(const ProgramInfo& info, int percent);
// The zoom a window opens at: --zoom if given, else the remembered one (the
// window itself then keeps it to what fits its screen).
int startZoom(const CommandLine& line, const ProgramInfo& info);
// The line for standard error when --zoom asks for more than the screen
// holds: the window opens at the fitting step instead.
QString zoomTooLarge(const ProgramInfo& info, int asked, int fitting);

// The application's fixed look and identity: the Fusion style, the light
// palette, the program's icon and names.
void setUpApplication(const ProgramInfo& info);

// Ties the window to its program, gives it the program's icon, F1 (help),
// Ctrl+Q (quit, as closing the window does), the context menu and the
// picture keys (installWindowMenu).
void installProgramKeys(Form& window, const ProgramInfo& info);
// The keys, then the zoom (percent; 100 leaves the window as built), and
// every zoom chosen later in the window remembered.
void installProgram(Form& window, const ProgramInfo& info, int zoom);

// The program's main: parses the command line, sets up the application as
// info's, builds the window with make(), installs the program on it, shows
// it and runs the event loop; returns the program's exit status.
int runProgram(int argc, char** argv, const ProgramInfo& info,
               const std::function<std::unique_ptr<Form>()>& make);

}  // namespace common
