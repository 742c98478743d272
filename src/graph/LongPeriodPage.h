#pragma once

#include "data/LongPeriod.h"
#include "graph/LongPeriodPicture.h"

#include <QDate>
#include <QWidget>
#include <optional>

class QLabel;

namespace moravel::graph {

// The page 長期間: every day of the open card or archived site on one time axis, per channel the
// day's highest judged level, highest Lmax and Leq with its reference. The wheel zooms around the
// cursor down to a day, where the ten-minute entries take over from the days; a drag pans; ←/→ pan,
// +/− zoom, Home shows the whole period; a double click opens the day in day mode.
class LongPeriodPage : public QWidget {
    Q_OBJECT

public:
    explicit LongPeriodPage(QWidget* parent = nullptr);

    // The days being read, then the period, shown whole (a period of the same days stays at its view).
    void showLoading(const QString& what);
    void showPeriod(const data::LongPeriod& period);
    // Nothing to show, and the line that says why.
    void clear(const QString& why);

    const std::optional<data::LongPeriod>& period() const { return m_period; }
    const PeriodView& view() const { return m_view; }
    void setView(const PeriodView& view);
    // What the graph shows under the cursor, as the line under the graph says it.
    QString readout() const;
    QString note() const;

    QRect graphArea() const;
    QRect noisePlot() const;

signals:
    void dayChosen(const QDate& day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int days() const;
    double minuteAt(double x) const;
    void updateReadout();

    std::optional<data::LongPeriod> m_period;
    QString m_why;
    PeriodView m_view;
    std::optional<double> m_cursorX; // from the plots' left edge
    bool m_dragging = false;
    double m_dragX = 0;
    PeriodView m_dragView;
    QLabel* m_note = nullptr;
    QLabel* m_readout = nullptr;
};

} // namespace moravel::graph
