// A program's help window and About box, for the window it is asked from.
#pragma once

#include <QString>

class QTextBrowser;
class QWidget;

namespace common {

struct ProgramInfo;

// The help window of the program that window belongs to, at that window's
// zoom and following it; Ctrl++, Ctrl+- and Ctrl+0 zoom the help itself. One
// help window per program, closed with the program's window (see
// closeHelpWith). Nothing when the window belongs to no program.
void showHelp(QWidget* window);
// Closes the program's help window when that window goes.
void closeHelpWith(QWidget& window, const ProgramInfo& info);
// The help window's zoom in percent (one of kZoomSteps): its text and size.
int helpZoom(const QTextBrowser& help);
void setHelpZoom(QTextBrowser& help, int percent);
// The About box, modal to the window but not holding up its handlers.
// Nothing when the window belongs to no program.
void showAbout(QWidget* window);

// The About box's text: name, version, what it is, the license. caption is
// the window's title; a "version N" in it is named as the program's own
// edition beside the package's version.
QString aboutText(const ProgramInfo& info, const QString& caption = QString());
// The resource of the program's help page, which the program's own
// resources hold.
QString helpResource(const ProgramInfo& info);

}  // namespace common
