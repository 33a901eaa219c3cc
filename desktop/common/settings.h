// The settings the programs keep: the zoom last chosen in a window (and the
// layers a program lets be shown, each on or off), in a
// small text file that QSettings reads too ("[General]" and "zoom=200" under
// $XDG_CONFIG_HOME/rflineteaching/PROGRAM.conf). Only an ordinary small file
// at that place is read or written: a link, a pipe, a device or a huge file
// there is left alone, and without an absolute configuration folder nothing
// is kept at all.
#pragma once

#include <QString>

#include <optional>

namespace common {

// Larger than this a settings file is not ours: it is not read.
inline constexpr qint64 kMaxSettingsBytes = 64 * 1024;

// The folder of the programs' settings: rflineteaching in $XDG_CONFIG_HOME
// when that is an absolute path, else in $HOME/.config when HOME is one;
// empty when neither is (a relative path is no place, as the desktop's base
// directory rules say).
QString settingsFolder();
// The settings file of a program ("orbisk"), empty when there is no folder.
QString settingsFile(const QString& program);
// One sentence on where the zoom is remembered, or why it is not.
QString settingsNote(const QString& program);

// The zoom= value of a settings file, when the file is an ordinary file of at
// most kMaxSettingsBytes and the value is exactly the digits of a zoom step
// (zoomStepOf, as --zoom takes it).
// Never waits: no pipe or device is opened.
std::optional<int> readZoomSetting(const QString& file);
// Writes the zoom as the whole settings file, the old one kept on failure.
// The file's folder is made (for its user only) when missing and must belong
// to the user running the program.
bool writeZoomSetting(const QString& file, int percent, QString* error = nullptr);

// The value of a key of the same file, read the same way; none when the key
// is not there (or the file is none of ours).
std::optional<QByteArray> readSetting(const QString& file, const char* key);
// Writes key=value into the file the same way, the programs' other keys kept.
bool writeSetting(const QString& file, const char* key, const QByteArray& value, QString* error = nullptr);

}  // namespace common
