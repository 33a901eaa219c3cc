// Writing whole files or nothing, and the remembered zoom's settings file: a
// full disk keeps the old file, and a settings file that is a pipe, a huge
// file or a link is neither waited on, read nor written through.
#include "app.h"
#include "safe_write.h"
#include "settings.h"
#include "zoom.h"
#include "orbisk_program.h"

#include "fifo_watchdog.h"
#include "tiny_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// An unopenable file yields a marker text, not an empty array, so a lost file can't pass for an
// empty one in a comparison.
QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// The ASSERT macros need a void function and leave only this helper: a failed put is recorded, but
// the calling test runs on. QFile makes no folders, so a test must create the settings folder
// before it puts a file there. The bytes are flushed when f is destroyed on return.
void put(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Hidden lists names that start with a dot, so a leftover temporary file shows up, and System
// lists pipes. QDir sorts by name unless told otherwise, so the results can be compared with fixed
// lists.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// 40,000 bytes that differ from the old file's
QByteArray newBytes() {
    QByteArray b;
    // Numbers and spaces: 0 to 9 give 20 bytes, 10 to 99 give 270, 100 to 999 give 3,600, and 1000
    // to 8221 give 36,110, which lands on 40,000 exactly. The result is the same at each call, so
    // tests call it again for the expected bytes.
    for (int i = 0; b.size() < 40000; ++i) b += QByteArray::number(i) + ' ';
    return b.left(40000);
}

// --- whole files ------------------------------------------------------------

TEST(WholeFile, ReplacesAFileKeepingItsPermissionsAndFollowsALinkToIt) {
    QTemporaryDir dir;
    const QString file = dir.filePath("sheet.png");
    put(file, "old");
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    QString error;
    ASSERT_TRUE(common::writeWholeFile(file, newBytes(), &error)) << error.toStdString();
    EXPECT_EQ(contents(file), newBytes());
    // Qt reports the owner's rights a second time as the User bits when the caller owns the file,
    // so they are expected although only Owner and Group were set. The mask also covers Other,
    // which must stay clear.
    EXPECT_EQ(QFile::permissions(file) & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadGroup | QFileDevice::ReadUser |
                                                     QFileDevice::WriteUser);
    EXPECT_EQ(entries(dir.path()), QStringList{"sheet.png"}) << "no file left beside it";

    // Through a link: the file it names gets the bytes, the link stays a link.
    const QString link = dir.filePath("link.png");
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(common::writeWholeFile(link, "through the link", &error)) << error.toStdString();
    // A rename over the link's own name would have turned it into an ordinary file, and reading
    // through the name would not show the difference.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(file), "through the link");
}

TEST(WholeFile, ANameThatHoldsNoOrdinaryFileIsLeftAlone) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString error;
    // Opening a pipe for writing waits until someone reads from it. Nothing reads this one and no
    // watchdog runs here, so code that opened it plainly would hang the test.
    EXPECT_FALSE(common::writeWholeFile(pipe, "x", &error));
    EXPECT_EQ(error.toStdString(), "That name is not an ordinary file.");
    struct stat st {};
    // lstat looks at the name itself, so this shows that the pipe is still there and was not
    // replaced by an ordinary file.
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    EXPECT_FALSE(common::writeWholeFile(dir.filePath("folder.png"), "x", &error));
    EXPECT_EQ(error.toStdString(), "That name is a folder.");
    EXPECT_FALSE(common::writeWholeFile(dir.filePath("none/x.png"), "x", &error));
    EXPECT_EQ(error.toStdString(), "The folder does not exist.");
    // Three refusals have left no temporary file, and the missing folder "none" was not created on
    // the way.
    EXPECT_EQ(entries(dir.path()), QStringList({"folder.png", "pipe.png"}));
}

TEST(WholeFile, AFullDiskKeepsTheOldFileByteForByte) {
    TinyDisk disk;
    if (!disk.available()) GTEST_SKIP() << "no right to mount a tmpfs here";
    const QString file = disk.filePath("worksheet.png");
    const QByteArray old(13398, 'o');
    put(file, old);
    // 8,192 bytes free cannot take the 40,000 new ones, so the write fails while the old file
    // still holds its 13,398.
    ASSERT_TRUE(disk.leaveFree(8192));
    QString error;
    EXPECT_FALSE(common::writeWholeFile(file, newBytes(), &error));
    EXPECT_EQ(error.toStdString(), "The disk is full.");
    EXPECT_EQ(contents(file), old);
    EXPECT_EQ(entries(disk.path()), QStringList({"filler", "worksheet.png"})) << "the new file is removed";
    // With room enough, the same write replaces it.
    ASSERT_TRUE(disk.leaveFree(60000));
    // 60,000 bytes hold the new file while the old one still takes up its own space, which a write
    // to a second file followed by a rename needs.
    EXPECT_TRUE(common::writeWholeFile(file, newBytes(), &error)) << error.toStdString();
    EXPECT_EQ(contents(file), newBytes());
}

TEST(WholeFile, AWriteStoppedHalfwayKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("slide.svg");
    put(file, "old drawing");
    QString error;
    {
        // The limit lives only in this block, so the checks after it run without one. Of the
        // 40,000 bytes 10,000 are over the limit, and the error text must differ from that of a
        // full disk.
        FileSizeLimit limit(30000);  // the new bytes' last part does not fit
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(common::writeWholeFile(file, newBytes(), &error));
    }
    EXPECT_EQ(error.toStdString(), "The file would be larger than this disk or the system allows.");
    EXPECT_EQ(contents(file), "old drawing");
    EXPECT_EQ(entries(dir.path()), QStringList{"slide.svg"});
}

// --- the settings file ------------------------------------------------------

// The programs' configuration folder set as a test wants it, then put back.
class SettingsFile : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // qgetenv gives a null array for a variable that is not set and an empty, non-null one for
        // a variable set to nothing. TearDown relies on that difference to unset the one and
        // restore the other.
        for (const char* v : {"XDG_CONFIG_HOME", "HOME"}) saved.emplace_back(v, qgetenv(v));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        // Only the path is formed here; the folder rflineteaching does not exist yet. Tests that
        // put a file there make it first, the others leave that to the code under test.
        file = dir.filePath("rflineteaching/orbisk.conf");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    std::vector<std::pair<const char*, QByteArray>> saved;
    QTemporaryDir dir;
    QString file;
};

TEST_F(SettingsFile, QSettingsReadsWhatIsWrittenAndTheOtherWayRound) {
    EXPECT_EQ(common::settingsFile("orbisk"), file);
    common::rememberZoom(orbisk::kProgram, 250);
    EXPECT_EQ(contents(file), "[General]\nzoom=250\n");
    // setPath holds for the whole process, not for one QSettings object, which is why the path is
    // moved away from this test's folder further down.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    {
        // The block matters: QSettings writes its changes out when it is destroyed, so the 150 is
        // in the file before rememberedZoom reads it.
        QSettings qt("rflineteaching", "orbisk");
        EXPECT_EQ(qt.fileName(), file);
        EXPECT_EQ(qt.value("zoom").toInt(), 250);
        qt.setValue("zoom", 150);
    }
    EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), 150);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QDir::temp().filePath("rfl-none"));
    // The folder made for the user only.
    EXPECT_EQ(QFile::permissions(dir.filePath("rflineteaching")) & 0x0077, 0) << "others may look in";
}

TEST_F(SettingsFile, ValuesAreTheDigitsOfAStep) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("rflineteaching"));
    // 100 is what a refused value gives. Lines before any heading count as [General], and a
    // carriage return or a space before the equals sign does no harm. A sign, hex digits, a number
    // too large and 175, which is a number but no step, are all refused.
    const std::pair<const char*, int> cases[] = {
        {"zoom=200\n", 200},
        {"[General]\r\nzoom=300\r\n", 300},
        {"[Other]\nzoom=200\n", 100},
        {"zoom =250\n", 250},
        {"zoom=+200\n", 100},
        {"zoom=0x96\n", 100},
        {"zoom=175\n", 100},
        {"zoom=99999999999999\n", 100},
        {"", 100},
        {"zoom=\n", 100},
    };
    for (const auto& [text, zoom] : cases) {
        put(file, text);
        EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), zoom) << text;
    }
}

// The settings file and --zoom take the same values: the digits of a step and
// nothing around them.
TEST_F(SettingsFile, TakesAZoomExactlyAsTheCommandLineDoes) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("rflineteaching"));
    for (const char* value :
         {"150", " 150", "150 ", "0150", "+150", "00100", "1e2", "150.0", "\t125", "300", "7", "-150"}) {
        put(file, "[General]\nzoom=" + QByteArray(value) + "\n");
        const common::CommandLine line =
            common::parseCommandLine({"orbisk", "--zoom", QString::fromLatin1(value)}, orbisk::kProgram);
        // A refused command line has run false and its zoom is not used; 100 stands in because
        // that is what the file gives for a refused value.
        const int fromLine = line.run ? line.zoom : 100;
        EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), fromLine) << "[" << value << "]";
        // zoomStepOf answers 0 for a refused value, so here a refusal can be told from a real 100,
        // which the comparison above cannot do.
        EXPECT_EQ(common::zoomStepOf(value), line.run ? line.zoom : 0) << "[" << value << "]";
    }
    put(file, "zoom=150\n");
    EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), 150);
}

TEST_F(SettingsFile, APipeInItsPlaceIsNotWaitedOnNorReplaced) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("rflineteaching"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    // It must be running before the first read: opening a pipe with nobody at the other end
    // blocks, and the test would never reach its checks.
    FifoWatchdog watchdog(QFile::encodeName(file).toStdString(), std::chrono::seconds(5));
    EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), 100);
    common::rememberZoom(orbisk::kProgram, 200);
    EXPECT_FALSE(watchdog.released()) << "the pipe was opened and waited on";
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(common::settingsNote("orbisk").contains("is not an ordinary file"))
        << common::settingsNote("orbisk").toStdString();
}

// Each setting written keeps the others: a zoom chosen leaves the layers on,
// a layer turned off keeps the zoom; a key seen twice is kept once, with the
// value that counts (the last), and lines that are not the programs' go.
TEST_F(SettingsFile, ASettingWrittenKeepsTheOthers) {
    struct Step {
        const char* key;
        const char* value;
        const char* after;
    };
    // The steps build on each other, each starting from the file the last one left. A changed key
    // keeps its place: zoom=150 in the fourth step stays on the first line and is not added at the
    // end.
    const Step steps[] = {
        {"zoom", "200", "[General]\nzoom=200\n"},
        {"scales", "1", "[General]\nzoom=200\nscales=1\n"},
        {"admittance", "1", "[General]\nzoom=200\nscales=1\nadmittance=1\n"},
        {"zoom", "150", "[General]\nzoom=150\nscales=1\nadmittance=1\n"},
        {"scales", "0", "[General]\nzoom=150\nscales=0\nadmittance=1\n"},
    };
    for (const Step& st : steps) {
        // The first step also shows that writeSetting creates the missing settings folder, as
        // nothing in this test makes it.
        ASSERT_TRUE(common::writeSetting(file, st.key, st.value));
        EXPECT_EQ(contents(file), st.after) << st.key << "=" << st.value;
    }
    EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), 150);
    EXPECT_EQ(common::readSetting(file, "admittance"), std::optional<QByteArray>("1"));
    EXPECT_EQ(common::readSetting(file, "missing"), std::nullopt);

    // Two [General] parts count as one, the lines before the first heading included. scales is 1
    // and later 0, so 0 counts; admittance under [Other] is not seen. The write below drops
    // [Other] and the key with a space, keeps zoom and scales, and adds admittance last.
    put(file, "zoom=125\nscales=1\n[Other]\nadmittance=1\n[General]\nZoom Key=3\nscales=0\n");
    EXPECT_EQ(common::readSetting(file, "scales"), std::optional<QByteArray>("0"));
    EXPECT_EQ(common::readSetting(file, "admittance"), std::nullopt) << "not in [General]";
    ASSERT_TRUE(common::writeSetting(file, "admittance", "1"));
    EXPECT_EQ(contents(file), "[General]\nzoom=125\nscales=0\nadmittance=1\n");
}

TEST_F(SettingsFile, AHugeFileIsNotRead) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("rflineteaching"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A good zoom stands at the very start, so code that read even the first few bytes would
        // answer 200; 100 shows that the file was refused for its size.
        f.write("zoom=200\n");
        // The cast comes before the shift because 3 GB does not fit in a 32-bit int.
        ASSERT_TRUE(f.resize(qint64(3) << 30));  // 3 GB, sparse: no disk used
    }
    EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), 100);
    // It is an ordinary file of ours: the next zoom chosen replaces it.
    common::rememberZoom(orbisk::kProgram, 125);
    EXPECT_EQ(contents(file), "[General]\nzoom=125\n");
}

TEST_F(SettingsFile, ALinkInItsPlaceIsNeitherReadNorWrittenThrough) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("rflineteaching"));
    const QString other = dir.filePath("other.conf");
    put(other, "zoom=250\n");
    // The first target holds a valid 250, so reading through the link would show at once. The
    // second is a device that swallows what is written, so for it the link and, at the end, the
    // device itself are checked.
    for (const QString& target : {other, QStringLiteral("/dev/null")}) {
        // This removes the link, not its target. QFile::link fails if the name is taken, so the
        // second round needs it; in the first there is nothing to remove.
        QFile::remove(file);
        ASSERT_TRUE(QFile::link(target, file));
        EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), 100) << target.toStdString();
        common::rememberZoom(orbisk::kProgram, 200);
        // Unlike writeWholeFile, which follows a link to an ordinary file, rememberZoom must leave
        // both the link and its target as they were.
        EXPECT_TRUE(QFileInfo(file).isSymLink()) << target.toStdString();
        EXPECT_EQ(QFileInfo(file).symLinkTarget(), target);
    }
    EXPECT_EQ(contents(other), "zoom=250\n");
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(SettingsFile, NothingIsRememberedWithoutAnAbsoluteFolder) {
    QTemporaryDir work;
    const QString before = QDir::currentPath();
    // An empty current folder catches a relative path taken as it stands: anything written by
    // mistake would land here and show in entries below.
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    struct Case {
        const char* name;
        const char* config;  // nullptr: not set
        const char* home;
    };
    const Case cases[] = {{"no home", nullptr, nullptr},
                          {"empty", "", ""},
                          {"relative", "config", "home"},
                          {"relative home", nullptr, "."}};
    for (const Case& c : cases) {
        // nullptr and an empty text are different cases: the first removes the variable, the
        // second leaves it set to nothing.
        c.config ? qputenv("XDG_CONFIG_HOME", c.config) : qunsetenv("XDG_CONFIG_HOME");
        c.home ? qputenv("HOME", c.home) : qunsetenv("HOME");
        EXPECT_EQ(common::settingsFile("orbisk"), QString()) << c.name;
        common::rememberZoom(orbisk::kProgram, 200);
        EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), 100) << c.name;
        EXPECT_EQ(common::startZoom(common::CommandLine{}, orbisk::kProgram), 100) << c.name;
        EXPECT_TRUE(common::settingsNote("orbisk").startsWith("No zoom is remembered")) << c.name;
    }
    EXPECT_EQ(entries(work.path()), QStringList()) << "written into the current folder";
    // This is the path that joining an empty HOME with /.config would give.
    EXPECT_FALSE(QFileInfo::exists("/.config/rflineteaching/orbisk.conf"));
    // A relative XDG_CONFIG_HOME is no place; an absolute HOME still is.
    qputenv("XDG_CONFIG_HOME", "config");
    qputenv("HOME", QFile::encodeName(dir.path()));
    EXPECT_EQ(common::settingsFile("orbisk"), dir.filePath(".config/rflineteaching/orbisk.conf"));
    // Leaves the folder before work is destroyed and removes it, so that later tests do not start
    // in a folder that is gone.
    ASSERT_TRUE(QDir::setCurrent(before));
}

TEST_F(SettingsFile, AFolderOfAnotherUserIsNotWrittenIn) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
    ASSERT_TRUE(QDir(dir.path()).mkdir("rflineteaching"));
    // Root can still write in the folder after giving it away, so the refusal below has to come
    // from a check of the owner, not from the system's permissions.
    ASSERT_EQ(::chown(QFile::encodeName(dir.filePath("rflineteaching")).constData(), 65534, 65534), 0);
    QString error;
    EXPECT_FALSE(common::writeZoomSetting(file, 200, &error));
    EXPECT_EQ(error.toStdString(), "The settings folder belongs to another user.");
    EXPECT_FALSE(QFileInfo::exists(file));
    // The zoom there is read but a zoom chosen is not kept, and --help says so.
    EXPECT_EQ(common::settingsNote("orbisk").toStdString(),
              "The zoom is read from " + file.toStdString() + " but not kept: its folder belongs to another user.");
    // Put only after the check that the refused write created nothing. The valid 150 then tells
    // reading, which is still allowed, from keeping, which is not.
    put(file, "[General]\nzoom=150\n");
    EXPECT_EQ(common::rememberedZoom(orbisk::kProgram), 150);
    common::rememberZoom(orbisk::kProgram, 200);
    EXPECT_EQ(contents(file), "[General]\nzoom=150\n");
    const QString help = common::parseCommandLine({"orbisk", "--help"}, orbisk::kProgram).output;
    EXPECT_TRUE(help.endsWith(common::settingsNote("orbisk") + "\n")) << help.toStdString();
}

}  // namespace
