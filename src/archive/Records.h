#pragma once
// A measured day as the compliance check takes it, kept in the archive beside the day's files: so
// that a long period is judged without giving back and reading a file of it.

#include "data/Compliance.h"

#include <QByteArray>
#include <optional>

namespace moravel::archive {

// The record's bytes, compressed: every number exactly as loaded (a level as its tenths where that gives it
// back bit for bit, else as its own double). Nothing for a record whose raw file could not be read
// (its message names the file where the day is read).
std::optional<QByteArray> recordBytes(const data::DayRecord& record);
// The record again, of the day `stem`, into `record` (a new one); false for bytes that are no
// record of this form or of the first, which kept each entry's maxima instead of their judged values.
bool readRecord(const QString& stem, const QByteArray& bytes, data::DayRecord& record);

} // namespace moravel::archive
