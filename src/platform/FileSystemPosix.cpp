/*
 * The POSIX side of putting files in place, checking directories and reading whole files; each
 * public call gives an empty text on success, otherwise the system's reason for errno.
 * readRegularFile checks the path's kind by name, opens it without blocking, checks the opened
 * descriptor again, then reads into a buffer capped at one byte past the limit, so that a file
 * growing during the read is still caught as too large.
 */
#include "platform/FileSystem.h"

#include "platform/TextFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace moravel::platform::sys {

namespace {

// Renames without replacing. Where the file system cannot rename that way, a hard link does the
// same; where it has no links either (FAT), the check before the rename is all there is.
int renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these errors mean the file system lacks the no-replace flag; any other, EEXIST among
    // them, is the answer.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return -1;
    // link itself refuses an existing target, so the name is still taken at most once; the source
    // name is then removed.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno == EEXIST)
        return -1;
    if (::access(to.constData(), F_OK) == 0) {
        // Set so that the caller's reason reads the same as existsReason.
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.constData(), to.constData());
}

} // namespace

QString replaceDenied(const QString& path) {
    // Write permission on the existing file itself, as access checks it for the real user.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 ? QString() : systemReason(errno);
}

QString renameReplacing(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
               ? QString()
               : systemReason(errno);
}

QString renameExclusive(const QString& from, const QString& to) {
    return renameNoReplace(QFile::encodeName(from), QFile::encodeName(to)) == 0 ? QString()
                                                                                : systemReason(errno);
}

QString existsReason() {
    return systemReason(EEXIST);
}

namespace {

// Why the path is no directory (missing, or something else); empty when it is one.
QString noDirectory(const QByteArray& name) {
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return systemReason(errno);
    return S_ISDIR(st.st_mode) ? QString() : systemReason(ENOTDIR);
}

} // namespace

QString unreadableDirectory(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (const QString problem = noDirectory(name); !problem.isEmpty())
        return problem;
    // An existing directory may still refuse to be opened; opening it once is the test.
    DIR* dir = ::opendir(name.constData());
    if (!dir)
        return systemReason(errno);
    ::closedir(dir);
    return {};
}

QString unwritableDirectory(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (const QString problem = noDirectory(name); !problem.isEmpty())
        return problem;
    // Making an entry needs both write and search permission on the directory.
    return ::access(name.constData(), W_OK | X_OK) == 0 ? QString() : systemReason(errno);
}

namespace {

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("a directory, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket, not a file");
    return QStringLiteral("not a regular file");
}

} // namespace

FileBytes readRegularFile(const QString& path, qint64 limit, QByteArray buffer) {
    FileBytes out;
    out.bytes = std::move(buffer);
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    // stat follows links, so a link to a regular file passes.
    if (::stat(name.constData(), &before) != 0) {
        out.reason = systemReason(errno);
        return out;
    }
    if (!S_ISREG(before.st_mode)) {
        out.notRegular = true;
        out.reason = kindOf(before.st_mode);
        return out;
    }
    // Without waiting, should the name have become a pipe since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        out.reason = systemReason(errno);
        return out;
    }
    struct stat st {};
    // What counts is the object actually opened, which may differ from the one stat saw.
    if (::fstat(fd, &st) != 0) {
        out.reason = systemReason(errno);
        ::close(fd);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.notRegular = true;
        out.reason = kindOf(st.st_mode);
        ::close(fd);
        return out;
    }
    out.size = st.st_size;
    // A file over the limit is refused by its size before any read.
    if (st.st_size > limit) {
        out.tooLarge = true;
        ::close(fd);
        return out;
    }
    // The file may grow while it is read: never more than the limit. One byte more than its size,
    // so that the read that finds its end needs no larger buffer.
    out.bytes.resize(static_cast<qsizetype>(std::min<qint64>(limit + 1, st.st_size + 1)));
    qint64 have = 0;
    for (;;) {
        // With size 100 and limit 1000 the buffer is 101 bytes; 100 come, then a read of 0 ends
        // the loop. Had the file grown to fill all 101, the buffer grows to min(1001, 4096) =
        // 1001, and once those are full the loop stops with have over the limit.
        if (have == out.bytes.size()) {
            if (have > limit)
                break;
            out.bytes.resize(
                static_cast<qsizetype>(std::min<qint64>(limit + 1, std::max<qint64>(have * 2, 4096))));
        }
        const ssize_t n = ::read(fd, out.bytes.data() + have, static_cast<size_t>(out.bytes.size() - have));
        // A read cut short by a signal is repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.reason = systemReason(errno);
            out.bytes.clear();
            ::close(fd);
            return out;
        }
        if (n == 0)
            break;
        have += n;
    }
    ::close(fd);
    out.bytes.resize(static_cast<qsizetype>(have));
    // Too large found only while reading: size becomes the count read, one past the limit, and no
    // bytes are returned.
    if (have > limit) {
        out.tooLarge = true;
        out.size = have;
        out.bytes.clear();
    }
    return out;
}

QString makeDirectory(const QString& path) {
    // The mode is further reduced by the process's umask.
    return ::mkdir(QFile::encodeName(path).constData(), 0777) == 0 ? QString() : systemReason(errno);
}

} // namespace moravel::platform::sys
