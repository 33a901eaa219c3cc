// The built programs' command line: version and help, wrong options, a load
// handed to Orbisk, help that cannot be written, no display, and the zoom a
// window opens at. A run that opens a window is ended once the window has
// painted itself, which Qt's painting log tells on standard error.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

struct ProgramRun {
    int status;
    QString out, err;
    bool finished;  // ended by itself
    bool shown;     // its window painted itself while it ran
};

// Qt's painting log: the line of a window's first paint onto the screen, and
// the prefix of every line of that log (which is not the program's own).
constexpr char kPainted[] = "Painting and flushing dirty top level";
constexpr char kPaintingLog[] = "qt.widgets.painting: ";

class BuiltPrograms : public testing::Test {
protected:
    // Runs the program to its end; or, untilShown, until its window has
    // painted itself, and then ends it.
    ProgramRun run(const char* binary, const QStringList& arguments, bool untilShown = false) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The test's own offscreen screen (CTest gives a desk-sized one), else the plain offscreen platform.
        if (!env.value(QStringLiteral("QT_QPA_PLATFORM")).startsWith(QLatin1String("offscreen")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!platform.isEmpty()) env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        // An Orbisk's socket in a folder of the test's own: no other Orbisk on the machine is filled.
        env.insert(QStringLiteral("TMPDIR"), runtime.path());
        if (untilShown) env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QFileInfo(QString::fromUtf8(binary)).absolutePath());
        p.start(QString::fromUtf8(binary), arguments);
        EXPECT_TRUE(p.waitForStarted());
        ProgramRun r{};
        QByteArray err;
        if (untilShown) {
            p.setReadChannel(QProcess::StandardError);
            QElapsedTimer waited;
            waited.start();
            while (!err.contains(kPainted) && waited.elapsed() < 20000 && p.waitForReadyRead(20000))
                err += p.readAllStandardError();
            r.shown = err.contains(kPainted) && p.state() == QProcess::Running;
        }
        r.finished = p.waitForFinished(untilShown ? 0 : 20000);
        if (!r.finished) {
            p.kill();
            p.waitForFinished();
        }
        r.status = p.exitCode();
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        err += p.readAllStandardError();
        for (const QByteArray& line : err.split('\n'))
            if (!line.startsWith(kPaintingLog) && !line.isEmpty()) r.err += QString::fromLocal8Bit(line) + '\n';
        return r;
    }
    QString platform;       // a platform of the test's own, e.g. a small offscreen screen
    QTemporaryDir config;   // settings of the test's own
    QTemporaryDir runtime;  // made 0700, as the runtime directory must be
};

const std::pair<const char*, const char*> kBinaries[] = {
    {"vantrel", RFL_VANTREL_BINARY}, {"orbisk", RFL_ORBISK_BINARY}, {"travel", RFL_TRAVEL_BINARY}};

TEST_F(BuiltPrograms, VersionAndHelp) {
    for (const auto& [name, binary] : kBinaries) {
        const QString n = QString::fromLatin1(name);
        ProgramRun v = run(binary, {QStringLiteral("--version")});
        ASSERT_TRUE(v.finished) << name;
        EXPECT_EQ(v.status, 0) << name;
        EXPECT_EQ(v.out.toStdString(), name + std::string(" 1.0\n"));
        EXPECT_EQ(v.err.toStdString(), "") << name;
        ProgramRun h = run(binary, {QStringLiteral("--help")});
        ASSERT_TRUE(h.finished) << name;
        EXPECT_EQ(h.status, 0);
        EXPECT_TRUE(h.out.startsWith(QStringLiteral("Usage: ") + n)) << h.out.toStdString();
        EXPECT_TRUE(h.out.contains(QStringLiteral("--zoom"))) << name;
    }
}

TEST_F(BuiltPrograms, WrongOptionsEndWithStatus2AndOneLineWithoutAWindow) {
    // A window would keep the program running: each of these ends on its own.
    const std::pair<QStringList, const char*> cases[] = {
        {{QStringLiteral("-x")}, ": unknown option 'x'; see --help\n"},
        {{QStringLiteral("--zoom"), QStringLiteral("7")},
         ": --zoom takes one of 100, 125, 150, 200, 250, 300, not '7'; see --help\n"},
        {{QStringLiteral("--zoom")}, ": missing value after '--zoom'; see --help\n"},
    };
    for (const auto& [name, binary] : kBinaries)
        for (const auto& [arguments, message] : cases) {
            ProgramRun r = run(binary, arguments);
            ASSERT_TRUE(r.finished) << name << " " << arguments.join(' ').toStdString();
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err.toStdString(), name + std::string(message));
            EXPECT_EQ(r.out.toStdString(), "");
        }
}

// A load handed to Orbisk with a value that cannot be: one line naming the
// option and the reason, status 2, no window (a window would keep it running).
TEST_F(BuiltPrograms, OrbiskRefusesABadLoadWithOneLineWithoutAWindow) {
    const std::pair<QStringList, const char*> cases[] = {
        {{"--vswr", "0.9", "--min", "0.1"}, "--vswr takes a standing-wave ratio of 1 or more (or Infinite), not '0.9'"},
        {{"--vswr", "2", "--min", "-0.1"}, "--min takes a distance of 0 or more wavelengths, not '-0.1'"},
        {{"--vswr=2"}, "--vswr needs --min"},
        {{"--vswr", "2", "--min"}, "missing value after '--min'"},
        {{"--load", "95+110"},
         "--load takes an impedance such as 95+110j with a resistance of 0 or more, not '95+110'"},
        {{"--load", "50", "--z0", "0"}, "--z0 takes a characteristic impedance above 0, not '0'"},
        {{"--load", "50", "--length", "x"}, "--length takes a length of 0 or more wavelengths, not 'x'"},
        {{"--load", "50", "--vswr", "2", "--min", "0"}, "--vswr and --load cannot be given together"},
        {{"--load", "50", "--load", "60"}, "--load is given twice"},
        {{"--vswr", "Infinite", "--min", "0.25"},
         "--vswr Infinite with --min 0.25 is an open end, which has no finite impedance"},
    };
    for (const auto& [arguments, message] : cases) {
        ProgramRun r = run(RFL_ORBISK_BINARY, arguments);
        ASSERT_TRUE(r.finished) << arguments.join(' ').toStdString();
        EXPECT_EQ(r.status, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(r.err.toStdString(), std::string("orbisk: ") + message + "; see --help\n");
        EXPECT_EQ(r.out.toStdString(), "");
    }
    // The other programs take no load.
    for (const char* binary : {RFL_VANTREL_BINARY, RFL_TRAVEL_BINARY}) {
        ProgramRun r = run(binary, {"--vswr", "2", "--min", "0"});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains("unknown option 'vswr'")) << r.err.toStdString();
    }
    // Good values open the window, which keeps running.
    for (const QStringList& good : {QStringList{"--vswr", "4.7638", "--min", "0.2917"},
                                    QStringList{"--load", "95+110j", "--z0", "50", "--length", "0.125"}}) {
        ProgramRun r = run(RFL_ORBISK_BINARY, good, true);
        EXPECT_TRUE(r.shown) << good.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_FALSE(r.finished) << good.join(' ').toStdString();
        EXPECT_EQ(r.err.toStdString(), "");
    }
}

TEST_F(BuiltPrograms, HelpThatCannotBeWrittenIsNoSuccess) {
    // Into a full disk and into a closed output: status 1 and the reason.
    for (const auto& [name, binary] : kBinaries)
        for (const char* into : {">/dev/full", ">&-"}) {
            QProcess p;
            p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --help %1").arg(into),
                                                QString::fromUtf8(binary)});
            ASSERT_TRUE(p.waitForFinished(20000)) << name << " " << into;
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << name << " " << into;
            EXPECT_EQ(p.exitCode(), 1) << name << " " << into;
            const QString err = QString::fromLocal8Bit(p.readAllStandardError());
            EXPECT_TRUE(err.startsWith(QStringLiteral("%1: the text could not be written: ").arg(name)))
                << name << " " << into << ": " << err.toStdString();
            EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        }
}

TEST_F(BuiltPrograms, WithoutADisplayOneLineAndStatus1) {
    for (const auto& [name, binary] : kBinaries) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(config.path());  // where a core file would go
        p.start(QString::fromUtf8(binary), {});
        ASSERT_TRUE(p.waitForFinished(20000)) << name;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << name << ": ended by a signal";
        EXPECT_EQ(p.exitCode(), 1) << name;
        EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardError()).toStdString(),
                  name + std::string(": no display could be opened: DISPLAY is not set\n"));
        EXPECT_EQ(p.readAllStandardOutput().toStdString(), "");
    }
}

TEST_F(BuiltPrograms, HelpTellsWhereTheZoomIsRemembered) {
    for (const auto& [name, binary] : kBinaries) {
        ProgramRun h = run(binary, {QStringLiteral("--help")});
        ASSERT_TRUE(h.finished) << name;
        EXPECT_TRUE(h.out.contains(QStringLiteral("remembered in %1/rflineteaching/%2.conf.").arg(config.path(), name)))
            << h.out.toStdString();
    }
    // No HOME and no XDG_CONFIG_HOME: nothing is remembered, and --help says so.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("HOME"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RFL_ORBISK_BINARY), {QStringLiteral("--help")});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardOutput()).contains(QStringLiteral("No zoom is remembered")));
}

TEST_F(BuiltPrograms, AZoomStepOpensTheWindow) {
    // The program starts and keeps its window open until it is ended.
    for (const auto& [name, binary] : kBinaries) {
        ProgramRun r = run(binary, {QStringLiteral("--zoom"), QStringLiteral("150")}, true);
        EXPECT_TRUE(r.shown) << name << ": " << r.err.toStdString();
        EXPECT_FALSE(r.finished) << name;
        EXPECT_EQ(r.err.toStdString(), "") << name;
    }
}

TEST_F(BuiltPrograms, AZoomLargerThanTheScreenSaysSoInOneLineAndOpensAtTheLargestThatFits) {
    // On a 1024 x 768 screen each window fits at 150 % at most.
    platform = QStringLiteral(RFL_PROJECTOR_SCREEN);
    for (const auto& [name, binary] : kBinaries) {
        ProgramRun r = run(binary, {QStringLiteral("--zoom"), QStringLiteral("300")}, true);
        EXPECT_TRUE(r.shown) << name << ": " << r.err.toStdString();
        EXPECT_EQ(r.err.toStdString(), name + std::string(": --zoom 300 does not fit this screen; opening at 150 %\n"));
        ProgramRun fits = run(binary, {QStringLiteral("--zoom"), QStringLiteral("150")}, true);
        EXPECT_TRUE(fits.shown) << name;
        EXPECT_EQ(fits.err.toStdString(), "") << name;
    }
}

}  // namespace
