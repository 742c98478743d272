#pragma once
// The picture of a year at a glance: a calendar of months by days, each day a cell whose upper half
// is the noise and lower half the vibration, coloured by its judgement and marked so that colour is
// not the only sign, with the day's highest judged level; the year's counts above it, a legend below.

#include "data/YearCalendar.h"

#include <QDate>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QPainter;

namespace moravel::graph {

// The colours of a mark: the cell's ground and its text.
struct MarkColours {
    QRgb ground, text;
};
MarkColours markColours(data::DayMark mark);

// Where the day `day` (1–31) of the month `month` (1–12) is drawn in a picture of `size`: the whole
// cell, both halves.
QRect yearCell(const QSize& size, int month, int day);
// The date drawn at a point of a picture of `size` of `year`; nothing between or outside the cells,
// or on a date the month does not have.
std::optional<QDate> yearDateAt(const QSize& size, int year, const QPoint& at);

void drawYear(QPainter& p, const QSize& size, const data::YearCalendar& calendar);
QImage yearImage(const QSize& size, const data::YearCalendar& calendar);

} // namespace moravel::graph
