// A year at a glance: each calendar day's judgement per channel, its highest judged level and the
// year's counts; a long period: per day and channel also the highest Lmax and the Leq over the time
// window, and the ten-minute entries.
#include "data/YearCalendar.h"
#include "data/LongPeriod.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace moravel::data;

namespace {

// A channel whose levels hold `value` in every interval, one interval (08:00) at `peak`, with
// maxima of `maximum` (tenths of a decibel) in that interval where given.
DayRecord::Channel channel(double value, double peak, int reference, int maximum = 0) {
    DayRecord::Channel c;
    c.week = {true, true, true, true, true, false, false};
    c.reference = reference;
    for (auto& stat : c.values)
        stat.fill(value);
    for (auto& stat : c.values)
        stat[48] = peak;
    if (maximum > 0) {
        EntryMaxima maxima;
        maxima.set(48, {maximum, maximum});
        c.maxima = judgedMaxima(maxima);
        c.events = QList<Event>();
    }
    return c;
}

// Every interval at 60 dB for each quantity; at 08:00 (interval 48) L05 `peak`, at 09:00 (54) an
// Leq of 70 and an Lmax of `lmax`; at 03:00 (18), outside the window of the test, every quantity 99.
DayRecord::Channel windowChannel(double peak, double lmax, int reference) {
    DayRecord::Channel c;
    c.week = {true, true, true, true, true, false, false};
    c.reference = reference;
    for (auto& stat : c.values)
        stat.fill(60.0);
    c.values[moravel::L05][48] = peak;
    c.values[moravel::Leq][54] = 70.0;
    c.values[moravel::Lmax][54] = lmax;
    for (auto& stat : c.values)
        stat[18] = 99.0;
    return c;
}

DayRecord day(const char* stem, DayRecord::Channel s, DayRecord::Channel v) {
    DayRecord r;
    r.stem = QString::fromLatin1(stem);
    r.s = std::move(s);
    r.v = std::move(v);
    return r;
}

} // namespace

TEST(YearCalendar, EachDayIsMarkedPerChannelAndCounted) {
    Compliance judging; // the whole day, L05 and L10, by the levels
    const QList<DayRecord> records = {
        // Monday 2024-04-01: within both references.
        day("20240401", channel(60.0, 64.5, 85), channel(50.0, 52.0, 75)),
        // Tuesday: noise above 85 at 08:00; vibration only by the mean of its maxima (80.0 > 75).
        day("20240402", channel(60.0, 85.1, 85), channel(50.0, 55.0, 75, 800)),
        // Sunday 2024-04-07: not a construction day, within.
        day("20240407", channel(58.0, 58.0, 85), channel(48.0, 48.0, 75)),
        // A day of another year is not in this one.
        day("20250101", channel(99.0, 99.0, 85), channel(99.0, 99.0, 75)),
    };
    const YearCalendar c = yearCalendar(2024, records, {QStringLiteral("20240403")}, judging);
    ASSERT_EQ(c.days.size(), 366); // a leap year
    EXPECT_EQ(c.days.first().date, QDate(2024, 1, 1));
    EXPECT_EQ(c.days.last().date, QDate(2024, 12, 31));

    const struct {
        QDate date;
        DayMark s, v;
        std::optional<double> sValue, vValue;
        bool construction;
    } cases[] = {
        {QDate(2024, 4, 1), DayMark::Within, DayMark::Within, 64.5, 52.0, true},
        {QDate(2024, 4, 2), DayMark::Exceeded, DayMark::Warning, 85.1, 55.0, true},
        {QDate(2024, 4, 3), DayMark::Damaged, DayMark::Damaged, std::nullopt, std::nullopt, false},
        {QDate(2024, 4, 4), DayMark::NotRecorded, DayMark::NotRecorded, std::nullopt, std::nullopt, false},
        {QDate(2024, 4, 7), DayMark::Within, DayMark::Within, 58.0, 48.0, false},
    };
    for (const auto& k : cases) {
        const YearDay* d = c.day(k.date);
        ASSERT_NE(d, nullptr);
        const std::string at = k.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(d->s, k.s) << at;
        EXPECT_EQ(d->v, k.v) << at;
        EXPECT_EQ(d->sValue, k.sValue) << at;
        EXPECT_EQ(d->vValue, k.vValue) << at;
        EXPECT_EQ(d->constructionDay, k.construction) << at;
    }
    EXPECT_EQ(c.day(QDate(2025, 1, 1)), nullptr);
    EXPECT_EQ(c.measured, 3);
    EXPECT_EQ(c.construction, 2);
    EXPECT_EQ(c.damaged, 1);
    EXPECT_EQ(c.sExceeded, 1);
    EXPECT_EQ(c.sWarned, 0);
    EXPECT_EQ(c.vExceeded, 0);
    EXPECT_EQ(c.vWarned, 1);
}

TEST(YearCalendar, TheYearsOfACatalogue) {
    EXPECT_EQ(catalogueYears({"20231230", "20231231", "20240101", "20250601"}),
              (QList<int>{2023, 2024, 2025}));
    EXPECT_EQ(catalogueYears({}), QList<int>());
}

TEST(LongPeriod, EachDayOfThePeriodIsJudgedOverTheWindow) {
    Compliance judging; // L05 and L10 by the levels
    judging.window = TimeWindow::fromHoursMinutes(8, 0, 18, 0);
    DayRecord unreadable = day("20240402", windowChannel(61.0, 80.0, 85), windowChannel(55.0, 62.0, 75));
    unreadable.s.reference.reset();
    unreadable.s.referenceLine = QStringLiteral("8x");
    const QList<DayRecord> records = {
        day("20240401", windowChannel(86.5, 91.2, 85), windowChannel(55.0, 64.0, 75)),
        unreadable,
        day("20240331", windowChannel(64.0, 77.7, 80), windowChannel(52.5, 60.1, 70)),
        // Outside the period.
        day("20240405", windowChannel(99.0, 99.0, 85), windowChannel(99.0, 99.0, 75)),
    };
    const LongPeriod p =
        longPeriod(QDate(2024, 3, 30), QDate(2024, 4, 3), records, {QStringLiteral("20240403")}, judging);
    ASSERT_EQ(p.days.size(), 5);
    EXPECT_EQ(p.measured, 2);
    EXPECT_EQ(p.damaged, 2);
    EXPECT_TRUE(p.judging.s.isEmpty());
    // The Leq of the window: 59 intervals at 60 dB and one at 70, 10·log10((59·10^6 + 10^7) / 60).
    const double leq = 60.6;
    const struct {
        QDate date;
        DayMark s, v;
        std::optional<double> sJudged, sLmax, vJudged, vLmax, leq;
        int sReference;
        bool construction;
    } cases[] = {
        {QDate(2024, 3, 30), DayMark::NotRecorded, DayMark::NotRecorded, {}, {}, {}, {}, {}, 0, false},
        // A Sunday within its references: L10 is 60 throughout, the highest level judged.
        {QDate(2024, 3, 31), DayMark::Within, DayMark::Within, 64.0, 77.7, 60.0, 60.1, leq, 80, false},
        {QDate(2024, 4, 1), DayMark::Exceeded, DayMark::Within, 86.5, 91.2, 60.0, 64.0, leq, 85, true},
        {QDate(2024, 4, 2), DayMark::Damaged, DayMark::Damaged, {}, {}, {}, {}, {}, 0, false},
        {QDate(2024, 4, 3), DayMark::Damaged, DayMark::Damaged, {}, {}, {}, {}, {}, 0, false},
    };
    for (const auto& c : cases) {
        const PeriodDay* d = p.day(c.date);
        ASSERT_NE(d, nullptr) << c.date.toString().toStdString();
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(d->date, c.date);
        EXPECT_EQ(d->s.mark, c.s);
        EXPECT_EQ(d->v.mark, c.v);
        EXPECT_EQ(d->s.judged, c.sJudged);
        EXPECT_EQ(d->s.lmax, c.sLmax);
        EXPECT_EQ(d->v.judged, c.vJudged);
        EXPECT_EQ(d->v.lmax, c.vLmax);
        EXPECT_EQ(d->s.leq, c.leq);
        EXPECT_EQ(d->v.leq, c.leq);
        EXPECT_EQ(d->s.reference, c.sReference);
        EXPECT_EQ(d->constructionDay, c.construction);
        // The entries of a judged day, every interval of the day (the one outside the window too).
        const size_t entries = c.sJudged ? 144 : 0;
        EXPECT_EQ(d->s.judgedEntries.size(), entries);
        EXPECT_EQ(d->v.leqEntries.size(), entries);
        if (entries) {
            EXPECT_EQ(d->s.judgedEntries[48], *c.sJudged);
            EXPECT_EQ(d->s.judgedEntries[18], 99.0);
            EXPECT_EQ(d->s.lmaxEntries[54], *c.sLmax);
            EXPECT_EQ(d->s.leqEntries[54], 70.0);
            EXPECT_EQ(d->s.leqEntries[55], 60.0);
        }
    }
    EXPECT_EQ(p.day(QDate(2024, 3, 29)), nullptr);
    EXPECT_EQ(p.day(QDate(2024, 4, 4)), nullptr);
}

TEST(LongPeriod, AMaximaMethodJudgesTheEntriesByTheirMaxima) {
    Compliance judging;
    judging.vMethod = Method::MaximaMean;
    DayRecord::Channel v = windowChannel(55.0, 64.0, 75);
    EntryMaxima maxima;
    maxima.set(30, {700, 801}); // the mean 75.05 → 75.1 (half away from zero), above 75
    v.maxima = judgedMaxima(maxima);
    v.events = QList<Event>();
    const QList<DayRecord> records = {
        day("20240401", windowChannel(61.0, 70.0, 85), v),
        // Without the raw seconds the maxima judge nothing.
        day("20240402", windowChannel(61.0, 70.0, 85), windowChannel(55.0, 64.0, 75)),
    };
    const LongPeriod p = longPeriod(QDate(2024, 4, 1), QDate(2024, 4, 2), records, {}, judging);
    const PeriodDay& first = p.days[0];
    EXPECT_EQ(first.v.mark, DayMark::Exceeded);
    EXPECT_EQ(first.v.judged, 75.1);
    EXPECT_EQ(first.v.judgedEntries[30], 75.1);
    EXPECT_TRUE(std::isnan(first.v.judgedEntries[31]));
    // Lmax and Leq stay the day file's.
    EXPECT_EQ(first.v.lmax, 99.0);
    EXPECT_EQ(first.v.lmaxEntries[54], 64.0);
    const PeriodDay& second = p.days[1];
    EXPECT_FALSE(second.v.judged);
    EXPECT_TRUE(std::isnan(second.v.judgedEntries[48]));
    EXPECT_EQ(second.s.judged, 99.0);
}

TEST(YearCalendar, ASummaryAcrossTheNewYearGivesACalendarOfEachYear) {
    const QList<DayRecord> records = {
        day("20241231", channel(60.0, 85.1, 85), channel(50.0, 52.0, 75)),
        day("20250101", channel(58.0, 58.0, 85), channel(48.0, 48.0, 75)),
    };
    const Compliance summary = complianceOf(records, TimeWindow(), moravel::L05, moravel::L10,
                                            QStringLiteral("20241230"), QStringLiteral("20250102"));
    EXPECT_EQ(complianceYears(summary), (QList<int>{2024, 2025}));
    const YearCalendar last = yearCalendar(2024, summary);
    EXPECT_EQ(last.days.size(), 366);
    EXPECT_EQ(last.day(QDate(2024, 12, 31))->s, DayMark::Exceeded);
    EXPECT_EQ(last.day(QDate(2024, 12, 31))->sValue, 85.1);
    EXPECT_EQ(last.day(QDate(2024, 12, 30))->s, DayMark::NotRecorded);
    EXPECT_EQ(last.measured, 1);
    EXPECT_EQ(last.sExceeded, 1);
    EXPECT_EQ(last.construction, 1); // a Tuesday
    const YearCalendar first = yearCalendar(2025, summary);
    EXPECT_EQ(first.day(QDate(2025, 1, 1))->v, DayMark::Within);
    EXPECT_EQ(first.day(QDate(2025, 1, 1))->vValue, 48.0);
    EXPECT_EQ(first.measured, 1);
    EXPECT_EQ(first.sExceeded, 0);
}
