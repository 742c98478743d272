#pragma once
// A year at a glance: every calendar day of a year, per channel judged as the compliance summary
// judges it (within the reference, exceeded, warned by another method of the practice), or not
// recorded, or damaged, with the day's highest judged level.

#include "data/Compliance.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace moravel::data {

enum class DayMark { NotRecorded, Within, Warning, Exceeded, Damaged };

// How a channel's day is marked: not recorded, exceeded where an interval is above the reference,
// warned of where only another method of the practice finds one, else within.
DayMark dayMark(const ChannelDay& day);

struct YearDay {
    QDate date;
    DayMark s = DayMark::NotRecorded, v = DayMark::NotRecorded;
    // The highest level judged in the time window, where the day was judged.
    std::optional<double> sValue, vValue;
    bool constructionDay = false;
};

struct YearCalendar {
    int year = 0;
    QList<YearDay> days; // every calendar day of the year, in order
    // The counts above the calendar: days measured (both day files there and readable), of them
    // construction days, damaged days, days exceeded and days warned of, per channel.
    int measured = 0, construction = 0, damaged = 0;
    int sExceeded = 0, vExceeded = 0, sWarned = 0, vWarned = 0;
    // How the days were judged, for the picture's caption.
    Compliance judging;
    const YearDay* day(const QDate& date) const;
};

// The calendar of `year` from the records of its measured days (any order) and its damaged days
// (yyyymmdd), judged over `window` with the levels and methods of `judging` (its days unused).
YearCalendar yearCalendar(int year, const QList<DayRecord>& records, const QStringList& damaged,
                          const Compliance& judging);

// The calendar of `year` from a judged summary: its recorded days of that year marked as they were
// judged, every other day not recorded.
YearCalendar yearCalendar(int year, const Compliance& judged);
// The years the days of a summary fall in, in order.
QList<int> complianceYears(const Compliance& judged);

// The records of the measured days of `year` of a card folder (its catalogue of day stems), each day
// loaded on its own as the window loads a day, with the events and maxima of its raw seconds; a day
// that cannot be loaded is named in `damaged`. `cancelled` is asked between days.
struct YearInputs {
    QList<DayRecord> records;
    QStringList damaged;
};
YearInputs loadYear(const CardSource& card, const QStringList& catalogue, int year,
                    const std::function<bool()>& cancelled = {});

// The same for the days `stems` (yyyymmdd) of a card.
YearInputs loadDays(const CardSource& card, const QStringList& stems,
                    const std::function<bool()>& cancelled = {});

// The years a catalogue of day stems covers, in order.
QList<int> catalogueYears(const QStringList& catalogue);

} // namespace moravel::data
