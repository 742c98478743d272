// The main window's data: the item page and the error state with its full reset, the loading of a
// day or a period, the central refresh of tables, graphs and compliance, and what the report, the
// conversion and the settings page take from the window.
#include "app/MainForm.h"

#include "common/Checked.h"
#include "common/DateText.h"
#include "common/Errors.h"
#include "common/LevelStat.h"
#include "common/Text.h"
#include "data/CompliancePage.h"
#include "data/DataViewForm.h"
#include "data/GridModel.h"
#include "data/ItemsPage.h"
#include "data/TablesPage.h"
#include "export/CSVConvert.h"
#include "export/Csv.h"
#include "graph/GraphArea.h"
#include "graph/GraphPage.h"
#include "graph/TimeHistoryPage.h"
#include "platform/Files.h"
#include "report/PrintForm.h"
#include "widgets/Application.h"
#include "widgets/Dialogs.h"
#include "widgets/Widgets.h"

#include "report/ReportPage.h"
#include "settings/MeasItemSettings.h"
#include "settings/SettingsPage.h"
#include <QDir>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

using moravel::widgets::dialogs;

// ---- day files and the item page ----

moravel::data::ItemPage TFmMain::ItemPageNow() const {
    return TabItem1->ItemPageNow();
}

// Gathers the card folder, the date catalogue, the day or month mode, the three date combo indices
// and the time window into one selection, read from the widgets at each call.
moravel::data::Selection TFmMain::SelectionNow() const {
    moravel::data::Selection s;
    s.card = m_cardFolder;
    s.catalogue = DateNumList;
    s.monthMode = RbDateMMode->isChecked();
    s.day = CbDateList->currentIndex();
    s.first = CbDateListStart->currentIndex();
    s.last = CbDateListStop->currentIndex();
    // Turns the text of an hour or minute combo into a number, with 0 for text that is not a
    // number: "08" gives 8, and an empty text gives 0, the same as "00".
    auto number = [](const QComboBox* c) {
        int value = 0;
        return moravel::tryToInt(c->currentText(), value) ? value : 0;
    };
    s.window = moravel::data::TimeWindow::fromHoursMinutes(number(CbDataStartH), number(CbDataStartM),
                                                           number(CbDataStopH), number(CbDataStopM));
    return s;
}

// Builds the selection first, then lets the graph page and the table page add their own choices;
// the two statistic indices are the stored ones, which only the mode change handlers set.
moravel::data::DisplayChoices TFmMain::ChoicesNow() const {
    moravel::data::DisplayChoices c;
    c.selection = SelectionNow();
    c.dateTexts = moravel::widgets::comboItems(CbDateListStart);
    c.sStat = CbSModeIndex;
    c.vStat = CbVModeIndex;
    TabItem2->addChoices(c);
    TabItem3->addChoices(c);
    return c;
}

void TFmMain::ShowHeader(const moravel::data::HeaderView& header) {
    TabItem1->ShowHeader(header);
    // The two reference items are kept for every later card view, so CardViewOf carries whatever
    // the last header held.
    m_references = {header.items[moravel::ReferenceS], header.items[moravel::ReferenceV]};
    // An empty day text leaves the dates shown in the graph and table windows as they were.
    if (!header.dayText.isEmpty()) {
        if (FmGraphArea)
            FmGraphArea->showDate(header.dayText);
        if (FmDataView)
            FmDataView->showDate(header.dayText);
    }
    // An empty title keeps the current window title; for a site opened from the archive, the site
    // name and the archive mark follow the title.
    if (!header.title.isEmpty())
        setWindowTitle(m_archiveSite.isEmpty() ? header.title
                                               : header.title + QStringLiteral(" - ") + m_archiveSite +
                                                     QStringLiteral("（アーカイブ）"));
}

void TFmMain::InitDataView() {
    const moravel::data::HeaderResult r =
        moravel::data::initDataView(errorFlag, SelectionNow(), m_data.LAC_Data, m_data.LVC_Data);
    // Only a header clears the error flag; messages still show before any reset.
    if (r.header) {
        ShowHeader(*r.header);
        errorFlag = false;
    }
    for (const QString& m : r.messages)
        dialogs().information(this, m);
    if (r.reset)
        DataResetAll();
    // Runs after the reset, so the settings texts survive the cleared item page.
    if (r.settingsCopied)
        TXTDataView();
}

void TFmMain::TXTDataView() {
    TabItem1->ShowSettingsTexts(TabItem4->Texts());
}

void TFmMain::InitDataReset() {
    // Clears the item page and the references, so card views built after this carry empty
    // references until the next header.
    TabItem1->Clear();
    m_references = {};
    if (FmGraphArea)
        FmGraphArea->showDate(QString());
    setWindowTitle(moravel::appName() + QStringLiteral("プラス"));
}

void TFmMain::DataResetAll() {
    // The flag is set first, so the refresh, the graph drawing and the mode handlers do nothing
    // until a load or header clears it.
    errorFlag = true;
    SetDataButtonsEnabled(false);
    InitDataReset();
    // The pages are cleared with the choices the widgets show now, not with those of the last good
    // load.
    ClearCardPages();
}

void TFmMain::ShowDataError() {
    dialogs().information(this, moravel::data::corruptDataMessage());
}

// ---- loading ----

void TFmMain::CbDataStartHChange() {
    // Any change of the start hour reloads the whole day or period.
    DataView();
}

bool TFmMain::ApplyLoad(moravel::data::LoadResult&& result) {
    // The returned data is taken back even when the load failed, because the loader received
    // m_data by move; the day records are kept only on success.
    m_data = std::move(result.data);
    ComplianceDays = result.ok ? std::move(result.days) : QList<moravel::data::DayRecord>();
    if (result.header) {
        ShowHeader(*result.header);
        TXTDataView();
    }
    for (const QString& m : std::as_const(result.messages))
        dialogs().information(this, m);
    if (!result.ok) {
        DataResetAll();
        // A header without its end: after the reset the page takes the settings texts all the same.
        if (!result.header && result.settingsCopied)
            TXTDataView();
        return false;
    }
    errorFlag = false;
    return true;
}

void TFmMain::DataView() {
    // Without any date in the catalogue there is nothing to load, and the panels keep their
    // layout.
    if (CbDateList->count() == 0)
        return;
    RecordRefresh();
    if (RbDateDMode->isChecked()) {
        PlaceDayPanels(true);
        ShowModeLayouts(false);
        CbDataStartM->setEnabled(true);
        CbDataStopM->setEnabled(true);
        // In day mode the error state only arranges the panels; no load is tried until
        // InitDataView clears the flag.
        if (errorFlag)
            return;
        // m_data goes to the loader and comes back through ApplyLoad, whether the load succeeds or
        // fails.
        if (ApplyLoad(moravel::data::loadDay(SelectionNow(), std::move(m_data))))
            RadioGroupChange(true);
        return;
    }

    PlaceDayPanels(false);
    ShowModeLayouts(true);
    // A minute of "30" set back to "00" here reloads the period from inside this load.
    CbDataStartM->setCurrentIndex(0);
    CbDataStopM->setCurrentIndex(0);
    CbDataStartM->setEnabled(false);
    CbDataStopM->setEnabled(false);
    // In month mode the error state empties the period lists, resets everything and reports the
    // data as corrupt on every attempt.
    if (errorFlag) {
        moravel::data::clearPeriodLists(m_data);
        DataResetAll();
        ShowDataError();
        return;
    }
    if (!ApplyLoad(moravel::data::loadPeriod(SelectionNow(), std::move(m_data))))
        return;
    // The refresh draws the graphs of the period; drawing them again would give the same pixels.
    const int draws = TabItem2->draws();
    RadioGroupChange(true);
    if (TabItem2->draws() == draws)
        GraphDraw();
}

void TFmMain::ShowEvent(const QString& stem, int first, int last) {
    // Switches to the event page first, then hands it the stem and the range to show.
    TabControl1->setCurrentWidget(TabItem6);
    TabItem6->showEventAt(stem, first, last);
}

void TFmMain::BtEventsCsvClick() {
    // The lambda builds the CSV from the events the page holds when it saves, not from those it
    // held at the click.
    TabItem5->SaveCsv(QStringLiteral("イベント_"),
                      [this] { return moravel::csv::eventsCsv(TabItem5->EventsNow()); });
}

// ---- tables and the central refresh ----

void TFmMain::DataGridInit() {
    TabItem3->DataGridInit();
}

moravel::data::CardView TFmMain::CardViewOf(const moravel::data::DisplayChoices& choices) const {
    // Every page reads the same bundle: the loaded data, the choices, the compliance days and both
    // references.
    moravel::data::CardView view{m_data, choices, ComplianceDays, m_references[0], m_references[1]};
    // Intended: the tables follow the table window's channel choice, not this window's; with 振動
    // chosen there they keep what they show.
    view.tablesFollow = FmDataView && FmDataView->showsNoise();
    return view;
}

void TFmMain::ClearCardPages() {
    const moravel::data::DisplayChoices choices = ChoicesNow();
    for (moravel::data::CardPage* page : std::as_const(m_cardPages))
        page->clearCard(choices);
}

// The central refresh: one view is built and every card page shows it; with the argument left out,
// the view is marked as not freshly loaded.
void TFmMain::RadioGroupChange(bool loaded) {
    if (errorFlag)
        return;
    try {
        const moravel::data::DisplayChoices choices = ChoicesNow();
        moravel::data::CardView view = CardViewOf(choices);
        view.loaded = loaded;
        // The tables change once, at the end of the refresh (or where an error ends it).
        std::optional<moravel::data::GridModel::Batch> batch;
        if (view.tablesFollow) {
            std::vector<moravel::data::GridModel*> grids = TabItem3->grids();
            // The table window's grid joins the table page's grids, so all of them take part in
            // the same batch.
            grids.push_back(FmDataView->Grid);
            batch.emplace(std::move(grids));
            // The table window's month cells before the refresh, and again over the intervals it
            // empties, once it got to the end.
            if (choices.monthMode())
                FmDataView->StringGridInitMonth();
        }
        for (moravel::data::CardPage* page : std::as_const(m_cardPages))
            page->showCard(view);
        if (view.tablesFollow) {
            if (choices.monthMode())
                FmDataView->StringGridInitMonth();
            else
                FmDataView->StringGridInitDay();
        }
    } catch (const std::exception&) {
        // Any std::exception from the pages shows the corrupt data message, then resets; the flag
        // stays set, so later refreshes stop until a new load succeeds.
        ShowDataError();
        DataResetAll();
        errorFlag = true;
    }
}

void TFmMain::CheckBoxClickTable() {
    RadioGroupChange();
}

void TFmMain::CheckBoxClickTable2() {
    RadioGroupChange();
}

void TFmMain::BtShowDataViewClick() {
    if (!FmDataView)
        return;
    FmDataView->show();
    FmDataView->raise();
    RadioGroupChange();
}

// ---- graphs ----

void TFmMain::ModeComboInit() {
    TabItem2->ModeComboInit();
}

void TFmMain::GraphReset() {
    TabItem2->GraphReset(ChoicesNow());
}

void TFmMain::GraphDraw() {
    if (errorFlag)
        return;
    try {
        // Draws only the graph page; unlike the central refresh, the table and compliance pages
        // are left as they are.
        TabItem2->drawCard(CardViewOf(ChoicesNow()));
    } catch (const std::exception&) {
        ShowDataError();
        DataResetAll();
    }
}

void TFmMain::RbSBChange() {
    TabItem2->ShowForm();
    DataView();
}

void TFmMain::CbSModeChange() {
    if (errorFlag)
        return;
    // The index of the first graph combo is stored as is, and its text is copied to the table page
    // before the refresh reads the index through ChoicesNow.
    CbSModeIndex = TabItem2->statIndex(0);
    TabItem3->showStatText(0, TabItem2->statText(0));
    RadioGroupChange();
}

void TFmMain::CbVModeChange() {
    if (errorFlag)
        return;
    // The vibration combo index goes through vibrationComboToStat before it is stored, unlike the
    // sound index.
    CbVModeIndex = moravel::vibrationComboToStat(TabItem2->statIndex(1));
    TabItem3->showStatText(1, TabItem2->statText(1));
    RadioGroupChange();
}

void TFmMain::GraphAreaSModeChange(int itemIndex) {
    if (errorFlag)
        return;
    // The graph window passes its own item index, stored without the mirrored text that
    // CbSModeChange writes to the table page.
    CbSModeIndex = itemIndex;
    RadioGroupChange();
}

void TFmMain::GraphAreaVModeChange(int itemIndex) {
    if (errorFlag)
        return;
    CbVModeIndex = moravel::vibrationComboToStat(itemIndex);
    RadioGroupChange();
}

void TFmMain::CheckBoxClick() {
    RadioGroupChange();
}

void TFmMain::CheckBoxClick2() {
    RadioGroupChange();
}

void TFmMain::BtShowGraphClick() {
    FmGraphArea->show();
    FmGraphArea->raise();
}

// ---- the compliance page ----

moravel::data::Compliance TFmMain::ComplianceNow() const {
    return TabItem5->ComplianceNow();
}

void TFmMain::ComplianceRefresh() {
    // Refreshes only the compliance page, from the same kind of view the central refresh builds.
    TabItem5->showCard(CardViewOf(ChoicesNow()));
}

void TFmMain::BtSummaryCsvClick() {
    TabItem5->SaveCsv(QStringLiteral("集計_"),
                      [this] { return moravel::csv::complianceCsv(ComplianceNow()); });
}

// ---- device settings page ----

void TFmMain::BtRegisterClick() {
    // The settings of a site open from the archive are those its card had; they go to no card.
    if (!m_archiveSite.isEmpty()) {
        dialogs().warning(this, QStringLiteral("アーカイブの現場には書き込めません。\r\n"
                                               "設定の変更は、実際のカードで行ってください。"));
        return;
    }
    if (FmMeasItemSettings)
        FmMeasItemSettings->BtRegisterClick();
}

void TFmMain::BtCancellClick() {
    // Cancelling reloads the settings form's data rather than clearing the page.
    if (FmMeasItemSettings)
        FmMeasItemSettings->DataInit();
}

// ---- export and report ----

void TFmMain::BtCSVConvertClick() {
    if (!FmCSVConvert)
        return;
    // Modal: the other windows take no input while it is open.
    FmCSVConvert->show();
    FmCSVConvert->raise();
    FmCSVConvert->activateWindow();
}

moravel::csv::ConversionRequest TFmMain::ExportInputsNow() const {
    // Exports from the same choices, item page and data that the window shows, read at the call.
    return moravel::csv::conversionRequest(ChoicesNow(), ItemPageNow(), m_data);
}

void TFmMain::ShowPrintWindow(bool forPrinting, int printMode) {
    if (!FmPrint)
        return;
    // Only one of the print and save panels is shown, depending on whether the window is for
    // printing.
    FmPrint->PPrint->setVisible(forPrinting);
    FmPrint->PSave->setVisible(!forPrinting);
    // The mode is set before FormShow or show, so the page that gets composed uses it.
    FmPrint->PrintMode = printMode;
    if (FmPrint->isVisible()) {
        // Already open: compose the page again from what the main window shows now.
        FmPrint->FormShow();
    } else {
        // The print window is placed over the main window only when it opens, not when it is
        // already shown.
        moravel::widgets::placeOverOwner(FmPrint, this);
        FmPrint->show();
    }
    FmPrint->raise();
    FmPrint->activateWindow();
}

void TFmMain::BtPrintOutClick() {
    ShowPrintWindow(true, moravel::report::FullReport);
}

void TFmMain::BtPrintGraphClick() {
    ShowPrintWindow(true, moravel::report::GraphReport);
}

void TFmMain::BtPrintDataViewClick() {
    ShowPrintWindow(true, moravel::report::TableReport);
}

void TFmMain::BtGraphSaveClick() {
    ShowPrintWindow(false, moravel::report::FullReport);
}

moravel::report::ReportInputs TFmMain::ReportInputsNow() const {
    // The data goes as a pointer to this window's own data, so the report reads whatever it holds
    // when the report uses it.
    return {ItemPageNow(), ChoicesNow(), &m_data};
}
