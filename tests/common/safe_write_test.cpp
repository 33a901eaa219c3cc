// A whole file or nothing, seen from the system calls: the new file reaches
// the disk (fsync) before it takes the old one's name, and a disk that fails
// that flush leaves the old file as it was. The test's own fsync and renameat
// stand in front of the C library's (this executable's definitions come
// first), note each call while a test listens, and can make fsync fail.
#include "safe_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace {

struct Calls {
    bool listening = false;
    int failFsyncWith = 0;           // errno for the next fsync of an ordinary file, or 0
    std::vector<std::string> noted;  // "fsync PATH", "rename FROM TO"
};
Calls calls;

std::string pathOf(int fd) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string("?");
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    if (calls.listening) {
        const std::string path = pathOf(fd);
        calls.noted.push_back("fsync " + path);
        if (calls.failFsyncWith && !QFileInfo(QString::fromStdString(path)).isDir()) {
            errno = calls.failFsyncWith;
            return -1;
        }
    }
    return real(fd);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    if (calls.listening)
        calls.noted.push_back("rename " + pathOf(fromFolder) + "/" + from + " " + pathOf(toFolder) + "/" + to);
    return real(fromFolder, from, toFolder, to);
}

namespace {

class SafeWrite : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = QDir(dir.path()).filePath(QStringLiteral("zoom.conf"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old bytes\n");
    }
    void TearDown() override { calls = Calls{}; }
    QByteArray contents() const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QString file;
};

TEST_F(SafeWrite, TheNewFileIsOnTheDiskBeforeItTakesTheName) {
    calls.listening = true;
    QString error;
    ASSERT_TRUE(common::writeWholeFile(file, "new bytes\n", &error)) << error.toStdString();
    calls.listening = false;
    EXPECT_EQ(contents(), "new bytes\n");
    // The calls: the new file's flush, its rename over the old name, then the folder's flush.
    ASSERT_EQ(calls.noted.size(), 3u) << testing::PrintToString(calls.noted);
    const std::string folder = QDir(dir.path()).canonicalPath().toStdString();
    const std::string& flushed = calls.noted[0];
    ASSERT_EQ(flushed.rfind("fsync " + folder + "/.zoom.conf.", 0), 0u) << flushed;
    const std::string temporary = flushed.substr(std::string("fsync ").size());
    EXPECT_EQ(calls.noted[1], "rename " + temporary + " " + folder + "/zoom.conf");
    EXPECT_EQ(calls.noted[2], "fsync " + folder);
}

TEST_F(SafeWrite, AFlushTheDiskFailsLeavesTheOldFileAndNoNewOne) {
    calls.listening = true;
    calls.failFsyncWith = EIO;
    QString error;
    EXPECT_FALSE(common::writeWholeFile(file, "new bytes\n", &error));
    calls.listening = false;
    EXPECT_EQ(error, QStringLiteral("The disk reported an error while writing."));
    EXPECT_EQ(contents(), "old bytes\n");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("zoom.conf")});
    for (const std::string& call : calls.noted) EXPECT_NE(call.rfind("rename ", 0), 0u) << call;
    // A file system that cannot flush at all (EINVAL) has nothing more to write: the file is replaced.
    calls.listening = true;
    calls.failFsyncWith = EINVAL;
    EXPECT_TRUE(common::writeWholeFile(file, "new bytes\n", &error)) << error.toStdString();
    EXPECT_EQ(contents(), "new bytes\n");
}

}  // namespace
