/*
 * Shows a year as a calendar picture under a choice of years, and turns clicks and drags on the
 * picture into a day or a period. showYears refills the years and keeps the chosen one where it
 * can; a change of year emits yearChosen, and showLoading, showCalendar and clear then set the
 * note and the picture. The picture's mouse events come through eventFilter, which takes the dates
 * under the press and the release with yearDateAt, always with the calendar shown.
 */
#include "graph/YearPage.h"

#include "graph/ImageView.h"
#include "graph/YearPicture.h"
#include "widgets/Widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSignalBlocker>

namespace moravel::graph {

namespace {

const QString Hint = QStringLiteral("日をクリックするとその日を、ドラッグすると期間（31日まで）を開きます。");

} // namespace

YearPage::YearPage(QWidget* parent) : QWidget(parent) {
    CbYear = widgets::make<QComboBox>(this, "CbYear", QRect(8, 6, 110, 26));
    widgets::setPixelFont(CbYear, 14);
    LbYearNote = widgets::makeLabel(this, "LbYearNote", QString(), QRect(128, 6, 760, 26), 13);
    Picture = new ImageView(this);
    Picture->setObjectName(QStringLiteral("YearPicture"));
    Picture->setGeometry(8, 38, 980, 490);
    Picture->installEventFilter(this);
    connect(CbYear, &QComboBox::currentIndexChanged, this, [this] { emit yearChosen(); });
    clear(QString());
}

void YearPage::showYears(const QList<int>& years) {
    const QString chosen = CbYear->currentText();
    // Signals stay blocked until the function returns, so neither the refill nor the new index
    // emits yearChosen.
    QSignalBlocker quiet(CbYear);
    CbYear->clear();
    for (int y : years)
        CbYear->addItem(QStringLiteral("%1年").arg(y), y);
    const int again = CbYear->findText(chosen);
    // The year chosen before, if still offered; otherwise the last entry.
    CbYear->setCurrentIndex(again >= 0 ? again : CbYear->count() - 1);
}

int YearPage::year() const {
    // 0 while no year is offered.
    return CbYear->currentIndex() >= 0 ? CbYear->currentData().toInt() : 0;
}

void YearPage::showLoading() {
    LbYearNote->setText(QStringLiteral("%1年の日を読んでいます…").arg(year()));
}

void YearPage::showCalendar(const data::YearCalendar& calendar) {
    m_calendar = calendar;
    LbYearNote->setText(Hint);
    draw();
}

void YearPage::clear(const QString& why) {
    m_calendar.reset();
    LbYearNote->setText(why);
    // The blank picture has the picture's size, so the frame keeps its place while no calendar is
    // shown.
    QImage blank(Picture->size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    Picture->setBitmap(blank);
}

void YearPage::draw() {
    if (m_calendar)
        Picture->setBitmap(yearImage(Picture->size(), *m_calendar));
}

void YearPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Picture->resize(std::max(200, width() - 16), std::max(200, height() - 46));
    if (m_calendar)
        draw();
}

bool YearPage::eventFilter(QObject* watched, QEvent* event) {
    // Without a calendar the picture's events go on unfiltered.
    if (watched != Picture || !m_calendar)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            m_pressed = yearDateAt(Picture->size(), m_calendar->year, e->position().toPoint());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        const std::optional<QDate> pressed = m_pressed;
        m_pressed.reset();
        if (e->button() != Qt::LeftButton || !pressed)
            return true;
        const std::optional<QDate> released =
            yearDateAt(Picture->size(), m_calendar->year, e->position().toPoint());
        // A release outside every date, or on the pressed one, opens the pressed day; a drag in
        // either direction opens the earlier date to the later.
        if (!released || *released == *pressed) {
            emit dayChosen(*pressed);
        } else {
            emit periodChosen(std::min(*pressed, *released), std::max(*pressed, *released));
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace moravel::graph
