#include "instance.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace common {
namespace {

// How long a hand-over waits for the running instance's answer, milliseconds:
// a window busy in a long handler answers when it returns.
constexpr int kAnswerWaitMs = 10000;

// The socket file is a socket of this user's own.
bool ours(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
}

// The peer of a connected local socket runs as this user.
bool sameUser(qintptr descriptor) {
    struct ucred cred {};
    socklen_t size = sizeof cred;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::geteuid();
}

}  // namespace

QString instanceName(const char* program) {
    return QStringLiteral("%1-%2").arg(QString::fromLatin1(program)).arg(::geteuid());
}

QString instancePath(const QString& name) { return QDir::tempPath() + QLatin1Char('/') + name; }

std::optional<QString> handToRunning(const QString& name, const QStringList& arguments) {
    const QByteArray path = QFile::encodeName(instancePath(name));
    sockaddr_un address{};
    if (!ours(path) || size_t(path.size()) >= sizeof address.sun_path) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Refused: the socket of an instance that ended; a new one takes it over.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return std::nullopt;
    if (!sameUser(fd)) return std::nullopt;

    const QByteArray line = arguments.join(QLatin1Char(' ')).toUtf8() + '\n';
    for (qsizetype sent = 0; sent < line.size();) {
        const ssize_t n = ::send(fd, line.constData() + sent, size_t(line.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        sent += n;
    }
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() <= kMaxArgumentLine) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kAnswerWaitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return QStringLiteral("the running window did not answer");
        char buffer[512];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        answer.append(buffer, n);
    }
    const qsizetype end = answer.indexOf('\n');
    if (end < 0) return QStringLiteral("the running window gave no answer");
    const QString text = QString::fromUtf8(answer.left(end));
    return text == QLatin1String(kTakenAnswer) ? QString() : text;
}

ArgumentServer::ArgumentServer(const QString& name, std::function<QString(const QStringList&)> take, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), take_(std::move(take)) {
    connect(server_, &QLocalServer::newConnection, this, &ArgumentServer::accept);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Looked at before listening: with its access option the server makes
    // its socket aside and moves it into place, over one that is there.
    const QByteArray path = QFile::encodeName(instancePath(name));
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0) {
        // Another user's, or anything but a socket: not ours to take.
        if (!ours(path)) return;
        // Ours and answered: another window listens. Ours and refused: what
        // an ended instance left, taken over.
        QLocalSocket probe;
        probe.connectToServer(name);
        const bool alive = probe.waitForConnected(1000);
        probe.abort();
        if (alive || !QLocalServer::removeServer(name)) return;
    }
    server_->listen(name);
}

bool ArgumentServer::listening() const { return server_->isListening(); }

void ArgumentServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!sameUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        if (socket->bytesAvailable() > 0) read(socket);
    }
}

void ArgumentServer::read(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxArgumentLine) socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kMaxArgumentLine + 1).trimmed();
    socket->disconnect(this);  // one line per connection
    const QStringList tokens =
        QString::fromUtf8(line).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QString refused = take_(tokens);
    socket->write((refused.isEmpty() ? QByteArray(kTakenAnswer) : refused.toUtf8()) + '\n');
    socket->flush();
    socket->disconnectFromServer();
}

}  // namespace common
