// The main window's side of the page 年間: the year of the open card or site, read beside the
// user-interface thread, and the days it opens.
#include "app/MainForm.h"
#include "data/CompliancePage.h"
#include "data/YearCalendar.h"
#include "graph/GraphPage.h"
#include "graph/YearPage.h"

#include <QComboBox>
#include <QDate>
#include <QRadioButton>
#include <QTabWidget>

namespace data = moravel::data;

void TFmMain::YearRefresh() {
    if (!TabYear || TabControl1->currentWidget() != TabYear)
        return;
    const QList<int> years = data::catalogueYears(DateNumList);
    TabYear->showYears(years);
    const int year = TabYear->year();
    if (m_cardFolder.isEmpty() || year == 0) {
        m_yearLoad.cancel();
        m_yearKey.clear();
        TabYear->clear(m_cardFolder.isEmpty() ? QStringLiteral("カードを選んでください。")
                                              : QStringLiteral("測定日がありません。"));
        return;
    }
    // Judged as the page 集計 judges: its time window, levels and methods.
    const data::Compliance judging = TabItem5->ComplianceNow();
    const QString key = QStringLiteral("%1|%2|%3-%4|%5|%6|%7|%8")
                            .arg(m_cardFolder)
                            .arg(year)
                            .arg(judging.window.start)
                            .arg(judging.window.stop)
                            .arg(judging.sLevel)
                            .arg(judging.vLevel)
                            .arg(static_cast<int>(judging.sMethod))
                            .arg(static_cast<int>(judging.vMethod));
    if (key == m_yearKey)
        return;
    m_yearKey = key;
    if (m_yearStop)
        *m_yearStop = true;
    m_yearStop = std::make_shared<std::atomic<bool>>(false);
    TabYear->showLoading();
    m_yearLoad.run<data::YearCalendar>(
        [folder = m_cardFolder, catalogue = DateNumList, year, judging, stop = m_yearStop] {
            const data::YearInputs in =
                data::loadYear(folder, catalogue, year, [stop] { return stop->load(); });
            return data::yearCalendar(year, in.records, in.damaged, judging);
        },
        [this](data::YearCalendar& calendar) { TabYear->showCalendar(calendar); });
}

void TFmMain::YearDayChosen(const QDate& day) {
    const int index = DateNumList.indexOf(day.toString(QStringLiteral("yyyyMMdd")));
    if (index < 0)
        return;
    RbDateDMode->setChecked(true);
    CbDateList->setCurrentIndex(index);
    TabControl1->setCurrentWidget(TabItem2);
}

void TFmMain::YearPeriodChosen(const QDate& first, const QDate& last) {
    // A period holds at most 31 days: those from the first day dragged over.
    const QString from = first.toString(QStringLiteral("yyyyMMdd"));
    const QString to = std::min(last, first.addDays(30)).toString(QStringLiteral("yyyyMMdd"));
    int start = -1, stop = -1;
    for (int i = 0; i < DateNumList.size(); ++i) {
        if (DateNumList[i] < from || DateNumList[i] > to)
            continue;
        if (start < 0)
            start = i;
        stop = i;
    }
    if (start < 0)
        return;
    RbDateMMode->setChecked(true);
    CbDateListStart->setCurrentIndex(start);
    CbDateListStop->setCurrentIndex(stop);
    TabControl1->setCurrentWidget(TabItem2);
}
