#include "settings.h"

#include "safe_write.h"
#include "midend/settings_keys.h"
#include "midend/zoom_layout.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {
namespace {

constexpr const char* kFolderName = "rflineteaching";
using midend::kZoomKey;

QString absoluteVariable(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? value : QString();
}

// Makes a missing folder and its missing parents, for the user only.
bool makeFolder(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) == 0) return S_ISDIR(st.st_mode) || (errno = ENOTDIR, false);
    if (errno != ENOENT) return false;
    const qsizetype slash = path.lastIndexOf('/');
    if (slash > 0 && !makeFolder(path.left(slash))) return false;
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

bool failed(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

QString settingsFolder() {
    QString base = absoluteVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) {
        const QString home = absoluteVariable("HOME");
        if (!home.isEmpty()) base = home + QStringLiteral("/.config");
    }
    return base.isEmpty() ? QString() : QDir::cleanPath(base + QLatin1Char('/') + QLatin1String(kFolderName));
}

QString settingsFile(const QString& program) {
    const QString folder = settingsFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + program + QStringLiteral(".conf");
}

QString settingsNote(const QString& program) {
    const QString file = settingsFile(program);
    if (file.isEmpty())
        return QStringLiteral("No zoom is remembered: neither XDG_CONFIG_HOME nor HOME names an absolute folder.");
    struct stat st {};
    if (::lstat(QFile::encodeName(file).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return QStringLiteral("No zoom is remembered: %1 is not an ordinary file.").arg(file);
    // Run by another user (root with the user's HOME): the zoom there is read,
    // a zoom chosen is not written into that user's folder.
    if (::stat(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &st) == 0 && st.st_uid != ::geteuid())
        return QStringLiteral("The zoom is read from %1 but not kept: its folder belongs to another user.").arg(file);
    return QStringLiteral("The zoom last chosen in the window is remembered in %1.").arg(file);
}

namespace {

// The bytes of an ordinary file of at most kMaxSettingsBytes; empty for any other.
QByteArray readSettingsBytes(const QString& file) {
    if (file.isEmpty()) return {};
    const QByteArray path = QFile::encodeName(file);
    // Only an ordinary file, not followed through a link: opening a named pipe
    // waits for a writer, a device may never end, and the window would never
    // open. The open cannot block, and the opened file is checked once more.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxSettingsBytes) return {};
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    QByteArray bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxSettingsBytes) {
        bytes.resize(kMaxSettingsBytes + 1);
        qsizetype have = 0;
        while (have < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + have, static_cast<size_t>(bytes.size() - have));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            have += n;
        }
        bytes.truncate(have > kMaxSettingsBytes ? 0 : have);  // grew while read: not ours
    }
    ::close(fd);
    return bytes;
}

// The keys and values of the file's [General] part (or before any part), as
// QSettings writes them, in their order; a later one of a key stands.
QList<QPair<QByteArray, QByteArray>> generalEntries(const QByteArray& bytes) {
    QList<QPair<QByteArray, QByteArray>> entries;
    bool general = true;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);  // a file saved with DOS line ends
        if (line.trimmed().startsWith('[')) {
            general = line.trimmed() == "[General]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!general || equals < 0) continue;
        entries.append({line.left(equals).trimmed(), line.mid(equals + 1)});
    }
    return entries;
}

// A key the programs write: lower-case letters only.
bool isOurKey(const QByteArray& key) {
    if (key.isEmpty()) return false;
    for (char c : key)
        if (c < 'a' || c > 'z') return false;
    return true;
}

}  // namespace

std::optional<QByteArray> readSetting(const QString& file, const char* key) {
    std::optional<QByteArray> value;
    for (const auto& [k, v] : generalEntries(readSettingsBytes(file)))
        if (k == key) value = v;
    return value;
}

std::optional<int> readZoomSetting(const QString& file) {
    // The value as --zoom takes it: the digits of a step, nothing around them.
    const std::optional<QByteArray> value = readSetting(file, kZoomKey);
    if (!value) return std::nullopt;
    const int step = zoomStepOf(std::string_view(value->constData(), static_cast<size_t>(value->size())));
    return step ? std::optional<int>(step) : std::nullopt;
}

bool writeZoomSetting(const QString& file, int percent, QString* error) {
    return writeSetting(file, kZoomKey, QByteArray::number(percent), error);
}

bool writeSetting(const QString& file, const char* key, const QByteArray& value, QString* error) {
    if (file.isEmpty()) return failed(error, QStringLiteral("There is no configuration folder."));
    const QFileInfo info(file);
    const QByteArray folderPath = QFile::encodeName(info.absolutePath());
    if (!makeFolder(folderPath)) return failed(error, writeFailure(errno));
    const int folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return failed(error, writeFailure(errno));
    // The user's own folder only: run by another user (root with the user's
    // HOME), the program leaves no file of that user in it.
    struct stat st {};
    bool written;
    if (::fstat(folder, &st) != 0 || st.st_uid != ::geteuid())
        written = failed(error, QStringLiteral("The settings folder belongs to another user."));
    else {
        // The other settings of the programs stay as they were; the key's old
        // value is replaced in its place, a new key comes last.
        QList<QPair<QByteArray, QByteArray>> kept;
        bool placed = false;
        for (const auto& [k, v] : generalEntries(readSettingsBytes(file))) {
            if (!isOurKey(k) || v.contains('\n')) continue;
            const auto found = std::find_if(kept.begin(), kept.end(), [&k = k](const auto& e) { return e.first == k; });
            const QByteArray now = k == key ? value : v;
            if (k == key) placed = true;
            if (found != kept.end()) found->second = now;
            else kept.append({k, now});
        }
        if (!placed) kept.append({QByteArray(key), value});
        QByteArray text = "[General]\n";
        for (const auto& [k, v] : kept) text += k + '=' + v + '\n';
        written = writeWholeFileAt(folder, QFile::encodeName(info.fileName()), text, error);
    }
    ::close(folder);
    return written;
}

}  // namespace common
