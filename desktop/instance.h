// One running window of a program takes the options meant for it: the first
// instance listens on a local socket of the user's own ("orbisk-UID" in the
// temporary folder), and a later start with options hands them over as one
// line instead of opening a second window. The line is answered "ok" or with
// the reason it was refused.
//
// Only the user's own: a socket of that name owned by another user is never
// talked to, a connection from another user is closed unanswered, and a
// socket left by an instance that ended (a crash) is removed and taken over.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace common {

// The socket's name for a program and this user: "orbisk-1000".
QString instanceName(const char* program);
// Its file: the name in the temporary folder (TMPDIR, else /tmp).
QString instancePath(const QString& name);

// The longest line taken, bytes: longer is no argument line.
inline constexpr qint64 kMaxArgumentLine = 4096;
// The answer to a line that was taken.
inline constexpr const char* kTakenAnswer = "ok";

// Hands the arguments, joined by blanks, to the instance listening on name;
// none when no instance of the user's own listens there, else an empty text
// when it took them ("ok") or the reason it gave for refusing them. Works
// before any application object exists.
std::optional<QString> handToRunning(const QString& name, const QStringList& arguments);

// Listens for argument lines while it lives; take() gets the line's tokens
// and says why they are refused, or nothing when they were taken.
class ArgumentServer : public QObject {
    Q_OBJECT
public:
    ArgumentServer(const QString& name, std::function<QString(const QStringList& tokens)> take,
                   QObject* parent = nullptr);
    // False when another instance listens already (or the socket could not be made).
    bool listening() const;

private:
    void accept();
    void read(QLocalSocket* socket);

    QLocalServer* server_;
    std::function<QString(const QStringList&)> take_;
};

}  // namespace common
