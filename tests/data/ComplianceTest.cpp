// The compliance summary: coverage, energy average, maximum and exceedances of a day's intervals.
#include "data/Compliance.h"
#include "common/DateText.h"
#include "common/Errors.h"

#include "TestSupport.h"

#include <QDate>
#include <cmath>
#include <limits>

using namespace moravel::data;

namespace {

// Quiet NaN marks an undetermined or missing interval value; the cases below expect such intervals
// to count as entries but not as valid, and to split an exceedance run.
const double None = std::numeric_limits<double>::quiet_NaN();

// A channel whose level L05 (and Leq) hold `value` in every interval, with some intervals changed.
DayRecord::Channel channel(double value, const QList<QPair<int, double>>& changes = {}, int reference = 70,
                           const std::array<bool, 7>& week = {true, true, true, true, true, true, false}) {
    // Every statistic of every interval starts at `value`, and only L05 and Leq are changed at the
    // listed slots. The default week flags are true Monday to Saturday and false at index 6, the
    // Sunday.
    DayRecord::Channel c;
    c.week = week;
    c.reference = reference;
    for (auto& stat : c.values)
        stat.fill(value);
    for (const auto& [slot, v] : changes) {
        c.values[moravel::L05][static_cast<size_t>(slot)] = v;
        c.values[moravel::Leq][static_cast<size_t>(slot)] = v;
    }
    return c;
}

// Ten-minute interval index of a clock time, six per hour: at(8, 30) = 48 + 3 = 51. Minutes round
// down to their interval.
int at(int hour, int minute) {
    return 6 * hour + minute / 10;
}

} // namespace

// Each case expects runs as start minute, end minute past their last interval, interval count and
// maximum. The reference is 70 unless given, and a level equal to it is not above it.
TEST(Compliance, FiguresOfADay) {
    const struct {
        const char* what;
        DayRecord::Channel channel;
        TimeWindow window;
        int entries, valid;
        std::optional<double> leq, max;
        QString maxTime;
        int exceeded;
        QList<Exceedance> runs;
    } cases[] = {
        {"constant", channel(60.0), {}, 144, 144, 60.0, 60.0, "00:00", 0, {}},
        {"a ramp across the reference, 70.0 not above 70",
         channel(60.0,
                 {{at(8, 0), 68}, {at(8, 10), 70.0}, {at(8, 20), 70.4}, {at(8, 30), 71}, {at(8, 40), 69}}),
         {},
         144,
         144,
         61.1, // 10 log10((139e6 + 10^6.8 + 10^7 + 10^7.04 + 10^7.1 + 10^6.9) / 144) = 61.13
         71,
         "08:30",
         2,
         {{8 * 60 + 20, 8 * 60 + 40, 2, 71}}},
        {"undetermined and missing intervals are not valid and break a run",
         channel(75.0, {{at(1, 0), None}, {at(1, 10), None}}),
         {},
         144,
         142,
         75.0,
         75.0,
         "00:00",
         142,
         {{0, 60, 6, 75.0}, {80, 1440, 136, 75.0}}},
        {"a run to the end of the day",
         channel(50.0, {{at(23, 40), 80.5}, {at(23, 50), 81}}),
         {},
         144,
         144,
         std::nullopt, // checked below
         81,
         "23:50",
         2,
         {{23 * 60 + 40, 1440, 2, 81}}},
        {"a time window that cuts a run",
         channel(50.0, {{at(8, 20), 72}, {at(8, 30), 73}, {at(8, 40), 74}}),
         TimeWindow::fromHoursMinutes(8, 0, 8, 40),
         4,
         4,
         std::nullopt,
         73,
         "08:30",
         2,
         {{8 * 60 + 20, 8 * 60 + 40, 2, 73}}},
        {"a window across midnight, runs in clock order",
         channel(50.0, {{at(0, 0), 71}, {at(23, 50), 72}}),
         TimeWindow::fromHoursMinutes(22, 0, 6, 0),
         48,
         48,
         std::nullopt,
         72,
         "23:50",
         2,
         {{0, 10, 1, 71}, {23 * 60 + 50, 1440, 1, 72}}},
    };
    // Every case is judged by L05 on 2021-03-01, a Monday; an empty TimeWindow covers the whole
    // day of 144 intervals.
    for (const auto& c : cases) {
        const ChannelDay d = complianceOfChannel("20210301", c.channel, c.window, moravel::L05);
        EXPECT_EQ(d.entries, c.entries) << c.what;
        EXPECT_EQ(d.valid, c.valid) << c.what;
        // The energy average is checked only where a case gives it, since cases that mix levels
        // leave it unset.
        if (c.leq) {
            EXPECT_EQ(d.leq, c.leq) << c.what;
        }
        EXPECT_EQ(d.max, c.max) << c.what;
        // maxTime is a minute of day; the constant cases expect 00:00, so a repeated maximum is
        // reported at its earliest interval.
        EXPECT_EQ(moravel::minuteOfDayText(d.maxTime), c.maxTime) << c.what;
        EXPECT_EQ(d.exceededEntries, c.exceeded) << c.what;
        EXPECT_EQ(d.exceedances, c.runs) << c.what;
    }
}

// The 00:00–00:20 window holds slots 0 and 1 only, at levels 60 and 70, and the average is rounded
// to one decimal.
TEST(Compliance, EnergyAverageAndRounding) {
    // 10 log10((10^6 + 10^7) / 2) = 67.403...
    EXPECT_EQ(complianceOfChannel("20210301", channel(60.0, {{1, 70.0}}),
                                  TimeWindow::fromHoursMinutes(0, 0, 0, 20), moravel::L05)
                  .leq,
              67.4);
    EXPECT_EQ(complianceOfChannel("20210301", channel(65.3), {}, moravel::L05).leq, 65.3);
    // No valid Leq: no average; no valid level: no maximum.
    const ChannelDay empty = complianceOfChannel("20210301", channel(None), {}, moravel::L05);
    EXPECT_FALSE(empty.leq);
    EXPECT_FALSE(empty.max);
    EXPECT_EQ(empty.valid, 0);
    EXPECT_EQ(empty.maxTime, -1);
}

// Whether a day is a construction day comes from the channel's own week flag at that day's
// weekday, Monday 0 to Sunday 6.
TEST(Compliance, ConstructionDayFromTheDaysOwnWeekFlags) {
    EXPECT_TRUE(complianceOfChannel("20210301", channel(50), {}, moravel::L05).constructionDay);  // a Monday
    EXPECT_FALSE(complianceOfChannel("20210307", channel(50), {}, moravel::L05).constructionDay); // a Sunday
    EXPECT_EQ(complianceOfChannel("20210307", channel(50), {}, moravel::L05).weekday, 6);
    DayRecord::Channel broken = channel(50);
    broken.reference.reset();
    // A channel without a reference and a stem that is no calendar date both throw DataError.
    EXPECT_THROW(complianceOfChannel("20210301", broken, {}, moravel::L05), moravel::DataError);
    EXPECT_THROW(complianceOfChannel("20211399", channel(50), {}, moravel::L05), moravel::DataError);
}

TEST(Compliance, ALongPeriodIsJudgedInOrderAndNamesItsFirstBrokenDay) {
    // 100 days from 2021-03-01 (a Monday), each with its own level 40 + day number / 10; on the
    // days given, the sound's reference line is no number.
    auto period = [](const QList<int>& broken) {
        QList<DayRecord> days;
        for (int i = 0; i < 100; ++i) {
            DayRecord r;
            r.stem = QDate(2021, 3, 1).addDays(i).toString(QStringLiteral("yyyyMMdd"));
            // Day i has level 40 + i / 10, so day 73 has a maximum of 47.3.
            r.s = channel(40 + i / 10.0);
            r.s.file = r.stem + QStringLiteral(".LAC");
            // This reference line text is what the error message quotes for a broken day.
            r.s.referenceLine = QStringLiteral("S-ALA,x%1").arg(i);
            if (broken.contains(i))
                r.s.reference.reset();
            r.v = channel(30);
            days.append(r);
        }
        return days;
    };
    const Compliance c = complianceOf(period({}), {}, moravel::L05, moravel::L10);
    ASSERT_EQ(c.s.size(), 100);
    ASSERT_EQ(c.v.size(), 100);
    EXPECT_EQ(c.s[0].stem, "20210301");
    // Index 50 is 2021-04-20 and index 99 is 2021-06-08, so results stay in input order across
    // month ends.
    EXPECT_EQ(c.s[50].stem, "20210420");
    EXPECT_EQ(c.s[99].stem, "20210608");
    EXPECT_EQ(c.v[99].stem, "20210608");
    ASSERT_TRUE(c.s[73].max);
    EXPECT_DOUBLE_EQ(*c.s[73].max, 47.3);
    // Index 6 is 2021-03-07, a Sunday, whose week flag is false.
    EXPECT_EQ(c.s[6].weekday, 6);
    EXPECT_FALSE(c.s[6].constructionDay);
    // Returns the DataError text, or an empty string when the whole period passes.
    auto messageOf = [&](const QList<int>& broken) {
        try {
            complianceOf(period(broken), {}, moravel::L05, moravel::L10);
        } catch (const moravel::DataError& e) {
            return e.text();
        }
        return QString();
    };
    // With days 20 and 80 broken, only day 20 (20210321.LAC) is named, because the period is
    // judged in order and stops at the first broken day.
    EXPECT_EQ(messageOf({20, 80}),
              "20210321.LAC\r\nは破損しています。基準値の行「S-ALA,x20」が整数ではありません。");
    EXPECT_EQ(messageOf({80}),
              "20210520.LAC\r\nは破損しています。基準値の行「S-ALA,x80」が整数ではありません。");
}

TEST(Compliance, ARecordFromADayFile) {
    QStringList lac = moravel::test::dayFile(moravel::test::fullDayRows("2021/03/07", "066.0"), "1111111");
    QStringList lvc = moravel::test::dayFile(moravel::test::fullDayRows("2021/03/07", "041.0"), "0000000");
    // These lines replace the reference lines of the two file texts, giving references 65 and 40.
    lac[9] = "S-ALA,65";
    lvc[11] = "V-ALA,40";
    // Data rows start after the header at index 17, so this makes the 00:50 row, interval 5,
    // undetermined in every field.
    lac[17 + 5] = "2021/03/07 00:50,---.-,---.-,---.-,---.-,---.-,---.-,---.-,---.-,---.-";
    LevelLists la, lv;
    DayValues s, v;
    // gatherDay fills s and v with the day's values; dayRecord then combines them with the file
    // texts into one record.
    gatherDay(lac, lvc, {}, la, lv, &s, &v);
    const DayRecord r = dayRecord("20210307", lac, lvc, s, v);
    EXPECT_EQ(r.s.reference, 65);
    EXPECT_EQ(r.v.reference, 40);
    const Compliance summary = complianceOf({r}, {}, moravel::L05, moravel::L10);
    ASSERT_EQ(summary.s.size(), 1);
    // Week flags "1111111" make the Sunday a construction day for noise and "0000000" make it none
    // for vibration. All 144 vibration intervals at 41 still count as above 40.
    EXPECT_TRUE(summary.s[0].constructionDay);
    EXPECT_FALSE(summary.v[0].constructionDay);
    EXPECT_EQ(summary.s[0].valid, 143);
    // Levels of 66 exceed 65 everywhere except the undetermined 00:50 row, which splits the day
    // into two runs.
    EXPECT_EQ(summary.s[0].exceedances.size(), 2); // broken at 00:50
    EXPECT_EQ(summary.v[0].exceededEntries, 144);
    EXPECT_EQ(isoDate("20210307"), "2021-03-07");
}
