// The hand-over socket of an open Orbisk against peers that misbehave: a
// line over the limit, connections that send nothing, descriptors that run
// out, two windows that claim the name at the same instant, and a peer that
// drips a byte at a time and never answers. Each waits for an outcome with a
// generous watchdog, never for a time.
#include "orbisk_window.h"

#include "dripping_peer.h"
#include "instance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Built with AddressSanitizer (and with it UndefinedBehaviorSanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define RFL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RFL_SANITIZED 1
#endif
#endif

namespace {

using namespace std::chrono_literals;

// How long any outcome may take before the test gives up on it: far beyond
// the socket's own limits, for a loaded machine and the sanitizers.
constexpr auto kWatchdog = 60s;

// Runs the window's events until done() holds; false if the watchdog ran out.
bool until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + kWatchdog;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A connection of our own to the socket, made without the window's loop
// running (it waits in the queue until the window accepts it); -1 if none.
int connectTo(const QString& name) {
    const QByteArray path = QFile::encodeName(common::instancePath(name));
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What a connection was told before the window closed it: its whole answer,
// once the window has closed its end (the window's loop runs meanwhile).
QByteArray answerOf(int fd) {
    QByteArray got;
    until([&] {
        char buffer[256];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) got.append(buffer, n);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    });
    return got;
}

// The socket folder of the test's own and an open window listening there.
class HandOverSocket : public testing::Test {
protected:
    void SetUp() override {
        saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        ASSERT_TRUE(window.listenForArguments(name));
    }
    void TearDown() override { saved.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", saved); }
    QString text(const char* field) { return window.require<QLineEdit>(field)->text(); }
    // A hand-over as a later start makes it (beside the window's loop).
    std::optional<QString> handOver(const QStringList& arguments) {
        auto handed = std::async(std::launch::async, [&] { return common::handToRunning(name, arguments); });
        EXPECT_TRUE(until([&] { return handed.wait_for(0ms) == std::future_status::ready; }));
        return handed.get();
    }
    QTemporaryDir tmp;
    QByteArray saved;
    const QString name = QStringLiteral("orbisk-handover-test");
    orbisk::OrbiskWindow window;
};

// A line is taken up to the limit; one byte more and it is refused whole,
// with the reason, the window as it was (its Z0 too).
TEST_F(HandOverSocket, ALineOverTheLimitIsRefusedWhole) {
    const QString zeros = QString(5000, QLatin1Char('0'));
    EXPECT_EQ(handOver({"--z0", "75", "--load", zeros + "95+110j"}), QString::fromLatin1(common::kLineTooLong));
    EXPECT_EQ(text("Realvalue"), "50");
    EXPECT_EQ(text("Imagvalue"), "0");
    EXPECT_EQ(text("Zo"), "50");
    // "--load " and "95+110j" around the zeros: exactly the limit, then one more.
    const QString fitting = zeros.left(int(common::kMaxArgumentLine) - 14);
    EXPECT_EQ(handOver({"--load", QStringLiteral("0") + fitting + "95+110j"}),
              QString::fromLatin1(common::kLineTooLong));
    EXPECT_EQ(text("Realvalue"), "50");
    EXPECT_EQ(handOver({"--load", fitting + "95+110j"}), QString());
    EXPECT_EQ(text("Realvalue"), " 95");
    EXPECT_EQ(text("Imagvalue"), " 110");
}

// Connections that send nothing are closed with the reason after a while,
// those beyond the cap at once; a line in pieces within the time is taken;
// afterwards hand-overs go on.
TEST_F(HandOverSocket, IdleConnectionsAreClosedAndCapped) {
    std::vector<int> idle;
    for (int i = 0; i < common::kMaxConnections + 4; ++i) idle.push_back(connectTo(name));
    int timedOut = 0, busy = 0;
    for (int fd : idle) {
        ASSERT_GE(fd, 0);
        const QByteArray answer = answerOf(fd);
        timedOut += answer == QByteArray(common::kLineTimedOut) + '\n';
        busy += answer == QByteArray(common::kBusy) + '\n';
        ::close(fd);
    }
    EXPECT_EQ(timedOut, common::kMaxConnections);
    EXPECT_EQ(busy, 4);

    const int slow = connectTo(name);
    ASSERT_GE(slow, 0);
    ASSERT_EQ(::send(slow, "--load ", 7, MSG_NOSIGNAL), 7);
    QApplication::processEvents();
    ASSERT_EQ(::send(slow, "75\n", 3, MSG_NOSIGNAL), 3);
    EXPECT_EQ(answerOf(slow), "ok\n");
    ::close(slow);
    EXPECT_EQ(text("Realvalue"), " 75");
    EXPECT_EQ(handOver({"--load", "25"}), QString());
    EXPECT_EQ(text("Realvalue"), " 25");
}

// The descriptors of the highest numbers in use, counted from /proc.
int highestDescriptor() {
    int highest = -1;
    DIR* d = ::opendir("/proc/self/fd");
    while (dirent* e = d ? ::readdir(d) : nullptr)
        if (e->d_name[0] != '.') highest = std::max(highest, std::atoi(e->d_name));
    if (d) ::closedir(d);
    return highest;
}

// At the descriptor limit the window cannot accept a connection: the ones
// waiting are told it is busy and closed, the socket stays, and once
// descriptors are free again a hand-over is taken.
TEST_F(HandOverSocket, AtTheDescriptorLimitTheSocketStays) {
#ifdef RFL_SANITIZED
    // The sanitizers' runtime opens descriptors of its own (a pipe to see
    // whether memory can be read, the symbolizer): with none left it reports
    // faults that are not there. The release tree runs this case, and the
    // real-window check the same limit at the real program.
    GTEST_SKIP() << "no descriptor is left for the sanitizers' own checks";
#endif
    std::vector<int> waiting;
    for (int i = 0; i < 6; ++i) waiting.push_back(connectTo(name));
    for (int fd : waiting) ASSERT_GE(fd, 0);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = rlim_t(highestDescriptor() + 1);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    // Every free number below the limit taken: no descriptor is left.
    std::vector<int> filler;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) filler.push_back(fd);
    ASSERT_EQ(errno, EMFILE);
    std::vector<QByteArray> answers;
    for (int fd : waiting) answers.push_back(answerOf(fd));
    for (int fd : filler) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    for (const QByteArray& answer : answers) EXPECT_EQ(answer, QByteArray(common::kBusy) + '\n');
    for (int fd : waiting) ::close(fd);

    EXPECT_TRUE(QFileInfo::exists(common::instancePath(name)));
    EXPECT_EQ(handOver({"--load", "33"}), QString());
    EXPECT_EQ(text("Realvalue"), " 33");
}

// A peer that drips a byte now and then and never ends its answer: the
// later start gives up on the whole exchange, and says so.
TEST_F(HandOverSocket, ADrippingPeerIsGivenUpOn) {
    const QString other = QStringLiteral("orbisk-dripping");
    testing_peer::DrippingPeer peer(QFile::encodeName(common::instancePath(other)));
    ASSERT_TRUE(peer.listening());
    auto handed = std::async(std::launch::async, [&] { return common::handToRunning(other, {"--load", "5"}); });
    ASSERT_EQ(handed.wait_for(kWatchdog), std::future_status::ready)
        << "still waiting after " << peer.dripped() << " bytes";
    EXPECT_EQ(handed.get(), QString::fromLatin1(common::kNoAnswer));
    EXPECT_EQ(peer.taken(), 1);
    EXPECT_GT(peer.dripped(), 1) << "the peer went on sending";
}

// A window lets go of the name when it closes (a connection it was serving
// closed with it), but removes only the socket file it made itself; a lock
// file left behind keeps nobody out.
TEST_F(HandOverSocket, AWindowRemovesOnlyItsOwnSocketFile) {
    const QByteArray path = QFile::encodeName(common::instancePath(name));
    // A connection being served when the window lets go: closed unanswered.
    const int idle = connectTo(name);
    ASSERT_GE(idle, 0);
    QApplication::processEvents();
    // Another socket put in its place (an instance that took the file over).
    ASSERT_EQ(::unlink(path.constData()), 0);
    const int other = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(other, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(other, 4), 0);
    window.listenForArguments(QStringLiteral("orbisk-elsewhere"));  // the first server goes
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(path))) << "the other's file stays";
    EXPECT_EQ(answerOf(idle), QByteArray());
    ::close(idle);
    ::close(other);
    ::unlink(path.constData());

    // A lock file of an instance that ended: the next one takes the name.
    {
        QFile left(common::instancePath(name) + ".lock");
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    }
    orbisk::OrbiskWindow next;
    EXPECT_TRUE(next.listenForArguments(name));
}

// Two windows started at the same instant, each in a process of its own, in
// rounds: exactly one takes the name; the other closing leaves it working,
// the owner closing frees it.
TEST(HandOverClaim, TwoStartsAtTheSameInstant) {
    QTemporaryDir tmp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", tmp.path());
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString name = QStringLiteral("orbisk-twins");
    const QString socket = common::instancePath(name);
    auto readLine = [](QProcess& p) {
        while (!p.canReadLine() && p.state() == QProcess::Running) p.waitForReadyRead(100);
        return p.readLine().trimmed();
    };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        QProcess a, b;
        for (QProcess* p : {&a, &b}) {
            p->setProcessEnvironment(env);
            p->start(QStringLiteral(RFL_CLAIM_NAME_PATH), {name});
            ASSERT_TRUE(p->waitForStarted());
            ASSERT_EQ(readLine(*p), "ready");
        }
        a.write("go\n");
        b.write("go\n");
        const QByteArray first = readLine(a), second = readLine(b);
        ASSERT_EQ(QList<QByteArray>({first, second}).count("listening"), 1) << first.data() << " " << second.data();
        QProcess& owner = first == "listening" ? a : b;
        QProcess& other = first == "listening" ? b : a;
        EXPECT_EQ(&other == &a ? first : second, "taken");
        other.write("quit\n");
        ASSERT_TRUE(other.waitForFinished(int(std::chrono::milliseconds(kWatchdog).count())));
        EXPECT_TRUE(QFileInfo::exists(socket)) << "the owner's socket file stays";
        EXPECT_EQ(common::handToRunning(name, {"--load", QString::number(round)}), QString());
        EXPECT_EQ(readLine(owner), "took --load " + QByteArray::number(round));
        owner.write("quit\n");
        ASSERT_TRUE(owner.waitForFinished(int(std::chrono::milliseconds(kWatchdog).count())));
        EXPECT_FALSE(QFileInfo::exists(socket));
        EXPECT_FALSE(QFileInfo::exists(socket + ".lock"));
    }
    qputenv("TMPDIR", savedTmp);
}

}  // namespace
