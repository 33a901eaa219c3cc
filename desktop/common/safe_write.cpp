#include "safe_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {
namespace {

// Names tried for the new file before giving up: a taken random name is rare.
constexpr int kTemporaryNameAttempts = 16;
// The digits and letters of the random part of that name.
constexpr int kTemporaryNameBase = 36;

// Writes all bytes, resuming after a short write; false with errno set when
// the system took fewer than all of them.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {  // nothing taken and no reason given: the disk takes no more
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool fail(QString* error, int errorNumber) {
    if (error) *error = writeFailure(errorNumber);
    return false;
}

// The new file's name: hidden, beside the old one, unlikely to be taken.
QByteArray temporaryName(const QByteArray& name) {
    return '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), kTemporaryNameBase) + ".new";
}

// Writes the new file in the folder and gives it the name; mode is the old
// file's permissions, or 0 for a new file's usual ones.
bool replaceAt(int folder, const QByteArray& name, const QByteArray& bytes, mode_t mode, QString* error) {
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
        temporary = temporaryName(name);
        fd = ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(error, errno);
    }
    if (fd < 0) return fail(error, EEXIST);
    auto abandon = [&](int errorNumber) {
        if (fd >= 0) ::close(fd);
        ::unlinkat(folder, temporary.constData(), 0);
        return fail(error, errorNumber);
    };
    if (mode && ::fchmod(fd, mode & 0777) != 0) return abandon(errno);
    if (!writeAll(fd, bytes.constData(), static_cast<size_t>(bytes.size()))) return abandon(errno);
    // On the disk before it takes the name: a crash right after the rename
    // leaves the new file whole, not empty. A file system that cannot sync
    // (EINVAL) has nothing more to write.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) return abandon(errno);
    // A network file system may report a failed write only here.
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0 && errno != EINTR) return abandon(errno);
    if (::renameat(folder, temporary.constData(), folder, name.constData()) != 0) return abandon(errno);
    ::fsync(folder);  // the new name on the disk too; the file is whole either way
    return true;
}

}  // namespace

QString writeFailure(int errorNumber) {
    switch (errorNumber) {
        case ENOSPC:
            return QStringLiteral("The disk is full.");
        case EDQUOT:
            return QStringLiteral("Your share of the disk (quota) is used up.");
        case EFBIG:
            return QStringLiteral("The file would be larger than this disk or the system allows.");
        case EACCES:
        case EPERM:
            return QStringLiteral("You have no permission to write there.");
        case EROFS:
            return QStringLiteral("The disk can only be read, not written.");
        case ENOENT:
            return QStringLiteral("The folder does not exist.");
        case ENOTDIR:
            return QStringLiteral("A part of the folder's name is not a folder.");
        case EISDIR:
            return QStringLiteral("That name is a folder.");
        case ENAMETOOLONG:
            return QStringLiteral("The name is too long.");
        case EIO:
            return QStringLiteral("The disk reported an error while writing.");
        case ELOOP:
            return QStringLiteral("The name is a link that leads nowhere or in a circle.");
        case kNotAnOrdinaryFile:
        case ENXIO:
        case ENODEV:
            return QStringLiteral("That name is not an ordinary file.");
        default:
            break;
    }
    QString text = QString::fromLocal8Bit(std::strerror(errorNumber));
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

bool writeWholeFileAt(int folder, const QByteArray& name, const QByteArray& bytes, QString* error) {
    struct stat st {};
    mode_t mode = 0;
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode)) return fail(error, kNotAnOrdinaryFile);
        mode = st.st_mode;
    } else if (errno != ENOENT) {
        return fail(error, errno);
    }
    return replaceAt(folder, name, bytes, mode, error);
}

bool writeWholeFile(const QString& file, const QByteArray& bytes, QString* error) {
    // A link keeps pointing at the file it names, which gets the new bytes.
    QString target = QFileInfo(file).absoluteFilePath();
    if (QFileInfo(target).isSymLink()) {
        const QString resolved = QFileInfo(target).canonicalFilePath();
        if (!resolved.isEmpty()) target = resolved;
    }
    const QFileInfo info(target);
    const QByteArray folderName = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    if (name.isEmpty()) return fail(error, EISDIR);
    const int folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return fail(error, errno);
    struct stat st {};
    bool written;
    if (::fstatat(folder, name.constData(), &st, 0) == 0 && S_ISDIR(st.st_mode)) written = fail(error, EISDIR);
    else written = writeWholeFileAt(folder, name, bytes, error);
    ::close(folder);
    return written;
}

}  // namespace common
