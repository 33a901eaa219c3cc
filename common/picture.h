// Loading a picture file for a drawing surface: uncompressed BMP only, with
// limits on the file's size and the image's dimensions, so that a damaged or
// hostile file can neither crash the program nor make it allocate without bound.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace common {

// Largest picture file read, bytes (a 2000 x 2000 24-bit image with room to spare).
inline constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;
// Largest width or height accepted, pixels.
inline constexpr int kMaxPictureSide = 4096;

// True when the bytes are an uncompressed BMP whose header is consistent with
// its length: "BM", a known header size, 1/4/8/24/32 bits per pixel, sides
// within kMaxPictureSide, and all rows of pixels present.
bool isSoundBmp(const QByteArray& bytes);

// Decodes the bytes as BMP (never as another format); nothing when unsound.
std::optional<QImage> decodeBmp(const QByteArray& bytes);

// Reads a BMP file by its path (":/..." for a built-in picture); nothing when it
// is missing, unreadable, oversized, truncated or not an uncompressed BMP, and
// nothing, at once, when it is no regular file (a named pipe, a socket, a
// device, a directory, or a link to one of those).
std::optional<QImage> LoadPicture(const QString& path);

}  // namespace common
