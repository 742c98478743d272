#pragma once

#include "common/LevelStat.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstddef>

namespace moravel::data {

// Nine lists of level texts, indexed by LevelStat.
using LevelLists = std::array<QStringList, LevelStatCount>;
// The growing month lists: ten lists, 0..8 used.
using MonthLists = std::array<QStringList, 10>;

constexpr int SlotsPerDay = 144;
// An interval, ten minutes, in seconds.
constexpr int SecondsPerSlot = 600;
// A day file's header takes lines 0 to 16: its first data row is line 17.
constexpr int FirstDataLine = 17;
constexpr int MaxPeriodDays = 31;
constexpr int MaxPeriodHours = 24 * MaxPeriodDays; // 744

// Daily maxima of a period: [LevelStat][day], whole numbers as text.
using DailyMaxima = std::array<std::array<QString, MaxPeriodDays>, LevelStatCount>;
// Hourly maxima of a period: [LevelStat][24 * day + hour], whole numbers as text.
using HourlyMaxima = std::array<std::array<QString, MaxPeriodHours>, LevelStatCount>;

// The values of the 144 intervals of a day per LevelStat, as numbers; NaN where an interval holds
// none (a missing row, "---.-", an empty field).
using DayValues = std::array<std::array<double, SlotsPerDay>, LevelStatCount>;

// What stands in an interval of a day file for one quantity: a level (or any other text), the
// monitor's "---.-" for a value it could not determine (or an empty field), no row at all (or one that
// cannot be read), or an interval outside the time window. The level lists hold "000.0" for all but
// the first; the tables tell them apart.
enum class Entry : unsigned char { Text, Undetermined, NoRow, Outside };
using DayEntries = std::array<std::array<Entry, SlotsPerDay>, LevelStatCount>;

// No level the monitor measures comes near 1000 dB: a text of that size or more is a broken value.
constexpr double MaxLevel = 1000;

// A level text of a day file that is neither a number below MaxLevel nor a gap ("---.-" or empty), and where
// it stands: the interval and the LevelStat.
struct BrokenLevel {
    int slot = 0;
    int stat = 0;
    QString text;
};

// The text of a missing interval or one outside the time window.
inline QString noLevel() {
    return QStringLiteral("000.0");
}

// The energy average of `count` levels whose energies, 10^(L/10) each, sum to `energy`, in decibels.
inline double energyAverage(double energy, int count) {
    return 10 * std::log10(energy / count);
}

// Decibels as tenths, rounded half away from zero: a hair toward the larger magnitude, so that a value
// that is a half in decimal rounds up though its binary double lies just below.
inline int roundedTenths(double decibels) {
    return static_cast<int>(std::lround(decibels * 10 + (decibels < 0 ? -1e-9 : 1e-9)));
}

// Where L_N stands among n values sorted from the highest down (0 is the highest): the level that N %
// of them reach is the ⌈n·N/100⌉-th from the top.
inline std::size_t exceededRank(int n, int percent) {
    return static_cast<std::size_t>((n * percent + 99) / 100 - 1);
}

} // namespace moravel::data
