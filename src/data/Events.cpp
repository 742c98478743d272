/*
 * Finds events, runs of seconds above a threshold, in a channel's day of per-second levels,
 * measures each one, and marks the events of the two channels that overlap in time. It also
 * gathers, for each ten-minute entry, the maxima of the fluctuations above that entry's L90. These
 * go into EntryMaxima: one vector holds every entry's maxima back to back, with a start and a
 * count per entry. Appending in entry order extends the vector, while an append out of order
 * rebuilds it.
 */
#include "data/Events.h"

#include "common/LevelStat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

namespace moravel::data {

namespace {

// Levels are in tenths of a decibel, so v/100 gives each second's energy. Seconds without a sample
// add neither energy nor a count, and the peak keeps its earliest second on ties. SEL uses the
// whole span end − start, gaps included: a 100-second event gets its Leq plus 10·log10(100) = 20.
Event measured(const RawChannel& c, int start, int end) {
    Event e;
    e.start = start;
    e.end = end;
    double energy = 0;
    int n = 0;
    bool any = false;
    for (int s = start; s < end; ++s) {
        const std::int16_t v = c.seconds[static_cast<size_t>(s)];
        if (v == RawGap)
            continue;
        if (!any || v > e.peak) {
            e.peak = v;
            e.peakAt = s;
            any = true;
        }
        energy += std::pow(10.0, v / 100.0);
        ++n;
    }
    const double leq = energyAverage(energy, n);
    e.leq = roundedTenths(leq);
    e.sel = roundedTenths(leq + 10 * std::log10(static_cast<double>(end - start)));
    return e;
}

} // namespace

QList<Event> events(const RawChannel& channel, int first, int last, int threshold, int gap) {
    QList<Event> out;
    if (channel.empty())
        return out;
    // Bounds outside the day are pulled into it, and last never falls before first, so an empty
    // range yields no events.
    first = std::clamp(first, 0, SecondsPerDay);
    last = std::clamp(last, first, SecondsPerDay);
    // The runs above the threshold, merged while the next begins fewer than `gap` seconds after.
    int runStart = -1, runEnd = -1;
    auto close = [&] {
        if (runStart >= 0)
            out.append(measured(channel, runStart, runEnd));
        runStart = runEnd = -1;
    };
    for (int s = first; s < last; ++s) {
        const std::int16_t v = channel.seconds[static_cast<size_t>(s)];
        // A skipped second, missing or at or below the threshold, closes nothing; only the
        // distance to the next second above decides. With gap 5 and a run ending at 100 (last
        // second 99), a second above at 104 gives 104 − 100 = 4 < 5 and extends the run to 105; a
        // second above at 105 starts a new event.
        if (v == RawGap || v <= threshold)
            continue;
        if (runStart >= 0 && s - runEnd < gap) {
            runEnd = s + 1;
            continue;
        }
        close();
        runStart = s;
        runEnd = s + 1;
    }
    // The run still open at last is measured too.
    close();
    return out;
}

void markCoinciding(QList<Event>& s, QList<Event>& v) {
    // Both lists are in time order: walk them together.
    qsizetype j = 0;
    for (Event& a : s) {
        // V events that end at or before this S event's start also end before every later one,
        // since both lists are in time order, so j never moves back.
        while (j < v.size() && v[j].end <= a.start)
            ++j;
        // Every V event from j on that starts before this one ends overlaps it, and both sides are
        // marked.
        for (qsizetype k = j; k < v.size() && v[k].start < a.end; ++k) {
            a.coinciding = true;
            v[k].coinciding = true;
        }
    }
}

DayEvents dayEvents(const RawDay& raw, std::optional<int> sThreshold, std::optional<int> vThreshold,
                    int gap) {
    DayEvents d;
    d.stem = raw.stem;
    d.sThreshold = sThreshold;
    d.vThreshold = vThreshold;
    d.sReason = raw.s.reason;
    d.vReason = raw.v.reason;
    // A channel without a threshold keeps an empty list, so none of the other channel's events are
    // marked as coinciding.
    if (sThreshold)
        d.s = events(raw.s, 0, SecondsPerDay, *sThreshold, gap);
    if (vThreshold)
        d.v = events(raw.v, 0, SecondsPerDay, *vThreshold, gap);
    markCoinciding(d.s, d.v);
    return d;
}

namespace {

// The L90 of the valid seconds [first, last) of a channel, as intervalStats gives it, without the
// rest of its figures; nothing without a valid second.
std::optional<int> l90Of(const RawChannel& channel, int first, int last, std::vector<std::int16_t>& values) {
    // The buffer is cleared and reused for every slot, so entryMaxima allocates it only once.
    values.clear();
    for (int s = first; s < last; ++s) {
        const std::int16_t v = channel.seconds[static_cast<size_t>(s)];
        if (v != RawGap)
            values.push_back(v);
    }
    if (values.empty())
        return std::nullopt;
    return valueFromTop(values.data(), values.data() + values.size(),
                        exceededRank(static_cast<int>(values.size()), 90));
}

} // namespace

void EntryMaxima::append(size_t slot, int maximum) {
    // Only the entry last appended to, or an empty one after it, can grow at the end of the block;
    // anything else rebuilds the whole block through set. Filling slots 0, 3 and then 1 rebuilds
    // once, at slot 1.
    if (slot < m_filling || (slot > m_filling && m_count[slot] != 0)) {
        std::vector<int> entry = (*this)[slot].toVector();
        entry.push_back(maximum);
        set(slot, entry);
        return;
    }
    if (m_count[slot] == 0)
        m_first[slot] = static_cast<quint32>(m_values.size());
    m_values.push_back(maximum);
    ++m_count[slot];
    m_filling = slot;
}

void EntryMaxima::set(size_t slot, const std::vector<int>& maxima) {
    // Built again in order, the entry replaced.
    EntryMaxima built;
    built.reserve(m_values.size() + maxima.size());
    for (size_t s = 0; s < SlotsPerDay; ++s) {
        if (s == slot) {
            for (const int m : maxima)
                built.append(s, m);
        } else {
            for (const int m : (*this)[s])
                built.append(s, m);
        }
    }
    *this = std::move(built);
}

// Entries are compared by their contents, not by where they sit in the block, so blocks built in
// different orders can compare equal.
bool EntryMaxima::operator==(const EntryMaxima& o) const {
    for (size_t s = 0; s < SlotsPerDay; ++s) {
        const Entry a = (*this)[s], b = o[s];
        if (!std::equal(a.begin(), a.end(), b.begin(), b.end()))
            return false;
    }
    return true;
}

EntryMaxima entryMaxima(const RawChannel& channel, int rise) {
    EntryMaxima maxima;
    if (channel.empty())
        return maxima;
    std::vector<std::int16_t> values;
    values.reserve(SecondsPerSlot);
    for (int slot = 0; slot < SlotsPerDay; ++slot) {
        const int first = slot * SecondsPerSlot, last = first + SecondsPerSlot;
        const std::optional<int> l90 = l90Of(channel, first, last, values);
        if (!l90)
            continue;
        // With an L90 of 450 and the default rise of 100, only seconds above 550 count.
        const int above = *l90 + rise;
        const auto entry = static_cast<size_t>(slot);
        int peak = -1;
        bool inside = false;
        for (int s = first; s < last; ++s) {
            const std::int16_t v = channel.seconds[static_cast<size_t>(s)];
            if (v != RawGap && v > above) {
                peak = inside ? std::max(peak, int(v)) : int(v);
                inside = true;
                continue;
            }
            // A fluctuation ends on a missing second or on one at or below the level. One still
            // open at the slot's end is closed there, so no fluctuation spans two entries.
            if (inside)
                maxima.append(entry, peak);
            inside = false;
        }
        if (inside)
            maxima.append(entry, peak);
    }
    return maxima;
}

} // namespace moravel::data
