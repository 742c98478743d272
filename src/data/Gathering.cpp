/*
 * Turns a pair of loaded level files into per-interval texts, numbers and entry states for the
 * day's 144 ten-minute intervals, and folds a day's lists into hourly and daily maxima for the
 * month. gatherDay empties the output lists, then runs gatherPass once per file with the same line
 * limit. gatherPass walks the intervals in order and consumes a file row only when the row is
 * malformed or its time stamp matches the interval. TimeWindow decides which intervals keep their
 * texts.
 */
#include "data/Gathering.h"

#include <cmath>

#include "common/Checked.h"
#include "common/DateText.h"
#include "common/Errors.h"
#include "common/Fields.h"

#include <algorithm>
#include <limits>

namespace moravel::data {

bool TimeWindow::contains(int minute) const {
    int s = start;
    int e = stop;
    // Equal start and stop become 0 to 1439, which holds every interval start from 0 to 1430.
    if (s == e) {
        s = 0;
        e = 23 * 60 + 59;
    }
    if (s < e)
        return s <= minute && minute < e;
    // A window that crosses midnight: 22:00 to 06:00 is 1320 to 360, so minutes 1400 and 300 are
    // in and 600 is out. Stop itself is never inside.
    return minute >= s || minute < e;
}

void gatherPass(const QStringList& file, qsizetype limit, const TimeWindow& window, LevelLists& out,
                DayValues* values, QList<BrokenLevel>* broken, DayEntries* entries) {
    // Intervals without a matching row keep NaN.
    if (values)
        for (auto& stat : *values)
            stat.fill(std::numeric_limits<double>::quiet_NaN());
    // Marked before reading, so an interval inside the window whose row never comes stays NoRow.
    if (entries)
        for (auto& stat : *entries)
            for (int slot = 0; slot < SlotsPerDay; ++slot)
                stat[static_cast<size_t>(slot)] = window.contains(slot * 10) ? Entry::NoRow : Entry::Outside;
    const QString missing = noLevel();
    const QString undetermined = QStringLiteral("---.-");
    FieldSplitter fields;
    qsizetype row = FirstDataLine;
    bool ended = false;
    for (int slot = 0; slot < SlotsPerDay; ++slot) {
        const int slotMinute = slot * 10;
        if (ended) {
            for (auto& list : out)
                list.append(missing);
            continue;
        }
        const int count = fields.split(lineAt(file, row));
        int rowMinute = slotMinute;
        Stamp stamp;
        // A stamp that cannot be read leaves rowMinute at the interval's own minute, so the row is
        // taken as this interval's.
        if (count >= 2 && readStamp(fields[0], fields[1], stamp))
            rowMinute = stamp.hour * 60 + stamp.minute;
        bool advance = true;
        // Eleven fields are the date, the time and one per quantity. Any other count marks the
        // interval missing and still consumes the row.
        if (count != 11) {
            for (auto& list : out)
                list.append(missing);
        } else if (rowMinute != slotMinute) {
            // A gap in the file: the row is compared again with the next interval.
            for (auto& list : out)
                list.append(missing);
            advance = false;
        } else {
            // The row belongs to this interval: its numbers whatever the window, its texts within it.
            if (values)
                for (int i = 0; i < LevelStatCount; ++i) {
                    double v = 0;
                    const QStringView t = fields[i + 2];
                    // A value at or beyond MaxLevel in size is reported as broken like an
                    // unreadable text. Blank and "---.-" are not reported and only stay NaN.
                    if (tryLevelValue(t, v) && std::fabs(v) < MaxLevel)
                        (*values)[static_cast<size_t>(i)][static_cast<size_t>(slot)] = v;
                    else if (broken && !t.trimmed().isEmpty() && t != undetermined)
                        broken->append({slot, i, t.toString()});
                }
            const bool inside = window.contains(slotMinute);
            for (int i = 0; i < LevelStatCount; ++i) {
                const QStringView v = fields[i + 2];
                const bool none = v.isEmpty() || v == undetermined;
                out[static_cast<size_t>(i)].append(!inside || none ? missing : v.toString());
                if (entries)
                    (*entries)[static_cast<size_t>(i)][static_cast<size_t>(slot)] = !inside ? Entry::Outside
                                                                                    : none
                                                                                        ? Entry::Undetermined
                                                                                        : Entry::Text;
            }
        }
        // Past the limit every remaining interval is missing. Both passes use the smaller file's
        // line count, so the two channels end at the same row.
        if (advance) {
            ++row;
            if (row >= limit)
                ended = true;
        }
    }
}

void gatherDay(const QStringList& lac, const QStringList& lvc, const TimeWindow& window, LevelLists& la,
               LevelLists& lv, DayValues* sValues, DayValues* vValues, QList<BrokenLevel>* sBroken,
               QList<BrokenLevel>* vBroken, DayEntries* sEntries, DayEntries* vEntries) {
    for (auto& l : la)
        l.clear();
    for (auto& l : lv)
        l.clear();
    for (auto& l : la)
        l.reserve(SlotsPerDay);
    for (auto& l : lv)
        l.reserve(SlotsPerDay);
    const qsizetype limit = std::min(lac.size(), lvc.size());
    // If the S pass throws, lv already holds its complete lists.
    gatherPass(lvc, limit, window, lv, vValues, vBroken, vEntries);
    gatherPass(lac, limit, window, la, sValues, sBroken, sEntries);
}

int firstRowWeekday(const QStringList& lac) {
    const QStringList fields = splitFields(lineAt(lac, FirstDataLine));
    return weekdayOfRowDate(entryAt(fields, 0, "データ行"));
}

void appendDayMaxima(LevelLists& day, bool constructionDay, MonthLists& hourly, MonthLists& daily) {
    const QString zero = QStringLiteral("0");
    for (int i = 0; i < LevelStatCount; ++i) {
        QStringList& list = day[static_cast<size_t>(i)];
        QStringList& hours = hourly[static_cast<size_t>(i)];
        QStringList& days = daily[static_cast<size_t>(i)];
        // Each day adds the same count per quantity, 24 hours and one day, whether or not it is a
        // construction day.
        if (!constructionDay) {
            for (int h = 0; h < 24; ++h)
                hours.append(zero);
            days.append(zero);
            continue;
        }
        // The day's maximum is the greatest of its hours' (each entry read as a number once), and of
        // any entry past the day's 144.
        qint64 dayBest = 0;
        for (int h = 0; h < 24; ++h) {
            qint64 best = 0;
            // Hour h covers entries 6h to 6h+5, so hour 13 is 78 to 83. The first entry of each
            // hour seeds best, rather than 0, so an hour of negative levels keeps its own maximum.
            for (int k = 0; k < 6; ++k) {
                const qsizetype at = 6 * h + k;
                entryAt(list, at, "レベル");
                // The replacement is written back into the day list itself.
                if (list[at] == u"---.-")
                    list[at] = zero;
                const qint64 v = levelFloored(list[at]);
                if (k == 0 || v > best)
                    best = v;
            }
            if (h == 0 || best > dayBest)
                dayBest = best;
            hours.append(QString::number(best));
        }
        // Entries past 144 can raise the day's maximum but belong to no hour.
        for (qsizetype at = 24 * 6; at < list.size(); ++at)
            dayBest = std::max(dayBest, levelFloored(list[at]));
        days.append(QString::number(dayBest));
    }
}

} // namespace moravel::data
