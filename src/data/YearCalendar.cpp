#include "data/YearCalendar.h"

#include "common/Errors.h"
#include "data/Loading.h"
#include "data/Raw.h"
#include "platform/Files.h"

#include <QHash>
#include <algorithm>

namespace moravel::data {

const YearDay* YearCalendar::day(const QDate& date) const {
    if (date.year() != year)
        return nullptr;
    const int at = date.dayOfYear() - 1;
    return at >= 0 && at < days.size() ? &days[at] : nullptr;
}

namespace {

DayMark markOf(const ChannelDay& d) {
    if (!d.recorded)
        return DayMark::NotRecorded;
    if (d.exceededEntries > 0)
        return DayMark::Exceeded;
    if (d.warningEntries > 0)
        return DayMark::Warning;
    return DayMark::Within;
}

} // namespace

YearCalendar yearCalendar(int year, const QList<DayRecord>& records, const QStringList& damaged,
                          const Compliance& judging) {
    YearCalendar c;
    c.year = year;
    c.judging = judging;
    c.judging.s.clear();
    c.judging.v.clear();
    QHash<QString, const DayRecord*> byStem;
    for (const DayRecord& r : records)
        byStem.insert(r.stem, &r);
    for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
        YearDay day;
        day.date = d;
        const QString stem = d.toString(QStringLiteral("yyyyMMdd"));
        if (damaged.contains(stem)) {
            day.s = day.v = DayMark::Damaged;
            ++c.damaged;
        } else if (const DayRecord* r = byStem.value(stem)) {
            ChannelDay s, v;
            try {
                s = complianceOfChannel(stem, r->s, judging.window, judging.sLevel, judging.sMethod);
                v = complianceOfChannel(stem, r->v, judging.window, judging.vLevel, judging.vMethod, true);
            } catch (const DataError&) {
                // A reference or a level that cannot be judged: the day is damaged for the summary too.
                day.s = day.v = DayMark::Damaged;
                ++c.damaged;
                c.days.append(day);
                continue;
            }
            day.s = markOf(s);
            day.v = markOf(v);
            day.sValue = s.max;
            day.vValue = v.max;
            day.constructionDay = s.constructionDay;
            ++c.measured;
            c.construction += day.constructionDay ? 1 : 0;
            c.sExceeded += day.s == DayMark::Exceeded ? 1 : 0;
            c.vExceeded += day.v == DayMark::Exceeded ? 1 : 0;
            c.sWarned += day.s == DayMark::Warning ? 1 : 0;
            c.vWarned += day.v == DayMark::Warning ? 1 : 0;
        }
        c.days.append(day);
    }
    return c;
}

YearInputs loadYear(const QString& directory, const QStringList& catalogue, int year,
                    const std::function<bool()>& cancelled) {
    YearInputs in;
    const QString prefix = QString::number(year);
    for (const QString& stem : catalogue) {
        if (!stem.startsWith(prefix))
            continue;
        if (cancelled && cancelled())
            break;
        Selection selection;
        selection.directory = platform::withSeparator(directory);
        selection.catalogue = {stem};
        selection.day = 0;
        try {
            LoadResult result = loadDay(selection, {});
            if (!result.ok || result.days.size() != 1) {
                in.damaged.append(stem);
                continue;
            }
            DayRecord& record = result.days.first();
            addEvents(record, loadRawDay(selection.directory, stem), DefaultMaximaRise);
            in.records.append(std::move(record));
        } catch (const DataError&) {
            in.damaged.append(stem);
        }
    }
    return in;
}

QList<int> catalogueYears(const QStringList& catalogue) {
    QList<int> years;
    for (const QString& stem : catalogue) {
        const int y = stem.left(4).toInt();
        if (y > 0 && !years.contains(y))
            years.append(y);
    }
    std::sort(years.begin(), years.end());
    return years;
}

} // namespace moravel::data
