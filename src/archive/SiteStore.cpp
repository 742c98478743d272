#include "archive/SiteStore.h"

#include "common/Errors.h"

namespace moravel::archive {

SiteStore::SiteStore(std::unique_ptr<Archive> archive, const QString& site, const QString& first,
                     const QString& last, bool raw, const QString& prefix)
    : m_archive(std::move(archive)), m_prefix(prefix) {
    for (const Archive::ShownFile& f : m_archive->shownFiles(site, first, last, raw)) {
        m_names.append(f.name);
        m_sha256.insert(f.name, f.sha256);
    }
}

void SiteStore::read(const QString& name, QByteArray& bytes) const {
    const QString sha256 = m_sha256.value(name);
    if (sha256.isEmpty())
        throw DataError(shown(name) + QStringLiteral("\r\nを読み込めません。"), shown(name),
                        QStringLiteral("not in the archive"));
    // The connection is one, and asked in turn; the file is unpacked and checked beside the
    // other threads' reads.
    Archive::Packed packed;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        packed = m_archive->packedContent(sha256);
    }
    bytes = m_archive->unpackContent(sha256, packed);
}

} // namespace moravel::archive
