/*
 * Builds a LongPeriod with one PeriodDay for each calendar day from first to last, judging each
 * day's S and V channels from its record through complianceOfChannel and then periodChannel, and
 * counting measured and damaged days. Records are found by stem through a hash, so their order
 * does not matter. A day whose judging throws DataError becomes a damaged day instead of failing
 * the period. day() looks a day up by its offset from first.
 */
#include "data/LongPeriod.h"

#include "common/Errors.h"

#include <QHash>
#include <cmath>

namespace moravel::data {

// A null first or a date outside first..last gives null. Otherwise the index is the day count from
// first: with first on 1 March, 3 March is days[2]. The size check covers a list shorter than the
// range.
const PeriodDay* LongPeriod::day(const QDate& date) const {
    if (!first.isValid() || date < first || date > last)
        return nullptr;
    const qint64 at = first.daysTo(date);
    return at < days.size() ? &days[at] : nullptr;
}

namespace {

// Copies the judged day's mark, maximum, Leq and reference, then fills the three entry vectors
// with all intervals. Lmax is the highest non-NaN Lmax of the intervals whose start minute the
// window contains: slot 42 starts at minute 420 (07:00). It stays empty when no interval
// qualifies.
PeriodChannel periodChannel(const ChannelDay& judged, const DayRecord::Channel& channel, int level,
                            Method method, const TimeWindow& window) {
    PeriodChannel c;
    c.mark = dayMark(judged);
    c.judged = judged.max;
    c.leq = judged.leq;
    c.reference = judged.reference;
    const std::array<double, SlotsPerDay> values = judgedValues(channel, level, method);
    c.judgedEntries.assign(values.begin(), values.end());
    c.lmaxEntries.assign(channel.values[Lmax].begin(), channel.values[Lmax].end());
    c.leqEntries.assign(channel.values[Leq].begin(), channel.values[Leq].end());
    for (int slot = 0; slot < SlotsPerDay; ++slot) {
        const double lmax = c.lmaxEntries[static_cast<size_t>(slot)];
        if (window.contains(10 * slot) && !std::isnan(lmax) && (!c.lmax || lmax > *c.lmax))
            c.lmax = lmax;
    }
    return c;
}

} // namespace

LongPeriod longPeriod(const QDate& first, const QDate& last, const QList<DayRecord>& records,
                      const QStringList& damaged, const Compliance& judging) {
    LongPeriod period;
    period.first = first;
    period.last = last;
    period.judging = judging;
    // The copy keeps only how the days were judged, not its own day lists.
    period.judging.s.clear();
    period.judging.v.clear();
    // An invalid or reversed range gives a period without days.
    if (!first.isValid() || !last.isValid() || last < first)
        return period;
    // With two records of one stem, insert replaces, so the later record is used.
    QHash<QString, const DayRecord*> byStem;
    for (const DayRecord& r : records)
        byStem.insert(r.stem, &r);
    period.days.reserve(first.daysTo(last) + 1);
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        PeriodDay day;
        day.date = d;
        const QString stem = d.toString(QStringLiteral("yyyyMMdd"));
        // A stem listed as damaged is never judged, even when it has a record.
        const DayRecord* r = damaged.contains(stem) ? nullptr : byStem.value(stem);
        if (r) {
            try {
                const ChannelDay s =
                    complianceOfChannel(stem, r->s, judging.window, judging.sLevel, judging.sMethod);
                const ChannelDay v =
                    complianceOfChannel(stem, r->v, judging.window, judging.vLevel, judging.vMethod, true);
                day.s = periodChannel(s, r->s, judging.sLevel, judging.sMethod, judging.window);
                day.v = periodChannel(v, r->v, judging.vLevel, judging.vMethod, judging.window);
                day.constructionDay = s.constructionDay;
                // Counted only after both channels were judged without an exception.
                ++period.measured;
            } catch (const DataError&) {
                // A reference or a level that cannot be judged: the day is damaged for the summary too.
                r = nullptr;
            }
        }
        // Damaged means listed as damaged, or having a record that failed judging. A day with
        // neither keeps its NotRecorded marks and is counted in neither total.
        if (!r && (damaged.contains(stem) || byStem.contains(stem))) {
            day.s.mark = day.v.mark = DayMark::Damaged;
            ++period.damaged;
        }
        period.days.append(std::move(day));
    }
    return period;
}

} // namespace moravel::data
