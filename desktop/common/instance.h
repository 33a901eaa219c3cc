// One running window of a program takes the options meant for it: the first
// instance listens on a local socket of the user's own ("orbisk-UID" in the
// temporary folder), and a later start with options hands them over as one
// line instead of opening a second window. The line is answered "ok" or with
// the reason it was refused.
//
// Only the user's own: a socket of that name owned by another user is never
// talked to, a connection from another user is closed unanswered, and a
// socket left by an instance that ended (a crash) is removed and taken over.
//
// One owner of the name: the instance that listens holds an exclusive lock
// on "NAME.lock" beside the socket for as long as it listens, so two that
// start at the same instant cannot both take the name, and each removes
// only the socket file it made itself. The lock ends with the process, so a
// crash leaves nothing that keeps the next instance out.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/types.h>

class QSocketNotifier;

namespace common {

// The socket's name for a program and this user: "orbisk-1000".
QString instanceName(const char* program);
// Its file: the name in the temporary folder (TMPDIR, else /tmp).
QString instancePath(const QString& name);

// The longest line taken, bytes without its line end: a longer one is
// refused whole, with kLineTooLong.
inline constexpr qint64 kMaxArgumentLine = 4096;
// The answer to a line that was taken.
inline constexpr const char* kTakenAnswer = "ok";
// How long a connection may take to send its whole line, milliseconds; a
// later start sends at once, so only a stalled or hostile peer is closed.
inline constexpr int kLineWaitMs = 3000;
// How many connections are served at once; more are answered kBusy and closed.
inline constexpr int kMaxConnections = 8;
// How long a later start waits for the whole exchange, milliseconds: connect,
// send and answer together.
inline constexpr int kExchangeMs = 5000;

// The answers of the socket itself (the program's own refusals come from take).
inline constexpr const char* kLineTooLong = "the options make a line of more than 4096 bytes: nothing was changed";
inline constexpr const char* kLineTimedOut = "no whole line arrived within 3 seconds: nothing was changed";
inline constexpr const char* kBusy = "the running window is busy with other connections: try again";
// What a later start reports when the exchange did not end within kExchangeMs.
inline constexpr const char* kNoAnswer = "the running window did not answer within 5 seconds";

// Hands the arguments, joined by blanks, to the instance listening on name;
// none when no instance of the user's own listens there, else an empty text
// when it took them ("ok") or the reason it gave for refusing them (or why
// the exchange failed). The whole exchange ends within kExchangeMs. Works
// before any application object exists, and from any thread.
std::optional<QString> handToRunning(const QString& name, const QStringList& arguments);

// Listens for argument lines while it lives; take() gets the line's tokens
// and says why they are refused, or nothing when they were taken.
//
// Descriptors run out (a flood of idle connections, a low limit): the
// listening socket stays, a connection beyond kMaxConnections is answered
// kBusy at once, one that sends no whole line within kLineWaitMs is closed,
// and when accept finds no descriptor left a spare one is given up for a
// moment to take the connection off the queue and close it.
class ArgumentServer : public QObject {
    Q_OBJECT
public:
    ArgumentServer(const QString& name, std::function<QString(const QStringList& tokens)> take,
                   QObject* parent = nullptr);
    // Removes the socket file if it is still the one this server made.
    ~ArgumentServer() override;
    // False when another instance listens already (or the socket could not be made).
    bool listening() const;

private:
    bool claim(const QString& name);
    void accept();
    void served();

    std::function<QString(const QStringList&)> take_;
    QByteArray path_;      // the socket file
    QByteArray lockPath_;  // the lock beside it
    int listener_ = -1;    // the listening socket
    int lock_ = -1;        // holds the lock while listening
    int spare_ = -1;       // /dev/null, given up when accept finds no descriptor
    dev_t device_ = 0;     // the socket file this server made
    ino_t inode_ = 0;
    int connections_ = 0;  // being served now
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace common
