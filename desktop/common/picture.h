// Loading a picture file for a drawing surface: uncompressed BMP only, with
// limits on the file's size and the image's dimensions, so that a damaged or
// hostile file can neither crash the program nor make it allocate without bound.
#pragma once

#include "bmp/bmp.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace common {

// Decodes the bytes as BMP (never as another format) into an RGB32 image;
// nothing when unsound (the core's decodeBmp).
std::optional<QImage> decodeBmp(const QByteArray& bytes);

// Reads a BMP file by its path (":/..." for a built-in picture); nothing when it
// is missing, unreadable, oversized, truncated or not an uncompressed BMP, and
// nothing, at once, when it is no regular file (a named pipe, a socket, a
// device, a directory, or a link to one of those).
std::optional<QImage> LoadPicture(const QString& path);

}  // namespace common
