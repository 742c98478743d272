/*
 * Lays out and paints the year picture: a grid of 12 month rows by 31 day columns inside fixed
 * margins, with cells sized from the picture's size. yearCell and yearDateAt share cellWidth and
 * rowHeight, so a date found at a point lies in the rectangle yearCell gives for it. drawYear
 * paints the two heading lines, the labels, one split cell per calendar day and a legend under the
 * twelfth row; yearImage runs it on a new image.
 */
#include "graph/YearPicture.h"

#include "data/Compliance.h"
#include "platform/Fonts.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace moravel::graph {

namespace {

constexpr int Top = 56;    // the day numbers' row begins here
constexpr int DayRow = 16; // its height
constexpr int Left = 44;   // the month names' column
constexpr int Right = 8;
constexpr int LegendRow = 30; // below the calendar

// The 31 columns share the width between the margins equally, each at least 8 pixels; a width of
// 1000 gives (1000 − 44 − 8) / 31 = 30.
int cellWidth(const QSize& size) {
    return std::max(8, (size.width() - Left - Right) / 31);
}
// The twelve rows share the height left after the headings, the day-number row and the legend,
// each at least 8 pixels; a height of 500 gives (500 − 56 − 16 − 30) / 12 = 33.
int rowHeight(const QSize& size) {
    return std::max(8, (size.height() - Top - DayRow - LegendRow) / 12);
}

// The application's font at an even size in pixels and its own weight: a half-width character is
// then a whole number of pixels wide and no weight is made up, so that a PDF of the picture holds
// the same glyph positions on every system.
QFont fontOf(int pixels) {
    QFont f = platform::uiFont();
    // Integer halving rounds an odd size down, so 13 becomes 12.
    f.setPixelSize(pixels / 2 * 2);
    return f;
}

// A damaged day shows its own sign and an unrecorded day nothing; every other mark shows its
// level, or a dash where the day has no value.
QString markText(data::DayMark mark, const std::optional<double>& value) {
    switch (mark) {
    case data::DayMark::Damaged:
        return QStringLiteral("？");
    case data::DayMark::NotRecorded:
        return QString();
    default:
        return value ? data::levelText(*value) : QStringLiteral("－");
    }
}

// The half of a cell: its ground, a triangle in the corner for an excess and a bar on the left for a
// warning (the signs that do not rely on colour), and the level.
void drawHalf(QPainter& p, const QRect& r, data::DayMark mark, const std::optional<double>& value) {
    const MarkColours c = markColours(mark);
    p.fillRect(r, QColor(c.ground));
    p.setPen(QColor(c.text));
    if (mark == data::DayMark::Exceeded) {
        // The triangle's legs are a third of the half's height, never under 4 pixels, with its
        // right angle at the top right corner.
        const int t = std::max(4, r.height() / 3);
        p.setBrush(QColor(c.text));
        p.drawPolygon(QPolygon(
            {r.topRight() + QPoint(1, 0), r.topRight() + QPoint(1 - t, 0), r.topRight() + QPoint(1, t)}));
        p.setBrush(Qt::NoBrush);
    } else if (mark == data::DayMark::Warning) {
        p.fillRect(QRect(r.left(), r.top(), 2, r.height()), QColor(c.text));
    }
    p.drawText(r, Qt::AlignCenter, markText(mark, value));
}

} // namespace

MarkColours markColours(data::DayMark mark) {
    switch (mark) {
    case data::DayMark::Within:
        return {qRgb(0xD7, 0xEE, 0xD3), qRgb(0x1B, 0x1B, 0x1B)};
    case data::DayMark::Warning:
        return {qRgb(0xFF, 0xDF, 0x7E), qRgb(0x1B, 0x1B, 0x1B)};
    case data::DayMark::Exceeded:
        return {qRgb(0xB0, 0x1C, 0x1C), qRgb(0xFF, 0xFF, 0xFF)};
    case data::DayMark::Damaged:
        return {qRgb(0x4A, 0x4A, 0x4A), qRgb(0xFF, 0xFF, 0xFF)};
    case data::DayMark::NotRecorded:
        break;
    }
    return {qRgb(0xEE, 0xEE, 0xEE), qRgb(0x1B, 0x1B, 0x1B)};
}

// Cells are one pixel narrower and two shorter than their column and row, leaving gaps; with
// columns of 30 and rows of 33, month 2, day 3 is at (104, 105), 29 by 31.
QRect yearCell(const QSize& size, int month, int day) {
    const int w = cellWidth(size), h = rowHeight(size);
    return QRect(Left + (day - 1) * w, Top + DayRow + (month - 1) * h, w - 1, h - 2);
}

std::optional<QDate> yearDateAt(const QSize& size, int year, const QPoint& at) {
    const int w = cellWidth(size), h = rowHeight(size);
    if (at.x() < Left || at.y() < Top + DayRow)
        return std::nullopt;
    // The inverse of yearCell: with columns of 30 and rows of 33, the point (105, 110) gives day
    // (105 − 44) / 30 + 1 = 3 and month (110 − 72) / 33 + 1 = 2.
    const int day = (at.x() - Left) / w + 1;
    const int month = (at.y() - Top - DayRow) / h + 1;
    // A point past the last column or row, or in the gap around a cell, finds no date; a day the
    // month lacks, such as the 31st of April, fails isValid below.
    if (day > 31 || month > 12 || !yearCell(size, month, day).contains(at))
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void drawYear(QPainter& p, const QSize& size, const data::YearCalendar& c) {
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    p.setPen(QColor(0x1B, 0x1B, 0x1B));
    p.setFont(fontOf(16));
    p.drawText(QRect(Left, 4, size.width() - Left - Right, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("%1年　測定日 %2日（施工日 %3日）　読めない日 %4日　騒音 超過 %5日・警告 %6日　"
                              "振動 超過 %7日・警告 %8日")
                   .arg(c.year)
                   .arg(c.measured)
                   .arg(c.construction)
                   .arg(c.damaged)
                   .arg(c.sExceeded)
                   .arg(c.sWarned)
                   .arg(c.vExceeded)
                   .arg(c.vWarned));
    p.setFont(fontOf(12));
    p.drawText(
        QRect(Left, 28, size.width() - Left - Right, 18), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("判定：騒音 %1、振動 %2、時間帯 %3。各日の上段が騒音、下段が振動で、数字はその日の"
                       "判定値の最大")
            .arg(data::methodTitle(c.judging.sMethod, c.judging.sLevel),
                 data::methodTitle(c.judging.vMethod, c.judging.vLevel), data::windowText(c.judging.window)));

    const int w = cellWidth(size), h = rowHeight(size);
    p.setFont(fontOf(12));
    for (int d = 1; d <= 31; ++d)
        p.drawText(QRect(Left + (d - 1) * w, Top, w, DayRow), Qt::AlignCenter, QString::number(d));
    for (int m = 1; m <= 12; ++m)
        p.drawText(QRect(0, Top + DayRow + (m - 1) * h, Left - 4, h), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1月").arg(m));
    // The level's font follows the row: half a row less 3, kept between 8 and 10, so rows of 33
    // pixels give 10 and rows of 20 give 8.
    p.setFont(fontOf(std::clamp(h / 2 - 3, 8, 10)));
    for (const data::YearDay& day : c.days) {
        const QRect cell = yearCell(size, day.date.month(), day.date.day());
        // An odd cell height gives the extra pixel to the vibration half: 31 splits into 15 above
        // and 16 below.
        const int half = cell.height() / 2;
        drawHalf(p, QRect(cell.left(), cell.top(), cell.width(), half), day.s, day.sValue);
        drawHalf(p, QRect(cell.left(), cell.top() + half, cell.width(), cell.height() - half), day.v,
                 day.vValue);
    }

    // The legend.
    const int y = Top + DayRow + 12 * h + 6;
    int x = Left;
    p.setFont(fontOf(12));
    const std::pair<data::DayMark, QString> legend[] = {
        {data::DayMark::Within, QStringLiteral("基準値以内")},
        {data::DayMark::Warning, QStringLiteral("警告（最大値による判定では超過）")},
        {data::DayMark::Exceeded, QStringLiteral("超過")},
        {data::DayMark::NotRecorded, QStringLiteral("記録なし")},
        {data::DayMark::Damaged, QStringLiteral("読めない日")}};
    for (const auto& [mark, text] : legend) {
        // Every sample but Damaged shows the level 60.0; Damaged shows its sign whatever the
        // value, and NotRecorded shows no text either way.
        drawHalf(p, QRect(x, y, 30, 16), mark,
                 mark == data::DayMark::Damaged ? std::nullopt : std::optional(60.0));
        p.setPen(QColor(0x1B, 0x1B, 0x1B));
        const int textWidth = p.fontMetrics().horizontalAdvance(text);
        p.drawText(QRect(x + 34, y, textWidth + 4, 16), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += 34 + textWidth + 18;
    }
}

QImage yearImage(const QSize& size, const data::YearCalendar& calendar) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    drawYear(p, size, calendar);
    return image;
}

} // namespace moravel::graph
