#pragma once
// How a card file is kept in the archive: compressed with zstd, one frame that records its size.

#include <QByteArray>
#include <optional>

namespace moravel::archive {

QByteArray pack(const QByteArray& bytes);
// The bytes again; nothing where the packed bytes are damaged or do not make `size` bytes.
std::optional<QByteArray> unpack(const QByteArray& packed, qint64 size);
// The bytes again, of the size the frame records; nothing where that is more than `most`.
std::optional<QByteArray> unpackUpTo(const QByteArray& packed, qint64 most);

} // namespace moravel::archive
