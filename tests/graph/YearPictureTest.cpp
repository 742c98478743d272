// The picture of a year: each half of a day's cell in its mark's colour with the signs that do not
// rely on colour, no cell for a date the month lacks, the texts readable on every ground, and the
// dates a click finds.
#include "graph/YearPicture.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace moravel::data;
using moravel::graph::yearDateAt;
using moravel::graph::yearImage;

namespace {

// A calendar of 2024 with the first days of April in each state, noise above vibration.
YearCalendar calendar() {
    YearCalendar c;
    c.year = 2024;
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1)) {
        YearDay day;
        day.date = d;
        c.days.append(day);
    }
    auto set = [&](int dayOfApril, DayMark s, DayMark v) {
        YearDay& d = c.days[QDate(2024, 4, dayOfApril).dayOfYear() - 1];
        d.s = s;
        d.v = v;
        d.sValue = 70.0;
        d.vValue = 60.0;
    };
    set(1, DayMark::Within, DayMark::Within);
    set(2, DayMark::Exceeded, DayMark::Warning);
    set(3, DayMark::Damaged, DayMark::Damaged);
    return c;
}

// In a picture of 980 × 490 a day's cell is 28 × 30 pixels from (44 + 29·(day − 1),
// 72 + 32·(month − 1)); its noise half is the upper 15 rows. A point in the corner away from the
// level's text and the signs: the lower right of a half.
const QSize Size(980, 490);
QPoint noise(int month, int day) {
    return {44 + 29 * (day - 1) + 26, 72 + 32 * (month - 1) + 13};
}
QPoint vibration(int month, int day) {
    return noise(month, day) + QPoint(0, 15);
}

} // namespace

TEST(YearPicture, EachHalfOfADayShowsItsMarkAndItsSign) {
    const QImage image = yearImage(Size, calendar());
    const struct {
        QPoint at;
        QRgb colour;
        const char* what;
    } cases[] = {
        {noise(4, 1), qRgb(0xD7, 0xEE, 0xD3), "within"},
        {vibration(4, 1), qRgb(0xD7, 0xEE, 0xD3), "within"},
        {noise(4, 2), qRgb(0xB0, 0x1C, 0x1C), "exceeded"},
        {vibration(4, 2), qRgb(0xFF, 0xDF, 0x7E), "warning"},
        {noise(4, 3), qRgb(0x4A, 0x4A, 0x4A), "damaged"},
        {noise(4, 4), qRgb(0xEE, 0xEE, 0xEE), "not recorded"},
        {noise(1, 31), qRgb(0xEE, 0xEE, 0xEE), "not recorded"},
        // February has no 30th: no cell.
        {noise(2, 30), qRgb(0xFF, 0xFF, 0xFF), "no date"},
        {vibration(11, 31), qRgb(0xFF, 0xFF, 0xFF), "no date"},
        // The signs: a white corner in the exceeded half, a dark bar on the left of the warned one.
        {QPoint(44 + 29 + 27, 72 + 96 + 1), qRgb(0xFF, 0xFF, 0xFF), "exceeded's corner"},
        {QPoint(44 + 29, 72 + 96 + 15 + 7), qRgb(0x1B, 0x1B, 0x1B), "warning's bar"},
        {QPoint(44, 72 + 96 + 15 + 7), qRgb(0xD7, 0xEE, 0xD3), "no bar where within"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(image.pixel(c.at), c.colour) << c.what << " at " << c.at.x() << "," << c.at.y();
}

TEST(YearPicture, EveryMarksTextIsReadableOnItsGround) {
    for (DayMark mark :
         {DayMark::NotRecorded, DayMark::Within, DayMark::Warning, DayMark::Exceeded, DayMark::Damaged}) {
        const moravel::graph::MarkColours c = moravel::graph::markColours(mark);
        EXPECT_GE(moravel::test::contrastRatio(c.ground, c.text), 4.5) << static_cast<int>(mark);
    }
}

TEST(YearPicture, AClickFindsTheDateOfItsCell) {
    EXPECT_EQ(yearDateAt(Size, 2024, noise(4, 1)), QDate(2024, 4, 1));
    EXPECT_EQ(yearDateAt(Size, 2024, vibration(12, 31)), QDate(2024, 12, 31));
    EXPECT_EQ(yearDateAt(Size, 2023, noise(2, 29)), std::nullopt); // not a leap year
    EXPECT_EQ(yearDateAt(Size, 2024, noise(2, 29)), QDate(2024, 2, 29));
    EXPECT_EQ(yearDateAt(Size, 2024, QPoint(44 + 28, 72 + 5)), std::nullopt); // between two cells
    EXPECT_EQ(yearDateAt(Size, 2024, QPoint(20, 100)), std::nullopt);         // the month names
    EXPECT_EQ(yearDateAt(Size, 2024, QPoint(500, 470)), std::nullopt);        // the legend
}
