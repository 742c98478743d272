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

// A fluctuation of a ten-minute entry is a run of its valid seconds above its background (its L90,
// as intervalStats gives it) by more than `rise` (tenths of a decibel); a second without a sample or
// at or below that level ends it. Its maximum is its highest second. By default a fluctuation stands
// 10 dB above the background, the margin at which the background no longer changes a reading: with
// less, the second-to-second wobble of a steady level makes fluctuations of its own.
constexpr int DefaultMaximaRise = 100; // 10 dB
// The maxima of each ten-minute entry of a day, tenths of a decibel, kept entry after entry in one
// block: a year of days holds some hundred thousand entries, too many to allocate one by one.
class EntryMaxima {
public:
    // The maxima of one entry, in time order.
    struct Entry {
        const int* first = nullptr;
        const int* last = nullptr;
        const int* begin() const { return first; }
        const int* end() const { return last; }
        size_t size() const { return static_cast<size_t>(last - first); }
        bool empty() const { return first == last; }
        std::vector<int> toVector() const { return std::vector<int>(first, last); }
    };
    Entry operator[](size_t slot) const {
        const int* at = m_values.data() + m_first[slot];
        return {at, at + m_count[slot]};
    }
    // Adds a maximum to the entry `slot`: cheapest when entries are filled in order.
    void append(size_t slot, int maximum);
    // Adds the maxima [first, last) to the entry `slot`.
    template <typename T> void append(size_t slot, const T* first, const T* last) {
        if (first == last)
            return;
        if (slot < m_filling || (slot > m_filling && m_count[slot] != 0)) {
            for (; first != last; ++first)
                append(slot, int(*first));
            return;
        }
        if (m_count[slot] == 0)
            m_first[slot] = static_cast<quint32>(m_values.size());
        m_values.insert(m_values.end(), first, last);
        m_count[slot] += static_cast<quint32>(last - first);
        m_filling = slot;
    }
    // Replaces the maxima of the entry `slot`.
    void set(size_t slot, const std::vector<int>& maxima);
    void reserve(size_t maxima) { m_values.reserve(maxima); }
    // How many maxima all entries hold.
    size_t total() const { return m_values.size(); }
    bool operator==(const EntryMaxima& o) const;
    bool operator!=(const EntryMaxima& o) const { return !(*this == o); }

private:
    std::vector<int> m_values;
    std::array<quint32, SlotsPerDay> m_first{}, m_count{};
    size_t m_filling = 0; // the entry maxima are appended to without moving others
};
// The maxima of the fluctuations of every ten-minute entry of a channel, in time order, tenths of a
// decibel; none for an entry without valid seconds or without a fluctuation.
EntryMaxima entryMaxima(const RawChannel& channel, int rise = DefaultMaximaRise);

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
