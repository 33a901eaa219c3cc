#include "picture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {
namespace {

uint32_t u32(const QByteArray& b, int at) {
    auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

uint16_t u16(const QByteArray& b, int at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

bool isSoundBmp(const QByteArray& b) {
    constexpr int kFileHeader = 14;
    if (b.size() < kFileHeader + 40 || b.size() > kMaxPictureBytes) return false;
    if (b[0] != 'B' || b[1] != 'M') return false;
    const uint32_t dataOffset = u32(b, 10);
    const uint32_t infoSize = u32(b, 14);
    if (infoSize != 40 && infoSize != 108 && infoSize != 124) return false;
    const int64_t width = static_cast<int32_t>(u32(b, 18));
    const int64_t height = static_cast<int32_t>(u32(b, 22));
    const uint16_t planes = u16(b, 26);
    const uint16_t bits = u16(b, 28);
    const uint32_t compression = u32(b, 30);
    if (planes != 1 || compression != 0) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    const int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || rows <= 0 || width > kMaxPictureSide || rows > kMaxPictureSide) return false;
    const int64_t stride = ((width * bits + 31) / 32) * 4;
    if (dataOffset < static_cast<uint32_t>(kFileHeader) + infoSize) return false;
    return static_cast<int64_t>(dataOffset) + stride * rows <= b.size();
}

namespace {

// Uncompressed 24- and 32-bit pixels, read straight from the rows: an order of
// magnitude faster than the general reader, and the line figure is read anew
// on every redraw. The header has been checked: every row is in the bytes.
QImage decodeTrueColor(const QByteArray& b) {
    const int width = static_cast<int32_t>(u32(b, 18));
    const int height = static_cast<int32_t>(u32(b, 22));
    const int bits = u16(b, 28);
    const int rows = height < 0 ? -height : height;
    const qsizetype stride = ((qsizetype(width) * bits + 31) / 32) * 4;
    const int bytesPerPixel = bits / 8;
    const auto* data = reinterpret_cast<const unsigned char*>(b.constData()) + u32(b, 10);
    QImage image(width, rows, QImage::Format_RGB32);
    if (image.isNull()) return image;
    for (int y = 0; y < rows; ++y) {
        // Rows run bottom-up unless the height is negative.
        const unsigned char* src = data + stride * (height < 0 ? y : rows - 1 - y);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, src += bytesPerPixel) dst[x] = qRgb(src[2], src[1], src[0]);
    }
    return image;
}

}  // namespace

std::optional<QImage> decodeBmp(const QByteArray& bytes) {
    if (!isSoundBmp(bytes)) return std::nullopt;
    const uint16_t bits = u16(bytes, 28);
    if (bits == 24 || bits == 32) {
        QImage image = decodeTrueColor(bytes);
        if (image.isNull()) return std::nullopt;
        return image;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image.convertToFormat(QImage::Format_RGB32);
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
