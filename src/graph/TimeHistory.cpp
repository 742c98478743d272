/*
 * Draws a day's per-second noise and vibration history, plus scale, colour and layout helpers that
 * the long-period graph uses too. Levels are whole tenths of a decibel. yOfDeci maps them onto a
 * plot from 20 dB at the bottom row to a top given in dB. Times are seconds of the day in a
 * TimeView shaped by zoomed, panned and spanned. drawTimeHistoryPair lays out noise above
 * vibration with TimeHistoryLayout, draws each channel's grid, reference, trace, ten-minute
 * entries, frame and legend, then the time labels. drawTimeHistoryMessage fills the same layout
 * with a text instead.
 */
#include "graph/TimeHistory.h"

#include "common/DateText.h"
#include "data/Levels.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <cmath>

namespace moravel::graph {

// Levels outside 20 dB to the top are clamped to the plot's edges. With a plot at top 0 and height
// 101, and a top of 100 dB, 60 dB has the share (600 − 200) / 800 = 0.5 and lands at y = 100 − 50
// = 50.
double yOfDeci(const QRect& plot, int deci, int top) {
    const int high = top * 10;
    const double share = (std::clamp(deci, 200, high) - 200) / static_cast<double>(high - 200);
    return plot.bottom() - share * (plot.height() - 1);
}

// Rounds to a whole row, so grid lines, reference lines and labels fall on the same pixel.
int rowOfDeci(const QRect& plot, int deci, int top) {
    return static_cast<int>(std::lround(yOfDeci(plot, deci, top)));
}

namespace {

constexpr int LevelLabels = 34; // the level labels' room left of the plots
constexpr int TitleLine = 18;   // a plot's title above it
constexpr int AxisLine = 20;    // the time labels under the plots

} // namespace

// Sets the size in pixels rather than points, so the text fits the fixed pixel room of the layout.
void setPixelFont(QPainter& p, int pixels) {
    QFont font = platform::uiFont();
    font.setPixelSize(pixels);
    p.setFont(font);
}

double xOfSecond(const TimeView& view, int width, double second) {
    return (second - view.first) * width / static_cast<double>(view.length());
}

// With [0, 3600) across 600 pixels, x = 10.5 floors to second 63. The result is clamped into the
// view.
int secondAtX(const TimeView& view, int width, double x) {
    const int s = view.first + static_cast<int>(std::floor(x * view.length() / width));
    return std::clamp(s, view.first, view.last - 1);
}

// The length stays between ShortestView and a whole day. first is rounded, then clamped so the
// view stays inside the day.
TimeView zoomed(const TimeView& view, double factor, double anchor) {
    const int length =
        std::clamp(static_cast<int>(std::lround(view.length() * factor)), ShortestView, data::SecondsPerDay);
    // The anchor keeps its share of the view.
    const double share = (anchor - view.first) / view.length();
    int first = static_cast<int>(std::lround(anchor - share * length));
    first = std::clamp(first, 0, data::SecondsPerDay - length);
    return {first, first + length};
}

// Keeps the length and clamps first so the view stays within the day.
TimeView panned(const TimeView& view, int seconds) {
    const int first = std::clamp(view.first + seconds, 0, data::SecondsPerDay - view.length());
    return {first, first + view.length()};
}

// Builds a view from two ends in either order, each clamped to the day. A span shorter than
// ShortestView is widened to ShortestView around its midpoint, then moved back inside the day if
// needed.
TimeView spanned(int a, int b) {
    const int low = std::clamp(std::min(a, b), 0, data::SecondsPerDay);
    const int high = std::clamp(std::max(a, b), 0, data::SecondsPerDay);
    if (high - low >= ShortestView)
        return {low, high};
    const int first = std::clamp((low + high) / 2 - ShortestView / 2, 0, data::SecondsPerDay - ShortestView);
    return {first, first + ShortestView};
}

// Flooring the start and ceiling the end lets neighbouring columns share a boundary second, so no
// peak falls between them. For [0, 1000) across 300 pixels, column 0 gets [0, 4) and column 1 gets
// [3, 7). Each column covers at least one second.
TimeView columnSeconds(const TimeView& view, int width, int column) {
    // The seconds whose span meets the column [x, x + 1).
    const int from =
        view.first + static_cast<int>(std::floor(static_cast<double>(column) * view.length() / width));
    const int to =
        view.first + static_cast<int>(std::ceil(static_cast<double>(column + 1) * view.length() / width));
    return {from, std::clamp(to, from + 1, std::max(from + 1, view.last))};
}

// One range per pixel column, built from the lowest and highest non-gap seconds it meets. A column
// holding only gaps keeps its default, which the drawing skips. channel.seconds must hold every
// second the columns reach.
std::vector<ColumnRange> columnRanges(const data::RawChannel& channel, const TimeView& view, int width) {
    std::vector<ColumnRange> columns(static_cast<size_t>(std::max(width, 0)));
    if (channel.empty() || width <= 0)
        return columns;
    const std::int16_t* seconds = channel.seconds.data();
    for (int x = 0; x < width; ++x) {
        const TimeView column = columnSeconds(view, width, x);
        const int from = column.first, to = column.last;
        int low = INT16_MAX, high = INT16_MIN;
        for (int s = from; s < to; ++s) {
            const std::int16_t v = seconds[s];
            if (v == data::RawGap)
                continue;
            low = std::min<int>(low, v);
            high = std::max<int>(high, v);
        }
        if (high >= low)
            columns[static_cast<size_t>(x)] = {low, high, true};
    }
    return columns;
}

// Picks the smallest listed step, in seconds, that keeps the labels about 70 pixels apart. An hour
// across 700 pixels allows 10 labels; 5 minutes would give 12, so the result is 600 seconds.
int timeLabelStep(int length, int width) {
    const double most = std::max(1.0, width / 70.0); // labels across the view at most
    for (int step : {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600})
        if (length / step <= most)
            return step;
    return 21600;
}

// When the step is whole minutes, only the first five characters of the second's text are kept.
QString timeLabel(int second, int step) {
    return step % 60 == 0 ? secondOfDayText(second).left(5) : secondOfDayText(second);
}

QColor noiseColour() {
    return {0, 70, 170};
}

QColor vibrationColour() {
    return {0, 120, 60};
}

QColor entryColour() {
    return {240, 140, 40};
}

QColor referenceColour() {
    return {200, 0, 0};
}

// A highest second of 1005 tenths gives (1005 + 99) / 100 * 10 = 110 dB. Anything up to 100.0 dB
// gives 100.
int scaleTop(const data::RawChannel& channel) {
    int highest = 0;
    for (const std::int16_t v : channel.seconds)
        highest = std::max<int>(highest, v);
    // Tenths of a decibel: 100 dB, or the next multiple of 10 dB above the highest second.
    return highest <= 1000 ? 100 : (highest + 99) / 100 * 10;
}

// The plot is filled white first, so the grid starts clean. The 20 dB line is solid because it is
// the plot's bottom row. Labels are right-aligned in a 26-pixel box ending 4 pixels left of the
// plot. save and restore leave the caller's font and pen unchanged.
void drawLevelGrid(QPainter& p, const QRect& plot, int top) {
    p.save();
    p.fillRect(plot, Qt::white);
    // The grid of the graphs: a dashed line every 10 dB, the level labels left of the plot.
    setPixelFont(p, 11);
    for (int db = 20; db <= top; db += 10) {
        const int y = rowOfDeci(plot, db * 10, top);
        if (db == 20) {
            p.fillRect(QRect(plot.left(), y, plot.width(), 1), Qt::black);
        } else {
            // The dashes of the graphs, four pixels on and two off, each filled: a stroked dashed
            // line goes to the painter's thread pool, which costs more than the line.
            for (int x = plot.left(); x <= plot.right(); x += 6)
                p.fillRect(QRect(x, y, std::min(4, plot.right() - x + 1), 1), Qt::black);
        }
        p.setPen(Qt::black);
        p.drawText(QRect(plot.left() - 30, y - 7, 26, 14), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(db));
    }
    p.restore();
}

void drawTimeHistory(QPainter& p, const QRect& plot, const data::RawChannel& channel, const TimeView& view,
                     int reference, const QColor& colour, const std::vector<std::int16_t>& entries, int top) {
    // A top of at least 30 keeps top * 10 − 200 above zero, which yOfDeci divides by. The lambdas
    // below bind this top.
    top = std::max(top, 30);
    auto yOfDeci = [&](const QRect& r, int deci) { return graph::yOfDeci(r, deci, top); };
    auto rowOfDeci = [&](const QRect& r, int deci) { return graph::rowOfDeci(r, deci, top); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    drawLevelGrid(p, plot, top);
    // The reference is drawn before the trace, so the trace lies over it.
    if (reference > 0) {
        p.setPen(QPen(referenceColour(), 1));
        const int y = rowOfDeci(plot, reference * 10);
        p.drawLine(plot.left(), y, plot.right(), y);
    }
    p.setClipRect(plot);
    p.setPen(QPen(colour, 1));
    const int width = plot.width();
    // When there are at least as many seconds as pixels, each column shows its min-to-max range.
    // Otherwise each second is drawn as its own step.
    if (view.length() >= width) {
        const std::vector<ColumnRange> columns = columnRanges(channel, view, width);
        // Each stroke a filled rectangle one pixel wide, drawn on this thread.
        for (int x = 0; x < width; ++x) {
            const ColumnRange& c = columns[static_cast<size_t>(x)];
            if (!c.any)
                continue;
            // The column's rectangle runs from the highest value's row down to the lowest value's
            // row and is at least one pixel tall.
            const int top = static_cast<int>(std::floor(yOfDeci(plot, c.high)));
            const int bottom = static_cast<int>(std::ceil(yOfDeci(plot, c.low)));
            p.fillRect(QRect(plot.left() + x, top, 1, std::max(top, bottom) - top + 1), colour);
        }
    } else if (!channel.empty()) {
        // A second is wider than a pixel: each second a step, joined to the next where both hold one.
        for (int s = view.first; s < view.last; ++s) {
            const std::int16_t v = channel.seconds[static_cast<size_t>(s)];
            if (v == data::RawGap)
                continue;
            const double x0 = plot.left() + xOfSecond(view, width, s);
            const double x1 = plot.left() + xOfSecond(view, width, s + 1);
            const double y = yOfDeci(plot, v);
            p.drawLine(QPointF(x0, y), QPointF(x1, y));
            // The join stops at the view's last second, so it never reads past the view.
            if (s + 1 < view.last && channel.seconds[static_cast<size_t>(s) + 1] != data::RawGap)
                p.drawLine(QPointF(x1, y),
                           QPointF(x1, yOfDeci(plot, channel.seconds[static_cast<size_t>(s) + 1])));
        }
    }
    // The day file's entries: each ten minutes a step at its level, joined to the next one.
    if (entries.size() == static_cast<size_t>(data::SlotsPerDay)) {
        p.setPen(QPen(entryColour(), 1));
        const int firstSlot = view.first / data::SecondsPerSlot;
        const int lastSlot = std::min(data::SlotsPerDay - 1, (view.last - 1) / data::SecondsPerSlot);
        for (int i = firstSlot; i <= lastSlot; ++i) {
            const std::int16_t v = entries[static_cast<size_t>(i)];
            if (v == data::RawGap)
                continue;
            const double x0 = plot.left() + xOfSecond(view, width, i * data::SecondsPerSlot);
            const double x1 = plot.left() + xOfSecond(view, width, (i + 1) * data::SecondsPerSlot);
            const double y = std::round(yOfDeci(plot, v));
            p.drawLine(QPointF(x0, y), QPointF(x1, y));
            if (i + 1 < data::SlotsPerDay && entries[static_cast<size_t>(i) + 1] != data::RawGap)
                p.drawLine(QPointF(x1, y),
                           QPointF(x1, std::round(yOfDeci(plot, entries[static_cast<size_t>(i) + 1]))));
        }
    }
    // Clipping is switched off so the frame's edge pixels show.
    p.setClipping(false);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot.adjusted(0, 0, -1, -1));
    p.restore();
}

// Leaves LevelLabels pixels for the level labels on the left and 10 on the right, with each plot
// at least 60 wide and 40 tall. An 800×400 area at the origin gives width 756 and height (400 − 36
// − 20 − 4) / 2 = 170. Noise spans rows 18–187, vibration 206–375 and the axis 376–395.
TimeHistoryLayout TimeHistoryLayout::of(const QRect& area) {
    const int left = area.left() + LevelLabels;
    const int width = std::max(60, area.width() - LevelLabels - 10);
    const int height = std::max(40, (area.height() - 2 * TitleLine - AxisLine - 4) / 2);
    TimeHistoryLayout l;
    l.noise = QRect(left, area.top() + TitleLine, width, height);
    l.vibration = QRect(left, l.noise.bottom() + 1 + TitleLine, width, height);
    l.axis = QRect(left, l.vibration.bottom() + 1, width, AxisLine);
    return l;
}

// The title goes on the left in the channel's colour. The legend is laid out right to left from
// the title's right edge: each text, then a 14-pixel swatch 4 pixels before it, then a 10-pixel
// gap. Walking the list backwards keeps the given order from left to right. The painter's font
// stays at 12 pixels.
void drawPlotTitle(QPainter& p, const QRect& plot, const QString& text, const QColor& colour,
                   const QList<std::pair<QString, QColor>>& legend) {
    setPixelFont(p, 12);
    const QRect title(plot.left(), plot.top() - TitleLine, plot.width(), TitleLine);
    p.setPen(colour);
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, text);
    const QFontMetrics metrics(p.font());
    int x = title.right();
    for (auto line = legend.crbegin(); line != legend.crend(); ++line) {
        const int w = metrics.horizontalAdvance(line->first);
        x -= w;
        p.setPen(Qt::black);
        p.drawText(QRect(x, title.top(), w, TitleLine), Qt::AlignLeft | Qt::AlignVCenter, line->first);
        x -= 18;
        p.fillRect(QRect(x, title.center().y(), 14, 2), line->second);
        x -= 10;
    }
}

// Draws a 4-pixel tick, then an 80-pixel text box centred on x, clamped inside the area. When the
// clamp moves the box, the text is aligned to the edge it was pushed from. An x 10 pixels from the
// area's left gives left-aligned text 3 pixels in.
void drawAxisLabel(QPainter& p, const QRect& area, const QRect& axis, int x, const QString& text) {
    p.drawLine(x, axis.top(), x, axis.top() + 3);
    // A label at an end of the axis stays within the area.
    const int left = std::clamp(x - 40, area.left() + 3, area.right() - 2 - 80);
    const Qt::Alignment align = left == x - 40  ? Qt::AlignHCenter
                                : left > x - 40 ? Qt::AlignLeft
                                                : Qt::AlignRight;
    p.drawText(QRect(left, axis.top() + 4, 80, 14), align | Qt::AlignTop, text);
}

void drawTimeHistoryPair(QPainter& p, const QRect& area, const data::RawDay& day, const TimeView& view,
                         int noiseReference, int vibrationReference) {
    const TimeHistoryLayout l = TimeHistoryLayout::of(area);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(area, Qt::white);
    const struct {
        QRect plot;
        const data::RawChannel* channel;
        const std::vector<std::int16_t>* entries;
        int reference;
        QColor colour;
        const char* title;
        const char* entry;
    } parts[2] = {
        {l.noise, &day.s, &day.sEntries, noiseReference, noiseColour(), "騒音 dB(A)", "日データ L05"},
        {l.vibration, &day.v, &day.vEntries, vibrationReference, vibrationColour(), "振動 dB",
         "日データ L10"},
    };
    // Each channel is scaled by its own highest second. A channel with no seconds shows its reason
    // text in the middle of its plot.
    for (const auto& part : parts) {
        drawTimeHistory(p, part.plot, *part.channel, view, part.reference, part.colour, *part.entries,
                        scaleTop(*part.channel));
        // The legend of the lines: the seconds, the day file's entry, the reference.
        drawPlotTitle(p, part.plot, QString::fromUtf8(part.title), part.colour,
                      {{QStringLiteral("毎秒の値"), part.colour},
                       {QString::fromUtf8(part.entry), entryColour()},
                       {QStringLiteral("基準値"), referenceColour()}});
        if (part.channel->empty()) {
            p.setPen(Qt::black);
            p.drawText(part.plot, Qt::AlignCenter | Qt::TextWordWrap, part.channel->reason);
        }
    }
    // The time labels under the vibration plot.
    setPixelFont(p, 11);
    p.setPen(Qt::black);
    const int step = timeLabelStep(view.length(), l.axis.width());
    // Labels start at the first multiple of the step at or after view.first and include view.last.
    for (int t = (view.first + step - 1) / step * step; t <= view.last; t += step) {
        drawAxisLabel(p, area, l.axis,
                      l.axis.left() + static_cast<int>(std::lround(xOfSecond(view, l.axis.width(), t))),
                      timeLabel(t, step));
    }
    p.restore();
}

void drawTimeHistoryMessage(QPainter& p, const QRect& area, const QString& why) {
    const TimeHistoryLayout l = TimeHistoryLayout::of(area);
    p.save();
    p.fillRect(area, Qt::white);
    // The frame covers both plots and the title strip between them, so the message is centred in
    // the graph's space.
    const QRect frame = l.noise.united(l.vibration);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    setPixelFont(p, 13);
    p.drawText(frame.adjusted(10, 0, -10, 0), Qt::AlignCenter | Qt::TextWordWrap, why);
    p.restore();
}

} // namespace moravel::graph
