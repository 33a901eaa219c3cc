/*
 * Passes a list of arguments to a running Orbisk or, when none listens, starts the program with
 * the same list. The exchange runs on a pool thread; a future watcher brings its answer back to
 * the context's thread, where outcome turns it into a result and, if need be, launches the
 * process. The answer has three states: no value means that nobody listens, an empty string that
 * the load was taken, and other text is the reason for a refusal.
 */
#include "hand_over.h"

#include "instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace vantrel {
namespace {

// isFile rules out directories, which can carry the execute permission too.
bool executable(const QString& file) {
    const QFileInfo f(file);
    return f.isFile() && f.isExecutable();
}

}  // namespace

QString orbiskProgram() {
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& beside :
         {here.filePath(QStringLiteral("orbisk")), here.filePath(QStringLiteral("../orbisk/orbisk"))})
        if (executable(beside)) return QDir::cleanPath(beside);
    return QStandardPaths::findExecutable(QStringLiteral("orbisk"));
}

namespace {

// What the answer of a running Orbisk (or its absence) means for the student;
// none listening, Orbisk is started with the reading.
HandOverResult outcome(const QStringList& arguments, const std::optional<QString>& refused) {
    const QString reading = arguments.join(QLatin1Char(' '));
    if (refused) {
        if (refused->isEmpty()) return {true, QStringLiteral("The running Orbisk has the load: %1").arg(reading)};
        return {false, QStringLiteral("Orbisk refused the reading: %1").arg(*refused)};
    }
    const QString program = orbiskProgram();
    if (program.isEmpty())
        return {false, QStringLiteral("Orbisk is not running and was not found beside Vantrel or on the PATH.")};
    if (!QProcess::startDetached(program, arguments))
        return {false, QStringLiteral("Orbisk (%1) could not be started.").arg(QDir::toNativeSeparators(program))};
    return {true, QStringLiteral("Orbisk was started with the load: %1").arg(reading)};
}

}  // namespace

void handToOrbisk(const QStringList& arguments, QObject* context, std::function<void(const HandOverResult&)> done) {
    using Answer = std::optional<QString>;
    // Owned by the context: gone with it, and then done never runs.
    auto* watcher = new QFutureWatcher<Answer>(context);
    // Connected before setFuture, so that even an exchange that ends at once is reported.
    QObject::connect(watcher, &QFutureWatcher<Answer>::finished, context, [watcher, arguments, done] {
        done(outcome(arguments, watcher->result()));
        watcher->deleteLater();
    });
    const QString name = common::instanceName("orbisk");
    // The lambda holds copies, because this function returns while the thread may still be using
    // them.
    watcher->setFuture(QtConcurrent::run([name, arguments] { return common::handToRunning(name, arguments); }));
}

}  // namespace vantrel
