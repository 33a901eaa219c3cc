// What a program does around its window: the command line, the application's
// look and identity, the remembered zoom, and the window's keys and menu.
// The program itself (its ProgramInfo and its window) is passed in.
#pragma once

#include "program.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>

namespace common {

class Form;

// What the command line asks for.
struct CommandLine {
    bool run = true;  // false: print, then exit with status
    int status = 0;   // exit status when not run
    QString output;   // for standard output (--help, --version)
    QString error;    // one line for standard error
    int zoom = 0;     // percent from --zoom; 0 when not given
    // The program's own options as given, in order: each "--name", then its value when it takes one.
    QStringList programArguments;
    QHash<QString, QString> given;  // the program's own options given: name to value, "" for a flag
};

// An option of one program's own, beyond those every program takes.
struct ProgramOption {
    const char* name;       // without the dashes
    const char* valueName;  // shown in --help; null for a flag without a value
    const char* help;       // one line for --help
};

// A program's own options and what it does with them.
struct ProgramOptions {
    std::span<const ProgramOption> options;
    // What --help's usage line adds for them; made from the options when null.
    const char* usage = nullptr;
    // Checks what was given before any window or display: may end the program
    // there (run false, with output, error and status).
    std::function<void(CommandLine& line)> check;
    // Before any window, with good options: hands them to an instance that
    // runs already; true when one took them, with its answer in *answer
    // (empty when they were taken, else the line for standard error).
    std::function<bool(const QStringList& arguments, QString* answer)> handOff;
    // Applies what was given to the new window, before it is installed.
    std::function<void(Form& window, const CommandLine& line)> apply;
    // Once the window is built and installed, before it shows: whatever
    // listens for later options started.
    std::function<void(Form& window, const CommandLine& line)> started;
};

// The command line's failure: one line for standard error naming the program
// and what is wrong, exit status 2.
CommandLine commandLineFailure(const ProgramInfo& info, const QString& what);

// Reads the arguments (the program name first) without building anything.
// --help, --version, --zoom N (N one of kZoomSteps); Qt's own options
// (-platform, -display, ...) are let through to the application.
CommandLine parseCommandLine(const QStringList& arguments, const ProgramInfo& info, const ProgramOptions& own = {});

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
int runProgram(int argc, char** argv, const ProgramInfo& info, const std::function<std::unique_ptr<Form>()>& make,
               const ProgramOptions& own = {});

}  // namespace common
