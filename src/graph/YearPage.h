#pragma once

#include "data/YearCalendar.h"

#include <QDate>
#include <QList>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;

namespace moravel::graph {

class ImageView;

// The page 年間: a year of the card or the archived site at a glance (the calendar of the days'
// judgements). A click on a measured day opens it in day mode, a drag over days opens them as a
// period (its first 31 days).
class YearPage : public QWidget {
    Q_OBJECT

public:
    explicit YearPage(QWidget* parent = nullptr);

    // The years to offer; the one chosen stays where it is offered again, else the last.
    void showYears(const QList<int>& years);
    // The year chosen, 0 where none is offered.
    int year() const;
    // A year being read, then its calendar.
    void showLoading();
    void showCalendar(const data::YearCalendar& calendar);
    // Nothing to show, and the line that says why.
    void clear(const QString& why);
    const std::optional<data::YearCalendar>& calendar() const { return m_calendar; }

    QComboBox* CbYear = nullptr;
    QLabel* LbYearNote = nullptr;
    ImageView* Picture = nullptr;

signals:
    void yearChosen();
    void dayChosen(const QDate& day);
    void periodChosen(const QDate& first, const QDate& last);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void draw();

    std::optional<data::YearCalendar> m_calendar;
    std::optional<QDate> m_pressed;
};

} // namespace moravel::graph
