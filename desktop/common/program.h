// Which program a window belongs to. Each program names itself (its own
// header in its core folder); the shared layer knows none of them and asks
// the window, which runProgram and installProgram tie to its program.
#pragma once

#include "midend/program_info.h"

#include <QIcon>
#include <QString>

class QWidget;

namespace common {

// Ties a window to its program; info must outlive the window (a program's
// constant does).
void setProgramOf(QWidget& window, const ProgramInfo& info);
// The program this process runs (set once by setUpApplication).
void setRunningProgram(const ProgramInfo& info);
// The program a widget's window belongs to: the one tied to it, else the
// running one; null when there is neither (a bare window in a test).
const ProgramInfo* programOf(const QWidget* widget);

// The programs' version, "1.0".
QString programVersion();
// The program's icon, drawn from its SVG at :/icons/DESKTOPID.svg, which the
// program's own resources hold.
QIcon programIcon(const ProgramInfo& info);

}  // namespace common
