// Writing a whole file or nothing: the bytes go to a new file beside the old
// one, every write is checked, the new file is flushed to the disk, and only
// then does it take the old one's name. Any failure leaves the old file as it
// was, byte for byte, and removes the new one.
#pragma once

#include <QByteArray>
#include <QString>

namespace common {

// Replaces file with bytes, or leaves it as it was and returns false with the
// reason in error, in words for the teacher ("The disk is full."). A link is
// followed to the file it names, which is replaced and keeps its permissions;
// a name that holds no ordinary file (a folder, a device, a pipe) is refused.
bool writeWholeFile(const QString& file, const QByteArray& bytes, QString* error);

// The same inside an open folder (a descriptor), for a name in it that is
// absent or an ordinary file: a link, device or pipe of that name is refused,
// never followed or replaced.
bool writeWholeFileAt(int folder, const QByteArray& name, const QByteArray& bytes, QString* error);

// Why a write failed, from its errno (or kNotAnOrdinaryFile), as a sentence
// for the teacher.
inline constexpr int kNotAnOrdinaryFile = -1;
QString writeFailure(int errorNumber);

}  // namespace common
