/*
 * Shows whether each day met its reference, for noise (S) and vibration (V) side by side, with a
 * judging method chosen per channel, plus the exceedance runs and raw-second events of the
 * selected day. Show stores the loaded days and display choices, and Refresh then computes the
 * compliance with complianceOf and fills the table models. The raw seconds are read off the
 * user-interface thread by ReadEvents, at most once per Show and only while the page is visible.
 * EventsRead merges the result into m_days and refreshes again. Show, Clear and the destructor
 * cancel any reading, so results are never merged into a different set of days. Selecting a row in
 * either summary table re-runs the compliance and shows that day through ShowRow.
 */
#include "data/CompliancePage.h"

#include "common/DateText.h"
#include "common/LevelStat.h"
#include "data/GridModel.h"
#include "platform/Files.h"
#include "widgets/Application.h"
#include "widgets/Dialogs.h"
#include "widgets/Widgets.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

using moravel::widgets::guarded;
using moravel::widgets::make;
using moravel::widgets::makeButton;
using moravel::widgets::makeLabel;
using moravel::widgets::setPixelFont;

namespace moravel::data {

namespace {

// Builds a read-only table that selects one whole row at a time. Widths are applied by column
// index, so a column without a width keeps the default. Every row is 20 pixels high.
QTableView* complianceGrid(QWidget* page, const char* name, const QRect& geometry, TextRowsModel* model,
                           const QList<int>& widths) {
    auto* grid = make<QTableView>(page, name, geometry);
    setPixelFont(grid, 12);
    grid->setModel(model);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    // Tab leaves the table, as it leaves every other control; the arrows move within it.
    grid->setTabKeyNavigation(false);
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths[c]);
    grid->verticalHeader()->setDefaultSectionSize(20);
    return grid;
}

// The cells of the tables, and the warning: "※n" where a maxima method finds n entries above the
// reference that the method chosen does not.
QList<QStringList> rows(const QList<ChannelDay>& days) {
    // Each row is the day's compliance cells followed by the warning cell without a unit, matching
    // the "警告" heading appended to complianceHeadings() in the constructor.
    QList<QStringList> out;
    for (const ChannelDay& d : days)
        out.append(complianceCells(d) << warningCell(d));
    return out;
}

// An invalid current index gives -1, which Refresh reads as "no row chosen in this table".
int currentRow(const QTableView* view) {
    return view->currentIndex().row();
}

} // namespace

CompliancePage::CompliancePage(QWidget* parent) : QWidget(parent) {
    QWidget* page = this;
    // One width per column, in the order of the headings below, with the warning column last.
    const QList<int> widths = {96, 40, 40, 60, 48, 36, 42, 38, 50, 36};
    const QStringList headings = complianceHeadings() << QStringLiteral("警告");
    m_s = new TextRowsModel(headings, this);
    m_v = new TextRowsModel(headings, this);
    m_runs = new TextRowsModel(
        {QStringLiteral("開始"), QStringLiteral("終了"), QStringLiteral("区間数"), QStringLiteral("最大値")},
        this);
    m_events = new TextRowsModel({QStringLiteral("開始"), QStringLiteral("終了"), QStringLiteral("秒"),
                                  QStringLiteral("最大値"), QStringLiteral("Leq"), QStringLiteral("SEL"),
                                  QStringLiteral("同時")},
                                 this);
    LbSummaryS = makeLabel(page, "LbSummaryS", QString(), QRect(8, 4, 250, 24), 16);
    CbMethodS = make<QComboBox>(page, "CbMethodS", QRect(262, 2, 228, 26));
    SgSummaryS = complianceGrid(page, "SgSummaryS", QRect(4, 30, 488, 310), m_s, widths);
    LbSummaryV = makeLabel(page, "LbSummaryV", QString(), QRect(506, 4, 250, 24), 16);
    CbMethodV = make<QComboBox>(page, "CbMethodV", QRect(760, 2, 228, 26));
    SgSummaryV = complianceGrid(page, "SgSummaryV", QRect(502, 30, 488, 310), m_v, widths);
    LbWarning = makeLabel(page, "LbWarning", QString(), QRect(8, 342, 980, 24), 15);
    // Each combo lists its channel's offered methods in offeredMethods order, which MethodS and
    // MethodV rely on to map an index back to a method. The statistic item is titled with L05 or
    // L10 here and retitled by Show with the level actually chosen.
    for (auto [combo, level] :
         {std::pair{CbMethodS, static_cast<int>(L05)}, std::pair{CbMethodV, static_cast<int>(L10)}}) {
        setPixelFont(combo, 13);
        for (Method m : offeredMethods(combo == CbMethodV))
            combo->addItem(QStringLiteral("判定：") + methodTitle(m, level));
        // Any change of method re-judges every day through Refresh.
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { Refresh(); }); });
    }
    LbExceedances =
        makeLabel(page, "LbExceedances", QStringLiteral("超過の区間"), QRect(8, 368, 380, 24), 16);
    SgExceedances = complianceGrid(page, "SgExceedances", QRect(4, 394, 380, 138), m_runs, {88, 88, 88, 88});
    SgExceedances->setSelectionMode(QAbstractItemView::NoSelection);
    LbEvents = makeLabel(page, "LbEvents", QStringLiteral("イベント"), QRect(396, 368, 456, 24), 16);
    SgEvents =
        complianceGrid(page, "SgEvents", QRect(392, 394, 460, 138), m_events, {66, 66, 40, 52, 48, 48, 60});
    SgEvents->setToolTip(QStringLiteral("クリックすると、時間変化のページでその時刻を表示します。"));
    BtSummaryCsv = makeButton(page, "BtSummaryCsv", QStringLiteral("CSV保存"), QRect(860, 394, 130, 34), 18);
    BtEventsCsv =
        makeButton(page, "BtEventsCsv", QStringLiteral("イベントCSV"), QRect(860, 438, 130, 34), 16);
    // Channel 0 is noise and 1 is vibration; selecting a row shows that day's runs and events.
    connect(SgSummaryS->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { guarded([&] { ComplianceRowChange(0, current.row()); }); });
    connect(SgSummaryV->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { guarded([&] { ComplianceRowChange(1, current.row()); }); });
    // A click, or Enter on a row, opens the time history at the event.
    auto choose = [this](const QModelIndex& index) {
        guarded([&] {
            // m_shownEvents and m_eventsStem are set together by ShowRow, so the row maps to an
            // event of the day shown.
            if (index.row() >= 0 && index.row() < m_shownEvents.size())
                emit eventChosen(m_eventsStem, m_shownEvents[index.row()].start,
                                 m_shownEvents[index.row()].end);
        });
    };
    connect(SgEvents, &QTableView::clicked, this, choose);
    connect(SgEvents, &QTableView::activated, this, choose);
    connect(BtSummaryCsv, &QPushButton::clicked, this, [this] {
        guarded([&] {
            // With no days loaded there is nothing to save, so the buttons do nothing.
            if (!m_days.isEmpty())
                emit csvWanted();
        });
    });
    connect(BtEventsCsv, &QPushButton::clicked, this, [this] {
        guarded([&] {
            if (!m_days.isEmpty())
                emit eventsCsvWanted();
        });
    });
    // The page starts empty and disabled until Show gives it days.
    Clear();
}

CompliancePage::~CompliancePage() {
    // Stops any reading still in progress, whose completion handler refers to this page.
    Cancel();
}

Method CompliancePage::MethodS() const {
    // An empty combo gives index -1, which is clamped to 0; an index past the offered methods
    // falls back to the statistic.
    return offeredMethods(false).value(std::max(0, CbMethodS->currentIndex()), Method::Statistic);
}

Method CompliancePage::MethodV() const {
    return offeredMethods(true).value(std::max(0, CbMethodV->currentIndex()), Method::Statistic);
}

// Lists, per day, the events read so far: an empty list where the raw seconds are not read yet or
// there is no raw file. A threshold is set only where the channel's reference is a number.
QList<DayEvents> CompliancePage::EventsNow() const {
    QList<DayEvents> out;
    for (const DayRecord& d : m_days) {
        DayEvents e;
        e.stem = d.stem;
        if (d.s.reference)
            e.sThreshold = defaultThreshold(*d.s.reference);
        if (d.v.reference)
            e.vThreshold = defaultThreshold(*d.v.reference);
        e.s = d.s.events.value_or(QList<Event>());
        e.v = d.v.events.value_or(QList<Event>());
        out.append(e);
    }
    return out;
}

void CompliancePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The raw seconds are read when the page is first looked at, not with every load of a day, and
    // the figures of a load made meanwhile are shown.
    if ((m_stale || !m_eventsRead) && !m_days.isEmpty())
        guarded([&] { Refresh(); });
}

void CompliancePage::ReadEvents() {
    // Reads at most once per Show, one reading at a time, and only while the page can be seen.
    if (m_eventsRead || m_reading.busy() || m_days.isEmpty() || !isVisible())
        return;
    // The card may be slow (a network mount): the seconds are read beside the user-interface thread,
    // which goes on answering meanwhile. Show and Clear cancel the reading.
    struct Read {
        QList<DayRecord> days;
        QString error;
    };
    m_reading.run<Read>(
        [days = m_days, card = m_card]() mutable {
            Read read{std::move(days), QString()};
            try {
                addEvents(read.days, card);
            } catch (const std::exception& e) {
                read.error = QString::fromStdString(e.what());
            }
            return read;
        },
        [this](Read& read) { guarded([&] { EventsRead(read.days, read.error); }); });
}

void CompliancePage::SaveCsv(const QString& prefix, const std::function<QByteArray()>& bytes) {
    if (m_days.isEmpty())
        return;
    const auto dir = widgets::dialogs().chooseDirectory(window(), QStringLiteral("ディレクトリ指定"),
                                                        widgets::startFolder(widgets::FolderUse::Save));
    if (!dir)
        return;
    widgets::rememberFolder(widgets::FolderUse::Save, *dir);
    // The name is built from the first and last loaded days. For example, a prefix followed by the
    // first day's text and ".csv" for a single day, or first "_" last for a period.
    const QString first = dateNumToString(m_days.first().stem);
    const QString last = dateNumToString(m_days.last().stem);
    const QString name = prefix + first + (first == last ? QString() : u'_' + last) + QStringLiteral(".csv");
    const QString path = platform::withSeparator(*dir) + name;
    // Overwrites only on Yes: both No and Cancel abandon the save.
    if (platform::fileExists(path) &&
        widgets::dialogs().askYesNoCancel(window(), widgets::overwriteQuestion(path)) != widgets::Answer::Yes)
        return;
    platform::writeFileAtomically(path, bytes());
    widgets::dialogs().information(window(), QStringLiteral("保存完了"));
}

void CompliancePage::Cancel() {
    m_reading.cancel();
}

void CompliancePage::EventsRead(const QList<DayRecord>& days, const QString& error) {
    // Set even on failure, so a failed reading is not retried until the next Show.
    m_eventsRead = true;
    m_eventsError = error;
    // The days are those the reading started with: Show and Clear cancel it.
    for (int i = 0; i < m_days.size() && i < days.size(); ++i) {
        // A failure of the whole reading discards every day's events and maxima. Per-file errors
        // are copied in either case, so a failed file is shown as unknown.
        m_days[i].s.events = error.isEmpty() ? days[i].s.events : std::nullopt;
        m_days[i].v.events = error.isEmpty() ? days[i].v.events : std::nullopt;
        m_days[i].s.maxima = error.isEmpty() ? days[i].s.maxima : std::nullopt;
        m_days[i].v.maxima = error.isEmpty() ? days[i].v.maxima : std::nullopt;
        m_days[i].s.rawError = days[i].s.rawError;
        m_days[i].v.rawError = days[i].v.rawError;
    }
    Refresh();
    emit eventsShown();
}

Compliance CompliancePage::ComplianceNow() const {
    return complianceOf(m_days, m_window, m_sLevel, m_vLevel, m_first, m_last, MethodS(), MethodV());
}

void CompliancePage::Clear() {
    Cancel();
    m_days.clear();
    m_stale = false;
    // Empties all four tables, and with them any current rows.
    for (TextRowsModel* m : {m_s, m_v, m_runs, m_events})
        m->setRows({});
    m_shownEvents.clear();
    m_eventsRead = false;
    LbEvents->setText(QStringLiteral("イベント"));
    LbWarning->clear();
    LbSummaryS->clear();
    LbSummaryV->clear();
    LbExceedances->setText(QStringLiteral("超過の区間"));
    setEnabled(false);
}

// An empty list clears the page rather than showing empty tables.
void CompliancePage::Show(const QList<DayRecord>& days, const DisplayChoices& choices) {
    if (days.isEmpty()) {
        Clear();
        return;
    }
    // Cancelled before m_days is replaced, so a reading of the old days cannot be merged by index
    // into the new ones.
    Cancel();
    m_days = days;
    m_eventsRead = false;
    m_eventsError.clear();
    m_window = choices.selection.window;
    m_sLevel = choices.sStat;
    m_vLevel = choices.vStat;
    m_card = choices.selection.card;
    // Every calendar day of the period, those without both day files as not recorded.
    const Selection& s = choices.selection;
    // In month mode the compliance spans the period's first to last catalogue entry; otherwise it
    // spans only the day chosen.
    m_first = s.catalogue.value(s.monthMode ? s.first : s.day);
    m_last = s.catalogue.value(s.monthMode ? s.last : s.day);
    {
        // The statistic's item names the level examined.
        const QSignalBlocker blockS(CbMethodS), blockV(CbMethodV);
        CbMethodS->setItemText(0, QStringLiteral("判定：") + methodTitle(Method::Statistic, m_sLevel));
        CbMethodV->setItemText(0, QStringLiteral("判定：") + methodTitle(Method::Statistic, m_vLevel));
    }
    Refresh();
}

void CompliancePage::Refresh() {
    if (m_days.isEmpty())
        return;
    // Out of sight in a window in sight, the page shows its figures when it is shown: a load on
    // another page does not wait for them.
    if (window()->isVisible() && !isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    // The reading is started first. This pass shows figures without the raw seconds, and
    // EventsRead calls Refresh again once they arrive.
    ReadEvents();
    Compliance compliance;
    try {
        compliance = ComplianceNow();
    } catch (const std::exception&) {
        // A day whose reference or date cannot be read has no compliance; the rest of the window stands.
        Clear();
        return;
    }
    // The current rows are read before setRows replaces the models' rows.
    const int sRow = currentRow(SgSummaryS), vRow = currentRow(SgSummaryV);
    m_s->setRows(rows(compliance.s));
    m_v->setRows(rows(compliance.v));
    const QString window = QStringLiteral("　") + windowText(compliance.window);
    // The heading names what the entries are judged by: the level, or the method.
    auto judged = [](Method method, int level) {
        return method == Method::Statistic ? levelStatName(level) : methodTitle(method, level);
    };
    LbSummaryS->setText(QStringLiteral("騒音　S　") + judged(compliance.sMethod, compliance.sLevel) + window);
    LbSummaryV->setText(QStringLiteral("振動　V　") + judged(compliance.vMethod, compliance.vLevel) + window);
    setEnabled(true);
    // CSV saving waits until the raw seconds are read, so a saved file carries the events and
    // maxima.
    BtSummaryCsv->setEnabled(!Reading());
    BtEventsCsv->setEnabled(!Reading());
    // The runs of the row chosen before, or of the first day.
    ShowRow(compliance, vRow >= 0 && sRow < 0 ? 1 : 0, std::max(0, vRow >= 0 && sRow < 0 ? vRow : sRow));
}

void CompliancePage::ComplianceRowChange(int channel, int row) {
    if (m_days.isEmpty() || row < 0)
        return;
    // The whole compliance is recomputed on each selection change, and it can throw; the
    // connection in the constructor wraps the call in guarded.
    ShowRow(ComplianceNow(), channel, row);
}

void CompliancePage::ShowRow(const Compliance& compliance, int channel, int row) {
    const QList<ChannelDay>& days = channel == 0 ? compliance.s : compliance.v;
    // A row past the list leaves the previous runs and events in place.
    if (row >= days.size())
        return;
    const ChannelDay& day = days[row];
    QList<QStringList> runs;
    for (const Exceedance& r : day.exceedances)
        runs.append({minuteOfDayText(r.start), minuteOfDayText(r.end), QString::number(r.entries),
                     levelText(r.peak)});
    m_runs->setRows(runs);
    const QString which =
        (channel == 0 ? QStringLiteral("騒音　") : QStringLiteral("振動　")) + complianceCells(day)[0];
    LbExceedances->setText(QStringLiteral("超過の区間　") + which);
    // The day's events in the window, in time order: those of both channels at once marked.
    m_shownEvents = day.events;
    m_eventsStem = day.stem;
    QList<QStringList> events;
    for (const Event& e : day.events)
        events.append({secondOfDayText(e.start), secondOfDayText(e.end), QString::number(e.duration()),
                       deciText(e.peak), deciText(e.leq), deciText(e.sel),
                       e.coinciding ? QStringLiteral("騒音・振動") : QString()});
    m_events->setRows(events);
    QString state;
    // The label reports the first that applies: a reading in progress, a failure of the whole
    // reading, this day's unreadable raw file, the event count, or no raw data.
    if (Reading())
        state = QStringLiteral("（生データを読み込んでいます…）");
    else if (!m_eventsError.isEmpty())
        state = QStringLiteral("（生データを読み込めません：%1）").arg(m_eventsError);
    else if (!day.rawError.isEmpty())
        state =
            QStringLiteral("（生データを読み込めません：%1。最大値とイベントは不明です）").arg(day.rawError);
    else if (day.hasEvents)
        state = QStringLiteral("（%1件）").arg(day.events.size());
    else
        state = QStringLiteral("（生データなし）");
    LbEvents->setText(QStringLiteral("イベント　") + which + state);
    // The warning label is shown only for the day selected, not for the whole period.
    LbWarning->setText(
        day.warning.isEmpty() ? QString() : QStringLiteral("※") + which + QStringLiteral("　") + day.warning);
}

// Each card view replaces the page's days and choices.
void CompliancePage::showCard(const CardView& view) {
    Show(view.days, view.choices);
}

void CompliancePage::clearCard(const DisplayChoices&) {
    Clear();
}

} // namespace moravel::data
