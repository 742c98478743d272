/*
 * Answers the volume questions on Linux from the mount table, QStorageInfo, libblkid, the udev
 * database and statfs. fileSystemName first makes sure the directory is the root of a ready
 * volume. A type that is not FAT-like comes back as the kernel names it. Otherwise VolumeFacts is
 * filled from a device probe (only where the device is readable), the udev entry of the block
 * device and the FAT driver's block count, and fileSystemNameFrom chooses. driveList reads
 * /proc/self/mounts without touching any volume, and cardPlaces keeps the mount points under three
 * prefixes.
 */
#include "platform/Volume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <blkid/blkid.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace moravel::platform {

namespace {

// TYPE and VERSION of the device's superblock; nothing when the device cannot be read (an ordinary
// user and a card reader's device).
void probeDevice(const QByteArray& device, VolumeFacts& facts) {
    // Without read access the probe is skipped, so for an ordinary user probeType and probeVersion
    // stay empty and the udev database or the cluster count decides.
    if (::access(device.constData(), R_OK) != 0)
        return;
    blkid_probe probe = blkid_new_probe_from_filename(device.constData());
    if (!probe)
        return;
    blkid_probe_enable_superblocks(probe, 1);
    blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_TYPE | BLKID_SUBLKS_VERSION);
    // Both values stay empty unless the probe succeeds, so a device where no superblock is
    // recognised adds nothing.
    if (blkid_do_safeprobe(probe) == 0) {
        const char* value = nullptr;
        size_t len = 0;
        if (blkid_probe_lookup_value(probe, "TYPE", &value, &len) == 0 && value)
            facts.probeType = QString::fromUtf8(value);
        if (blkid_probe_lookup_value(probe, "VERSION", &value, &len) == 0 && value)
            facts.probeVersion = QString::fromUtf8(value);
    }
    blkid_free_probe(probe);
}

// Kernel types that may hide a FAT, exFAT or NTFS volume, any FUSE mount included; every other
// type is named by the kernel's type alone.
bool fatLike(const QString& kernelType) {
    const QString k = kernelType.toLower();
    return k == u"vfat" || k == u"msdos" || k == u"fat" || k == u"exfat" || k == u"ntfs" || k == u"ntfs3" ||
           k == u"fuse" || k == u"fuseblk" || k.startsWith(u"fuse.");
}

} // namespace

QString fileSystemName(const QString& directory, const QString& udevDataDirectory) {
    if (directory.isEmpty())
        return QString();
    const QFileInfo info(directory);
    if (!info.isDir())
        return QString();
    QStorageInfo storage(directory);
    if (!storage.isValid() || !storage.isReady())
        return QString();
    // Canonical paths resolve links, and a folder inside a volume is refused: for
    // "/media/card/DATA" the root is "/media/card", so the result is empty.
    if (QDir(storage.rootPath()).canonicalPath() != info.canonicalFilePath())
        return QString();
    VolumeFacts facts;
    facts.kernelType = QString::fromUtf8(storage.fileSystemType());
    if (!fatLike(facts.kernelType))
        return facts.kernelType;
    const QByteArray device = storage.device();
    probeDevice(device, facts);
    struct stat st {};
    // udev keys its entries by the block device's major and minor number; when stat fails or the
    // source is not a block device, the udev facts stay empty.
    if (::stat(device.constData(), &st) == 0 && S_ISBLK(st.st_mode)) {
        const auto [type, version] = udevFileSystem(
            udevDataDirectory, QStringLiteral("%1:%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev)));
        facts.udevType = type;
        facts.udevVersion = version;
    }
    // The kernel's FAT driver reports the volume's data clusters as its blocks.
    const QString k = facts.kernelType.toLower();
    struct statfs fs {};
    // Only for vfat and msdos is f_blocks the cluster count; a FUSE mount's blocks mean nothing of
    // the kind.
    if ((k == u"vfat" || k == u"msdos") && ::statfs(QFile::encodeName(directory).constData(), &fs) == 0)
        facts.clusters = static_cast<quint64>(fs.f_blocks);
    return fileSystemNameFrom(facts);
}

QStringList driveList() {
    // The mount table names every mount point; nothing here asks a volume for its state.
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    QStringList roots;
    if (!mounts.open(QIODevice::ReadOnly))
        return roots;
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2)
            continue;
        // The table writes blanks and other special characters of a path as octal escapes.
        QByteArray path = fields[1];
        // Each escape is a backslash and three octal digits, such as "\040" for a blank: the four
        // bytes become the one byte 32, and the search goes on past that byte.
        for (qsizetype i = path.indexOf('\\'); i >= 0 && i + 3 < path.size(); i = path.indexOf('\\', i + 1))
            path.replace(i, 4, QByteArray(1, static_cast<char>(path.mid(i + 1, 3).toInt(nullptr, 8))));
        roots.append(QFile::decodeName(path));
    }
    return roots;
}

QList<CardPlace> cardPlaces() {
    QList<CardPlace> places;
    // The label is the mount point's last component: "/run/media/user/CARD" gives "CARD".
    for (const QString& root : driveList())
        if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")) ||
            root.startsWith(QLatin1String("/mnt/")))
            places.append({QDir(root).dirName(), root});
    return places;
}

} // namespace moravel::platform
