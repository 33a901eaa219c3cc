// What the three programs share around their window: the command line, the
// application's look and identity, the remembered zoom, help and the About box.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTextBrowser;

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

// The three programs.
inline constexpr ProgramInfo kVantrel{"vantrel", "Vantrel", "org.rflineteaching.Vantrel",
                                      "the slotted measuring-line simulator"};
inline constexpr ProgramInfo kOrbisk{"orbisk", "Orbisk", "org.rflineteaching.Orbisk",
                                     "a Smith-chart calculator for lossless transmission lines"};
inline constexpr ProgramInfo kTravel{"travel", "Travel", "org.rflineteaching.Travel",
                                     "the traveling-wave animator"};

// The program a widget's window belongs to: the one installed on it, else the running one.
const ProgramInfo& programOf(const QWidget* widget);

// The programs' version, "1.0".
QString programVersion();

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

// The program's icon, drawn from its SVG.
QIcon programIcon(const ProgramInfo& info);

// The application's fixed look and identity: the Fusion style, the light
// palette, the program's icon and names.
void setUpApplication(const ProgramInfo& info);

// F1 (help) and Ctrl+Q (quit, as closing the window does) on the window, and
// its icon.
void installProgramKeys(Form& window, const ProgramInfo& info);
// The keys, then the zoom (percent; 100 leaves the window as built), and
// every zoom chosen later in the window remembered.
void installProgram(Form& window, const ProgramInfo& info, int zoom);

// Parses the command line, builds the window with make(), shows it and runs
// the event loop; returns the program's exit status.
int runProgram(int argc, char** argv, const ProgramInfo& info,
               const std::function<std::unique_ptr<Form>()>& make);

// The help window of the program that window belongs to, at that window's
// zoom and following it; Ctrl++, Ctrl+- and Ctrl+0 zoom the help itself.
void showHelp(QWidget* window);
// The help window's zoom in percent (one of kZoomSteps): its text and size.
int helpZoom(const QTextBrowser& help);
void setHelpZoom(QTextBrowser& help, int percent);
// The About box, modal to the window but not holding up its handlers.
void showAbout(QWidget* window);

// The About box's text: name, version, what it is, the licence. caption is
// the window's title; a "version N" in it is named as the program's own
// edition beside the package's version.
QString aboutText(const ProgramInfo& info, const QString& caption = QString());
// The resource of the program's help page.
QString helpResource(const ProgramInfo& info);

}  // namespace common
