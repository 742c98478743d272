#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace moravel::data {

// A card's files kept elsewhere than in a folder (an archived site): the names it holds and each
// file's bytes. Read from more than one thread at once.
class CardStore {
public:
    virtual ~CardStore() = default;
    // The names of the files it holds.
    virtual QStringList names() const = 0;
    virtual bool holds(const QString& name) const = 0;
    // A file's bytes into `bytes`, whose memory may be used again. A file it cannot read throws
    // DataError naming the file as `shown` does; a fault of the store itself may throw its own.
    virtual void read(const QString& name, QByteArray& bytes) const = 0;
    // How the user names a file of it in a message.
    virtual QString shown(const QString& name) const = 0;
    // A file as a message gives its place where a folder's would be its path as written.
    virtual QString path(const QString& name) const { return shown(name); }
};

// Where the loaders read a card's files: a card folder, or a store of its files. The loaders do not
// care which.
class CardSource {
public:
    CardSource() = default;
    // A card folder, a path separator at its end or not.
    CardSource(const QString& folder); // NOLINT(google-explicit-constructor): a folder is a card
    explicit CardSource(std::shared_ptr<const CardStore> store);

    // The folder as given; empty for a store.
    const QString& folder() const { return m_folder; }
    bool isFolder() const { return !m_store; }

    // The names of the regular files it holds, in no order. Throws DataError where a folder cannot
    // be listed.
    QStringList names() const;
    // What else a folder holds beside its regular files (folders, named pipes, devices, broken
    // links), in order; nothing for a store, which holds files only.
    QStringList specialNames() const;
    // Whether anything stands under the name (in a folder also a broken link or a folder).
    bool holds(const QString& name) const;
    // Whether something other than a folder stands under the name (in a folder a link to a file, or
    // a named pipe or a device, which reading then refuses).
    bool holdsFile(const QString& name) const;
    // A file's bytes, and its lines decoded as the card's files are. Both throw DataError as reading
    // a folder's file does.
    QByteArray bytes(const QString& name) const;
    void read(const QString& name, QByteArray& bytes) const;
    QStringList lines(const QString& name) const;
    // A file as a message names it: a folder's as its path with the system's separators.
    QString shown(const QString& name) const;
    // A file as the folder and the name with one separator between them (a store's as `shown`).
    QString path(const QString& name) const;

private:
    QString m_folder;
    std::shared_ptr<const CardStore> m_store;
};

} // namespace moravel::data
