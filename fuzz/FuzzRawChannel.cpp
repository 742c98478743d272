// The raw-file reader behind levels, events, the summary and the time history: any bytes give 86 400
// seconds of levels below 1000 dB or gaps, and the statistics, events and maxima of them keep their
// order.
#include "FuzzSupport.h"

#include "common/Errors.h"
#include "data/Compliance.h"
#include "data/Events.h"
#include "data/Raw.h"

#include <algorithm>
#include <cmath>

// Reads any bytes as one day's raw channel, then checks several things: the day's length, the
// range of values, the counters, the order of statistics over a few intervals, the events and the
// maxima of each slot.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    moravel::data::RawChannel c;
    try {
        c = moravel::data::readRawChannel(fuzzBytes(data, size), QDate(2021, 3, 1));
    } catch (const moravel::DataError&) {
        return 0; // a byte-order mark that its bytes do not hold
    }
    // Whatever the input, the channel always holds one entry per second of the day, with gaps
    // included.
    FUZZ_ASSERT(c.seconds.size() == static_cast<size_t>(moravel::data::SecondsPerDay));
    for (const std::int16_t v : c.seconds)
        FUZZ_ASSERT(v == moravel::data::RawGap || (v >= 0 && v < 10000));
    FUZZ_ASSERT(c.outOfOrder >= 0 && c.overlapping >= 0 && c.pastMidnight >= 0 && c.pastSixty >= 0 &&
                c.otherDate >= 0 && c.unreadable >= 0);
    // A few intervals, chosen by the input.
    const int first = size > 0 ? data[0] * 300 : 0;
    // first is at most 255 × 300 = 76 500, and 76 500 + 3600 = 80 100, so every interval lies
    // inside the day.
    for (const int length : {1, 60, 600, 3600}) {
        const moravel::data::IntervalStats st = moravel::data::intervalStats(c, first, first + length);
        FUZZ_ASSERT(st.valid >= 0 && st.valid <= length);
        // An interval made only of gaps has no levels, so its statistics are not compared.
        if (st.valid == 0)
            continue;
        // A level that is exceeded for a larger share of the time is lower, hence L05 ≥ L10 ≥ … ≥
        // L95.
        FUZZ_ASSERT(st.lmax >= st.l05 && st.l05 >= st.l10 && st.l10 >= st.l50 && st.l50 >= st.l90 &&
                    st.l90 >= st.l95 && st.l95 >= st.lmin);
        FUZZ_ASSERT(st.leq >= st.lmin && st.leq <= st.lmax);
        FUZZ_ASSERT(c.seconds[static_cast<size_t>(st.lmaxAt)] == st.lmax);
    }
    // As the second byte runs over 0..255 the threshold runs from 0 to 1020 tenths, and a one-byte
    // input uses 500.
    const int threshold = size > 1 ? data[1] * 4 : 500;
    for (const moravel::data::Event& e :
         moravel::data::events(c, 0, moravel::data::SecondsPerDay, threshold)) {
        FUZZ_ASSERT(e.start < e.end && e.peak > threshold && e.peakAt >= e.start && e.peakAt < e.end);
        FUZZ_ASSERT(e.leq <= e.peak);
    }
    const moravel::data::EntryMaxima maxima = moravel::data::entryMaxima(c);
    const auto mean = moravel::data::maximaValues(maxima, moravel::data::Method::MaximaMean);
    const auto upper = moravel::data::maximaValues(maxima, moravel::data::Method::Maxima90);
    for (int slot = 0; slot < moravel::data::SlotsPerDay; ++slot) {
        const auto& m = maxima[static_cast<size_t>(slot)];
        FUZZ_ASSERT(m.empty() == std::isnan(mean[static_cast<size_t>(slot)]));
        if (m.empty())
            continue;
        // The statistics are those of the same 600-second slot the maxima were taken from.
        const moravel::data::IntervalStats st = moravel::data::intervalStats(c, slot * 600, slot * 600 + 600);
        for (const int peak : m)
            FUZZ_ASSERT(peak > st.l90 + moravel::data::DefaultMaximaRise && peak <= st.lmax);
        const int highest = *std::max_element(m.begin(), m.end()),
                  lowest = *std::min_element(m.begin(), m.end());
        for (const double judged : {mean[static_cast<size_t>(slot)], upper[static_cast<size_t>(slot)]})
            FUZZ_ASSERT(judged * 10 >= lowest - 0.5 && judged * 10 <= highest + 0.5);
    }
    return 0;
}
