#pragma once

#include <QByteArray>
#include <QString>

// The system's part of putting a file in its place and of directories: one implementation for POSIX
// systems, one for Windows. Each answers with an empty text when it succeeded, otherwise with the
// system's reason in the user's language.
namespace moravel::platform::sys {

// Whether an existing file may be replaced: it could be written in place.
QString replaceDenied(const QString& path);
// Renames a file over the target, which may exist.
QString renameReplacing(const QString& from, const QString& to);
// Renames a file to a name nothing has: of two processes that try one name, exactly one gets it, the
// other hears existsReason().
QString renameExclusive(const QString& from, const QString& to);
// The system's words for a name that is taken ("File exists").
QString existsReason();

// Why a directory cannot be read (missing, not a directory, not to be opened); empty when it can.
QString unreadableDirectory(const QString& path);
// Why files cannot be made in a directory; empty when they can.
QString unwritableDirectory(const QString& path);
// Makes one directory; empty when it was made.
QString makeDirectory(const QString& path);

// A file read whole: its bytes, or why not. `tooLarge` with its size where it holds more than the
// limit; `notRegular` where the path (its links followed) is no regular file.
struct FileBytes {
    QByteArray bytes;
    QString reason; // empty when read
    bool tooLarge = false;
    bool notRegular = false;
    qint64 size = 0;
};
// Reads a regular file, its links followed, to at most `limit` bytes, without ever waiting on it: a
// named pipe, a device, a socket or a directory is not opened for reading (or opened so that nothing
// waits) and is refused, saying what it is. The bytes are read into `buffer`, whose memory is used
// again where it is large enough.
FileBytes readRegularFile(const QString& path, qint64 limit, QByteArray buffer = QByteArray());

} // namespace moravel::platform::sys
