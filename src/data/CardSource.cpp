/*
 * Reads a card's files from a folder or from a CardStore. Each member asks the store when one was
 * given, and otherwise uses the platform file helpers on the joined path. Only lines() decodes a
 * store's bytes here, and it puts the store's name for the file in front of a decoding error.
 */
#include "data/CardSource.h"

#include "common/Errors.h"
#include "platform/Files.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace moravel::data {

CardSource::CardSource(const QString& folder) : m_folder(folder) {}

CardSource::CardSource(std::shared_ptr<const CardStore> store) : m_store(std::move(store)) {}

QStringList CardSource::names() const {
    return m_store ? m_store->names() : platform::listFiles(m_folder);
}

QStringList CardSource::specialNames() const {
    return m_store ? QStringList() : platform::listSpecialFiles(m_folder);
}

bool CardSource::holds(const QString& name) const {
    if (m_store)
        return m_store->holds(name);
    const QFileInfo info(path(name));
    // exists() follows a link, so a broken link counts only through isSymLink().
    return info.exists() || info.isSymLink();
}

bool CardSource::holdsFile(const QString& name) const {
    return m_store ? m_store->holds(name) : platform::fileExists(path(name));
}

QByteArray CardSource::bytes(const QString& name) const {
    QByteArray bytes;
    read(name, bytes);
    return bytes;
}

void CardSource::read(const QString& name, QByteArray& bytes) const {
    if (m_store)
        m_store->read(name, bytes);
    else
        platform::readBytesInto(path(name), bytes);
}

QStringList CardSource::lines(const QString& name) const {
    if (!m_store)
        return platform::readLines(path(name));
    QByteArray bytes;
    m_store->read(name, bytes);
    try {
        return platform::decodeLines(bytes);
    } catch (const DataError& e) {
        throw DataError(QStringLiteral("%1\r\nを読み込めません。%2").arg(m_store->shown(name), e.text()));
    }
}

QString CardSource::shown(const QString& name) const {
    return m_store ? m_store->shown(name) : QDir::toNativeSeparators(path(name));
}

QString CardSource::path(const QString& name) const {
    if (m_store)
        return m_store->path(name);
    // A folder that already ends in either separator gets none added: "C:/card/" and "x.LAC" give
    // "C:/card/x.LAC".
    return m_folder.endsWith(u'/') || m_folder.endsWith(u'\\') ? m_folder + name : m_folder + u'/' + name;
}

} // namespace moravel::data
