// Handing a reading to the chart calculator: a running Orbisk of this user
// is filled through its local socket; when none listens, Orbisk is started
// with the reading as its arguments.
#pragma once

#include <QString>
#include <QStringList>

namespace vantrel {

// The Orbisk program to start: the one beside this program, then the build
// tree's beside it, then the one on PATH; empty when there is none.
QString orbiskProgram();

// What became of a hand-over, in words for the student.
struct HandOverResult {
    bool ok;
    QString message;
};

// Sends the arguments as one line to the running Orbisk and waits for its
// answer ("ok" or the line that says what is wrong); starts Orbisk with
// them (an argument list, never through a shell) when none of this user's
// own listens: a socket of that name that another user made, or a file
// that is no socket, is never talked to.
HandOverResult handToOrbisk(const QStringList& arguments);

}  // namespace vantrel
