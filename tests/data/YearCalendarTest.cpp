// A year at a glance: each calendar day's judgement per channel, its highest judged level and the
// year's counts.
#include "data/YearCalendar.h"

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
        maxima[48] = {maximum, maximum};
        c.maxima = maxima;
        c.events = QList<Event>();
    }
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
