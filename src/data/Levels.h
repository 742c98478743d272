#pragma once

#include "common/LevelStat.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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

// A large array kept on the heap, so that what holds it moves in a moment: a day's load hands the
// card's data on four times, and the maxima of a period are some 14,000 texts. A copy copies the
// array; one moved from holds an empty array again when it is next used.
template <typename T> class Boxed {
public:
    Boxed() = default;
    Boxed(const Boxed& other) : m_array(other.m_array ? std::make_unique<T>(*other.m_array) : nullptr) {}
    Boxed& operator=(const Boxed& other) {
        if (this != &other)
            m_array = other.m_array ? std::make_unique<T>(*other.m_array) : nullptr;
        return *this;
    }
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(Boxed&&) noexcept = default;
    ~Boxed() = default;

    T& operator*() {
        if (!m_array)
            m_array = std::make_unique<T>();
        return *m_array;
    }
    const T& operator*() const {
        static const T empty{};
        return m_array ? *m_array : empty;
    }
    auto& operator[](std::size_t i) { return (**this)[i]; }
    const auto& operator[](std::size_t i) const { return (**this)[i]; }
    auto& at(std::size_t i) { return (**this).at(i); }
    const auto& at(std::size_t i) const { return (**this).at(i); }
    auto begin() { return (**this).begin(); }
    auto end() { return (**this).end(); }
    auto begin() const { return (**this).begin(); }
    auto end() const { return (**this).end(); }

private:
    std::unique_ptr<T> m_array; // made when first used
};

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

// The value `rank` places from the highest of the values [first, last) (0 is the highest), as a sort
// from the highest down would place it; rank < last - first. Levels in tenths of a decibel lie close
// together, so each value is counted and the counts read from the top, instead of a partial sort
// moving the values about.
template <typename T> T valueFromTop(const T* first, const T* last, std::size_t rank) {
    constexpr std::int64_t CountedSpan = 2048;
    const auto [low, high] = std::minmax_element(first, last);
    const std::int64_t span = std::int64_t(*high) - std::int64_t(*low) + 1;
    if (span > CountedSpan) {
        std::vector<T> values(first, last);
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank), values.end(),
                         std::greater<>());
        return values[rank];
    }
    std::array<std::uint32_t, CountedSpan> counts;
    std::fill_n(counts.begin(), span, 0u);
    const T base = *low;
    for (const T* v = first; v != last; ++v)
        ++counts[static_cast<std::size_t>(std::int64_t(*v) - base)];
    std::size_t seen = 0;
    std::int64_t at = span - 1;
    for (; at > 0; --at) {
        seen += counts[static_cast<std::size_t>(at)];
        if (seen > rank)
            break;
    }
    return static_cast<T>(base + at);
}

// The base of levelEnergy's table, never changed: a variable so that the table is worked out by the C
// library as the program runs, as the levels that are not looked up are (a compiler working pow out
// itself rounds the last bit of some otherwise, and GCC did so even through a volatile local).
inline double energyBase = 10.0;

// 10^(L/10), the energy of a level of L decibels, the very double std::pow gives: looked up for the
// whole tenths from 0 to 204.7 dB that measured levels are.
inline double levelEnergy(double level) {
    constexpr int Tabled = 2048;
    static const std::array<double, Tabled> table = [] {
        std::array<double, Tabled> t{};
        for (int i = 0; i < Tabled; ++i)
            t[static_cast<std::size_t>(i)] = std::pow(energyBase, (i / 10.0) / 10);
        return t;
    }();
    const double tenths = level * 10;
    if (tenths >= 0 && tenths < Tabled) {
        const int t = static_cast<int>(tenths + 0.5);
        if (t < Tabled && t / 10.0 == level)
            return table[static_cast<std::size_t>(t)];
    }
    return std::pow(10.0, level / 10);
}

} // namespace moravel::data
