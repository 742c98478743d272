// The graph of a long period: the view's arithmetic, the labels under it, the readout, and where the
// bars, ticks and reference lines of the days and of the entries fall.
#include "graph/LongPeriodPicture.h"

#include <gtest/gtest.h>

using namespace moravel::data;
using namespace moravel::graph;

namespace {

PeriodChannel judged(DayMark mark, double judgedLevel, double lmax, double leq, int reference) {
    PeriodChannel c;
    c.mark = mark;
    c.judged = judgedLevel;
    c.lmax = lmax;
    c.leq = leq;
    c.reference = reference;
    c.judgedEntries.assign(144, std::nan(""));
    c.lmaxEntries.assign(144, std::nan(""));
    c.leqEntries.assign(144, std::nan(""));
    c.judgedEntries[48] = judgedLevel;
    c.lmaxEntries[48] = lmax;
    c.leqEntries[48] = leq;
    return c;
}

// From Monday 2024-04-01, `days` days: the 3rd (index 2) measured, noise exceeded, the 4th damaged.
LongPeriod period(int days) {
    LongPeriod p;
    p.first = QDate(2024, 4, 1);
    p.last = p.first.addDays(days - 1);
    for (int i = 0; i < days; ++i) {
        PeriodDay d;
        d.date = p.first.addDays(i);
        p.days.append(d);
    }
    if (days > 2) {
        p.days[2].s = judged(DayMark::Exceeded, 86.5, 91.2, 60.6, 85);
        p.days[2].v = judged(DayMark::Within, 55.0, 64.0, 48.25, 75);
    }
    if (days > 3)
        p.days[3].s.mark = p.days[3].v.mark = DayMark::Damaged;
    return p;
}

QRgb at(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

TEST(LongPeriodPicture, TheViewZoomsAndPansWithinThePeriodDownToADay) {
    const int days = 10; // 14400 minutes
    EXPECT_EQ(wholePeriod(days), (PeriodView{0, 14400}));
    const struct {
        PeriodView view;
        double factor, anchor;
        PeriodView zoomed;
    } zooms[] = {
        // The anchor keeps its share: 7200 is the middle of the whole, of the half too.
        {{0, 14400}, 0.5, 7200, {3600, 10800}},
        // At the left edge, it stays there.
        {{0, 14400}, 0.5, 0, {0, 7200}},
        // No closer than a day, no further than the period.
        {{0, 2880}, 0.1, 1440, {720, 2160}},
        {{3600, 10800}, 4, 7200, {0, 14400}},
        // Within the period where the anchor would push it out.
        {{12000, 14400}, 2, 14400, {9600, 14400}},
    };
    for (const auto& z : zooms)
        EXPECT_EQ(zoomedPeriod(z.view, z.factor, z.anchor, days), z.zoomed)
            << z.view.first << " " << z.factor;
    EXPECT_EQ(pannedPeriod({3600, 10800}, 5000, days), (PeriodView{7200, 14400}));
    EXPECT_EQ(pannedPeriod({3600, 10800}, -5000, days), (PeriodView{0, 7200}));
    EXPECT_EQ(pannedPeriod({0, 1440}, 1440, days), (PeriodView{1440, 2880}));
    // The entries take over at three days.
    EXPECT_TRUE((PeriodView{0, 3 * 1440}).showsEntries());
    EXPECT_FALSE((PeriodView{0, 3 * 1440 + 10}).showsEntries());
    EXPECT_EQ(minuteAtX({1440, 2880}, 144, 50.5), 1440 + 505);
    EXPECT_EQ(minuteAtX({1440, 2880}, 144, 500), 2879);
}

TEST(LongPeriodPicture, TheLabelsAreHoursDaysOrMonthsAboutSeventyPixelsApart) {
    using Labels = QList<std::pair<qint64, QString>>;
    // A day 700 pixels wide: at most ten labels, every three hours; midnight says the date.
    EXPECT_EQ(periodLabels(period(5), {1440, 2880}, 700), (Labels{{1440, "4/2"},
                                                                  {1620, "03:00"},
                                                                  {1800, "06:00"},
                                                                  {1980, "09:00"},
                                                                  {2160, "12:00"},
                                                                  {2340, "15:00"},
                                                                  {2520, "18:00"},
                                                                  {2700, "21:00"},
                                                                  {2880, "4/3"}}));
    // Thirty days: every seventh from the first.
    EXPECT_EQ(
        periodLabels(period(30), wholePeriod(30), 700),
        (Labels{
            {0, "4/1"}, {7 * 1440, "4/8"}, {14 * 1440, "4/15"}, {21 * 1440, "4/22"}, {28 * 1440, "4/29"}}));
    // A year from 2024-01-15: every second month's first day.
    LongPeriod year;
    year.first = QDate(2024, 1, 15);
    year.last = QDate(2025, 1, 14);
    year.days.resize(366);
    EXPECT_EQ(periodLabels(year, wholePeriod(366), 700), (Labels{{46 * 1440, "2024/03"},
                                                                 {107 * 1440, "2024/05"},
                                                                 {168 * 1440, "2024/07"},
                                                                 {230 * 1440, "2024/09"},
                                                                 {291 * 1440, "2024/11"},
                                                                 {352 * 1440, "2025/01"}}));
}

TEST(LongPeriodPicture, TheReadoutSaysTheDayOrTheEntryUnderTheCursor) {
    const LongPeriod p = period(5);
    EXPECT_EQ(periodReadout(p, 2 * 1440 + 700, false),
              QStringLiteral("2024/04/03(水)　騒音 判定値 86.5　Lmax 91.2　Leq 60.6 dB(A)　"
                             "振動 判定値 55.0　Lmax 64.0　Leq 48.25 dB"));
    EXPECT_EQ(periodReadout(p, 2 * 1440 + 485, true),
              QStringLiteral("2024/04/03(水) 08:00　騒音 判定値 86.5　Lmax 91.2　Leq 60.6 dB(A)　"
                             "振動 判定値 55.0　Lmax 64.0　Leq 48.25 dB"));
    EXPECT_EQ(periodReadout(p, 2 * 1440 + 495, true),
              QStringLiteral("2024/04/03(水) 08:10　騒音 判定値 －　Lmax －　Leq － dB(A)　"
                             "振動 判定値 －　Lmax －　Leq － dB"));
    EXPECT_EQ(periodReadout(p, 0, false), QStringLiteral("2024/04/01(月)　記録なし"));
    EXPECT_EQ(periodReadout(p, 3 * 1440, true), QStringLiteral("2024/04/04(木)　読めない日"));
    EXPECT_EQ(periodReadout(p, 5 * 1440, false), QString());
}

// In 980 × 490 the noise plot is 936 × 215 pixels from (34, 18): a level L falls on the row
// 232 − (10·L − 200) · 214 / 800, rounded.
TEST(LongPeriodPicture, ADayIsABarToItsJudgedLevelWithItsLmaxAndReference) {
    const QImage image = longPeriodImage({980, 490}, period(5), wholePeriod(5));
    // Day 3 spans x 34 + 187.2·2 … 34 + 187.2·3; its bar the middle 70 %: columns 436 to 566.
    // 86.5 dB: row 54.1 → 54; 91.2: 41.5 → 42, a tick of rows 41 and 42; the reference 85: row 58.
    const QRgb exceeded = qRgb(235, 130, 130) & 0xFFFFFF, lmax = qRgb(240, 140, 40) & 0xFFFFFF,
               reference = qRgb(200, 0, 0) & 0xFFFFFF, white = 0xFFFFFF;
    EXPECT_EQ(at(image, 436, 54), exceeded);
    EXPECT_EQ(at(image, 566, 54), exceeded);
    EXPECT_EQ(at(image, 500, 231), exceeded);
    EXPECT_EQ(at(image, 435, 100), white);
    EXPECT_EQ(at(image, 567, 100), white);
    EXPECT_EQ(at(image, 470, 53), white);
    EXPECT_EQ(at(image, 470, 41), lmax);
    EXPECT_EQ(at(image, 470, 42), lmax);
    EXPECT_EQ(at(image, 470, 43), white);
    EXPECT_EQ(at(image, 470, 58), reference);
    EXPECT_EQ(at(image, 425, 58), reference); // across the whole day
    EXPECT_EQ(at(image, 405, 58), white);     // day 2 has none
    // Vibration within: its own bar colour; the plot is 215 rows from 251, 55 dB on row 371.4 → 371.
    EXPECT_EQ(at(image, 500, 371), qRgb(150, 205, 170) & 0xFFFFFF);
    EXPECT_EQ(at(image, 470, 370), white);
    // The damaged day is grey from top to bottom.
    EXPECT_EQ(at(image, 680, 30), qRgb(215, 215, 215) & 0xFFFFFF);
    EXPECT_EQ(at(image, 680, 300), qRgb(215, 215, 215) & 0xFFFFFF);
    // Nothing for a day not recorded.
    EXPECT_EQ(at(image, 120, 100), white);
}

TEST(LongPeriodPicture, CloserThanThreeDaysTheEntriesTakeOver) {
    // Day 3 alone: each entry 6.5 pixels; the entry 08:00 spans 34 + 6.5·48 = 346 … 352.5, its bar
    // the middle 70 %: columns 346 to 350.
    const QImage image = longPeriodImage({980, 490}, period(5), {2 * 1440, 3 * 1440});
    const QRgb exceeded = qRgb(235, 130, 130) & 0xFFFFFF, white = 0xFFFFFF;
    EXPECT_EQ(at(image, 346, 100), exceeded);
    EXPECT_EQ(at(image, 350, 100), exceeded);
    EXPECT_EQ(at(image, 351, 100), white);
    EXPECT_EQ(at(image, 345, 100), white);
    // Its Lmax as a step on row 42 over the entry; no step where an entry has none.
    EXPECT_EQ(at(image, 348, 42), qRgb(240, 140, 40) & 0xFFFFFF);
    EXPECT_EQ(at(image, 360, 42), white);
    // The day's reference across it.
    EXPECT_EQ(at(image, 600, 58), qRgb(200, 0, 0) & 0xFFFFFF);
}
