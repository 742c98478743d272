#pragma once
// A long period of a site or a card, from a month to the whole construction: per calendar day and
// channel its judgement, the highest judged level, the highest Lmax and the energy average of the
// Leq over the time window, and its ten-minute entries for a closer look at a day.

#include "data/YearCalendar.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace moravel::data {

struct PeriodChannel {
    DayMark mark = DayMark::NotRecorded;
    // Over the time window: the highest judged level, the highest Lmax, the energy average of Leq.
    std::optional<double> judged, lmax, leq;
    int reference = 0; // the day's own, where the day was judged
    // Every interval of the day (144 where the day was judged, else none): the judged value, the
    // Lmax and the Leq, NaN where an interval has none.
    std::vector<double> judgedEntries, lmaxEntries, leqEntries;
};

struct PeriodDay {
    QDate date;
    PeriodChannel s, v;
    bool constructionDay = false;
};

struct LongPeriod {
    QDate first, last;
    QList<PeriodDay> days; // every calendar day from first to last
    int measured = 0, damaged = 0;
    // How the days were judged (its days unused).
    Compliance judging;
    const PeriodDay* day(const QDate& date) const;
};

// The period from `first` to `last` from the records of its measured days (any order; others are
// left out) and its damaged days (yyyymmdd), judged over the window with the levels and methods of
// `judging`. A day whose reference or levels cannot be judged counts as damaged.
LongPeriod longPeriod(const QDate& first, const QDate& last, const QList<DayRecord>& records,
                      const QStringList& damaged, const Compliance& judging);

} // namespace moravel::data
