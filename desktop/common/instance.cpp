#include "instance.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace common {
namespace {

// The queue of connections the kernel keeps before they are accepted.
constexpr int kBacklog = 16;
// How long the listener rests when accept fails and no room can be made,
// milliseconds: a failure that stays would otherwise wake it without end.
constexpr int kAcceptRestMs = 200;

// The socket file is a socket of this user's own.
bool ours(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
}

// The peer of a connected local socket runs as this user.
bool sameUser(int descriptor) {
    struct ucred cred {};
    socklen_t size = sizeof cred;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::geteuid();
}

// The address of a socket file; false when the path does not fit.
bool addressOf(const QByteArray& path, sockaddr_un* address) {
    *address = sockaddr_un{};
    if (size_t(path.size()) >= sizeof address->sun_path) return false;
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// A short answer on a socket of our own that has just been accepted: its
// send buffer is empty, so the line goes whole or not at all, never blocking.
void answer(int fd, const QByteArray& text) {
    const QByteArray line = text + '\n';
    while (::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno == EINTR) {
    }
}

// Someone listens on the socket file (an instance that holds no lock).
bool answered(const QByteArray& path) {
    sockaddr_un address;
    if (!addressOf(path, &address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool refused = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
                         (errno == ECONNREFUSED || errno == ENOENT);
    ::close(fd);
    return !refused;  // a full queue (EAGAIN) is somebody too
}

// One connection being served: reads until a whole line, a line too long or
// the time is up, then answers once and closes.
class LineConnection : public QObject {
public:
    LineConnection(int fd, std::function<QByteArray(const QByteArray& line)> take, QObject* parent)
        : QObject(parent), fd_(fd), take_(std::move(take)), notifier_(fd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { readMore(); });
        QTimer::singleShot(kLineWaitMs, this, [this] { finish(kLineTimedOut); });
    }
    ~LineConnection() override {
        notifier_.setEnabled(false);
        ::close(fd_);
    }

private:
    void readMore() {
        for (;;) {
            char buffer[1024];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) return finish({});  // gone before a whole line: nobody to answer
            got_.append(buffer, n);
            const qsizetype end = got_.indexOf('\n');
            if (end > kMaxArgumentLine || (end < 0 && got_.size() > kMaxArgumentLine)) return finish(kLineTooLong);
            if (end >= 0) {
                // Nothing else is read while the line is applied.
                notifier_.setEnabled(false);
                return finish(take_(got_.left(end)));
            }
        }
    }
    // Answers (unless the answer is empty) once and ends the connection.
    void finish(const QByteArray& text) {
        if (done_) return;
        done_ = true;
        notifier_.setEnabled(false);
        if (!text.isEmpty()) answer(fd_, text);
        deleteLater();
    }

    int fd_;
    std::function<QByteArray(const QByteArray&)> take_;
    QSocketNotifier notifier_;
    QByteArray got_;
    bool done_ = false;
};

}  // namespace

QString instanceName(const char* program) {
    return QStringLiteral("%1-%2").arg(QString::fromLatin1(program)).arg(::geteuid());
}

QString instancePath(const QString& name) { return QDir::tempPath() + QLatin1Char('/') + name; }

std::optional<QString> handToRunning(const QString& name, const QStringList& arguments) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kExchangeMs);
    // What is left of the whole exchange's time, milliseconds (at least 1
    // while any is left, 0 once it is over).
    const auto left = [deadline] {
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return ms > 0 ? int(ms) : 0;
    };
    const QByteArray path = QFile::encodeName(instancePath(name));
    sockaddr_un address;
    if (!ours(path) || !addressOf(path, &address)) return std::nullopt;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // A connect waits while the listener's queue is full, at most this long.
    const timeval wait{kExchangeMs / 1000, (kExchangeMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EINTR && left() > 0) continue;
        if (errno == EISCONN) break;  // connected during an interrupted call
        // Somebody listens but took no connection in time.
        if (errno == EAGAIN || errno == EINPROGRESS || errno == EINTR) return QString::fromLatin1(kNoAnswer);
        // Refused: the socket of an instance that ended; a new one takes it over.
        return std::nullopt;
    }
    if (!sameUser(fd)) return std::nullopt;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

    // Waits for the socket to be ready for events; false when the time is up.
    const auto ready = [&](short events) {
        for (;;) {
            pollfd p{fd, events, 0};
            const int ms = left();
            if (ms == 0) return false;
            const int n = ::poll(&p, 1, ms);
            if (n < 0 && errno == EINTR) continue;
            return n > 0;
        }
    };
    const QByteArray line = arguments.join(QLatin1Char(' ')).toUtf8() + '\n';
    for (qsizetype sent = 0; sent < line.size();) {
        if (!ready(POLLOUT)) return QString::fromLatin1(kNoAnswer);
        const ssize_t n = ::send(fd, line.constData() + sent, size_t(line.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // Closed while sending (a line refused before its end): its answer may still be there.
        if (n <= 0) break;
        sent += n;
    }
    QByteArray got;
    while (!got.contains('\n') && got.size() <= kMaxArgumentLine) {
        if (!ready(POLLIN)) return QString::fromLatin1(kNoAnswer);
        char buffer[512];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) break;
        got.append(buffer, n);
    }
    const qsizetype end = got.indexOf('\n');
    if (end < 0) return QStringLiteral("the running window gave no answer");
    const QString text = QString::fromUtf8(got.left(end));
    return text == QLatin1String(kTakenAnswer) ? QString() : text;
}

ArgumentServer::ArgumentServer(const QString& name, std::function<QString(const QStringList&)> take, QObject* parent)
    : QObject(parent), take_(std::move(take)) {
    if (!claim(name)) {
        if (listener_ >= 0) ::close(listener_);
        if (lock_ >= 0) ::close(lock_);
        listener_ = lock_ = -1;
        return;
    }
    spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    notifier_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ArgumentServer::accept);
}

bool ArgumentServer::claim(const QString& name) {
    path_ = QFile::encodeName(instancePath(name));
    lockPath_ = path_ + ".lock";
    sockaddr_un address;
    if (!addressOf(path_, &address)) return false;
    // Another user's, or anything but a socket: not ours to take.
    struct stat st {};
    if (::lstat(path_.constData(), &st) == 0 && !ours(path_)) return false;
    // The lock: a file of our own, still the one at its name once locked (an
    // owner that ends removes it, and a lock on a removed file is no claim).
    for (int attempt = 0; attempt < 5 && lock_ < 0; ++attempt) {
        const int fd = ::open(lockPath_.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid()) {
            ::close(fd);
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);  // another instance owns the name
            return false;
        }
        if (::lstat(lockPath_.constData(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            lock_ = fd;
        else ::close(fd);
    }
    if (lock_ < 0) return false;
    // The name is ours now. A socket file there is what an ended instance
    // left, unless one that holds no lock still listens on it.
    if (::lstat(path_.constData(), &st) == 0) {
        if (!ours(path_) || answered(path_)) return false;
        if (::unlink(path_.constData()) != 0) return false;
    }
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return false;
    // Made for this user alone; bind fails if anything took the name meanwhile.
    const mode_t mask = ::umask(0077);
    const bool bound = ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(mask);
    if (!bound) return false;
    if (::lstat(path_.constData(), &st) != 0 || ::listen(listener_, kBacklog) != 0) {
        ::unlink(path_.constData());
        return false;
    }
    device_ = st.st_dev;
    inode_ = st.st_ino;
    return true;
}

ArgumentServer::~ArgumentServer() {
    // The connections still being served go with this object, uncounted.
    for (QObject* connection : children()) connection->disconnect(this);
    if (listener_ < 0) return;
    delete notifier_;
    // Only the file this server made: never one that took its place.
    struct stat st {};
    if (::lstat(path_.constData(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_)
        ::unlink(path_.constData());
    ::close(listener_);
    if (spare_ >= 0) ::close(spare_);
    // Removed while still held: a later instance locks a file of its own.
    ::unlink(lockPath_.constData());
    ::close(lock_);
}

bool ArgumentServer::listening() const { return listener_ >= 0; }

void ArgumentServer::accept() {
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            if ((errno == EMFILE || errno == ENFILE) && spare_ >= 0) {
                // No descriptor left: the spare makes room for the one
                // waiting, which is told so and closed; the listener stays.
                ::close(spare_);
                const int waiting = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (waiting >= 0) {
                    if (sameUser(waiting)) answer(waiting, kBusy);
                    ::close(waiting);
                }
                spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                if (waiting >= 0) continue;
            }
            // Nothing to be done now: the listener rests a moment and tries again.
            notifier_->setEnabled(false);
            QTimer::singleShot(kAcceptRestMs, this, [this] {
                if (spare_ < 0) spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                notifier_->setEnabled(true);
            });
            return;
        }
        if (!sameUser(fd)) {
            ::close(fd);
            continue;
        }
        if (connections_ >= kMaxConnections) {
            answer(fd, kBusy);
            ::close(fd);
            continue;
        }
        ++connections_;
        auto* connection = new LineConnection(
            fd,
            [this](const QByteArray& line) {
                const QStringList tokens = QString::fromUtf8(line.trimmed())
                                               .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
                const QString refused = take_(tokens);
                return refused.isEmpty() ? QByteArray(kTakenAnswer) : refused.toUtf8();
            },
            this);
        connect(connection, &QObject::destroyed, this, &ArgumentServer::served);
    }
}

void ArgumentServer::served() { --connections_; }

}  // namespace common
