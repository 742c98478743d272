/*
 * Tells where the user's data lives, whether a folder lies on a network file system, and the
 * effective user's account name, all taken from POSIX and Linux calls.
 */
#include "platform/Places.h"

#include <QDir>
#include <QStandardPaths>
#include <pwd.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace moravel::platform {

QString userDataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("moravel"));
}

QString networkFileSystem(const QString& folder) {
    // The nearest folder that exists: the archive's own may not be made yet.
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QDir(path).exists() && path != QDir::rootPath())
        path = QDir::cleanPath(path + QStringLiteral("/.."));
    struct statfs facts {};
    // A failed statfs gives the empty answer, the same one a local file system gets.
    if (statfs(QFile::encodeName(path).constData(), &facts) != 0)
        return {};
    // The cast lets the type numbers above 0x7FFFFFFF match whatever the signedness of f_type.
    switch (static_cast<unsigned long>(facts.f_type)) {
    case 0x6969UL: // NFS
        return QStringLiteral("NFS");
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
        return QStringLiteral("SMB/CIFS");
    case 0x65735546UL: // FUSE
        return QStringLiteral("FUSE");
    case 0x01021997UL: // 9P
        return QStringLiteral("9P");
    case 0x00C36400UL: // Ceph
        return QStringLiteral("Ceph");
    default:
        return {};
    }
}

QString accountName() {
    // Reads the effective user's entry in the password database; with no entry the name is empty.
    const passwd* account = getpwuid(geteuid());
    return account ? QString::fromLocal8Bit(account->pw_name) : QString();
}

} // namespace moravel::platform
