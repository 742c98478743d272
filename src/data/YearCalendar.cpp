/*
 * Builds the year-at-a-glance calendar in one of two ways: from loaded day records judged through
 * longPeriod, or from a Compliance summary that is already judged. Both builders give each
 * calendar day a YearDay and add every measured day to the counts through countDay. loadYear
 * narrows a catalogue to the stems that start with the year and passes them to loadDays, which
 * loads each day on its own and lists the days it cannot load as damaged.
 */
#include "data/YearCalendar.h"

#include "common/Errors.h"
#include "data/Loading.h"
#include "data/LongPeriod.h"
#include "data/Raw.h"

#include <algorithm>

namespace moravel::data {

// A date of another year gives null; dayOfYear 1 maps to index 0. The bounds check also covers a
// calendar with no days, such as a default-built one.
const YearDay* YearCalendar::day(const QDate& date) const {
    if (date.year() != year)
        return nullptr;
    const int at = date.dayOfYear() - 1;
    return at >= 0 && at < days.size() ? &days[at] : nullptr;
}

// The order of the checks decides: not recorded comes before any count, and a day with both
// exceeded and warning entries is Exceeded.
DayMark dayMark(const ChannelDay& d) {
    if (!d.recorded)
        return DayMark::NotRecorded;
    if (d.exceededEntries > 0)
        return DayMark::Exceeded;
    if (d.warningEntries > 0)
        return DayMark::Warning;
    return DayMark::Within;
}

namespace {

// A measured day's part in the counts above the calendar.
void countDay(YearCalendar& c, const YearDay& day) {
    // Within, NotRecorded and Damaged add nothing to the exceeded and warned counts.
    c.construction += day.constructionDay ? 1 : 0;
    c.sExceeded += day.s == DayMark::Exceeded ? 1 : 0;
    c.vExceeded += day.v == DayMark::Exceeded ? 1 : 0;
    c.sWarned += day.s == DayMark::Warning ? 1 : 0;
    c.vWarned += day.v == DayMark::Warning ? 1 : 0;
}

} // namespace

YearCalendar yearCalendar(int year, const QList<DayRecord>& records, const QStringList& damaged,
                          const Compliance& judging) {
    // longPeriod over January 1 to December 31 does the judging and supplies measured and damaged;
    // the counts of construction, exceeded and warned days are added here day by day.
    const LongPeriod period = longPeriod(QDate(year, 1, 1), QDate(year, 12, 31), records, damaged, judging);
    YearCalendar c;
    c.year = year;
    c.judging = period.judging;
    c.measured = period.measured;
    c.damaged = period.damaged;
    c.days.reserve(period.days.size());
    for (const PeriodDay& p : period.days) {
        YearDay day;
        day.date = p.date;
        day.s = p.s.mark;
        day.v = p.v.mark;
        day.sValue = p.s.judged;
        day.vValue = p.v.judged;
        day.constructionDay = p.constructionDay;
        countDay(c, day);
        c.days.append(day);
    }
    return c;
}

YearCalendar yearCalendar(int year, const Compliance& judged) {
    YearCalendar c;
    c.year = year;
    c.judging = judged;
    // The copy kept for the caption drops the summary's judged days.
    c.judging.s.clear();
    c.judging.v.clear();
    // One YearDay per date of the year, 365 or 366, each NotRecorded until a judged day fills it.
    for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
        YearDay day;
        day.date = d;
        c.days.append(day);
    }
    // s[i] is paired with v[i], and the loop stops at the shorter list; the day's date comes from
    // the noise stem only.
    for (qsizetype i = 0; i < judged.s.size() && i < judged.v.size(); ++i) {
        const ChannelDay &s = judged.s[i], &v = judged.v[i];
        const QDate date = QDate::fromString(s.stem, QStringLiteral("yyyyMMdd"));
        // A stem that does not parse as yyyyMMdd gives an invalid date and is skipped, as is a day
        // whose noise channel was not recorded.
        if (!s.recorded || date.year() != year)
            continue;
        YearDay& day = c.days[date.dayOfYear() - 1];
        day.s = dayMark(s);
        day.v = dayMark(v);
        day.sValue = s.max;
        day.vValue = v.max;
        // The construction flag comes from the noise channel alone.
        day.constructionDay = s.constructionDay;
        ++c.measured;
        countDay(c, day);
    }
    return c;
}

QList<int> complianceYears(const Compliance& judged) {
    QStringList stems;
    for (const ChannelDay& d : judged.s)
        stems.append(d.stem);
    // Only the noise channel's stems decide the years.
    return catalogueYears(stems);
}

YearInputs loadDays(const CardSource& card, const QStringList& stems,
                    const std::function<bool()>& cancelled) {
    YearInputs in;
    for (const QString& stem : stems) {
        // Asked before each day; when it says yes, the days loaded so far are returned.
        if (cancelled && cancelled())
            break;
        Selection selection;
        selection.card = card;
        // Each stem is loaded as a one-day catalogue, so a result with any other number of days
        // counts as damaged.
        selection.catalogue = {stem};
        selection.day = 0;
        try {
            LoadResult result = loadDay(selection, {});
            if (!result.ok || result.days.size() != 1) {
                in.damaged.append(stem);
                continue;
            }
            DayRecord& record = result.days.first();
            // A DataError from the raw seconds also lands the stem in damaged, and its record is
            // not added.
            addEvents(record, loadRawDay(selection.card, stem), DefaultMaximaRise);
            in.records.append(std::move(record));
        } catch (const DataError&) {
            in.damaged.append(stem);
        }
    }
    return in;
}

YearInputs loadYear(const CardSource& card, const QStringList& catalogue, int year,
                    const std::function<bool()>& cancelled) {
    const QString prefix = QString::number(year);
    QStringList stems;
    for (const QString& stem : catalogue)
        if (stem.startsWith(prefix))
            stems.append(stem);
    return loadDays(card, stems, cancelled);
}

QList<int> catalogueYears(const QStringList& catalogue) {
    QList<int> years;
    for (const QString& stem : catalogue) {
        // The year is the stem's first four characters; a text that is not a number gives 0 and is
        // skipped, and each year appears once, sorted.
        const int y = stem.left(4).toInt();
        if (y > 0 && !years.contains(y))
            years.append(y);
    }
    std::sort(years.begin(), years.end());
    return years;
}

} // namespace moravel::data
