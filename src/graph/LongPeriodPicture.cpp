/*
 * Draws the long-period graph of noise and vibration and does the view arithmetic behind it. A
 * PeriodView counts minutes from the midnight that begins the period's first day. wholePeriod,
 * zoomedPeriod and pannedPeriod shape a view, and xOfMinute and minuteAtX map it to pixels and
 * back. drawLongPeriod lays out noise above vibration with TimeHistoryLayout, runs drawChannel for
 * each plot, adds titles, then puts periodLabels under the axis. PeriodView::showsEntries chooses
 * between per-day figures and ten-minute entries, both for the drawing and for the periodReadout
 * text.
 */
#include "graph/LongPeriodPicture.h"

#include "common/DateText.h"
#include "data/Compliance.h"
#include "graph/TimeHistory.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace moravel::graph {

namespace {

// The bar of a judged level: the channel's colour, lighter; red where the day or entry exceeds.
QColor barColour(bool vibration) {
    return vibration ? QColor(150, 205, 170) : QColor(150, 180, 230);
}
QColor exceededColour() {
    return {235, 130, 130};
}

// Rounds a level in dB to whole tenths, the unit the shared scale helpers take: 67.46 gives 675.
int deciOf(double level) {
    return static_cast<int>(std::lround(level * 10));
}

// A missing level shows as a dash, so the readout keeps the same fields in every case.
QString figure(const std::optional<double>& level) {
    return level ? data::levelText(*level) : QStringLiteral("－");
}
// Gives nothing for a slot outside the vector or holding NaN, which marks an entry with no value.
// Callers pass slot + 1 at the last slot of a day; this then gives nothing, so no step joins
// across midnight.
std::optional<double> entryAt(const std::vector<double>& entries, int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= entries.size() ||
        std::isnan(entries[static_cast<size_t>(slot)]))
        return std::nullopt;
    return entries[static_cast<size_t>(slot)];
}

QString channelText(const char* name, const std::optional<double>& judged, const std::optional<double>& lmax,
                    const std::optional<double>& leq, const char* unit) {
    return QStringLiteral("%1 判定値 %2　Lmax %3　Leq %4 %5")
        .arg(QString::fromUtf8(name), figure(judged), figure(lmax), figure(leq), QString::fromUtf8(unit));
}

// QDate::dayOfWeek runs from 1 for Monday to 7 for Sunday, so the mark is looked up from 0.
QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy/MM/dd")) + weekdayMark(date.dayOfWeek() - 1);
}

} // namespace

// A count of days below 1 counts as one day, so a view is never empty and xOfMinute never divides
// by zero. Seven days give [0, 10080).
PeriodView wholePeriod(int days) {
    return {0, std::max(1, days) * MinutesPerDay};
}

// The new length is the old one times factor, kept between one day and the whole period. The
// anchor keeps its share of the view. For example, take [0, 14400), factor 0.5 and anchor 3600:
// the share is 0.25 and the length is 7200, so first = 3600 − 1800 = 1800 and the result is [1800,
// 9000). first is then pushed back inside the period.
PeriodView zoomedPeriod(const PeriodView& view, double factor, double anchor, int days) {
    const qint64 total = std::max(1, days) * MinutesPerDay;
    const qint64 length =
        std::clamp<qint64>(std::llround(static_cast<double>(view.length()) * factor), MinutesPerDay, total);
    const double share = (anchor - static_cast<double>(view.first)) / static_cast<double>(view.length());
    const qint64 first =
        std::clamp<qint64>(std::llround(anchor - share * static_cast<double>(length)), 0, total - length);
    return {first, first + length};
}

// Keeps the length and clamps first into the period. The max with 0 keeps the clamp's upper bound
// valid when the view is longer than the period; first is then 0.
PeriodView pannedPeriod(const PeriodView& view, qint64 minutes, int days) {
    const qint64 total = std::max(1, days) * MinutesPerDay;
    const qint64 first =
        std::clamp<qint64>(view.first + minutes, 0, std::max<qint64>(0, total - view.length()));
    return {first, first + view.length()};
}

// Linear and unclamped: minutes outside the view land outside [0, width] and are left to the
// painter's clip.
double xOfMinute(const PeriodView& view, int width, double minute) {
    return (minute - static_cast<double>(view.first)) * width / static_cast<double>(view.length());
}

// Floors to a whole minute and treats a width of 0 as 1. The clamp to last − 1 keeps an x at or
// past the right edge on a minute inside the view. With [0, 1440) across 720 pixels, x = 100 gives
// minute 200.
qint64 minuteAtX(const PeriodView& view, int width, double x) {
    const qint64 m =
        view.first +
        static_cast<qint64>(std::floor(x * static_cast<double>(view.length()) / std::max(1, width)));
    return std::clamp(m, view.first, view.last - 1);
}

QList<std::pair<qint64, QString>> periodLabels(const data::LongPeriod& period, const PeriodView& view,
                                               int width) {
    QList<std::pair<qint64, QString>> labels;
    if (!period.first.isValid() || width <= 0)
        return labels;
    const double most = std::max(1.0, width / 70.0); // labels across the view at most
    const double days = static_cast<double>(view.length()) / MinutesPerDay;
    auto dayLabel = [&](qint64 day) {
        const QDate d = period.first.addDays(day);
        return QStringLiteral("%1/%2").arg(d.month()).arg(d.day());
    };
    // Hour labels. The smallest of the listed steps that gives no more labels than fit is used.
    // For two days across 700 pixels, at most 10 labels fit; 48, 24 and 16 labels are too many,
    // but 6-hour steps give 8.
    if (view.showsEntries()) {
        int step = 24;
        for (int hours : {1, 2, 3, 6, 12, 24})
            if (days * 24 / hours <= most) {
                step = hours;
                break;
            }
        const qint64 stepMinutes = step * 60;
        // Starts at the first multiple of the step at or after view.first: with first 100 and a
        // 360-minute step, it starts at 360. A label at midnight shows the date instead of the
        // time.
        for (qint64 m = (view.first + stepMinutes - 1) / stepMinutes * stepMinutes; m <= view.last;
             m += stepMinutes)
            labels.append({m, m % MinutesPerDay == 0 ? dayLabel(m / MinutesPerDay)
                                                     : minuteOfDayText(static_cast<int>(m % MinutesPerDay))});
        return labels;
    }
    // Day labels. Only days whose index from the period's start divides by the step get one, so
    // 7-day steps label days 0, 7, 14 and so on. If even 14-day steps give too many labels, the
    // code falls through to months.
    for (int step : {1, 2, 7, 14})
        if (days / step <= most) {
            for (qint64 day = (view.first + MinutesPerDay - 1) / MinutesPerDay;
                 day * MinutesPerDay <= view.last; ++day)
                if (day % step == 0)
                    labels.append({day * MinutesPerDay, dayLabel(day)});
            return labels;
        }
    // Months: the first of each month, every one, two, three, six or twelve months.
    int months = 12;
    for (int m : {1, 2, 3, 6, 12})
        if (days / (30.44 * m) <= most) {
            months = m;
            break;
        }
    const QDate from = period.first.addDays(view.first / MinutesPerDay);
    const QDate to = period.first.addDays(view.last / MinutesPerDay);
    // Starting on the first of the view's first month and keeping only months where (month − 1)
    // divides by the step lines labels up with January. Three-month steps give Jan, Apr, Jul and
    // Oct. A first of the month before the view's first day is skipped.
    for (QDate d(from.year(), from.month(), 1); d <= to; d = d.addMonths(1)) {
        if ((d.month() - 1) % months != 0 || d < from)
            continue;
        labels.append({period.first.daysTo(d) * MinutesPerDay, d.toString(QStringLiteral("yyyy/MM"))});
    }
    return labels;
}

// Takes the highest of all Lmax entries (NaN skipped) and all judged levels. The daily Lmax and
// Leq are not included. An empty period stays at 0, which gives 100. A highest of 100.5 dB gives
// 1005 tenths, so (1005 + 99) / 100 * 10 = 110.
int periodScaleTop(const data::LongPeriod& period, bool vibration) {
    double highest = 0;
    for (const data::PeriodDay& d : period.days) {
        const data::PeriodChannel& c = vibration ? d.v : d.s;
        for (const double l : c.lmaxEntries)
            if (!std::isnan(l))
                highest = std::max(highest, l);
        if (c.judged)
            highest = std::max(highest, *c.judged);
    }
    const int deci = deciOf(highest);
    return deci <= 1000 ? 100 : (deci + 99) / 100 * 10;
}

QString periodReadout(const data::LongPeriod& period, qint64 minute, bool entries) {
    // Gives an empty text when the period has no first date, the minute is negative, or the date
    // has no stored day.
    if (!period.first.isValid() || minute < 0)
        return {};
    const data::PeriodDay* day = period.day(period.first.addDays(minute / MinutesPerDay));
    if (!day)
        return {};
    QString text = dateText(day->date);
    // Whether the day is damaged or unrecorded is read from the noise channel's mark only.
    if (day->s.mark == data::DayMark::Damaged)
        return text + QStringLiteral("　読めない日");
    if (day->s.mark == data::DayMark::NotRecorded)
        return text + QStringLiteral("　記録なし");
    if (!entries)
        return text + QStringLiteral("　") +
               channelText("騒音", day->s.judged, day->s.lmax, day->s.leq, "dB(A)") + QStringLiteral("　") +
               channelText("振動", day->v.judged, day->v.lmax, day->v.leq, "dB");
    // The slot is the ten-minute entry within the day. Minute 1540 is minute 100 of its day, which
    // is slot 10, and the readout shows the time of minute 100.
    const int slot = static_cast<int>(minute % MinutesPerDay / 10);
    return text + QLatin1Char(' ') + minuteOfDayText(slot * 10) + QStringLiteral("　") +
           channelText("騒音", entryAt(day->s.judgedEntries, slot), entryAt(day->s.lmaxEntries, slot),
                       entryAt(day->s.leqEntries, slot), "dB(A)") +
           QStringLiteral("　") +
           channelText("振動", entryAt(day->v.judgedEntries, slot), entryAt(day->v.lmaxEntries, slot),
                       entryAt(day->v.leqEntries, slot), "dB");
}

namespace {

// One channel's plot: the grid, then per day (or per entry) the judged bar, the Leq line, the Lmax
// tick and the reference, then the frame.
void drawChannel(QPainter& p, const QRect& plot, const data::LongPeriod& period, const PeriodView& view,
                 bool vibration) {
    // Each channel gets its own scale top. The clip keeps bars, lines and fills from straying
    // outside the plot.
    const int top = periodScaleTop(period, vibration);
    drawLevelGrid(p, plot, top);
    p.save();
    p.setClipRect(plot);
    const int width = plot.width();
    auto x = [&](double minute) { return plot.left() + xOfMinute(view, width, minute); };
    auto y = [&](double level) { return yOfDeci(plot, deciOf(level), top); };
    const QColor bar = barColour(vibration);
    const QColor line = vibration ? vibrationColour() : noiseColour();
    // These are the days that overlap [first, last). The last is limited by the number of stored
    // days, so the loop never indexes past them.
    const qint64 firstDay = std::max<qint64>(0, view.first / MinutesPerDay);
    const qint64 lastDay = std::min<qint64>(period.days.size() - 1, (view.last - 1) / MinutesPerDay);
    const bool entries = view.showsEntries();
    // Each piece spans [from, to) minutes: a day, or a ten-minute entry.
    auto drawBar = [&](double from, double to, double level, bool exceeded) {
        const double span = to - from;
        const int left = static_cast<int>(std::floor(x(from + span * 0.15)));
        const int right = std::max(left + 1, static_cast<int>(std::floor(x(to - span * 0.15))));
        const int ty = static_cast<int>(std::lround(y(level)));
        p.fillRect(QRect(left, ty, right - left, plot.bottom() - ty), exceeded ? exceededColour() : bar);
    };
    // Cleared at damaged days, unrecorded days and days without Leq, so the line breaks over gaps.
    // A point with no predecessor is drawn as a 3×3 square so a lone day still shows.
    std::optional<QPointF> previous; // the Leq line's last point
    for (qint64 i = firstDay; i <= lastDay; ++i) {
        const data::PeriodDay& day = period.days[i];
        const data::PeriodChannel& c = vibration ? day.v : day.s;
        const double start = static_cast<double>(i * MinutesPerDay);
        // A damaged day is greyed over the plot's full height.
        if (c.mark == data::DayMark::Damaged) {
            p.fillRect(
                QRectF(QPointF(x(start), plot.top()), QPointF(x(start + MinutesPerDay), plot.bottom())),
                QColor(215, 215, 215));
            previous.reset();
            continue;
        }
        if (c.mark == data::DayMark::NotRecorded) {
            previous.reset();
            continue;
        }
        if (!entries) {
            if (c.judged)
                drawBar(start, start + MinutesPerDay, *c.judged, c.judged && *c.judged > c.reference);
            if (c.leq) {
                const QPointF at(x(start + MinutesPerDay / 2.0), y(*c.leq));
                p.setPen(QPen(line, 1));
                if (previous)
                    p.drawLine(*previous, at);
                else
                    p.fillRect(QRectF(at.x() - 1, at.y() - 1, 3, 3), line);
                previous = at;
            } else {
                previous.reset();
            }
            if (c.lmax) {
                // The Lmax tick is 70% of the day's width, based on at least 3 pixels, and 2
                // pixels tall around the rounded row.
                const double span = std::max(3.0, x(start + MinutesPerDay) - x(start));
                const double middle = x(start + MinutesPerDay / 2.0);
                p.fillRect(QRectF(middle - span * 0.35, std::round(y(*c.lmax)) - 1, span * 0.7, 2),
                           entryColour());
            }
        } else {
            for (int slot = 0; slot < data::SlotsPerDay; ++slot) {
                const double from = start + slot * 10.0;
                if (const auto judged = entryAt(c.judgedEntries, slot))
                    drawBar(from, from + 10, *judged, *judged > c.reference);
            }
            // The Lmax and Leq of the entries as steps, joined where both neighbours hold one.
            for (const auto& [values, colour] :
                 {std::pair{&c.lmaxEntries, entryColour()}, std::pair{&c.leqEntries, line}}) {
                p.setPen(QPen(colour, 1));
                for (int slot = 0; slot < data::SlotsPerDay; ++slot) {
                    const auto v = entryAt(*values, slot);
                    if (!v)
                        continue;
                    const double from = start + slot * 10.0;
                    const double ly = std::round(y(*v));
                    p.drawLine(QPointF(x(from), ly), QPointF(x(from + 10), ly));
                    if (const auto next = entryAt(*values, slot + 1))
                        p.drawLine(QPointF(x(from + 10), ly), QPointF(x(from + 10), std::round(y(*next))));
                }
            }
            // Midnight.
            p.fillRect(QRectF(x(start), plot.top(), 1, plot.height()), QColor(150, 150, 150));
        }
        // The day's reference.
        if (c.reference > 0) {
            const int ry = rowOfDeci(plot, c.reference * 10, top);
            p.fillRect(QRectF(QPointF(x(start), ry), QPointF(x(start + MinutesPerDay), ry + 1)),
                       referenceColour());
        }
    }
    // Restoring removes the clip before the frame, so the frame's edge pixels are drawn.
    p.restore();
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot.adjusted(0, 0, -1, -1));
}

} // namespace

// The axis labels use the axis width for xOfMinute. TimeHistoryLayout gives the axis the same left
// edge and width as both plots, so labels line up with the days above.
void drawLongPeriod(QPainter& p, const QRect& area, const data::LongPeriod& period, const PeriodView& view) {
    const TimeHistoryLayout l = TimeHistoryLayout::of(area);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(area, Qt::white);
    const data::Compliance& j = period.judging;
    // The judged legend names the method and level set for each channel in period.judging.
    for (const bool vibration : {false, true}) {
        const QRect plot = vibration ? l.vibration : l.noise;
        drawChannel(p, plot, period, view, vibration);
        const QString judged = QStringLiteral("判定値 %1")
                                   .arg(vibration ? data::methodTitle(j.vMethod, j.vLevel)
                                                  : data::methodTitle(j.sMethod, j.sLevel));
        drawPlotTitle(p, plot, vibration ? QStringLiteral("振動 dB") : QStringLiteral("騒音 dB(A)"),
                      vibration ? vibrationColour() : noiseColour(),
                      {{judged, barColour(vibration)},
                       {QStringLiteral("Lmax"), entryColour()},
                       {QStringLiteral("Leq"), vibration ? vibrationColour() : noiseColour()},
                       {QStringLiteral("基準値"), referenceColour()}});
    }
    setPixelFont(p, 11);
    p.setPen(Qt::black);
    for (const auto& [minute, text] : periodLabels(period, view, l.axis.width())) {
        drawAxisLabel(p, area, l.axis,
                      l.axis.left() + static_cast<int>(std::lround(xOfMinute(view, l.axis.width(), minute))),
                      text);
    }
    p.restore();
}

// drawLongPeriod fills the whole area white, which covers the image's uninitialised pixels.
QImage longPeriodImage(const QSize& size, const data::LongPeriod& period, const PeriodView& view) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    drawLongPeriod(p, QRect(QPoint(0, 0), size), period, view);
    return image;
}

} // namespace moravel::graph
