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
    // The program's own options as given, each as "--name" and its value.
    QStringList programArguments;
};

// What a program does with its own options around the shared start.
struct ProgramStart {
    // Before any window: what is wrong with the options (one line without
    // the program's name), empty when they are good.
    std::function<QString(const QStringList& arguments)> check;
    // Before any window, with good options: hands them to an instance that
    // runs already; true when one took them, with its answer in *answer
    // (empty when they were taken, else the line for standard error).
    std::function<bool(const QStringList& arguments, QString* answer)> handOff;
    // Once the window is built and installed, before it shows: the options
    // applied to it, and whatever listens for later ones started.
    std::function<void(Form& window, const QStringList& arguments)> started;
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
               const std::function<std::unique_ptr<Form>()>& make, const ProgramStart& start = {});

// The refusal of a command line: exit status 2, "NAME: WHAT; see --help" for
// standard error.
CommandLine commandLineFailure(const ProgramInfo& info, const QString& what);

}  // namespace common
