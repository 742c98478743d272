#pragma once

#include "data/Levels.h"
#include "data/Raw.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace moravel::data {

// A run of seconds above a threshold: [start, end) in seconds of the day, its highest second and
// when, its energy average and its sound exposure level (Leq + 10·log10 of the duration in
// seconds), in tenths of a decibel.
struct Event {
    int start = 0, end = 0;
    int peak = 0, peakAt = 0;
    int leq = 0, sel = 0;
    bool coinciding = false; // an event of the other channel overlaps it in time

    int duration() const { return end - start; }
    bool operator==(const Event& o) const {
        return start == o.start && end == o.end && peak == o.peak && peakAt == o.peakAt && leq == o.leq &&
               sel == o.sel && coinciding == o.coinciding;
    }
};

// Runs closer together than this many seconds are one event.
constexpr int DefaultEventGap = 5;

// The events of the seconds [first, last) of a channel: runs of valid seconds whose level is above
// `threshold` (tenths of a decibel), merged when fewer than `gap` seconds lie between them. A
// second without a sample ends a run. Leq and SEL count every valid second of the event.
QList<Event> events(const RawChannel& channel, int first, int last, int threshold, int gap = DefaultEventGap);
// Marks the events of each channel that overlap an event of the other.
void markCoinciding(QList<Event>& s, QList<Event>& v);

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
// The methods of the practice for a channel, as a user is offered them: noise statistic,
// maxima-mean, maxima-90; vibration statistic, maxima-mean.
QList<Method> practiceMethods(bool vibration);
// The maxima methods whose excess is warned of where the method chosen finds none: noise
// maxima-mean and maxima-90, vibration maxima-mean.
QList<Method> warningMethods(bool vibration);

// A fluctuation of a ten-minute entry is a run of its valid seconds above its background (its L90,
// as intervalStats gives it) by more than `rise` (tenths of a decibel); a second without a sample or
// at or below that level ends it. Its maximum is its highest second. By default a fluctuation stands
// 10 dB above the background, the margin at which the background no longer changes a reading: with
// less, the second-to-second wobble of a steady level makes fluctuations of its own.
constexpr int DefaultMaximaRise = 100; // 10 dB
using EntryMaxima = std::array<std::vector<int>, SlotsPerDay>;
// The maxima of the fluctuations of every ten-minute entry of a channel, in time order, tenths of a
// decibel; none for an entry without valid seconds or without a fluctuation.
EntryMaxima entryMaxima(const RawChannel& channel, int rise = DefaultMaximaRise);

// The judged value of each ten-minute entry under a maxima method, in decibels to one decimal: the
// arithmetic mean of its maxima (rounded half away from zero), or the upper end of their 90 % range
// (the maximum at position ⌈n·5/100⌉ from the highest: with 20 maxima or fewer, the highest); NaN
// for an entry without maxima.
std::array<double, SlotsPerDay> maximaValues(const EntryMaxima& maxima, Method method);

// The events of a day's two channels: each above its threshold (tenths of a decibel; none where
// the channel has no reference value), those that overlap marked as coinciding; where a channel has
// no raw seconds, why.
struct DayEvents {
    QString stem;
    std::optional<int> sThreshold, vThreshold;
    QList<Event> s, v;
    QString sReason, vReason;
};
DayEvents dayEvents(const RawDay& raw, std::optional<int> sThreshold, std::optional<int> vThreshold,
                    int gap = DefaultEventGap);

// The default threshold of the events of a channel: its reference value less 10 dB, in tenths.
inline int defaultThreshold(int reference) {
    return (reference - 10) * 10;
}

} // namespace moravel::data
