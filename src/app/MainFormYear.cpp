// The main window's side of the pages 年間 and 長期間: the days of the open card or site, read beside
// the user-interface thread, and the days they open.
#include "app/MainForm.h"
#include "archive/Archive.h"
#include "common/Errors.h"
#include "data/CompliancePage.h"
#include "data/LongPeriod.h"
#include "data/YearCalendar.h"
#include "graph/GraphPage.h"
#include "graph/LongPeriodPage.h"
#include "graph/YearPage.h"

#include <QComboBox>
#include <QDate>
#include <QRadioButton>
#include <QTabWidget>

namespace data = moravel::data;
namespace archive = moravel::archive;

// Fills the year page and the long-period page with the days of the open card folder or archive
// site, judged by the compliance settings of TabItem5, and reads those days on a worker away from
// the user-interface thread. YearRefresh and PeriodRefresh each build a key from the source and
// the judging, and return when it equals the last one. Otherwise they raise the stop flag of the
// earlier load and run a DaysReader closure. That closure takes the records the archive keeps
// first and reads from the card folder every day the archive did not give. YearDayChosen and
// YearPeriodChosen turn a clicked day or a dragged span into indices of DateNumList and switch to
// TabItem2.
QString TFmMain::JudgingKey(const data::Compliance& judging) const {
    // The fields are joined by '|': the folder and site fill %1 and %2, and the window's start and
    // stop are joined by '-'. Both methods are cast to int so that a change of method changes the
    // text. Any change of source or judging therefore gives a new key and a new load.
    return QStringLiteral("%1|%2|%3-%4|%5|%6|%7|%8")
        .arg(m_cardFolder, m_archiveSite)
        .arg(judging.window.start)
        .arg(judging.window.stop)
        .arg(judging.sLevel)
        .arg(judging.vLevel)
        .arg(static_cast<int>(judging.sMethod))
        .arg(static_cast<int>(judging.vMethod));
}

// Returns a closure rather than the days, so the reading can run on the worker. Everything the
// closure needs is captured by value here, on the calling thread, so later changes to the form's
// members do not reach a load already running.
std::function<data::YearInputs(const std::function<bool()>&)>
TFmMain::DaysReader(const QStringList& stems) const {
    // The archive is located only for an archived site. A locate failure, such as an address that
    // holds a password, leaves where empty, and the closure then reads every stem from the folder.
    std::optional<archive::Location> where;
    if (!m_archiveSite.isEmpty()) {
        try {
            where = archive::locate(m_archiveAddress);
            where->password = m_archivePassword;
        } catch (const archive::ArchiveError&) {
            where.reset();
        }
    }
    // The closure passes cancelled on only to loadDays; the archive step below runs to its end
    // once it has started.
    return
        [folder = m_cardFolder, site = m_archiveSite, where, stems](const std::function<bool()>& cancelled) {
            data::YearInputs in;
            // Every stem starts unread. Only a successful archive answer replaces the list with
            // the days the archive keeps no record of.
            QStringList unread = stems;
            // An archived site's days as the archive keeps their records; what it keeps none of (or
            // an archive that cannot be reached now) from the files given back.
            if (where && !stems.isEmpty()) {
                try {
                    // Opened for reading and without creating, so a missing archive file throws
                    // and the reading falls back to the files.
                    const std::unique_ptr<archive::Archive> a = archive::Archive::open(*where, false, false);
                    // The first and last stems are the bounds of the asked range. Days the archive
                    // names damaged are neither returned as records nor listed unkept, so they are
                    // not read from the folder either.
                    archive::Archive::KeptRecords kept =
                        a->keptRecords(site, stems.first(), stems.last(), data::DefaultMaximaRise);
                    in.records = std::move(kept.records);
                    in.damaged = kept.damaged;
                    unread = kept.unkept;
                } catch (const archive::ArchiveError&) {
                    in = {};
                } catch (const moravel::DataError&) {
                    in = {};
                }
            }
            data::YearInputs files = data::loadDays(folder, unread, cancelled);
            // When the archive gave nothing, the file records are moved in whole rather than
            // appended one by one.
            if (in.records.isEmpty())
                in.records = std::move(files.records);
            else
                in.records.append(std::move(files.records));
            in.damaged.append(files.damaged);
            return in;
        };
}

// Works only while the year page is the current tab; a hidden page is refreshed when the tab is
// shown again.
void TFmMain::YearRefresh() {
    if (!TabYear || TabControl1->currentWidget() != TabYear)
        return;
    // The catalogue's years are listed first, so year() reads the choice from the current list. A
    // year of 0 means that no year can be chosen.
    const QList<int> years = data::catalogueYears(DateNumList);
    TabYear->showYears(years);
    const int year = TabYear->year();
    // Cancels any running load and clears the key, so the next real request is not skipped as
    // equal to a stale key.
    if (m_cardFolder.isEmpty() || year == 0) {
        m_yearLoad.cancel();
        m_yearKey.clear();
        TabYear->clear(m_cardFolder.isEmpty() ? QStringLiteral("カードを選んでください。")
                                              : QStringLiteral("測定日がありません。"));
        return;
    }
    // Judged as the page 集計 judges: its time window, levels and methods.
    const data::Compliance judging = TabItem5->ComplianceNow();
    // The year is added to the key, so the same judging with another year still reloads.
    const QString key = JudgingKey(judging) + QStringLiteral("|%1").arg(year);
    if (key == m_yearKey)
        return;
    m_yearKey = key;
    // Raising the old flag makes the earlier reader's cancelled() answer true. A fresh flag for
    // each load keeps that raised flag from stopping the new load.
    if (m_yearStop)
        *m_yearStop = true;
    m_yearStop = std::make_shared<std::atomic<bool>>(false);
    TabYear->showLoading();
    // Takes the stems that begin with the year's digits, e.g. year 2023 takes 20230101 to
    // 20231231.
    QStringList stems;
    for (const QString& stem : DateNumList)
        if (stem.startsWith(QString::number(year)))
            stems.append(stem);
    m_yearLoad.run<data::YearCalendar>(
        [read = DaysReader(stems), year, judging, stop = m_yearStop] {
            // The stop flag is shared through the pointer, so it outlives this call and any later
            // replacement of m_yearStop.
            const data::YearInputs in = read([stop] { return stop->load(); });
            return data::yearCalendar(year, in.records, in.damaged, judging);
        },
        [this](data::YearCalendar& calendar) { TabYear->showCalendar(calendar); });
}

// Same steps as YearRefresh, over every day of DateNumList. The key carries no year.
void TFmMain::PeriodRefresh() {
    if (!TabPeriod || TabControl1->currentWidget() != TabPeriod)
        return;
    if (m_cardFolder.isEmpty() || DateNumList.isEmpty()) {
        m_periodLoad.cancel();
        m_periodKey.clear();
        TabPeriod->clear(m_cardFolder.isEmpty() ? QStringLiteral("カードを選んでください。")
                                                : QStringLiteral("測定日がありません。"));
        return;
    }
    const data::Compliance judging = TabItem5->ComplianceNow();
    // The key has no period bounds in it: a change of DateNumList alone, with the same folder,
    // site and judging, does not reload.
    const QString key = JudgingKey(judging);
    if (key == m_periodKey)
        return;
    m_periodKey = key;
    if (m_periodStop)
        *m_periodStop = true;
    m_periodStop = std::make_shared<std::atomic<bool>>(false);
    TabPeriod->showLoading(QStringLiteral("%1日分を読んでいます…").arg(DateNumList.size()));
    // The first and last stems, read as yyyyMMdd dates, bound the period handed to longPeriod.
    const QDate first = QDate::fromString(DateNumList.first(), QStringLiteral("yyyyMMdd"));
    const QDate last = QDate::fromString(DateNumList.last(), QStringLiteral("yyyyMMdd"));
    m_periodLoad.run<data::LongPeriod>(
        [read = DaysReader(DateNumList), first, last, judging, stop = m_periodStop] {
            const data::YearInputs in = read([stop] { return stop->load(); });
            return data::longPeriod(first, last, in.records, in.damaged, judging);
        },
        [this](data::LongPeriod& period) { TabPeriod->showPeriod(period); });
}

void TFmMain::YearDayChosen(const QDate& day) {
    // A day that has no measurement in DateNumList does nothing.
    const int index = DateNumList.indexOf(day.toString(QStringLiteral("yyyyMMdd")));
    if (index < 0)
        return;
    // Single-day mode is set before the index, then the page with the day's graphs is shown.
    RbDateDMode->setChecked(true);
    CbDateList->setCurrentIndex(index);
    TabControl1->setCurrentWidget(TabItem2);
}

void TFmMain::YearPeriodChosen(const QDate& first, const QDate& last) {
    // A period holds at most 31 days: those from the first day dragged over.
    const QString from = first.toString(QStringLiteral("yyyyMMdd"));
    // Adding 30 days keeps at most 31 days, the first one included, e.g. a drag from 20240101 to
    // 20240315 stops at 20240131. The yyyyMMdd texts compare in date order as strings.
    const QString to = std::min(last, first.addDays(30)).toString(QStringLiteral("yyyyMMdd"));
    int start = -1, stop = -1;
    // start ends as the first index inside the span and stop as the last, so the two combo boxes
    // cover every listed day between them.
    for (int i = 0; i < DateNumList.size(); ++i) {
        if (DateNumList[i] < from || DateNumList[i] > to)
            continue;
        if (start < 0)
            start = i;
        stop = i;
    }
    // When no measured day lies in the span, nothing changes.
    if (start < 0)
        return;
    // Period mode is set before the start and stop indices are chosen.
    RbDateMMode->setChecked(true);
    CbDateListStart->setCurrentIndex(start);
    CbDateListStop->setCurrentIndex(stop);
    TabControl1->setCurrentWidget(TabItem2);
}
