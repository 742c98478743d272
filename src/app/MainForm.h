#pragma once

#include "data/CardPage.h"
#include "data/Choices.h"
#include "data/Compliance.h"
#include "data/ItemPage.h"
#include "data/Levels.h"
#include "data/Loading.h"
#include "data/YearCalendar.h"
#include "export/Conversion.h"
#include "widgets/Background.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QDate;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTemporaryDir;

namespace moravel::data {
class ItemsPage;
class TablesPage;
class CompliancePage;
} // namespace moravel::data
namespace moravel::graph {
class GraphPage;
class TimeHistoryPage;
class YearPage;
class LongPeriodPage;
} // namespace moravel::graph
namespace moravel::settings {
class SettingsPage;
}
namespace moravel::report {
struct ReportInputs;
}
namespace moravel::archive {
class Archive;
class RecordPage;
struct Conflict;
} // namespace moravel::archive
class TFmCSVConvert;
class TFmMeasItemSettings;
class TFmPrint;
class TFmDataView;
class TFmGraphArea;

// The main window: owns the card directory, the catalogue of measured days, the loaded day files and
// level arrays (a CardData) and the error state for the whole run. It holds the date panel,
// the side menu and the tab control with one page widget per tab; its handlers load through the
// core and hand the data and the user's choices to the pages and the secondary windows.
class TFmMain : public QWidget {
    Q_OBJECT

public:
    TFmMain();
    ~TFmMain() override;

    // The secondary windows, set at start-up once they exist (the main window is created first and
    // must do without them until then).
    TFmCSVConvert* FmCSVConvert = nullptr;
    TFmMeasItemSettings* FmMeasItemSettings = nullptr;
    TFmPrint* FmPrint = nullptr;
    TFmDataView* FmDataView = nullptr;
    TFmGraphArea* FmGraphArea = nullptr;
    // Connects the secondary windows' requests back to this window.
    void AttachWindows();

    // ---- state ----
    // The day files and level lists of the last load.
    const moravel::data::CardData& cardData() const { return m_data; }
    bool errorFlag = false;
    int CbSModeIndex = 0;
    int CbVModeIndex = 0;
    QStringList DateNumList;
    // The days of the last load, for the compliance page (empty after a failure).
    QList<moravel::data::DayRecord> ComplianceDays;

    // ---- start-up and window ----
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormDestroy();
    void BtMenuOpenClick();
    void BtSampleCardClick();
    void BtMenuCloseClick();
    void DataListCreate();
    void ModeComboInit();

    // ---- card directory and catalogue ----
    void BtSelectDirClick();
    // Opens a card directory given when the program starts, as choosing it in the picker does; a file
    // (a day file chosen with "Open with") opens its folder. A path that names nothing or cannot be
    // read is said as the picker says it, and the window stays empty. Further directories given
    // (a file manager passes all it has selected) are named in a box and not opened.
    void OpenCard(const QString& folder, const QStringList& others = {});
    void OpenOneCard(const QString& folder);
    void UseCard(const QString& folder);
    // The folder the window reads (ending with a separator, as the system writes paths): the card's,
    // or the private copy of an archived site; empty before one is open.
    QString CardFolder() const { return m_cardFolder; }
    // The archived site open, empty where the window shows a card.
    QString ArchivedSite() const { return m_archiveSite; }
    void DriveDataListCheck();
    static QString DateNumToString(const QString& stem);
    void DriveListCheck();
    void CbDateListChange();
    void BtDateUpClick();
    void BtDateDownClick();
    void CbDateListStartChange();
    void CbDateListStopChange();
    void CbDateDModeClick();
    void CbDateMModeChange();
    void SetDataButtonsEnabled(bool enabled);

    // ---- the archive ----
    // The day the window shows: the day of day mode, the first of the period of month mode; empty
    // without one.
    QString DayShown() const;
    // Shows the record of the archived site open on the page 測定記録 when it is the page shown, for
    // the day shown; changes not yet kept of another site or day are asked about first.
    void RecordRefresh();
    // Keeps what the page 測定記録 changes and says so; false where nothing could be kept.
    bool RecordSave();
    void RecordSaveClick() { RecordSave(); }
    // Every value the open site's record was given, in a list.
    void RecordHistory();
    // CSV保存: the days' record of the site's measured days, one row a day, into a folder chosen
    // (測定記録_FIRST_LAST.csv). CSV読込: a CSV file of a folder chosen, taken as the record of its
    // days (an empty cell clears its item); a file with a mistake names its line and changes nothing.
    void RecordCsvSave();
    void RecordCsvRead();
    // 印刷 → 期間報告書: the report of the period shown (the day of day mode) of the archived site
    // open, with its measurement record, saved as a PDF into a folder the person chooses, judged as
    // the page 集計 judges. moravel-cli verify proves it against the archive.
    void PeriodReportClick();
    // Takes the open card into the archive beside the user-interface thread, with a progress box
    // that can cancel it (the archive then stays as it was), and says what became of its days.
    void BtArchiveImportClick();
    // Says on the item page, quietly, how many of the open card's days the archive does not hold
    // yet, where there is an archive; nothing where there is none.
    void ArchiveStateCheck();
    // Lists the archive's sites and opens the one chosen as a card: its files are given back into a
    // private folder, beside the user-interface thread with a progress box that can cancel it.
    void BtArchiveOpenClick();
    // Asks which archive the window uses in this run: an SQLite file or a PostgreSQL address; an
    // empty answer goes back to the usual one (MORAVEL_ARCHIVE or the user's data folder).
    void BtArchivePlaceClick();
    // The archive the window uses: the file's path or the server's address.
    QString ArchivePlaceText() const;

    // ---- the year at a glance ----
    // Shows the year chosen of the open card or site on the page 年間 where it is the page shown,
    // read beside the user-interface thread and judged as 集計 judges; the years offered.
    void YearRefresh();
    // A day of the year opened in day mode, days dragged over as a period (at most 31 days).
    void YearDayChosen(const QDate& day);
    void YearPeriodChosen(const QDate& first, const QDate& last);
    // Shows every day of the open card or site on the page 長期間 where it is the page shown, read
    // beside the user-interface thread (an archived site's from the records the archive keeps) and
    // judged as 集計 judges.
    void PeriodRefresh();

    // ---- capacity and version ----
    void BtCardCheckClick();
    void BtVersionCheckClick();
    static QString VersionGet();

    // ---- day files and the item page ----
    void InitDataView();
    void TXTDataView();
    void InitDataReset();
    void DataResetAll();
    void ShowHeader(const moravel::data::HeaderView& header);
    // What the item page shows, as the report and the period CSV take it.
    moravel::data::ItemPage ItemPageNow() const;

    // ---- loading ----
    void DataView();
    // The selection as the core's loads take it (a time combo without an hour or minute, before the
    // window is set up, counts as 0).
    moravel::data::Selection SelectionNow() const;
    // The selection and every choice of the pages, read from the controls.
    moravel::data::DisplayChoices ChoicesNow() const;
    // Takes the data of a load, shows its header and messages, and runs the full reset where it
    // failed. Returns whether it succeeded.
    bool ApplyLoad(moravel::data::LoadResult&& result);
    // The time history page at an event of the compliance page: its day, a view around it, the event
    // marked.
    void ShowEvent(const QString& stem, int first, int last);
    void BtEventsCsvClick();
    void CbDataStartHChange();
    void ShowDataError(); // "データは破損しています。"

    // ---- tables and the central refresh ----
    // Shows the card on every page of it with the choices made now; `loaded` after a load of the days.
    void RadioGroupChange(bool loaded = false);
    // Clears every page of the card.
    void ClearCardPages();
    void DataGridInit();
    void CheckBoxClickTable();
    void CheckBoxClickTable2();
    void BtShowDataViewClick();

    // ---- graphs ----
    void GraphReset();
    // Draws the graphs again, whatever the day lists hold.
    void GraphDraw();
    void RbSBChange();
    void CbSModeChange();
    void CbVModeChange();
    void CheckBoxClick();
    void CheckBoxClick2();
    void BtShowGraphClick();
    void GraphAreaSModeChange(int itemIndex);
    void GraphAreaVModeChange(int itemIndex);

    // ---- the compliance page ----
    // The compliance of the loaded days at the levels and window chosen now, on its page.
    void ComplianceRefresh();
    void BtSummaryCsvClick();
    moravel::data::Compliance ComplianceNow() const;

    // ---- device settings page ----
    void BtRegisterClick();
    void BtCancellClick();

    // ---- export and report ----
    void BtCSVConvertClick();
    void BtPrintOutClick();
    void BtPrintGraphClick();
    void BtPrintDataViewClick();
    void BtGraphSaveClick();
    // Sets up the print window for printing or for saving, with the sections of `printMode`, and
    // shows it.
    void ShowPrintWindow(bool forPrinting, int printMode);
    moravel::report::ReportInputs ReportInputsNow() const;
    moravel::csv::ConversionRequest ExportInputsNow() const;

    // ---- controls ----
    // top date panel
    QWidget* PnDate = nullptr;
    QRadioButton* RbDateDMode = nullptr;
    QRadioButton* RbDateMMode = nullptr;
    QWidget* PnDMode = nullptr;
    QWidget* PnMMode = nullptr;
    QPushButton* BtDateUp = nullptr;
    QComboBox* CbDateList = nullptr;
    QPushButton* BtDateDown = nullptr;
    QComboBox* CbDateListStart = nullptr;
    QComboBox* CbDateListStop = nullptr;
    QWidget* PnTimeWindow = nullptr;
    QComboBox* CbDataStartH = nullptr;
    QComboBox* CbDataStartM = nullptr;
    QComboBox* CbDataStopH = nullptr;
    QComboBox* CbDataStopM = nullptr;
    // tabs, one page widget each
    QTabWidget* TabControl1 = nullptr;
    moravel::data::ItemsPage* TabItem1 = nullptr;        // 測定項目情報
    moravel::graph::GraphPage* TabItem2 = nullptr;       // グラフ
    moravel::data::TablesPage* TabItem3 = nullptr;       // 数表
    moravel::settings::SettingsPage* TabItem4 = nullptr; // 測定項目設定
    moravel::data::CompliancePage* TabItem5 = nullptr;   // 集計
    moravel::graph::TimeHistoryPage* TabItem6 = nullptr; // 時間変化
    moravel::graph::YearPage* TabYear = nullptr;         // 年間
    moravel::graph::LongPeriodPage* TabPeriod = nullptr; // 長期間
    moravel::archive::RecordPage* TabRecord = nullptr;   // 測定記録
    QWidget* TabItem7 = nullptr;                         // never shown
    // side menu
    QPushButton* BtMenuOpen = nullptr;
    QWidget* PnControlPanel = nullptr;
    QPushButton* BtMenuClose = nullptr;
    QPushButton* BtSampleCard = nullptr; // サンプルカードを開く
    QLineEdit* EdSelectDir = nullptr;
    QPushButton* BtSelectDir = nullptr;
    QPushButton* BtPrintGraph = nullptr;
    QPushButton* BtPrintDataView = nullptr;
    QPushButton* BtCSVConvert = nullptr;
    QPushButton* BtArchiveImport = nullptr; // アーカイブに取り込む
    QPushButton* BtArchiveOpen = nullptr;   // アーカイブを開く
    QLabel* LbArchivePlace = nullptr;       // the archive in use
    QPushButton* BtArchivePlace = nullptr;  // アーカイブの場所
    QPushButton* BtCardCheck = nullptr;
    QPushButton* BtVersionCheck = nullptr;
    QComboBox* CbDriveSelect = nullptr;
    QPushButton* BtDriveListReflesh = nullptr;
    QPushButton* BtGraphSave = nullptr;
    QPushButton* BtMeasItemSettings = nullptr;
    QWidget* PnDataViewArea = nullptr;
    QRadioButton* RbS = nullptr;
    QRadioButton* RbV = nullptr;
    QPushButton* BtPrintOut = nullptr;
    QPushButton* BtShowGraph = nullptr;
    QPushButton* BtShowDataView = nullptr;
    QCheckBox* CbDayUnit = nullptr;
    QCheckBox* CbMonthUnit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Changes of the measurement record not yet kept are asked about: kept, dropped, or the window
    // stays open.
    void closeEvent(QCloseEvent* event) override;
    // While the side menu is open, Tab and Shift+Tab pass over the controls it covers.
    bool focusNextPrevChild(bool next) override;

private:
    void BuildTopPanel();
    void BuildSideMenu();
    void ConnectHandlers();
    void ConnectPages();
    // Places the date panel, the graph page and the table page of a mode.
    void PlaceDayPanels(bool dayMode);
    void ShowModeLayouts(bool monthMode);
    // The view of the card that the pages show, with the choices given.
    moravel::data::CardView CardViewOf(const moravel::data::DisplayChoices& choices) const;
    // The pages that show the card, in the order they are refreshed: tables, graphs, compliance,
    // time history.
    QList<moravel::data::CardPage*> m_cardPages;
    moravel::data::CardData m_data;
    // The reference values of the header shown (noise, vibration), as the day file writes them.
    std::array<QString, 2> m_references;
    // Opens the archive in use; a server that wants a password asks for it in a box and keeps it in
    // memory for the run. Throws ArchiveError where it cannot be opened (also where the box is
    // cancelled).
    std::unique_ptr<moravel::archive::Archive> OpenArchive(bool write);
    void ShowArchivePlace();
    // Asks, day by day, which version of each conflicting day of an archived site stands; a list
    // closed without a choice leaves that day and those after it as they are.
    void ChooseVersions(const QString& site, const QList<moravel::archive::Conflict>& conflicts);
    // The archive chosen in this run (empty for the usual one) and a server's password typed.
    QString m_archiveAddress;
    QString m_archivePassword;
    // Shows a folder's days: a card's, or those of an archived site (`site`) given back into it.
    void UseFolder(const QString& folder, const QString& site);
    QString m_cardFolder;
    QString m_archiveSite;
    // The private folder an archived site's files were given back into, while it is open.
    std::unique_ptr<QTemporaryDir> m_archiveCopy;
    // The year being read or shown: the folder, year and judging it was read for.
    moravel::widgets::Background m_yearLoad{this};
    QString m_yearKey;
    std::shared_ptr<std::atomic<bool>> m_yearStop;
    // The days being read or shown on the page 長期間, likewise.
    moravel::widgets::Background m_periodLoad{this};
    QString m_periodKey;
    std::shared_ptr<std::atomic<bool>> m_periodStop;
    // The key of a reading of the open card or site judged as 集計 judges now, and the reading of
    // the days `stems`: an archived site's from the archive's records where it keeps them.
    QString JudgingKey(const moravel::data::Compliance& judging) const;
    std::function<moravel::data::YearInputs(const std::function<bool()>&)>
    DaysReader(const QStringList& stems) const;
    // What the archive holds of the open card, asked beside the user-interface thread.
    moravel::widgets::Background m_archiveCheck{this};
};
