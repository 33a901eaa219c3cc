#include "hand_over.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {
namespace {

constexpr int kConnectMs = 1000;  // a listening Orbisk accepts at once
constexpr int kAnswerMs = 5000;   // and answers after filling its fields

bool executable(const QString& file) {
    const QFileInfo f(file);
    return f.isFile() && f.isExecutable();
}

// The socket of that name in the temporary folder is this user's own: one
// another user made there (or anything but a socket) is never talked to.
bool ownSocket(const QString& name) {
    const QByteArray path = QFile::encodeName(QDir(QDir::tempPath()).filePath(name));
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

}  // namespace

QString orbiskServerName() { return QStringLiteral("orbisk-%1").arg(::getuid()); }

QString orbiskProgram() {
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& beside : {here.filePath(QStringLiteral("orbisk")), here.filePath(QStringLiteral("../orbisk/orbisk"))})
        if (executable(beside)) return QDir::cleanPath(beside);
    return QStandardPaths::findExecutable(QStringLiteral("orbisk"));
}

HandOverResult handToOrbisk(const QStringList& arguments) {
    QLocalSocket socket;
    const bool own = ownSocket(orbiskServerName());
    if (own) socket.connectToServer(orbiskServerName());
    if (own && socket.waitForConnected(kConnectMs)) {
        socket.write((arguments.join(QLatin1Char(' ')) + QLatin1Char('\n')).toUtf8());
        if (!socket.waitForBytesWritten(kConnectMs))
            return {false, QStringLiteral("Orbisk did not take the reading: %1").arg(socket.errorString())};
        QByteArray answer;
        while (!answer.contains('\n') && socket.waitForReadyRead(kAnswerMs)) answer += socket.readAll();
        answer += socket.readAll();
        const QString line = QString::fromUtf8(answer.left(answer.indexOf('\n') < 0 ? answer.size() : answer.indexOf('\n'))).trimmed();
        if (line == QLatin1String("ok")) return {true, QStringLiteral("The running Orbisk has the load: %1").arg(arguments.join(QLatin1Char(' ')))};
        if (line.isEmpty()) return {false, QStringLiteral("Orbisk did not answer.")};
        return {false, QStringLiteral("Orbisk refused the reading: %1").arg(line)};
    }
    const QString program = orbiskProgram();
    if (program.isEmpty()) return {false, QStringLiteral("Orbisk is not running and was not found beside Vantrel or on the PATH.")};
    if (!QProcess::startDetached(program, arguments))
        return {false, QStringLiteral("Orbisk (%1) could not be started.").arg(QDir::toNativeSeparators(program))};
    return {true, QStringLiteral("Orbisk was started with the load: %1").arg(arguments.join(QLatin1Char(' ')))};
}

}  // namespace vantrel
