/*
 * Passes a reading's arguments to Orbisk by one of two routes. A running instance is tried first,
 * and whatever it answers is final; without an answer the code looks for an executable and starts
 * it detached. Either way the caller gets a flag and a sentence to show.
 */
#include "hand_over.h"

#include "instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

namespace vantrel {
namespace {

// isFile rules out directories, which can carry the execute bit too.
bool executable(const QString& file) {
    const QFileInfo f(file);
    return f.isFile() && f.isExecutable();
}

}  // namespace

QString orbiskProgram() {
    const QDir here(QCoreApplication::applicationDirPath());
    // From /b/vantrel the second candidate is /b/vantrel/../orbisk/orbisk, which cleanPath returns
    // as /b/orbisk/orbisk.
    for (const QString& beside : {here.filePath(QStringLiteral("orbisk")), here.filePath(QStringLiteral("../orbisk/orbisk"))})
        if (executable(beside)) return QDir::cleanPath(beside);
    return QStandardPaths::findExecutable(QStringLiteral("orbisk"));
}

HandOverResult handToOrbisk(const QStringList& arguments) {
    const QString reading = arguments.join(QLatin1Char(' '));
    // A running Orbisk of this user's own takes the line and answers it.
    if (const std::optional<QString> refused = common::handToRunning(common::instanceName("orbisk"), arguments)) {
        // An empty answer means accepted; other text is the refusal, and no second Orbisk is
        // started after it.
        if (refused->isEmpty()) return {true, QStringLiteral("The running Orbisk has the load: %1").arg(reading)};
        return {false, QStringLiteral("Orbisk refused the reading: %1").arg(*refused)};
    }
    const QString program = orbiskProgram();
    if (program.isEmpty()) return {false, QStringLiteral("Orbisk is not running and was not found beside Vantrel or on the PATH.")};
    if (!QProcess::startDetached(program, arguments))
        return {false, QStringLiteral("Orbisk (%1) could not be started.").arg(QDir::toNativeSeparators(program))};
    return {true, QStringLiteral("Orbisk was started with the load: %1").arg(reading)};
}

}  // namespace vantrel
