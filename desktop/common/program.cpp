/*
 * Ties windows to programs through a pointer kept as a property of the window, with one
 * process-wide pointer as the fallback.
 */
#include "program.h"

#include "rfl_version.h"

#include <QVariant>
#include <QWidget>

// Lets a QVariant carry the bare pointer.
Q_DECLARE_METATYPE(const common::ProgramInfo*)

namespace common {

namespace {

constexpr const char* kProgramProperty = "rflProgram";  // on a program's window
const ProgramInfo* runningProgram = nullptr;

}  // namespace

void setProgramOf(QWidget& window, const ProgramInfo& info) {
    window.setProperty(kProgramProperty, QVariant::fromValue(&info));
}

void setRunningProgram(const ProgramInfo& info) { runningProgram = &info; }

// Looks only at the top-level window, so a tie set on a child widget is not found.
const ProgramInfo* programOf(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    // An unset property yields null here.
    if (window)
        if (const auto* info = window->property(kProgramProperty).value<const ProgramInfo*>()) return info;
    return runningProgram;
}

// RFL_VERSION must be a string literal.
QString programVersion() { return QStringLiteral(RFL_VERSION); }

QIcon programIcon(const ProgramInfo& info) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(info.desktopId)));
}

}  // namespace common
