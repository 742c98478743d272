#pragma once

#include "archive/Archive.h"
#include "data/CardSource.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

namespace moravel::archive {

// An archived site read as a card: the shown version of each of its files, read from the archive
// when a loader asks for it. The archive stays open as long as the store.
class SiteStore final : public data::CardStore {
public:
    // The files of the days from `first` to `last` (yyyymmdd; all where empty) and MORVEL.TXT, the
    // raw files (.LA, .LV) only where `raw`. A message names a file as `prefix` and its name.
    SiteStore(std::unique_ptr<Archive> archive, const QString& site, const QString& first,
              const QString& last, bool raw, const QString& prefix);

    QStringList names() const override { return m_names; }
    bool holds(const QString& name) const override { return m_sha256.contains(name); }
    // A stored file the archive cannot give back (missing, damaged, the server gone) is the
    // archive's fault, not the card's: it throws ArchiveError, which no loader takes for a damaged
    // file of the card.
    void read(const QString& name, QByteArray& bytes) const override;
    QString shown(const QString& name) const override { return m_prefix + name; }

    // A file's SHA-256 as stored; empty where the store has no such file.
    QString sha256(const QString& name) const { return m_sha256.value(name); }

private:
    mutable std::mutex m_mutex; // one connection, asked from the loaders' threads in turn
    std::unique_ptr<Archive> m_archive;
    QString m_prefix;
    QStringList m_names;
    QHash<QString, QString> m_sha256;
};

} // namespace moravel::archive
