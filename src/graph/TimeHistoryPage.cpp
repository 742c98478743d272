/*
 * Shows the raw seconds of one day out of a source of days, both channels on one time axis, with
 * the marked interval's statistics in a panel beside them. showCard or setSource hands the days to
 * showDay, which drops all state of the day before and sets m_wanted; startLoading runs from
 * showDay when the page is visible, or later from showEvent, and loaded() takes the day, applies a
 * view and selection left by showAt and emits dayShown. The wheel, mouse and keys change m_view,
 * m_cursor and m_selection, and updateTexts rebuilds the readout, the panel and the buttons from
 * them. Saving writes the marked seconds of each channel file the card holds as CSV.
 */
#include "graph/TimeHistoryPage.h"

#include "common/DateText.h"
#include "common/Errors.h"
#include "export/Csv.h"
#include "platform/Files.h"
#include "platform/TextFile.h"
#include "widgets/Application.h"
#include "widgets/Dialogs.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <cmath>

namespace moravel::graph {

using widgets::Answer;
using widgets::dialogs;

namespace {

// In pixels; graphArea leaves this much room on the right, and resizeEvent puts the panel there.
constexpr int PanelWidth = 250; // the statistics beside the graphs
constexpr int GraphTop = 62;    // below the day and the readout
// Pixels along x only: a release less than 3 pixels to either side of the press is a click,
// however far the mouse went up or down.
constexpr int Click = 3;        // a press and release this close together is a click, not a drag

// An empty channel and a gap second both read as the dash; `second` indexes the seconds directly,
// so callers must pass a second of the day.
QString levelAt(const data::RawChannel& c, int second) {
    if (c.empty())
        return QStringLiteral("－");
    const std::int16_t v = c.seconds[static_cast<size_t>(second)];
    return v == data::RawGap ? QStringLiteral("－") : data::deciText(v);
}

// Turns the clock text ("10:42:00") into "104200" for use in the CSV file names.
QString compactClock(int second) {
    return secondOfDayText(second).remove(u':');
}

} // namespace

TimeHistoryPage::TimeHistoryPage(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Tracking makes mouseMoveEvent run with no button held, so the cursor line and the readout
    // follow the mouse.
    setMouseTracking(true);
    m_days = widgets::make<QComboBox>(this, "CbRawDay", QRect(8, 6, 170, 26));
    // setSource enables it only for a period of more than one day.
    m_days->setEnabled(false);
    m_dayNote = widgets::makeLabel(this, "LbRawDay", QString(), QRect(186, 6, 500, 26), 13);
    m_readout = widgets::makeLabel(this, "Readout", QString(), QRect(8, 34, 700, 24), 14);
    m_statistics = new QPlainTextEdit(this);
    m_statistics->setObjectName(QStringLiteral("IntervalStatistics"));
    m_statistics->setReadOnly(true);
    m_statistics->setTabChangesFocus(true);
    // Both buttons are placed properly by resizeEvent; the rectangle here is only their starting
    // size.
    m_copy = widgets::makeButton(this, "BtRawCopy", QStringLiteral("コピー"), QRect(0, 0, 100, 28), 14);
    m_save = widgets::makeButton(this, "BtRawCsvSave", QStringLiteral("CSV保存"), QRect(0, 0, 100, 28), 14);
    connect(m_copy, &QPushButton::clicked, this, [this] { copyStatistics(); });
    connect(m_save, &QPushButton::clicked, this, [this] { widgets::guarded([&] { saveSelectionAsCsv(); }); });
    connect(m_days, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Skipping the day already at m_index keeps a repeated choice from reading the day again
        // and throwing away the user's view and interval.
        if (index >= 0 && index != m_index)
            showDay(index);
    });
    // The page itself sits between the day choice and the panel, so Tab brings the keyboard to the
    // graph.
    setTabOrder(m_days, this);
    setTabOrder(this, m_statistics);
    setTabOrder(m_statistics, m_copy);
    setTabOrder(m_copy, m_save);
    // With no interval yet, this puts the hint into the panel and disables both buttons.
    updateTexts();
}

TimeHistoryPage::~TimeHistoryPage() = default;

void TimeHistoryPage::showCard(const data::CardView& view) {
    // The seconds do not change with the levels or the window chosen.
    if (!view.loaded)
        return;
    const data::Selection& selection = view.choices.selection;
    // In month mode the days run from `first` to `last`, never before `first`: first 3 and last 1
    // give the single day 3. In day mode both are the one chosen day.
    const int first = selection.monthMode ? selection.first : selection.day;
    const int last = selection.monthMode ? std::max(selection.first, selection.last) : selection.day;
    if (first < 0 || last >= selection.catalogue.size()) {
        clear(QStringLiteral("日を選ぶと、その日の生データ（毎秒の値）を表示します。"));
        return;
    }
    // The page reads the seconds itself when it is shown: here it only learns the days.
    TimeHistorySource source;
    source.card = selection.card;
    source.period = selection.monthMode;
    for (int i = first; i <= last; ++i) {
        source.stems.append(selection.catalogue[i]);
        source.dayTexts.append(selection.text(i));
    }
    // QString::toInt gives 0 for a text that is no number.
    source.noiseReference = view.sReference.toInt();
    source.vibrationReference = view.vReference.toInt();
    setSource(source);
}

void TimeHistoryPage::clearCard(const data::DisplayChoices&) {
    clear(QStringLiteral("データを読み込めなかったため、生データを表示しません。"));
}

void TimeHistoryPage::setSource(const TimeHistorySource& source) {
    m_source = source;
    // -1 marks that no day is shown until showDay sets it; the combo's signals are blocked while
    // it is refilled, so the refill calls no showDay.
    m_index = -1;
    {
        const QSignalBlocker block(m_days);
        widgets::fillCombo(m_days, source.dayTexts);
    }
    // In day mode or with one day there is nothing to choose, so the combo stays disabled.
    m_days->setEnabled(source.period && source.stems.size() > 1);
    if (source.stems.isEmpty()) {
        clear(QStringLiteral("日を選ぶと、その日の生データ（毎秒の値）を表示します。"));
        return;
    }
    showDay(0);
}

void TimeHistoryPage::showDay(int index) {
    if (index < 0 || index >= m_source.stems.size())
        return;
    m_index = index;
    {
        const QSignalBlocker block(m_days);
        m_days->setCurrentIndex(index);
    }
    // Cancelled before the state is reset, so that a read of the previous day cannot hand its day
    // to loaded() afterwards.
    m_reading.cancel();
    m_day = data::RawDay();
    m_why = QStringLiteral("生データを読み込んでいます…");
    m_selection.reset();
    m_anchor.reset();
    m_cursor.reset();
    m_view = TimeView{};
    // showAt sets m_pending after calling this, so only a view waiting for an earlier day is
    // dropped here.
    m_pending.reset();
    // When the page is hidden, showEvent starts the read once it is shown.
    m_wanted = true;
    m_loading = false;
    updateTexts();
    if (isVisible())
        startLoading();
    update();
}

void TimeHistoryPage::showEventAt(const QString& stem, int first, int last) {
    // Four times the event, at least 120 seconds: an event of 30 seconds gives 120, one of 60
    // gives 240. The zoom starts from the whole day, so the event's middle keeps the place across
    // the width it had on the whole day.
    const int length = std::max(120, 4 * (last - first));
    const int middle = (first + last) / 2;
    showAt(stem, zoomed(TimeView{}, double(length) / data::SecondsPerDay, middle), TimeView{first, last});
}

void TimeHistoryPage::showAt(const QString& stem, const TimeView& view, const TimeView& selection) {
    const int index = static_cast<int>(m_source.stems.indexOf(stem));
    // A stem not among the source's days is ignored.
    if (index < 0)
        return;
    // Until the day at `stem` is in memory the view and the selection wait in m_pending for
    // loaded(); showDay is called first because it clears m_pending.
    if (index != m_index || m_loading || m_wanted || m_day.stem != stem) {
        if (index != m_index)
            showDay(index);
        m_pending = std::pair{view, selection};
        return;
    }
    m_view = view;
    // The cursor is set before setSelection, whose updateTexts then shows the readout of the
    // interval's first second.
    cursorAt(selection.first);
    setSelection(selection);
}

void TimeHistoryPage::cursorAt(int second) {
    const int width = noisePlot().width();
    // The middle of the second (+0.5) puts the cursor in the column at that second's centre, where
    // a second spans several pixels; a second outside the view gives a column outside [0, width),
    // and the cursor goes.
    const int column = static_cast<int>(std::floor(xOfSecond(m_view, width, second + 0.5)));
    if (column >= 0 && column < width)
        m_cursor = column;
    else
        m_cursor.reset();
}

void TimeHistoryPage::clear(const QString& why) {
    m_reading.cancel();
    // The source goes too, so the combo empties and a later showAt finds no day.
    m_source = TimeHistorySource();
    m_index = -1;
    {
        const QSignalBlocker block(m_days);
        widgets::fillCombo(m_days, {});
    }
    m_days->setEnabled(false);
    m_wanted = false;
    m_loading = false;
    m_day = data::RawDay();
    m_why = why;
    m_selection.reset();
    m_anchor.reset();
    m_cursor.reset();
    m_view = TimeView{};
    updateTexts();
    update();
    // Emitted with no day as well: listeners learn that the page now says why it shows none.
    emit dayShown();
}

void TimeHistoryPage::startLoading() {
    m_wanted = false;
    m_loading = true;
    // Card and stem are captured as copies, so the reading never touches the page's members away
    // from the user-interface thread.
    const data::CardSource card = m_source.card;
    const QString stem = m_source.stems[m_index];
    // The card may be slow (a network mount): the day is read beside the user-interface thread,
    // which goes on drawing and answering meanwhile. A later day or clear() cancels the reading.
    m_reading.run<data::RawDay>(
        [card, stem] {
            data::RawDay day;
            try {
                // The entries are read onto the same day after its seconds; a failure of either
                // replaces the whole day by an empty one, so its seconds are not shown either.
                day = data::loadRawDay(card, stem);
                data::loadDayFileEntries(card, day);
            } catch (const std::exception& e) {
                day = data::RawDay();
                day.stem = stem;
                // Both channels carry the same reason, which loaded() then shows.
                day.s.reason = day.v.reason =
                    QStringLiteral("生データを読み込めません：%1").arg(QString::fromStdString(e.what()));
            }
            return day;
        },
        [this](data::RawDay& day) { loaded(day); });
}

void TimeHistoryPage::loaded(const data::RawDay& day) {
    m_loading = false;
    m_day = day;
    // A view and an interval asked for by showAt while the day was being read take effect now that
    // the plots have a day.
    if (m_pending) {
        m_view = m_pending->first;
        m_selection = m_pending->second;
        cursorAt(m_selection->first);
        m_pending.reset();
    }
    m_why.clear();
    // Both files missing names the two files; otherwise the reason of a channel that is not
    // missing is shown, so a missing noise file with an unreadable vibration file shows the
    // vibration file's reason.
    if (day.empty())
        m_why = day.s.missing && day.v.missing
                    ? QStringLiteral("この日の生データ（%1.LA、%1.LV）がありません。").arg(day.stem)
                    : QStringLiteral("この日の生データを読み込めません：%1")
                          .arg(day.s.missing ? day.v.reason : day.s.reason);
    updateTexts();
    update();
    emit dayShown();
}

QString TimeHistoryPage::message() const {
    // Empty while a day is shown, even after a message was set.
    return m_day.empty() ? m_why : QString();
}

void TimeHistoryPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a day still wanted is read, so showing the page again after a read does not read it
    // once more.
    if (m_wanted && m_index >= 0)
        startLoading();
}

void TimeHistoryPage::setView(const TimeView& view) {
    m_view = view;
    update();
}

void TimeHistoryPage::setSelection(const TimeView& selection) {
    m_selection = selection;
    updateTexts();
    update();
}

QRect TimeHistoryPage::graphArea() const {
    // At least 200 by 160 pixels; a page 1000×600 gives {4, 62, 734, 534}.
    return {4, GraphTop, std::max(200, width() - PanelWidth - 16), std::max(160, height() - GraphTop - 4)};
}

QRect TimeHistoryPage::noisePlot() const {
    return TimeHistoryLayout::of(graphArea()).noise;
}

QRect TimeHistoryPage::vibrationPlot() const {
    return TimeHistoryLayout::of(graphArea()).vibration;
}

QRect TimeHistoryPage::timeAxis() const {
    return TimeHistoryLayout::of(graphArea()).axis;
}

int TimeHistoryPage::secondAt(double x) const {
    // `x` is in page coordinates; the noise plot's columns stand for the columns of both plots.
    return secondAtX(m_view, noisePlot().width(), x - noisePlot().left());
}

std::optional<int> TimeHistoryPage::cursorSecond() const {
    if (!m_cursor)
        return std::nullopt;
    return secondAtX(m_view, noisePlot().width(), *m_cursor);
}

QString TimeHistoryPage::readout() const {
    if (!m_cursor)
        return QString();
    const TimeView column = columnSeconds(m_view, noisePlot().width(), *m_cursor);
    // At most one second in the column: that second's two levels. A whole day of 86400 seconds
    // over 720 columns puts 120 seconds in each.
    if (column.length() <= 1)
        return QStringLiteral("%1　騒音 %2 dB(A)　振動 %3 dB")
            .arg(secondOfDayText(column.first), levelAt(m_day.s, column.first),
                 levelAt(m_day.v, column.first));
    // The column draws the range of its seconds: its top is the highest of them.
    auto highest = [&](const data::RawChannel& c, const char* unit) {
        const data::IntervalStats st = data::intervalStats(c, column.first, column.last);
        if (st.valid == 0)
            return QStringLiteral("－");
        return QStringLiteral("%1 %2（%3）")
            .arg(data::deciText(st.lmax), QLatin1String(unit), secondOfDayText(st.lmaxAt));
    };
    return QStringLiteral("%1–%2　騒音 最大 %3　振動 最大 %4")
        .arg(secondOfDayText(column.first), secondOfDayText(column.last - 1), highest(m_day.s, "dB(A)"),
             highest(m_day.v, "dB"));
}

QString TimeHistoryPage::statisticsText() const {
    // Without an interval the panel shows how to mark one.
    if (!m_selection)
        return QStringLiteral("Shift＋ドラッグ、または2回のクリックで区間を選ぶと、その統計を表示します。");
    const TimeView& s = *m_selection;
    // The interval is [first, last), so the end shown is the second after the last one marked:
    // {36000, 36030} gives 10:00:00 – 10:00:30 (30 seconds).
    QString text = QStringLiteral("%1 – %2（%3秒）\n")
                       .arg(secondOfDayText(s.first), secondOfDayText(s.last))
                       .arg(s.length());
    const std::pair<const data::RawChannel*, const char*> channels[] = {{&m_day.s, "騒音 dB(A)"},
                                                                        {&m_day.v, "振動 dB"}};
    for (const auto& [channel, title] : channels) {
        const data::IntervalStats st = data::intervalStats(*channel, s.first, s.last);
        text += u'\n' + QString::fromUtf8(title) + u'\n';
        // A channel without a valid second in the interval says so, and the other channel is still
        // listed.
        if (st.valid == 0) {
            text += QStringLiteral("有効な値なし\n");
            continue;
        }
        // The first .arg fills %1 and the eight texts then fill %2 to %9; Lmin needs a placeholder
        // of its own and is added on its own line below.
        text += QStringLiteral(
                    "有効秒数 %1\nLeq  %2\nLmax %3（%4）\nL05  %5\nL10  %6\nL50  %7\nL90  %8\nL95  %9\n")
                    .arg(st.valid)
                    .arg(data::deciText(st.leq), data::deciText(st.lmax), secondOfDayText(st.lmaxAt),
                         data::deciText(st.l05), data::deciText(st.l10), data::deciText(st.l50),
                         data::deciText(st.l90), data::deciText(st.l95));
        text += QStringLiteral("Lmin %1\n").arg(data::deciText(st.lmin));
    }
    return text;
}

void TimeHistoryPage::updateTexts() {
    m_readout->setText(readout());
    const QString statistics = statisticsText();
    // setPlainText resets the panel's scroll and text cursor, so it is called only when the text
    // really changes, not on every mouse move.
    if (m_statistics->toPlainText() != statistics)
        m_statistics->setPlainText(statistics);
    m_copy->setEnabled(m_selection.has_value());
    // Saving needs a day that has been read, besides the interval; copying needs only the
    // interval.
    m_save->setEnabled(m_selection.has_value() && !m_loading && !m_day.empty());
    QString note;
    // The note is only for a period: m_index 2 reads as day 3 of the period.
    if (m_index >= 0 && m_source.period) {
        note = m_index > 0 ? QStringLiteral("期間の%1日目を表示しています。").arg(m_index + 1)
               : m_source.stems.size() > 1
                   ? QStringLiteral("期間の最初の日を表示しています。ほかの日は左で選べます。")
                   : QStringLiteral("期間の最初の日を表示しています。");
    }
    m_dayNote->setText(note);
}

void TimeHistoryPage::resizeEvent(QResizeEvent*) {
    const QRect g = graphArea();
    m_readout->setGeometry(8, 34, g.width(), 24);
    m_dayNote->setGeometry(186, 6, g.width() - 182, 26);
    const int x = g.right() + 8;
    // The panel runs from the top of the page to 44 pixels above its bottom, where the two buttons
    // stand.
    m_statistics->setGeometry(x, 6, PanelWidth, height() - 6 - 44);
    m_copy->setGeometry(x, height() - 34, 100, 28);
    m_save->setGeometry(x + 110, height() - 34, 120, 28);
}

void TimeHistoryPage::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so that paintEvent draws the focus frame, or leaves it out.
    update();
}

void TimeHistoryPage::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void TimeHistoryPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect area = graphArea();
    // Without a day only the reason is drawn: no interval, cursor or focus frame.
    if (m_day.empty()) {
        drawTimeHistoryMessage(p, area, m_why);
        return;
    }
    drawTimeHistoryPair(p, area, m_day, m_view, m_source.noiseReference, m_source.vibrationReference);
    for (const QRect& plot : {noisePlot(), vibrationPlot()}) {
        p.save();
        // Clipped to each plot, so an interval or cursor partly outside the view is cut at the
        // plot's edges.
        p.setClipRect(plot);
        if (m_selection) {
            const double x0 = plot.left() + xOfSecond(m_view, plot.width(), m_selection->first);
            const double x1 = plot.left() + xOfSecond(m_view, plot.width(), m_selection->last);
            // The band is drawn over both plots, after the plots themselves, and half transparent
            // so the levels show through it.
            p.fillRect(QRectF(QPointF(x0, plot.top()), QPointF(x1, plot.bottom())), QColor(255, 170, 0, 60));
        }
        if (m_cursor) {
            // In the column under the cursor, or in the middle of its second where a second is wider.
            const int second = secondAtX(m_view, plot.width(), *m_cursor);
            const int x = m_view.length() >= plot.width()
                              ? plot.left() + *m_cursor
                              : plot.left() + static_cast<int>(xOfSecond(m_view, plot.width(), second + 0.5));
            p.setPen(QPen(QColor(120, 0, 120), 1));
            p.drawLine(x, plot.top(), x, plot.bottom());
        }
        p.restore();
    }
    // While a drag along the time labels goes on, its range is shaded over the axis.
    if (m_drag == Drag::Zoom) {
        const QRect axis = timeAxis();
        p.fillRect(QRectF(QPointF(std::min(m_dragX, m_dragToX), axis.top()),
                          QPointF(std::max(m_dragX, m_dragToX), axis.bottom())),
                   QColor(0, 90, 200, 80));
    }
    if (hasFocus()) {
        // The keyboard reaches the graph: ←/→, +/−, Home, Esc.
        QPen focus(QColor(255, 179, 0), 2);
        p.setPen(focus);
        p.setBrush(Qt::NoBrush);
        p.drawRect(area.adjusted(1, 1, -1, -1));
    }
}

void TimeHistoryPage::wheelEvent(QWheelEvent* event) {
    const QRect plot = noisePlot();
    // The anchor is the second under the mouse: a view of [0, 86400) over 720 pixels with the
    // mouse 360 pixels into the plot gives 43200.
    const double anchor = m_view.first + (event->position().x() - plot.left()) * m_view.length() /
                                             static_cast<double>(plot.width());
    // Turning the wheel away from the user (positive y) zooms in by 0.8; any other delta zooms out
    // by 1.25.
    setView(zoomed(m_view, event->angleDelta().y() > 0 ? 0.8 : 1.25, anchor));
    event->accept();
}

void TimeHistoryPage::mousePressEvent(QMouseEvent* event) {
    // Focus comes first, so even a press of another button brings the keys to the graph.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    m_dragX = m_dragToX = at.x();
    // A pan is always measured from the view at the press, so rounding does not add up over many
    // moves.
    m_dragView = m_view;
    const QRect axis = timeAxis();
    // A press on the time labels zooms even with Shift held.
    if (at.y() >= axis.top() && at.y() <= axis.bottom() && at.x() >= axis.left() && at.x() <= axis.right())
        m_drag = Drag::Zoom;
    else if (event->modifiers() & Qt::ShiftModifier)
        m_drag = Drag::Mark;
    else
        m_drag = Drag::Pan;
    if (m_drag == Drag::Mark) {
        // Marking starts on the pressed second alone and drops the first of two clicks.
        const int s = secondAt(at.x());
        m_anchor.reset();
        setSelection({s, s + 1});
    }
}

void TimeHistoryPage::mouseMoveEvent(QMouseEvent* event) {
    const double x = event->position().x();
    const QRect plot = noisePlot();
    // The cursor follows x anywhere over the plots' width, also over the vibration plot and the
    // time labels, but only while a day is shown.
    if (x >= plot.left() && x <= plot.right() && !m_day.empty())
        m_cursor = static_cast<int>(std::floor(x - plot.left()));
    else
        m_cursor.reset();
    m_dragToX = x;
    if (m_drag == Drag::Mark) {
        const int a = secondAt(m_dragX);
        const int b = secondAt(x);
        // Both ends are marked: seconds 10 and 7 give {7, 11}.
        m_selection = TimeView{std::min(a, b), std::max(a, b) + 1};
    } else if (m_drag == Drag::Pan) {
        // Dragging left moves the view later: 72 pixels on a 720-pixel plot of the whole day pan
        // 72 × 86400 / 720 = 8640 seconds.
        const int seconds = static_cast<int>(std::lround((m_dragX - x) * m_dragView.length() / plot.width()));
        m_view = panned(m_dragView, seconds);
    }
    updateTexts();
    update();
}

void TimeHistoryPage::mouseReleaseEvent(QMouseEvent* event) {
    const Drag drag = m_drag;
    m_drag = Drag::None;
    const double x = event->position().x();
    // The drag's kind was set at the press; here only the distance decides between click and drag.
    const bool click = std::abs(x - m_dragX) < Click;
    if (drag == Drag::Zoom && !click) {
        // spanned takes the two ends in either order, and the +1 includes the second under the
        // release.
        setView(spanned(secondAt(m_dragX), secondAt(x) + 1));
    } else if (drag == Drag::Pan && click && !m_day.empty()) {
        // Two clicks mark the seconds from the first to the second.
        const int s = secondAt(x);
        if (!m_anchor) {
            m_anchor = s;
            setSelection({s, s + 1});
        } else {
            setSelection({std::min(*m_anchor, s), std::max(*m_anchor, s) + 1});
            m_anchor.reset();
        }
    }
    update();
}

void TimeHistoryPage::keyPressEvent(QKeyEvent* event) {
    // A tenth of the view, at least one second: the shortest view of 60 seconds pans by 6.
    const int tenth = std::max(1, m_view.length() / 10);
    const double middle = m_view.first + m_view.length() / 2.0;
    switch (event->key()) {
    case Qt::Key_Left:
        setView(panned(m_view, -tenth));
        break;
    case Qt::Key_Right:
        setView(panned(m_view, tenth));
        break;
    case Qt::Key_Plus:
    // = is the key that carries + on many keyboards, so + works without Shift.
    case Qt::Key_Equal:
        setView(zoomed(m_view, 0.5, middle));
        break;
    case Qt::Key_Minus:
        setView(zoomed(m_view, 2.0, middle));
        break;
    case Qt::Key_Home:
        setView(TimeView{});
        break;
    case Qt::Key_Escape:
        // The first of two clicks goes with the interval, so the next click starts a new one.
        m_selection.reset();
        m_anchor.reset();
        updateTexts();
        update();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TimeHistoryPage::copyStatistics() {
    // The same text as the panel, the hint included when nothing is marked.
    QGuiApplication::clipboard()->setText(statisticsText());
}

void TimeHistoryPage::saveSelectionAsCsv() {
    if (!m_selection || m_index < 0)
        return;
    const std::optional<QString> folder = dialogs().chooseDirectory(
        this, QStringLiteral("ディレクトリ指定"), widgets::startFolder(widgets::FolderUse::Save));
    if (!folder)
        return;
    // The folder is remembered even if no file is then written.
    widgets::rememberFolder(widgets::FolderUse::Save, *folder);
    const TimeView s = *m_selection;
    const QString stem = m_source.stems[m_index];
    // The stems are yyyymmdd, which gives the date for the CSV rows.
    const QDate date = QDate::fromString(stem, QStringLiteral("yyyyMMdd"));
    QStringList written;
    for (const char* extension : {".LA", ".LV"}) {
        const QString source = stem + QLatin1String(extension);
        // A channel whose file the card lacks is skipped without a word.
        if (!m_source.card.holdsFile(source))
            continue;
        // The end in the name is the interval's `last`, the second after the last marked one:
        // "<stem>_100000-100030_LA.csv". `extension + 1` leaves out the dot.
        const QString name =
            QStringLiteral("%1_%2-%3_%4.csv")
                .arg(stem, compactClock(s.first), compactClock(s.last), QLatin1String(extension + 1));
        const QString target = QDir(*folder).filePath(name);
        if (platform::fileExists(target)) {
            const Answer answer =
                dialogs().askYesNoCancel(this, widgets::overwriteQuestion(QDir::toNativeSeparators(target)));
            // Cancel stops the whole save; No skips just this file and goes on with the next.
            if (answer == Answer::Cancel)
                return;
            if (answer == Answer::No)
                continue;
        }
        try {
            platform::writeFileAtomically(
                target, csv::rawIntervalCsv(m_source.card.bytes(source), date, s.first, s.last));
        } catch (const DataError& e) {
            // The message ends the save; a file written before it stays, but is not listed.
            dialogs().information(this, e.text());
            return;
        }
        written.append(name);
    }
    if (!written.isEmpty())
        dialogs().information(this, QStringLiteral("CSVファイルを保存しました。") + QStringLiteral("\r\n") +
                                        written.join(QStringLiteral("\r\n")));
}

} // namespace moravel::graph
