#pragma once

#include "data/CardSource.h"
#include "data/Events.h"
#include "data/Gathering.h"
#include "data/Levels.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace moravel::data {

// How a ten-minute entry is judged against the reference. The practice judges noise by the level
// examined (L05, the upper end of the 90 % range, for irregular noise), by the mean of the maxima
// (maxima about constant) or by the upper end of the 90 % range of the maxima (intermittent, maxima
// varying); vibration by the level examined (L10, the upper end of the 80 % range) or by the mean of
// the maxima (periodic or intermittent): vibration has no 90 % range of maxima. Lmax, the entry's
// highest second, is no rule of the practice but may be asked for by name.
enum class Method { Statistic, Lmax, MaximaMean, Maxima90 };
// "statistic", "lmax", "maxima-mean", "maxima-90", and back (nothing for another name).
QString methodName(Method method);
std::optional<Method> methodOf(const QString& name);
// The methods as a user chooses them: "統計値（L05）", "Lmax（参考）", "最大値の平均", "最大値の90%上端".
QString methodTitle(Method method, int level);
bool byMaxima(Method method);
// The methods of the practice for a channel: noise statistic, maxima-mean, maxima-90; vibration
// statistic, maxima-mean.
QList<Method> practiceMethods(bool vibration);
// The methods a user is offered for a channel, in the order offered: the practice's, and for noise
// Lmax as a figure to compare.
QList<Method> offeredMethods(bool vibration);
// The maxima methods whose excess is warned of where the method chosen finds none: noise
// maxima-mean and maxima-90, vibration maxima-mean.
QList<Method> warningMethods(bool vibration);

// The judged value of each ten-minute entry under a maxima method, in decibels to one decimal: the
// arithmetic mean of its maxima (rounded half away from zero), or the upper end of their 90 % range
// (the maximum at position ⌈n·5/100⌉ from the highest: with 20 maxima or fewer, the highest); NaN
// for an entry without maxima.
std::array<double, SlotsPerDay> maximaValues(const EntryMaxima& maxima, Method method);
// The judged values of every entry under both maxima methods, worked out once as a day's raw seconds
// are read: what the judging takes of the maxima.
struct JudgedMaxima {
    std::array<double, SlotsPerDay> mean{};  // maximaValues(maxima, Method::MaximaMean)
    std::array<double, SlotsPerDay> upper{}; // maximaValues(maxima, Method::Maxima90)
};
JudgedMaxima judgedMaxima(const EntryMaxima& maxima);

// A measured day as the compliance check takes it: per channel its own day file's weekday flags
// and reference value, and the numbers of all 144 intervals.
struct DayRecord {
    QString stem; // yyyymmdd
    struct Channel {
        QString file; // the day file: "20210301.LAC"
        std::array<bool, 7> week{};
        std::optional<int> reference;
        QString referenceLine; // the reference line as written, for the message where it is no number
        DayValues values{};
        QList<BrokenLevel> broken; // level texts that are neither numbers nor gaps
        // The events of the day's raw seconds above the reference less 10 dB, and each entry judged by
        // the maxima of its fluctuations; nothing without a raw file (or before they are read).
        std::optional<QList<Event>> events;
        std::optional<JudgedMaxima> maxima;
        // Where the raw file is there but cannot be read: its path and the system's reason. Its
        // maxima and events are then not known, nor the warning.
        QString rawError;
    };
    Channel s, v;
};

// The record of a loaded pair of day files and the numbers gathered from them.
DayRecord dayRecord(const QString& stem, const QStringList& lac, const QStringList& lvc, const DayValues& s,
                    const DayValues& v);

// A run of consecutive intervals whose level exceeds the reference, in minutes after midnight: from
// the start of its first interval to the end of its last.
struct Exceedance {
    int start = 0;
    int end = 0;
    int entries = 0;
    double peak = 0;
    bool operator==(const Exceedance& o) const {
        return start == o.start && end == o.end && entries == o.entries && peak == o.peak;
    }
};

// One day of one channel over the intervals of the time window.
struct ChannelDay {
    QString stem;
    bool recorded = true; // false for a calendar day of the period without both day files
    int weekday = 0;      // Monday 0
    bool constructionDay = false;
    int reference = 0;
    int entries = 0;           // intervals in the time window
    int valid = 0;             // of them, those whose level is a number
    std::optional<double> leq; // energy average of the numbers of Leq, one decimal
    std::optional<double> max; // the highest level
    int maxTime = -1;          // minutes of its first interval
    int exceededEntries = 0;   // intervals whose level is above the reference
    QList<Exceedance> exceedances;
    Method method = Method::Statistic; // how an interval's level is judged
    int unjudged = 0; // under a maxima method: measured intervals of the window without a fluctuation
    // What the maxima find, whatever the method: intervals whose Lmax is above the reference, and
    // (with the raw seconds) those whose mean of the maxima is, and for noise those whose upper end
    // of the 90 % range of the maxima is.
    int lmaxExceeded = 0;
    std::optional<int> maximaMeanExceeded;
    std::optional<int> maxima90Exceeded;
    // Intervals above the reference by a maxima method of the channel's practice other than the one
    // chosen but not by it (noise: the mean of the maxima and the 90 % range's upper end; vibration:
    // the mean of the maxima), and the warning that says so:
    // "最大値による判定では基準値を超えています（n区間）".
    int warningEntries = 0;
    QString warning;
    // The events of the day that end in the window (with the raw seconds).
    QList<Event> events;
    bool hasEvents = false;
    // The raw file that is there but could not be read, with the system's reason: the warning is
    // not known, nor under a maxima method the judged values (knownByMethod() is false).
    QString rawError;
    bool knownByMethod() const { return rawError.isEmpty() || !byMaxima(method); }
};

// The compliance of a day or a period with the reference values: per channel, the level examined and every
// day.
struct Compliance {
    TimeWindow window;
    int sLevel = L05;
    int vLevel = L10;
    Method sMethod = Method::Statistic;
    Method vMethod = Method::Statistic;
    QList<ChannelDay> s, v;
};

// The judged value of each of a channel's intervals: its level `level`, its Lmax, or what the maxima
// of its raw seconds give (`method`); NaN where an interval has none (under a maxima method without
// the raw seconds, every interval).
std::array<double, SlotsPerDay> judgedValues(const DayRecord::Channel& channel, int level, Method method);

// The compliance of one channel of a day: the intervals of the window (a start equal to the stop is the
// whole day), the level `level`, the day's own reference. Throws DataError naming the day file where
// its reference is not a whole number or a level within the window is neither a number (of a
// sensible size) nor a gap, and for a day whose date cannot be read.
// The interval's judged value is the level `level` of the day file, its Lmax, or what the events
// of the raw seconds give (`method`).
// `vibration` chooses the practice whose maxima methods warn.
ChannelDay complianceOfChannel(const QString& stem, const DayRecord::Channel& channel,
                               const TimeWindow& window, int level, Method method = Method::Statistic,
                               bool vibration = false);
Compliance complianceOf(const QList<DayRecord>& days, const TimeWindow& window, int sLevel, int vLevel,
                        Method sMethod = Method::Statistic, Method vMethod = Method::Statistic);
// The same over every calendar day from `first` to `last` (yyyymmdd): a day without both day files
// is listed as not recorded, with no interval measured.
Compliance complianceOf(const QList<DayRecord>& days, const TimeWindow& window, int sLevel, int vLevel,
                        const QString& first, const QString& last, Method sMethod = Method::Statistic,
                        Method vMethod = Method::Statistic);

// Reads the raw seconds of each day of the card and puts their events into the records
// (above each channel's reference less 10 dB, those of noise and vibration that overlap marked as
// coinciding) and the maxima of each entry's fluctuations (more than `rise` tenths above its L90). A
// day without a raw file of a channel keeps neither for it.
void addEvents(QList<DayRecord>& days, const CardSource& card, int rise = DefaultMaximaRise);
void addEvents(DayRecord& day, const RawDay& raw, int rise = DefaultMaximaRise);

// "最大値による判定では基準値を超えています（n区間）"
QString maximaWarning(int entries);

// The columns of the compliance tables of the window's tab and of the report's page: the headings, and
// the cells of a channel's day ("2021/03/01(月)", "○" for a construction day, "85", "142/144",
// "98.6%", "67.4", "71.0", "08:30", "20"; "－" where there is no figure, "不明" where the raw file
// that would give it could not be read).
QStringList complianceHeadings();
QStringList complianceCells(const ChannelDay& day);
// The warning cell: "※n" (with `unit` after it, "区間" on the report), "－" without one, "不明" where
// the raw file could not be read.
QString warningCell(const ChannelDay& day, const QString& unit = QString());
// A level as the day files write it, without their leading zeros: one decimal at least ("71.0"),
// more where the file has more ("71.25").
QString levelText(double level);
// The time window as the compliance outputs name it: "08:00-18:00", the whole day "00:00-24:00".
QString windowText(const TimeWindow& window);

// The share of the window's intervals that hold a level, in percent with one decimal ("98.6"); empty
// without intervals.
QString coverageText(const ChannelDay& day);
// "yyyy-mm-dd" of a stem yyyymmdd.
QString isoDate(const QString& stem);

} // namespace moravel::data
