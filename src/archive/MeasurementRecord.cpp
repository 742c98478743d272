/*
 * Keeps each site's measurement record (items of the site, of each day and of each calibration
 * day) as a log of values in record_values, where each row holds a scope, an item, a value, a time
 * and a user. readRecord replays that log in id order, so the newest value of an item stands and
 * an empty value clears it. changeRecord checks every change with recordChangeProblem first, then
 * adds, inside one write transaction, only the values that differ from those that stand. A day's
 * items go out as a CSV file through recordDaysCsv and come back through csvText and csvRows as
 * changes checked by the same rules. recordWarnings and recordWarningTexts compare the record with
 * the measured days, and an archive whose schema version is below 3 reads as having no record.
 */
#include "archive/MeasurementRecord.h"

#include "archive/Archive.h"
#include "common/Errors.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <tuple>

namespace moravel::archive {

namespace {

// Short names for the kinds, so each row of the item table below stays on one line.
constexpr RecordKind Text = RecordKind::Text, Number = RecordKind::Number, Date = RecordKind::Date;

// The day's items that are the weather: a day with none of them was measured without any weather.
const char* const WeatherKeys[] = {"weather",     "wind_direction", "wind_speed",
                                   "temperature", "humidity",       "pressure"};

// The part and day of a stored value: "" for the site, "day:yyyymmdd", "calibration:yyyymmdd".
QString scopeOf(const RecordChange& c) {
    // The inverse of partOfScope: a day item of 20240401 is stored under "day:20240401", and a
    // site item under the empty scope.
    switch (c.part) {
    case RecordPart::Day:
        return QStringLiteral("day:") + c.day;
    case RecordPart::Calibration:
        return QStringLiteral("calibration:") + c.day;
    case RecordPart::Site:
        break;
    }
    return QString();
}

// Sets the part and the day of `c` from a stored scope. It returns false for a prefix it does not
// know, so readers skip such rows instead of taking them for site values.
bool partOfScope(const QString& scope, RecordChange& c) {
    if (scope.isEmpty()) {
        c.part = RecordPart::Site;
        c.day.clear();
        return true;
    }
    for (const auto& [prefix, part] : {std::pair{QStringLiteral("day:"), RecordPart::Day},
                                       std::pair{QStringLiteral("calibration:"), RecordPart::Calibration}})
        if (scope.startsWith(prefix)) {
            c.part = part;
            // The day is whatever follows the prefix; it is not checked here.
            c.day = scope.mid(prefix.size());
            return true;
        }
    return false;
}

// Both tests are needed: the pattern refuses signs, spaces and other lengths, and QDate refuses a
// date that does not exist, such as 20240230, which passes the pattern.
bool isDay(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{8}$"));
    return digits.match(text).hasMatch() && QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid();
}

// A linear search of the item table; it returns null for a key that belongs to another part, such
// as "weather" asked for under Calibration.
const RecordItem* findItem(RecordPart part, const QString& key) {
    for (const RecordItem& item : recordItems())
        if (item.part == part && key == QLatin1String(item.key))
            return &item;
    return nullptr;
}

// Reads the first row's version; a table with no rows gives a null value, which counts as 0, so no
// record is kept.
bool recordsKept(Archive& archive) {
    return archive.database()
               .query(QStringLiteral("SELECT version FROM moravel_archive"))
               .value(0)
               .value(0)
               .toLongLong() >= 3;
}

// The text of CSV bytes: a byte order mark decides, else UTF-8 where the bytes are UTF-8, else code
// page 932; lines joined by LF.
QString csvText(const QByteArray& bytes) {
    // Bytes with a byte order mark, or bytes that fail as UTF-8, go through platform::decodeLines
    // and are joined again with LF. Valid UTF-8 is kept as it is, CR LF included, which csvRows
    // takes as one line end.
    if (!platform::hasByteOrderMark(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return platform::decodeLines(bytes).join(u'\n');
}

// The rows of a CSV text: fields separated by commas, a field in double quotes may hold commas,
// line ends and doubled quotes. Each row with the line it began on.
QList<std::pair<int, QStringList>> csvRows(const QString& text) {
    QList<std::pair<int, QStringList>> rows;
    QStringList row;
    QString field;
    // `any` marks a row that held a quoted field, so a row of just "" is kept, while a blank line
    // is dropped.
    bool quoted = false, any = false;
    int line = 1, rowLine = 1;
    auto endField = [&] {
        row.append(field);
        field.clear();
    };
    auto endRow = [&] {
        endField();
        // A row made of one empty field that was never quoted is a blank line and is dropped; ","
        // gives two fields and is kept.
        if (any || row.size() > 1 || !row.first().isEmpty())
            rows.append({rowLine, row});
        row.clear();
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote becomes a single quote and its second character is
            // skipped.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one line end, and a CR alone counts as one too.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRow();
            rowLine = ++line;
        } else {
            field += c;
        }
    }
    // Ends a last row that has no line end after it; after a final line end the field and row are
    // empty, so no extra row is added.
    if (!field.isEmpty() || !row.isEmpty() || any)
        endRow();
    return rows;
}

// Quotes a field only where it holds a comma, a quote or a line end, and doubles its quotes: a"b
// becomes "a""b".
QString csvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

// The order of this table is the order of recordItems(part) and of the CSV columns. Keys are what
// record_values stores; labels are the CSV header texts, which recordChangesFromCsv accepts next
// to the keys.
const QList<RecordItem>& recordItems() {
    using P = RecordPart;
    static const QList<RecordItem> items = {
        {P::Site, "instrument_kind", "測定器の種類", "", Text},
        {P::Site, "instrument_model", "型式", "", Text},
        {P::Site, "instrument_maker", "製造者", "", Text},
        {P::Site, "instrument_serial", "製造番号", "", Text},
        {P::Site, "time_weighting", "時間重み付け", "", Text},
        {P::Site, "verification_expiry", "検定有効期限", "", Date},
        {P::Site, "position", "測定位置の説明", "", Text},
        {P::Site, "height", "地上高", "m", Number},
        {P::Site, "boundary_distance", "敷地境界からの距離", "m", Number},
        {P::Site, "background_noise", "暗騒音", "dB", Number},
        {P::Site, "background_vibration", "暗振動", "dB", Number},
        {P::Site, "pickup_placement", "ピックアップの設置", "", Text},
        {P::Day, "weather", "天気", "", Text},
        {P::Day, "wind_direction", "風向", "", Text},
        {P::Day, "wind_speed", "風速", "m/s", Number},
        {P::Day, "temperature", "気温", "℃", Number},
        {P::Day, "humidity", "湿度", "%", Number},
        {P::Day, "pressure", "気圧", "hPa", Number},
        {P::Day, "work", "作業内容", "", Text},
        {P::Day, "notes", "備考", "", Text},
        {P::Calibration, "reference", "基準レベル", "dB", Number},
        {P::Calibration, "reading", "指示値", "dB", Number},
        {P::Calibration, "by", "確認者", "", Text},
    };
    return items;
}

QList<RecordItem> recordItems(RecordPart part) {
    QList<RecordItem> of;
    for (const RecordItem& item : recordItems())
        if (item.part == part)
            of.append(item);
    return of;
}

// Gives an empty text for an acceptable change. The checks run in order: the item exists for the
// part, a day or calibration has a real calendar day, an empty value always passes (it clears the
// item), then the value is checked by its kind. Messages name the item as `name` where one is
// given.
QString recordChangeProblem(const RecordChange& change, const QString& name) {
    const QString called = name.isEmpty() ? change.item : name;
    const RecordItem* item = findItem(change.part, change.item);
    if (!item)
        return QCoreApplication::translate("MeasurementRecord", "%1: no such item of the record")
            .arg(change.item);
    // The day of a site change is never looked at.
    if (change.part != RecordPart::Site && !isDay(change.day))
        return QCoreApplication::translate("MeasurementRecord", "%1: no day of the calendar (yyyymmdd)")
            .arg(change.day);
    if (change.value.isEmpty())
        return QString();
    switch (item->kind) {
    case RecordKind::Number: {
        // Up to six integer digits with an optional minus, and at most three decimals: 1013.2 and
        // -3.5 pass; +5, .5, 1e3 and 1,013 fail.
        static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,6}(\\.[0-9]{1,3})?$"));
        if (!number.match(change.value).hasMatch())
            return QCoreApplication::translate("MeasurementRecord",
                                               "%1: \"%2\" is no number (as 12, -3.5 or 1013.2)")
                .arg(called, change.value);
        break;
    }
    case RecordKind::Date:
        if (!isDay(change.value))
            return QCoreApplication::translate("MeasurementRecord",
                                               "%1: \"%2\" is no day of the calendar (yyyymmdd)")
                .arg(called, change.value);
        break;
    case RecordKind::Text:
        // Any character below 0x20 (tab and line ends too) or DEL refuses the value; the 1000
        // limit counts UTF-16 units.
        for (const QChar c : change.value)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                return QCoreApplication::translate("MeasurementRecord",
                                                   "%1: a value is one line, without control characters")
                    .arg(called);
        if (change.value.size() > 1000)
            return QCoreApplication::translate("MeasurementRecord", "%1: a value is at most 1000 characters")
                .arg(called);
        break;
    }
    return QString();
}

// One weather item with a value is enough; work and notes do not count as weather, and a day with
// no values at all has none.
bool MeasurementRecord::hasWeather(const QString& day) const {
    const auto found = days.constFind(day);
    if (found == days.cend())
        return false;
    for (const char* key : WeatherKeys)
        if (!found->value(QLatin1String(key)).isEmpty())
            return true;
    return false;
}

// Days compare as yyyymmdd texts, whose order is the order of dates, and the expiry is stored in
// that form because it is a Date item. With an expiry of 20240410, the day 20240411 is listed and
// 20240410 is not. Only a calibration day from first to last, both included, clears noCalibration.
RecordWarnings recordWarnings(const MeasurementRecord& record, const QString& first, const QString& last,
                              const QStringList& measured) {
    RecordWarnings w;
    w.verificationExpiry = record.site.value(QStringLiteral("verification_expiry"));
    for (const QString& day : measured) {
        if (!w.verificationExpiry.isEmpty() && day > w.verificationExpiry)
            w.afterExpiry.append(day);
        if (!record.hasWeather(day))
            w.withoutWeather.append(day);
    }
    w.noCalibration = true;
    for (auto c = record.calibrations.cbegin(); c != record.calibrations.cend(); ++c)
        if (c.key() >= first && c.key() <= last)
            w.noCalibration = false;
    return w;
}

// siteId comes first, so an unknown site throws even on an archive that keeps no record.
MeasurementRecord readRecord(Archive& archive, const QString& site) {
    const qint64 id = archive.siteId(site);
    MeasurementRecord record;
    if (!recordsKept(archive))
        return record;
    // The newest value of every item stands; an empty one clears it.
    const QList<Row> rows = archive.database().query(
        QStringLiteral("SELECT scope, item, value FROM record_values WHERE site_id = ? ORDER BY id"), {id});
    // Rows come in order of insertion, so a later value replaces an earlier one: temperature set
    // to 20 and then to an empty value leaves no temperature.
    for (const Row& r : rows) {
        RecordChange c;
        if (!partOfScope(r[0].toString(), c))
            continue;
        QMap<QString, QString>* values = &record.site;
        // operator[] adds an empty map for a day that may end up with nothing in it; the loop
        // below removes such days.
        if (c.part == RecordPart::Day)
            values = &record.days[c.day];
        else if (c.part == RecordPart::Calibration)
            values = &record.calibrations[c.day];
        const QString value = r[2].toString();
        if (value.isEmpty())
            values->remove(r[1].toString());
        else
            values->insert(r[1].toString(), value);
    }
    // Drops days and calibrations whose items were all cleared, so their keys are only days that
    // hold a value, which recordWarnings and recordDaysCsv rely on.
    for (auto* parts : {&record.days, &record.calibrations})
        for (auto d = parts->begin(); d != parts->end();)
            d = d->isEmpty() ? parts->erase(d) : std::next(d);
    return record;
}

// Every row, clears included, in the order written; rows of a scope partOfScope does not know are
// left out.
QList<RecordValue> recordHistory(Archive& archive, const QString& site) {
    const qint64 id = archive.siteId(site);
    QList<RecordValue> history;
    if (!recordsKept(archive))
        return history;
    for (const Row& r : archive.database().query(
             QStringLiteral(
                 "SELECT scope, item, value, at, by_user FROM record_values WHERE site_id = ? ORDER BY id"),
             {id})) {
        RecordValue v;
        if (!partOfScope(r[0].toString(), v.change))
            continue;
        v.change.item = r[1].toString();
        v.change.value = r[2].toString();
        v.at = r[3].toString();
        v.by = r[4].toString();
        history.append(v);
    }
    return history;
}

int changeRecord(Archive& archive, const QString& site, const QList<RecordChange>& changes,
                 const QString& by) {
    // Every change is checked before anything is written, so one bad change throws and the archive
    // stays as it was.
    for (const RecordChange& c : changes) {
        const QString problem = recordChangeProblem(c);
        if (!problem.isEmpty())
            throw ArchiveError{problem};
    }
    archive.init();
    Database& db = archive.database();
    // The site and its standing values are read inside the write transaction, so another writer
    // cannot change them between the comparison and the insert.
    Transaction tx(db, true);
    const qint64 id = archive.siteId(site);
    const MeasurementRecord now = readRecord(archive, site);
    const QString at = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const QString user = by.isEmpty() ? systemUserName() : by;
    int kept = 0;
    // What this run set already, by scope and item.
    QHash<QString, QString> setHere;
    for (const RecordChange& c : changes) {
        const QString key = scopeOf(c) + u'\n' + c.item;
        const auto here = setHere.constFind(key);
        // The value that stands: an earlier change of this run, else the record's.
        QString standing;
        if (here != setHere.cend())
            standing = *here;
        else if (c.part == RecordPart::Site)
            standing = now.site.value(c.item);
        else
            standing = (c.part == RecordPart::Day ? now.days : now.calibrations).value(c.day).value(c.item);
        setHere.insert(key, c.value);
        // Skips a value equal to the one standing, so importing the same CSV twice adds nothing,
        // and clearing an item that holds no value writes no row.
        if (standing == c.value)
            continue;
        db.exec(QStringLiteral("INSERT INTO record_values (site_id, scope, item, value, at, by_user) VALUES "
                               "(?, ?, ?, ?, ?, ?)"),
                {id, scopeOf(c), c.item, c.value, at, user});
        ++kept;
    }
    // An exception thrown before this point leaves the commit undone, and the Transaction rolls
    // everything back.
    tx.commit();
    return kept;
}

// Without both bounds it lists only the days that hold values; with them it lists every calendar
// day from first to last, empty where nothing is recorded. From 20240401 to 20240403 that gives
// three rows. A first that is no date gives a header only. Lines end in CR LF, and the UTF-8 text
// gets a byte order mark.
QByteArray recordDaysCsv(const MeasurementRecord& record, const QString& first, const QString& last) {
    const QList<RecordItem> items = recordItems(RecordPart::Day);
    QStringList header{QStringLiteral("日付")};
    for (const RecordItem& item : items)
        header.append(QString::fromUtf8(item.label));
    QString text = header.join(u',') + QStringLiteral("\r\n");
    QStringList days;
    if (first.isEmpty() || last.isEmpty()) {
        days = record.days.keys();
    } else {
        const QDate end = QDate::fromString(last, QStringLiteral("yyyyMMdd"));
        for (QDate d = QDate::fromString(first, QStringLiteral("yyyyMMdd")); d.isValid() && d <= end;
             d = d.addDays(1))
            days.append(d.toString(QStringLiteral("yyyyMMdd")));
    }
    for (const QString& day : days) {
        const QMap<QString, QString> values = record.days.value(day);
        QStringList row{
            QDate::fromString(day, QStringLiteral("yyyyMMdd")).toString(QStringLiteral("yyyy/MM/dd"))};
        for (const RecordItem& item : items)
            row.append(csvField(values.value(QLatin1String(item.key))));
        text += row.join(u',') + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// The first row is the header: each label or key picks an item, 日付 or date picks the date column,
// empty header cells are ignored and any other name throws. Each later row gives one change for
// each item column, so an empty cell clears that item when the changes are stored.
QList<RecordChange> recordChangesFromCsv(const QByteArray& csv) {
    const QList<std::pair<int, QStringList>> rows = csvRows(csvText(csv));
    if (rows.isEmpty())
        throw DataError(QCoreApplication::translate("MeasurementRecord", "the CSV file holds no header"));
    const QList<RecordItem> items = recordItems(RecordPart::Day);
    // The column of the date and of each item, by the header's labels or keys.
    int dateColumn = -1;
    QList<std::tuple<int, QString, QString>> columns; // the column, the item's key, its name in the header
    const QStringList& header = rows.first().second;
    for (int i = 0; i < header.size(); ++i) {
        const QString name = header[i].trimmed();
        if (name == u"日付" || name == u"date") {
            dateColumn = i;
            continue;
        }
        bool found = false;
        for (const RecordItem& item : items)
            if (name == QString::fromUtf8(item.label) || name == QLatin1String(item.key)) {
                columns.append({i, QString::fromLatin1(item.key), name});
                found = true;
            }
        if (!found && !name.isEmpty())
            throw DataError(QCoreApplication::translate("MeasurementRecord",
                                                        "line %1: \"%2\" is no column of a day's record")
                                .arg(rows.first().first)
                                .arg(name));
    }
    if (dateColumn < 0)
        throw DataError(
            QCoreApplication::translate("MeasurementRecord", "line %1: the header names no column 日付")
                .arg(rows.first().first));
    QList<RecordChange> changes;
    QStringList seen;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const auto& [line, fields] = rows[r];
        QString date = fields.value(dateColumn).trimmed();
        QDate parsed;
        // Forms are tried in order; yyyy/M/d takes both 2024/4/1 and 2024/04/01.
        for (const char* form : {"yyyy/M/d", "yyyy-M-d", "yyyyMMdd"}) {
            parsed = QDate::fromString(date, QLatin1String(form));
            if (parsed.isValid())
                break;
        }
        if (!parsed.isValid())
            throw DataError(
                QCoreApplication::translate("MeasurementRecord", "line %1: \"%2\" is no date (yyyy/mm/dd)")
                    .arg(line)
                    .arg(date));
        const QString day = parsed.toString(QStringLiteral("yyyyMMdd"));
        // Days are compared after they are put in one form, so 2024/4/1 and 20240401 count as the
        // same day.
        if (seen.contains(day))
            throw DataError(
                QCoreApplication::translate("MeasurementRecord", "line %1: the day %2 is there twice")
                    .arg(line)
                    .arg(day));
        seen.append(day);
        for (const auto& [column, key, name] : columns) {
            // A row shorter than the header gives an empty value for its missing columns, which
            // clears those items.
            const RecordChange c{RecordPart::Day, day, key, fields.value(column).trimmed()};
            const QString problem = recordChangeProblem(c, name);
            if (!problem.isEmpty())
                throw DataError(
                    QCoreApplication::translate("MeasurementRecord", "line %1: %2").arg(line).arg(problem));
            changes.append(c);
        }
    }
    return changes;
}

// Reformats only an eight-character text, without checking it: 20240401 becomes 2024/04/01, and
// anything else comes back unchanged.
QString recordDateText(const QString& day) {
    return day.size() == 8 ? day.left(4) + u'/' + day.mid(4, 2) + u'/' + day.mid(6, 2) : day;
}

// The texts come in a fixed order (expiry, calibration, weather) and are always in Japanese; the
// list is empty where no warning applies.
QStringList recordWarningTexts(const RecordWarnings& w, const QString& first, const QString& last) {
    // Days (yyyymmdd, in order) as runs of dates: "2024/04/01～2024/04/03、2024/04/05".
    auto runs = [](const QStringList& days) {
        QStringList texts;
        // dayRunList takes the days in order, as recordWarnings lists them in the order of
        // `measured`.
        for (const DayRun& run : dayRunList(days))
            texts.append(run.first == run.last
                             ? recordDateText(run.first)
                             : recordDateText(run.first) + u'～' + recordDateText(run.last));
        return texts.join(u'、');
    };
    QStringList texts;
    if (!w.afterExpiry.isEmpty())
        texts.append(QStringLiteral("検定の有効期限（%1）を過ぎて測定した日：%2")
                         .arg(recordDateText(w.verificationExpiry), runs(w.afterExpiry)));
    if (w.noCalibration)
        texts.append(QStringLiteral("期間内（%1～%2）に校正確認がありません。")
                         .arg(recordDateText(first), recordDateText(last)));
    if (!w.withoutWeather.isEmpty())
        texts.append(QStringLiteral("天気の記録がない測定日：") + runs(w.withoutWeather));
    return texts;
}

} // namespace moravel::archive
