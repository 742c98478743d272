/*
 * Gives the Windows answers: the data folder under GenericDataLocation, a network check based on
 * the path's form and its drive type, and no account name.
 */
#include "platform/Places.h"

#include <QDir>
#include <QStandardPaths>
#include <windows.h>

namespace moravel::platform {

QString userDataFolder() {
    // GenericDataLocation is %LOCALAPPDATA% on Windows.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Moravel"));
}

QString networkFileSystem(const QString& folder) {
    const QString path = QDir::toNativeSeparators(QDir(folder).absolutePath());
    if (path.startsWith(QLatin1String("\\\\")) && !path.startsWith(QLatin1String("\\\\?\\")) &&
        !path.startsWith(QLatin1String("\\\\.\\")))
        return QStringLiteral("a network share");
    // The drive's root, for example "D:\" for "D:\data".
    const std::wstring root = (path.left(2) + QStringLiteral("\\")).toStdWString();
    if (GetDriveTypeW(root.c_str()) == DRIVE_REMOTE)
        return QStringLiteral("a network drive");
    return {};
}

QString accountName() {
    return QString();
}

} // namespace moravel::platform
