#pragma once
// The measurement record of a site, kept in the archive beside its data: the instrument and its
// verification, the measuring position, the calibration checks, and each day's weather and work.
// Every change is a new value with who made it and when; the earlier values stay readable.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace moravel::archive {

class Archive;

// Where an item belongs: the site as a whole, one measuring day, or one calibration check (by the
// day it was made).
enum class RecordPart { Site, Day, Calibration };

// What an item's value may be: any text on one line, a decimal number, or a day (yyyymmdd).
enum class RecordKind { Text, Number, Date };

struct RecordItem {
    RecordPart part;
    const char* key;   // the name the command line and the database use
    const char* label; // the name a report and a CSV file show
    const char* unit;  // empty where none
    RecordKind kind;
};

// Every item, in the order a record shows them.
const QList<RecordItem>& recordItems();
// The items of one part, in that order.
QList<RecordItem> recordItems(RecordPart part);

// A value set or cleared (an empty value): the part, its day for a day or a calibration check
// (yyyymmdd, empty for the site), the item's key, the value.
struct RecordChange {
    RecordPart part = RecordPart::Site;
    QString day;
    QString item;
    QString value;
};

// Why a change cannot be kept: empty where it can, the item called `name` (its key where empty).
// Numbers are written as "12", "-3.5", "1013.2"; a day as yyyymmdd of a real date; a text holds no
// control characters.
QString recordChangeProblem(const RecordChange& change, const QString& name = QString());

// The values that stand now: by item key; days and calibration checks by their day, in order.
struct MeasurementRecord {
    QMap<QString, QString> site;
    QMap<QString, QMap<QString, QString>> days;
    QMap<QString, QMap<QString, QString>> calibrations;

    bool isEmpty() const { return site.isEmpty() && days.isEmpty() && calibrations.isEmpty(); }
    // Whether a day has any of the weather's items.
    bool hasWeather(const QString& day) const;
};

// One value as it was set: also those changed since.
struct RecordValue {
    RecordChange change;
    QString at; // ISO date and time, UTC
    QString by; // the user who set it
};

// The record's warnings for the measured days `measured` (yyyymmdd, in order) of a period.
struct RecordWarnings {
    // Days measured after the verification's expiry (expiry given as yyyymmdd).
    QString verificationExpiry;
    QStringList afterExpiry;
    // No calibration check from the period's first day to its last.
    bool noCalibration = false;
    // Days measured without any item of the weather.
    QStringList withoutWeather;

    bool isEmpty() const { return afterExpiry.isEmpty() && !noCalibration && withoutWeather.isEmpty(); }
};
RecordWarnings recordWarnings(const MeasurementRecord& record, const QString& first, const QString& last,
                              const QStringList& measured);
// The warnings as the window and the report say them, a sentence each: "検定の有効期限（2024/04/03）を
// 過ぎて測定した日：2024/04/04～2024/04/06", "期間内（…～…）に校正確認がありません。", "天気の記録が
// ない測定日：…".
QStringList recordWarningTexts(const RecordWarnings& warnings, const QString& first, const QString& last);
// A day yyyymmdd as yyyy/mm/dd.
QString recordDateText(const QString& day);

// The record of a site as it stands (empty for an archive of a form before records).
MeasurementRecord readRecord(Archive& archive, const QString& site);
// Every value the site's record was given, oldest first.
QList<RecordValue> recordHistory(Archive& archive, const QString& site);
// Keeps changes in one transaction, as the user `by` (the system's user where empty): a value that
// stands already is not kept again. Throws ArchiveError naming the first change that cannot be
// kept, keeping none. The number of values kept.
int changeRecord(Archive& archive, const QString& site, const QList<RecordChange>& changes,
                 const QString& by = QString());

// The days' part of a record as CSV, one row per day from `first` to `last` (yyyymmdd; every day
// the record holds where empty): a header of the labels, the date as yyyy/mm/dd, UTF-8 with a byte
// order mark so that a spreadsheet reads it, CRLF line ends.
QByteArray recordDaysCsv(const MeasurementRecord& record, const QString& first = {},
                         const QString& last = {});
// The changes a CSV file of that form makes: every item of every row's day, an empty cell clearing
// it. The columns are found by their labels (or keys) in the header, in any order; the date may be
// yyyy/mm/dd, yyyy-mm-dd or yyyymmdd; UTF-8 (with a byte order mark or without) or code page 932.
// Throws DataError naming the line of the first problem.
QList<RecordChange> recordChangesFromCsv(const QByteArray& csv);

} // namespace moravel::archive
