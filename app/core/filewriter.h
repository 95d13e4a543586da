#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

/// What became of a write: an empty reason when the file was written.
struct TWriteResult {
    QString reason; // the system's text, such as "No space left on device"
    bool ok() const { return reason.isEmpty(); }
};

/// Replaces the file at path by bytes, whole or not at all; every file the program writes
/// goes through here. The bytes go to a file in the same folder that has no name while it is
/// written (a hidden unique name where the file system cannot do that); every write, the
/// flush to disk and the close are checked, and only then does the file take path's name,
/// keeping the old file's permissions. On any failure the old file stays as it was, nothing
/// is left beside it, and the reason is the system's ("File too large", "Permission denied").
/// A symbolic link at path is followed: the file it names is replaced.
[[nodiscard]] TWriteResult writeFileWhole(const QString &path, QByteArrayView bytes);

/// writeFileWhole by a hidden unique name from the start, its way where the folder's file
/// system cannot hold a file without a name; a process killed while writing leaves that file.
[[nodiscard]] TWriteResult writeFileWholeNamed(const QString &path, QByteArrayView bytes);

/// The whole content of a file, for copying a file built elsewhere through writeFileWhole;
/// the reason when it cannot be read.
[[nodiscard]] TWriteResult readFileWhole(const QString &path, QByteArray &bytes);

/// The system's text for an errno value.
QString systemReason(int code);
