#include "platform/FileSystem.h"
#include "platform/WinPath.h"

#include <QDir>
#include <algorithm>
#include <windows.h>

namespace moravel::platform::sys {

namespace {

std::wstring native(const QString& path) {
    return winPath(path);
}

// The system's words for an error, in the user's language.
QString reason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString words = length ? QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed()
                           : QStringLiteral("error %1").arg(error);
    LocalFree(text);
    return words;
}

// A file that another program is putting in place (renamed over the old one) or has open without
// letting others delete it refuses for a moment: the step is tried again for up to three seconds
// before its reason is given. attempt() returns the system's error, 0 on success.
template <typename Attempt> DWORD retryingWhileBusy(Attempt attempt) {
    DWORD error = 0;
    for (int tried = 0; tried < 120; ++tried) {
        error = attempt();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
            break;
        Sleep(25);
    }
    return error;
}

} // namespace

QString replaceDenied(const QString& path) {
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    const DWORD error = retryingWhileBusy([&] {
        attributes = GetFileAttributesW(native(path).c_str());
        return attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : DWORD(0);
    });
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return reason(error);
    return attributes & FILE_ATTRIBUTE_READONLY ? reason(ERROR_ACCESS_DENIED) : QString();
}

QString renameReplacing(const QString& from, const QString& to) {
    const DWORD error = retryingWhileBusy([&] {
        return MoveFileExW(native(from).c_str(), native(to).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? DWORD(0)
                   : GetLastError();
    });
    return error ? reason(error) : QString();
}

QString renameExclusive(const QString& from, const QString& to) {
    // Without MOVEFILE_REPLACE_EXISTING the system refuses a name that is taken, at the moment of
    // the move.
    return MoveFileExW(native(from).c_str(), native(to).c_str(), MOVEFILE_WRITE_THROUGH)
               ? QString()
               : reason(GetLastError());
}

QString existsReason() {
    return reason(ERROR_FILE_EXISTS);
}

namespace {

// Why the path is no directory (missing, or something else); empty when it is one.
QString noDirectory(const QString& path) {
    const DWORD attributes = GetFileAttributesW(native(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return reason(GetLastError());
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? QString() : reason(ERROR_DIRECTORY);
}

} // namespace

QString unreadableDirectory(const QString& path) {
    if (const QString problem = noDirectory(path); !problem.isEmpty())
        return problem;
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW(native(path + QStringLiteral("/*")).c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND)
        return reason(GetLastError());
    if (find != INVALID_HANDLE_VALUE)
        FindClose(find);
    return {};
}

// Whether the folder's permissions let files be made is told by the write itself, with the
// system's reason.
QString unwritableDirectory(const QString& path) {
    return noDirectory(path);
}

QString makeDirectory(const QString& path) {
    return CreateDirectoryW(native(path).c_str(), nullptr) ? QString() : reason(GetLastError());
}

FileBytes readRegularFile(const QString& path, qint64 limit, QByteArray buffer) {
    FileBytes out;
    out.bytes = std::move(buffer);
    const std::wstring name = native(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        out.notRegular = true;
        out.reason = QStringLiteral("a directory, not a file");
        return out;
    }
    // Overlapped, so that a read of a pipe never waits; the file's links (reparse points) followed.
    HANDLE file = INVALID_HANDLE_VALUE;
    const DWORD error = retryingWhileBusy([&] {
        file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        return file == INVALID_HANDLE_VALUE ? GetLastError() : DWORD(0);
    });
    if (file == INVALID_HANDLE_VALUE) {
        out.reason = reason(error);
        return out;
    }
    const DWORD type = GetFileType(file);
    // The size and whether it is a folder, and nothing of the volume: asking for the volume's serial
    // number (as GetFileInformationByHandle does) costs Wine a round trip to its mount manager for
    // every file read.
    FILE_STANDARD_INFO info{};
    if (type != FILE_TYPE_DISK || !GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) ||
        info.Directory) {
        out.notRegular = true;
        out.reason = type == FILE_TYPE_PIPE   ? QStringLiteral("a named pipe, not a file")
                     : type == FILE_TYPE_CHAR ? QStringLiteral("a device, not a file")
                                              : QStringLiteral("not a regular file");
        CloseHandle(file);
        return out;
    }
    const qint64 size = info.EndOfFile.QuadPart;
    out.size = size;
    if (size > limit) {
        out.tooLarge = true;
        CloseHandle(file);
        return out;
    }
    // No event of its own: a read of a disk file that waits is waited for on the file itself (one
    // read at a time), which spares Wine an event made, set and closed for every file.
    OVERLAPPED at{};
    out.bytes.resize(static_cast<qsizetype>(std::min<qint64>(limit + 1, size + 1)));
    qint64 have = 0;
    for (;;) {
        if (have == out.bytes.size()) {
            if (have > limit)
                break;
            out.bytes.resize(static_cast<qsizetype>(std::min<qint64>(limit + 1, have * 2 + 4096)));
        }
        at.Offset = static_cast<DWORD>(have & 0xFFFFFFFF);
        at.OffsetHigh = static_cast<DWORD>(have >> 32);
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<qint64>(out.bytes.size() - have, 1 << 30));
        BOOL ok = ReadFile(file, out.bytes.data() + have, want, nullptr, &at);
        if (!ok && GetLastError() == ERROR_IO_PENDING)
            ok = GetOverlappedResult(file, &at, &n, TRUE);
        else if (ok)
            ok = GetOverlappedResult(file, &at, &n, FALSE);
        if (!ok) {
            const DWORD error = GetLastError();
            if (error == ERROR_HANDLE_EOF)
                break;
            out.reason = reason(error);
            out.bytes.clear();
            CloseHandle(file);
            return out;
        }
        have += n;
        // A disk file's read comes short only at its end: no second read to be told so.
        if (n < want)
            break;
    }
    CloseHandle(file);
    out.bytes.resize(static_cast<qsizetype>(have));
    if (have > limit) {
        out.tooLarge = true;
        out.size = have;
        out.bytes.clear();
    }
    return out;
}

} // namespace moravel::platform::sys
