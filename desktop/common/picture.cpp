#include "picture.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstring>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

std::optional<QImage> decodeBmp(const QByteArray& bytes) {
    const auto bitmap = decodeBmp(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
    if (!bitmap) return std::nullopt;
    QImage image(bitmap->width, bitmap->height, QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    for (int y = 0; y < bitmap->height; ++y)
        std::memcpy(image.scanLine(y), bitmap->pixels.data() + std::size_t(y) * std::size_t(bitmap->width),
                    std::size_t(bitmap->width) * sizeof(std::uint32_t));
    return image;
}

std::optional<QImage> LoadPicture(const QString& path) {
    // A picture built into the program lies in memory: nothing there can block.
    if (path.startsWith(u':')) {
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly) || resource.size() > kMaxPictureBytes) return std::nullopt;
        return decodeBmp(resource.read(kMaxPictureBytes + 1));
    }
    // Only a regular file, links followed. Opening a named pipe waits for a
    // writer and reading a device or a socket may never end: the program would
    // hang before its window ever painted.
    if (!QFileInfo(path).isFile()) return std::nullopt;
    // The open itself cannot block (O_NONBLOCK), and the opened descriptor is
    // checked again, so a file swapped for a pipe after the check is refused too.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPictureBytes) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return decodeBmp(file.read(kMaxPictureBytes + 1));
}

}  // namespace common
