/*
 * Lists the subfolders of one folder on Windows with a single directory search, putting reparse
 * points apart because their kind is left open and turning the system's error code into text;
 * isFolder reads the attributes of one path.
 */
#include "platform/Folders.h"
#include "platform/WinPath.h"

#include <QDir>
#include <windows.h>

namespace moravel::platform {

FolderListing listFolders(const QString& folder) {
    FolderListing listing;
    const std::wstring pattern = winPath(QDir(folder).filePath(QStringLiteral("*")));
    WIN32_FIND_DATAW entry{};
    // The folder's own listing: the system gives each entry's attributes with its name, and no entry
    // is opened.
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
    // When the search matches nothing, the listing stays empty with no error; any other failure
    // gives "error" followed by the system's code.
    if (find == INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND)
            listing.error = QStringLiteral("error %1").arg(GetLastError());
        return listing;
    }
    do {
        const QString name = QString::fromWCharArray(entry.cFileName);
        // This also drops the "." and ".." entries, and regular files are kept nowhere.
        if (name.startsWith(u'.') || (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
            continue;
        // Reparse points are tested first, so a linked folder goes to unsure and never to folders.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            listing.unsure.append(name);
        else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            listing.folders.append(name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return listing;
}

bool isFolder(const QString& path) {
    // A missing or unreadable path gives INVALID_FILE_ATTRIBUTES, and so false.
    const DWORD attributes = GetFileAttributesW(winPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace moravel::platform
