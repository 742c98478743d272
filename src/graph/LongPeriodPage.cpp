/*
 * Shows a long period as one time axis drawn by drawLongPeriod, with the period's note and a
 * readout line above it. m_view is the span of minutes in sight, and every change to it goes
 * through setView, which clamps it to the period and refreshes the readout and the paint. The
 * wheel, the keys and drags build new views from the current one with zoomedPeriod, pannedPeriod
 * and wholePeriod. Mouse moves keep the cursor's x for the readout and the cursor line, and a
 * double click turns x back into a date for dayChosen.
 */
#include "graph/LongPeriodPage.h"

#include "graph/TimeHistory.h"
#include "widgets/Widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace moravel::graph {

namespace {

constexpr int GraphTop = 62; // below the period's line and the readout

// The first arg fills %1 and %2 with the period's bounds; the day count, measured days and
// unreadable days then fill %3 to %5 in order.
QString periodNote(const data::LongPeriod& p) {
    return QStringLiteral("%1～%2　%3日　測定日 %4日　読めない日 %5日　"
                          "ホイールで拡大・縮小、ドラッグで移動、ダブルクリックでその日を開きます。")
        .arg(p.first.toString(QStringLiteral("yyyy/MM/dd")), p.last.toString(QStringLiteral("yyyy/MM/dd")))
        .arg(p.days.size())
        .arg(p.measured)
        .arg(p.damaged);
}

} // namespace

// Strong focus lets the keys reach the graph, and mouse tracking delivers moves with no button
// pressed; clear starts the page with no period.
LongPeriodPage::LongPeriodPage(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_note = widgets::makeLabel(this, "LbPeriodNote", QString(), QRect(8, 6, 900, 26), 13);
    m_readout = widgets::makeLabel(this, "PeriodReadout", QString(), QRect(8, 34, 980, 24), 14);
    clear(QString());
}

void LongPeriodPage::showLoading(const QString& what) {
    m_note->setText(what);
}

void LongPeriodPage::showPeriod(const data::LongPeriod& period) {
    // same is computed before m_period is overwritten, so it compares the new period's bounds with
    // the old one's; matching bounds keep the current zoom and pan.
    const bool same = m_period && m_period->first == period.first && m_period->last == period.last;
    m_period = period;
    if (!same)
        m_view = wholePeriod(days());
    m_note->setText(periodNote(period));
    updateReadout();
    update();
}

void LongPeriodPage::clear(const QString& why) {
    m_period.reset();
    m_why = why;
    m_note->setText(why);
    m_readout->clear();
    update();
}

// Without a period this returns 1, so the clamps in setView always have at least a one-day range.
int LongPeriodPage::days() const {
    return m_period ? static_cast<int>(m_period->days.size()) : 1;
}

QString LongPeriodPage::note() const {
    return m_note->text();
}

// Length is clamped between one day and the whole period, then first is clamped so the view ends
// inside it. Example: on a 3-day period a 5-day view becomes all 3 days from minute 0, and a
// half-day view grows to one day, with its start moved back if it would run past the end.
void LongPeriodPage::setView(const PeriodView& view) {
    const qint64 total = days() * MinutesPerDay;
    const qint64 length = std::clamp<qint64>(view.length(), MinutesPerDay, total);
    const qint64 first = std::clamp<qint64>(view.first, 0, total - length);
    m_view = {first, first + length};
    updateReadout();
    update();
}

// The area stays at least 200 x 160 even when the page is smaller.
QRect LongPeriodPage::graphArea() const {
    return {4, GraphTop, std::max(200, width() - 8), std::max(160, height() - GraphTop - 4)};
}

QRect LongPeriodPage::noisePlot() const {
    return TimeHistoryLayout::of(graphArea()).noise;
}

// Converts a page x to the minute under it, measured from the noise plot's left edge.
double LongPeriodPage::minuteAt(double x) const {
    return static_cast<double>(minuteAtX(m_view, noisePlot().width(), x - noisePlot().left()));
}

QString LongPeriodPage::readout() const {
    if (!m_period || !m_cursorX)
        return QString();
    return periodReadout(*m_period, minuteAtX(m_view, noisePlot().width(), *m_cursorX),
                         m_view.showsEntries());
}

void LongPeriodPage::updateReadout() {
    m_readout->setText(readout());
}

void LongPeriodPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect area = graphArea();
    if (!m_period || m_period->days.isEmpty()) {
        drawTimeHistoryMessage(p, area, m_why);
        return;
    }
    drawLongPeriod(p, area, *m_period, m_view);
    const TimeHistoryLayout l = TimeHistoryLayout::of(area);
    // m_cursorX is kept relative to the noise plot, so the line stands at the same offset from the
    // left edge of both plots.
    if (m_cursorX) {
        for (const QRect& plot : {l.noise, l.vibration}) {
            p.setPen(QPen(QColor(120, 0, 120), 1));
            const int x = plot.left() + static_cast<int>(std::floor(*m_cursorX));
            p.drawLine(x, plot.top(), x, plot.bottom());
        }
    }
    if (hasFocus()) {
        // The keyboard reaches the graph: ←/→, +/−, Home.
        p.setPen(QPen(QColor(255, 179, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area.adjusted(1, 1, -1, -1));
    }
}

void LongPeriodPage::wheelEvent(QWheelEvent* event) {
    // A forward turn (positive y delta) uses factor 0.8; any other delta, including 0, uses 1.25,
    // around the minute under the pointer.
    setView(zoomedPeriod(m_view, event->angleDelta().y() > 0 ? 0.8 : 1.25, minuteAt(event->position().x()),
                         days()));
    event->accept();
}

void LongPeriodPage::mousePressEvent(QMouseEvent* event) {
    // Any button takes the focus so the keys work after a click; only the left button starts a
    // drag, which records the press x and the view at that moment.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_dragX = event->position().x();
    m_dragView = m_view;
}

void LongPeriodPage::mouseMoveEvent(QMouseEvent* event) {
    const double x = event->position().x();
    const QRect plot = noisePlot();
    if (x >= plot.left() && x <= plot.right() && m_period)
        m_cursorX = x - plot.left();
    else
        m_cursorX.reset();
    if (m_dragging) {
        // The pan is measured from the view at the press rather than from the last move, so
        // rounding does not build up. Example: a 2880-minute view on a 960-pixel plot dragged 96
        // pixels right gives -96 · 2880 / 960 = -288 minutes.
        const double minutes = (m_dragX - x) * static_cast<double>(m_dragView.length()) / plot.width();
        setView(pannedPeriod(m_dragView, std::llround(minutes), days()));
    } else {
        updateReadout();
        update();
    }
}

void LongPeriodPage::mouseReleaseEvent(QMouseEvent*) {
    m_dragging = false;
}

void LongPeriodPage::mouseDoubleClickEvent(QMouseEvent* event) {
    const QRect l =
        TimeHistoryLayout::of(graphArea()).noise.united(TimeHistoryLayout::of(graphArea()).vibration);
    if (!m_period || !l.contains(event->position().toPoint()))
        return;
    // The whole minutes divided by MinutesPerDay give the day's offset from the first date; a day
    // with no entry, not recorded or damaged emits nothing.
    const QDate day =
        m_period->first.addDays(static_cast<qint64>(minuteAt(event->position().x())) / MinutesPerDay);
    const data::PeriodDay* d = m_period->day(day);
    if (d && d->s.mark != data::DayMark::NotRecorded && d->s.mark != data::DayMark::Damaged)
        emit dayChosen(day);
}

void LongPeriodPage::keyPressEvent(QKeyEvent* event) {
    // A pan step is a tenth of the view, at least 10 minutes: 144 for a 1440-minute view, 10 for a
    // 60-minute one. + and − zoom around the view's middle.
    const qint64 tenth = std::max<qint64>(10, m_view.length() / 10);
    const double middle = static_cast<double>(m_view.first) + static_cast<double>(m_view.length()) / 2;
    switch (event->key()) {
    case Qt::Key_Left:
        setView(pannedPeriod(m_view, -tenth, days()));
        break;
    case Qt::Key_Right:
        setView(pannedPeriod(m_view, tenth, days()));
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setView(zoomedPeriod(m_view, 0.5, middle, days()));
        break;
    case Qt::Key_Minus:
        setView(zoomedPeriod(m_view, 2.0, middle, days()));
        break;
    case Qt::Key_Home:
        setView(wholePeriod(days()));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Repaints so the focus frame in paintEvent appears or goes away.
void LongPeriodPage::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void LongPeriodPage::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace moravel::graph
