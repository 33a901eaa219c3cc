// Handing a reading to the chart calculator: a running Orbisk of this user
// is filled through its local socket; when none listens, Orbisk is started
// with the reading as its arguments.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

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
// that is no socket, is never talked to. The exchange runs on a thread of
// its own, so the caller's thread never waits for a slow or silent peer;
// done runs on context's thread with the outcome once it is known (within
// a few seconds), and not at all if context is gone by then.
void handToOrbisk(const QStringList& arguments, QObject* context, std::function<void(const HandOverResult&)> done);

}  // namespace vantrel
