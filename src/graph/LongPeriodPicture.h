#pragma once
// The graph of a long period: per day and channel the highest judged level as a bar, the highest
// Lmax as a tick and the energy average of Leq as a line, with each day's reference; closer than a
// few days, the ten-minute entries of the days instead. Noise above vibration on one time axis.

#include "data/LongPeriod.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <utility>

class QPainter;

namespace moravel::graph {

constexpr qint64 MinutesPerDay = 1440;
// The views that show the ten-minute entries rather than the days: this many days or fewer.
constexpr int EntryDays = 3;

// The minutes of a period a graph shows, [first, last), counted from the midnight its first day
// begins with.
struct PeriodView {
    qint64 first = 0;
    qint64 last = MinutesPerDay;

    qint64 length() const { return last - first; }
    bool showsEntries() const { return length() <= EntryDays * MinutesPerDay; }
    bool operator==(const PeriodView& o) const { return first == o.first && last == o.last; }
};

// The whole of a period of `days` days.
PeriodView wholePeriod(int days);
// Zoomed by `factor` (below 1 closer, above 1 further) around the minute `anchor`, which stays where
// it is on the screen; within the period and no shorter than a day.
PeriodView zoomedPeriod(const PeriodView& view, double factor, double anchor, int days);
// Moved by `minutes`, within the period.
PeriodView pannedPeriod(const PeriodView& view, qint64 minutes, int days);

// The x of a minute in a plot `width` pixels wide, and the minute under an x.
double xOfMinute(const PeriodView& view, int width, double minute);
qint64 minuteAtX(const PeriodView& view, int width, double x);

// The labels under the time axis, each at its minute: hours ("06:00", the date "4/2" at midnight)
// where the view shows the entries, else days ("4/2") or months ("2024/04"), about 70 pixels apart
// or more.
QList<std::pair<qint64, QString>> periodLabels(const data::LongPeriod& period, const PeriodView& view,
                                               int width);

// The scale's top of a channel over the whole period: 100 dB, or the next multiple of 10 above its
// highest Lmax.
int periodScaleTop(const data::LongPeriod& period, bool vibration);

// What the graph shows at a minute: the day's figures ("2024/04/02(火)　騒音 判定値 67.4　Lmax 80.1
// Leq 60.2 dB(A)　振動 …"), or where the view shows the entries the entry's ("2024/04/02(火)
// 10:40　騒音 …").
QString periodReadout(const data::LongPeriod& period, qint64 minute, bool entries);

// The graph of the period in `area` (white behind it) at `view`.
void drawLongPeriod(QPainter& p, const QRect& area, const data::LongPeriod& period, const PeriodView& view);
QImage longPeriodImage(const QSize& size, const data::LongPeriod& period, const PeriodView& view);

} // namespace moravel::graph
