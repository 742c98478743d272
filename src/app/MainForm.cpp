// The main window shell: start-up, layout, side menu, the card directory with its catalogue of
// measured days, and the capacity and version commands.
#include "app/MainForm.h"
#include "archive/RecordPage.h"

#include "common/DateText.h"
#include "common/Errors.h"
#include "common/Items.h"
#include "common/Text.h"
#include "data/Capacity.h"
#include "data/Catalogue.h"
#include "data/CompliancePage.h"
#include "data/DataViewForm.h"
#include "data/ItemsPage.h"
#include "data/TablesPage.h"
#include "export/CSVConvert.h"
#include "graph/GraphArea.h"
#include "graph/GraphPage.h"
#include "graph/LongPeriodPage.h"
#include "graph/TimeHistoryPage.h"
#include "graph/YearPage.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Version.h"
#include "platform/Volume.h"
#include "report/PrintForm.h"
#include "settings/MeasItemSettings.h"
#include "settings/SettingsPage.h"
#include "widgets/Anchors.h"
#include "widgets/Application.h"
#include "widgets/Dialogs.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

using moravel::widgets::anchor;
using moravel::widgets::dialogs;
using moravel::widgets::guarded;
using moravel::widgets::make;
using moravel::widgets::makeButton;
using moravel::widgets::makeLabel;
using moravel::widgets::makePanel;
using moravel::widgets::setPixelFont;

namespace {

// The dark look belongs to the main window's own surfaces: the rules reach the controls in its
// panels and pages, not the boxes and pickers it owns.
QString windowStyle() {
    // The rules select controls by object name (#TabControl1, #PnDate, #PnMModeS and so on), so
    // renaming one of those controls in the build methods drops its look without any error.
    return QStringLiteral(R"(
TFmMain { background: #2f4254; }
#BtMenuOpen { padding: 0px; }
#TabControl1::pane { border: 1px solid #5d7185; background: #3a5064; top: -1px; }
#TabControl1 QTabBar::tab { background: #263644; color: #d9e2ea; padding: 4px 14px; border: 1px solid #5d7185; }
#TabControl1 QTabBar::tab:selected { background: #3a5064; color: white; }
#TabControl1 QTabBar::tab:selected:focus { border: 2px solid #ffb300; }
)") +
           moravel::widgets::darkStyle({QStringLiteral("#PnDate"), QStringLiteral("#TabControl1"),
                                        QStringLiteral("#PnControlPanel")}) +
           // The series panels are light: dark marks there.
           QStringLiteral(R"(
#PnMModeS QCheckBox::indicator, #PnMModeV QCheckBox::indicator { border: 1px solid #2f4254; background: white; }
#PnMModeS QCheckBox::indicator:checked, #PnMModeV QCheckBox::indicator:checked { background: #1565c0; }
)");
}

} // namespace

// The order matters here. The top panel and the tab control come first. TabItem7 must exist before
// BuildSideMenu puts buttons on it. The handlers are connected before FormCreate, so the
// selections FormCreate makes already run them.
TFmMain::TFmMain() {
    setObjectName(QStringLiteral("FmMain"));
    setWindowTitle(moravel::appName());
    // The sheet is set before any child is made, so every control is created under it.
    setStyleSheet(windowStyle());
    // Without this attribute the TFmMain background rule would not paint a plain QWidget subclass.
    setAttribute(Qt::WA_StyledBackground, true);
    resize(1020, 700);
    // The window keeps its client area within 1020..1920 x 700..1080.
    setMinimumSize(1020, 700);
    setMaximumSize(1920, 1080);

    BuildTopPanel();
    // The tab control sits below PnDate, which takes the band from y 10 to 120.
    TabControl1 = make<QTabWidget>(this, "TabControl1", QRect(10, 120, 1000, 570));
    setPixelFont(TabControl1->tabBar(), 17);
    // The pages, each a widget of its subsystem, in the tabs' order. They are made inside the tab
    // control, so that the window's style sheet sizes their controls from the start.
    TabItem1 = new moravel::data::ItemsPage(TabControl1);
    TabItem2 = new moravel::graph::GraphPage(TabControl1);
    TabItem3 = new moravel::data::TablesPage(TabControl1);
    TabItem4 = new moravel::settings::SettingsPage(TabControl1);
    TabItem5 = new moravel::data::CompliancePage(TabControl1);
    TabItem6 = new moravel::graph::TimeHistoryPage(TabControl1);
    m_cardPages = {TabItem3, TabItem2, TabItem5, TabItem6};
    const std::array<std::pair<QWidget*, const char*>, 6> pages = {{{TabItem1, "測定項目情報"},
                                                                    {TabItem2, "グラフ"},
                                                                    {TabItem3, "数表"},
                                                                    {TabItem4, "測定項目設定"},
                                                                    {TabItem5, "集計"},
                                                                    {TabItem6, "時間変化"}}};
    // Each page gets the object name TabItem1..TabItem6 in tab order, matching the field that
    // holds it.
    for (size_t i = 0; i < pages.size(); ++i) {
        QWidget* page = pages[i].first;
        page->setObjectName(QStringLiteral("TabItem%1").arg(i + 1));
        // The window's style sheet paints the pages' ground as it would a plain widget's.
        page->setAttribute(Qt::WA_StyledBackground, true);
        TabControl1->addTab(page, QString::fromUtf8(pages[i].second));
    }
    // The year at a glance, after the pages of the days.
    TabYear = new moravel::graph::YearPage(TabControl1);
    TabYear->setObjectName(QStringLiteral("TabYear"));
    TabYear->setAttribute(Qt::WA_StyledBackground, true);
    // The year, period and record pages follow the six day pages, so they sit at tab indexes 6, 7
    // and 8.
    TabControl1->addTab(TabYear, QStringLiteral("年間"));
    TabPeriod = new moravel::graph::LongPeriodPage(TabControl1);
    TabPeriod->setObjectName(QStringLiteral("TabPeriod"));
    TabPeriod->setAttribute(Qt::WA_StyledBackground, true);
    TabControl1->addTab(TabPeriod, QStringLiteral("長期間"));
    // The archived site's measurement record.
    TabRecord = new moravel::archive::RecordPage(TabControl1);
    TabRecord->setObjectName(QStringLiteral("TabRecord"));
    TabRecord->setAttribute(Qt::WA_StyledBackground, true);
    TabControl1->addTab(TabRecord, QStringLiteral("測定記録"));
    // A seventh page that is never shown: it only carries controls that other code relies on.
    TabItem7 = make<QWidget>(this, "TabItem7", QRect(0, 0, 400, 120));
    TabItem7->hide();
    // Anchored on all four edges, the tab control grows and shrinks with the window.
    anchor(TabControl1, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    // This must follow the creation of TabItem7, which BuildSideMenu uses as the parent of
    // BtPrintOut, BtShowGraph, BtShowDataView and the two unit boxes.
    BuildSideMenu();
    // A list drops down with at most about twenty rows (a month of dates scrolls).
    for (QComboBox* combo : findChildren<QComboBox*>())
        combo->setMaxVisibleItems(20);

    // Connecting before FormCreate lets its setChecked and setCurrentIndex calls go through the
    // handlers.
    ConnectHandlers();
    ConnectPages();
    FormCreate();
}

TFmMain::~TFmMain() {
    // FormDestroy empties the day list and the card data before the widgets are torn down.
    FormDestroy();
}

void TFmMain::BuildTopPanel() {
    PnDate = makePanel(this, "PnDate", QRect(10, 10, 1000, 110), QStringLiteral("background: #3d5a73;"));
    // The band across the top widens with the window but keeps its 110-pixel height.
    anchor(PnDate, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    RbDateDMode = make<QRadioButton>(PnDate, "RbDateDMode", QRect(80, 8, 110, 30));
    RbDateDMode->setText(QStringLiteral("日報モード"));
    setPixelFont(RbDateDMode, 18);
    RbDateMMode = make<QRadioButton>(PnDate, "RbDateMMode", QRect(80, 48, 110, 30));
    RbDateMMode->setText(QStringLiteral("月報モード"));
    setPixelFont(RbDateMMode, 18);

    // The day panel sits at 190,5, the spot that PlaceDayPanels gives to whichever mode panel is
    // shown.
    PnDMode = makePanel(PnDate, "PnDMode", QRect(190, 5, 316, 100));
    makeLabel(PnDMode, "LbDateSelectD", QStringLiteral("日付選択"), QRect(12, 5, 120, 34), 22);
    BtDateUp = makeButton(PnDMode, "BtDateUp", QStringLiteral("◀"), QRect(12, 50, 61, 30), 20);
    CbDateList = make<QComboBox>(PnDMode, "CbDateList", QRect(80, 50, 153, 30));
    setPixelFont(CbDateList, 16);
    BtDateDown = makeButton(PnDMode, "BtDateDown", QStringLiteral("▶"), QRect(241, 50, 65, 30), 20);

    // The month panel starts at x −2150, far off the window, so only the day panel is seen at
    // start; PlaceDayPanels swaps the two.
    PnMMode = makePanel(PnDate, "PnMMode", QRect(-2150, 5, 314, 100));
    makeLabel(PnMMode, "LbDateSelectM", QStringLiteral("日付選択"), QRect(20, 3, 120, 24), 14);
    CbDateListStart = make<QComboBox>(PnMMode, "CbDateListStart", QRect(13, 30, 130, 27));
    setPixelFont(CbDateListStart, 14);
    makeLabel(PnMMode, "LbDateTilde", QStringLiteral("~"), QRect(146, 30, 26, 27), 30, Qt::AlignCenter);
    CbDateListStop = make<QComboBox>(PnMMode, "CbDateListStop", QRect(173, 30, 130, 27));
    setPixelFont(CbDateListStop, 14);
    makeLabel(PnMMode, "LbPeriodNote", QStringLiteral("⊛　最小１日分、最大３１日分"), QRect(24, 67, 280, 24),
              14);

    PnTimeWindow = makePanel(PnDate, "PnTimeWindow", QRect(520, 5, 281, 100));
    makeLabel(PnTimeWindow, "LbTimeWindow", QStringLiteral("時間帯設定"), QRect(12, 5, 200, 30), 22);
    makeLabel(PnTimeWindow, "LbStart", QStringLiteral("スタート："), QRect(8, 40, 77, 20), 15);
    // The hour and minute combos are made empty here and are filled in FormCreate.
    CbDataStartH = make<QComboBox>(PnTimeWindow, "CbDataStartH", QRect(85, 40, 70, 20));
    makeLabel(PnTimeWindow, "LbStartColon", QStringLiteral("："), QRect(157, 40, 30, 20), 15,
              Qt::AlignCenter);
    CbDataStartM = make<QComboBox>(PnTimeWindow, "CbDataStartM", QRect(189, 40, 70, 20));
    makeLabel(PnTimeWindow, "LbStop", QStringLiteral("ストップ："), QRect(8, 70, 77, 20), 15);
    CbDataStopH = make<QComboBox>(PnTimeWindow, "CbDataStopH", QRect(85, 70, 70, 20));
    makeLabel(PnTimeWindow, "LbStopColon", QStringLiteral("："), QRect(157, 70, 30, 20), 15, Qt::AlignCenter);
    CbDataStopM = make<QComboBox>(PnTimeWindow, "CbDataStopM", QRect(189, 70, 70, 20));
    for (QComboBox* c : {CbDataStartH, CbDataStartM, CbDataStopH, CbDataStopM})
        setPixelFont(c, 14);

    // It is made on the window after PnDate, so as a later sibling it is drawn above the panel's
    // left corner, clear of the radio buttons that start at x 80.
    BtMenuOpen = makeButton(this, "BtMenuOpen", QStringLiteral("≡"), QRect(16, 16, 50, 50), 40);
}

void TFmMain::BuildSideMenu() {
    // The side menu starts at x −200, further left than its 170-pixel width, so it lies wholly off
    // the window until BtMenuOpenClick brings it to 10,10.
    PnControlPanel =
        makePanel(this, "PnControlPanel", QRect(-200, 10, 170, 680),
                  QStringLiteral("#PnControlPanel { background: #1f2c38; border: 1px solid #5d7185; }"));
    // Anchored to top and bottom, the menu's height follows the window, and the capacity and
    // version buttons anchored to the bottom keep their distance from its lower end.
    anchor(PnControlPanel, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
    BtMenuClose = makeButton(PnControlPanel, "BtMenuClose", QStringLiteral("×"), QRect(8, 8, 50, 50), 40);
    makeLabel(PnControlPanel, "LbCardDrive", QStringLiteral("SDカードドライブ"), QRect(12, 72, 150, 24), 18);
    EdSelectDir = make<QLineEdit>(PnControlPanel, "EdSelectDir", QRect(12, 96, 144, 32));
    EdSelectDir->setReadOnly(true);
    setPixelFont(EdSelectDir, 13);
    // This is the shared shape for the menu's standard buttons: 144 by 25 at x 12 with an 18-pixel
    // font.
    auto button = [&](const char* name, const char* text, int y) {
        return makeButton(PnControlPanel, name, QString::fromUtf8(text), QRect(12, y, 144, 25), 18);
    };
    BtSelectDir = button("BtSelectDir", "ディレクトリ選択", 136);
    // A card to try the program on, installed with it.
    BtSampleCard = makeButton(PnControlPanel, "BtSampleCard", QStringLiteral("サンプルカードを開く"),
                              QRect(12, 168, 144, 25), 14);
    BtPrintGraph = button("BtPrintGraph", "グラフ印刷", 355);
    BtPrintDataView = button("BtPrintDataView", "数表印刷", 387);
    BtCSVConvert = button("BtCSVConvert", "csvデータ変換", 419);
    BtArchiveImport = makeButton(PnControlPanel, "BtArchiveImport", QStringLiteral("アーカイブに取り込む"),
                                 QRect(12, 451, 144, 25), 14);
    BtArchiveOpen = makeButton(PnControlPanel, "BtArchiveOpen", QStringLiteral("アーカイブを開く"),
                               QRect(12, 483, 144, 25), 14);
    LbArchivePlace = makeLabel(PnControlPanel, "LbArchivePlace", QString(), QRect(12, 511, 150, 36), 11);
    LbArchivePlace->setWordWrap(true);
    BtArchivePlace = makeButton(PnControlPanel, "BtArchivePlace", QStringLiteral("アーカイブの場所"),
                                QRect(12, 549, 144, 25), 14);
    BtCardCheck = button("BtCardCheck", "容量確認", 608);
    BtVersionCheck = button("BtVersionCheck", "バージョン情報", 640);
    anchor(BtCardCheck, Qt::LeftEdge | Qt::BottomEdge);
    anchor(BtVersionCheck, Qt::LeftEdge | Qt::BottomEdge);

    // Controls that exist but are never shown.
    CbDriveSelect = make<QComboBox>(PnControlPanel, "CbDriveSelect", QRect(92, 28, 70, 22));
    // The button is made with the shared shape, then moved to x 92; FormCreate hides it together
    // with CbDriveSelect and BtGraphSave.
    BtDriveListReflesh = button("BtDriveListReflesh", "ドライブ一覧更新", 56);
    BtDriveListReflesh->move(92, 56);
    BtGraphSave = button("BtGraphSave", "画像保存", 0);
    BtGraphSave->move(92, 0);
    BtMeasItemSettings = button("BtMeasItemSettings", "計測項目設定", 460);
    BtMeasItemSettings->hide();
    PnDataViewArea = makePanel(PnControlPanel, "PnDataViewArea", QRect(12, 490, 144, 60));
    PnDataViewArea->hide();
    RbS = make<QRadioButton>(PnDataViewArea, "RbS", QRect(0, 0, 70, 24));
    RbS->setText(QStringLiteral("騒音"));
    RbV = make<QRadioButton>(PnDataViewArea, "RbV", QRect(0, 30, 70, 24));
    RbV->setText(QStringLiteral("振動"));
    // These buttons live on the hidden TabItem7, so they are never seen, but ConnectHandlers still
    // connects their click handlers.
    BtPrintOut = makeButton(TabItem7, "BtPrintOut", QStringLiteral("全項目印刷"), QRect(8, 8, 144, 25), 18);
    BtShowGraph =
        makeButton(TabItem7, "BtShowGraph", QStringLiteral("測定結果グラフ表示"), QRect(8, 40, 180, 25), 18);
    BtShowDataView = makeButton(TabItem7, "BtShowDataView", QStringLiteral("測定結果テーブル表示"),
                                QRect(8, 72, 180, 25), 18);
    CbDayUnit = make<QCheckBox>(TabItem7, "CbDayUnit", QRect(200, 8, 120, 24));
    CbDayUnit->setText(QStringLiteral("日単位表示"));
    CbMonthUnit = make<QCheckBox>(TabItem7, "CbMonthUnit", QRect(200, 40, 120, 24));
    CbMonthUnit->setText(QStringLiteral("月単位表示"));
    // The menu is parked at the same off-window place BtMenuCloseClick uses, so it is closed when
    // the window first shows.
    moravel::widgets::park(PnControlPanel, {-200, 10});
}

void TFmMain::ConnectHandlers() {
    // Each member handler is wrapped so that its click runs inside guarded; the clicked flag
    // itself is ignored.
    auto onClick = [this](QAbstractButton* b, void (TFmMain::*handler)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    onClick(BtMenuOpen, &TFmMain::BtMenuOpenClick);
    onClick(BtMenuClose, &TFmMain::BtMenuCloseClick);
    onClick(BtSelectDir, &TFmMain::BtSelectDirClick);
    onClick(BtSampleCard, &TFmMain::BtSampleCardClick);
    onClick(BtDateUp, &TFmMain::BtDateUpClick);
    onClick(BtDateDown, &TFmMain::BtDateDownClick);
    onClick(BtCardCheck, &TFmMain::BtCardCheckClick);
    onClick(BtVersionCheck, &TFmMain::BtVersionCheckClick);
    onClick(BtCSVConvert, &TFmMain::BtCSVConvertClick);
    onClick(BtArchiveImport, &TFmMain::BtArchiveImportClick);
    onClick(BtArchiveOpen, &TFmMain::BtArchiveOpenClick);
    onClick(BtArchivePlace, &TFmMain::BtArchivePlaceClick);
    onClick(BtPrintOut, &TFmMain::BtPrintOutClick);
    onClick(BtPrintGraph, &TFmMain::BtPrintGraphClick);
    onClick(BtPrintDataView, &TFmMain::BtPrintDataViewClick);
    onClick(BtGraphSave, &TFmMain::BtGraphSaveClick);
    onClick(BtShowGraph, &TFmMain::BtShowGraphClick);
    onClick(BtShowDataView, &TFmMain::BtShowDataViewClick);
    // The hidden unit boxes lead to the same handlers as the mode radio buttons, and those
    // handlers check the matching radio button first.
    onClick(CbDayUnit, &TFmMain::CbDateDModeClick);
    onClick(CbMonthUnit, &TFmMain::CbDateMModeChange);

    // Selections made in code run their handlers too, nested in the running handler.
    auto onIndex = [this](QComboBox* c, void (TFmMain::*handler)()) {
        connect(c, &QComboBox::currentIndexChanged, this,
                [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    onIndex(CbDateList, &TFmMain::CbDateListChange);
    onIndex(CbDateListStart, &TFmMain::CbDateListStartChange);
    onIndex(CbDateListStop, &TFmMain::CbDateListStopChange);
    // All four time combos share one handler, so any change of the start or stop hour or minute
    // reruns the same refresh.
    for (QComboBox* c : {CbDataStartH, CbDataStartM, CbDataStopH, CbDataStopM})
        onIndex(c, &TFmMain::CbDataStartHChange);
    // toggled fires for the button that turns off as well; the on test lets only the newly checked
    // one run its handler, once per switch.
    connect(RbDateDMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guarded([&] { CbDateDModeClick(); });
    });
    connect(RbDateMMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guarded([&] { CbDateMModeChange(); });
    });
    // RbS and RbV share PnDataViewArea, so they exclude each other, and one switch gives one
    // RadioGroupChange.
    for (QRadioButton* r : {RbS, RbV})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                guarded([&] { RadioGroupChange(); });
        });
}

void TFmMain::ConnectPages() {
    // Unlike the connections above, these call the handler directly rather than through guarded.
    auto on = [this](auto* page, auto signal, void (TFmMain::*handler)()) {
        connect(page, signal, this, [this, handler] { (this->*handler)(); });
    };
    // Any tab switch reruns all three refreshes, whichever tab was chosen.
    connect(TabControl1, &QTabWidget::currentChanged, this, [this] {
        guarded([&] {
            YearRefresh();
            PeriodRefresh();
            RecordRefresh();
        });
    });
    on(TabRecord, &moravel::archive::RecordPage::saveWanted, &TFmMain::RecordSaveClick);
    on(TabRecord, &moravel::archive::RecordPage::historyWanted, &TFmMain::RecordHistory);
    on(TabRecord, &moravel::archive::RecordPage::csvSaveWanted, &TFmMain::RecordCsvSave);
    on(TabRecord, &moravel::archive::RecordPage::csvReadWanted, &TFmMain::RecordCsvRead);
    // A day picked on the long-period page is handled just as one picked on the year page.
    connect(TabPeriod, &moravel::graph::LongPeriodPage::dayChosen, this,
            [this](const QDate& d) { guarded([&] { YearDayChosen(d); }); });
    on(TabYear, &moravel::graph::YearPage::yearChosen, &TFmMain::YearRefresh);
    connect(TabYear, &moravel::graph::YearPage::dayChosen, this,
            [this](const QDate& d) { guarded([&] { YearDayChosen(d); }); });
    connect(TabYear, &moravel::graph::YearPage::periodChosen, this,
            [this](const QDate& a, const QDate& b) { guarded([&] { YearPeriodChosen(a, b); }); });
    on(TabItem2, &moravel::graph::GraphPage::formChosen, &TFmMain::RbSBChange);
    on(TabItem2, &moravel::graph::GraphPage::sModeChosen, &TFmMain::CbSModeChange);
    on(TabItem2, &moravel::graph::GraphPage::vModeChosen, &TFmMain::CbVModeChange);
    on(TabItem2, &moravel::graph::GraphPage::sSeriesChanged, &TFmMain::CheckBoxClick);
    on(TabItem2, &moravel::graph::GraphPage::vSeriesChanged, &TFmMain::CheckBoxClick2);
    on(TabItem3, &moravel::data::TablesPage::sColumnsChanged, &TFmMain::CheckBoxClickTable);
    on(TabItem3, &moravel::data::TablesPage::vColumnsChanged, &TFmMain::CheckBoxClickTable2);
    connect(TabItem3, &moravel::data::TablesPage::columnsReset, this, [this] { RadioGroupChange(); });
    on(TabItem4, &moravel::settings::SettingsPage::registerWanted, &TFmMain::BtRegisterClick);
    on(TabItem4, &moravel::settings::SettingsPage::cancelWanted, &TFmMain::BtCancellClick);
    on(TabItem5, &moravel::data::CompliancePage::csvWanted, &TFmMain::BtSummaryCsvClick);
    on(TabItem5, &moravel::data::CompliancePage::eventsCsvWanted, &TFmMain::BtEventsCsvClick);
    connect(
        TabItem5, &moravel::data::CompliancePage::eventChosen, this,
        [this](const QString& stem, int first, int last) { guarded([&] { ShowEvent(stem, first, last); }); });
}

// ---- start-up and window ----

void TFmMain::AttachWindows() {
    // Each optional window is wired only if it exists. The inputs are lambdas, so they are read at
    // the moment the window asks and reflect the main window's state then.
    if (FmCSVConvert)
        FmCSVConvert->Inputs = [this] { return ExportInputsNow(); };
    if (FmPrint) {
        FmPrint->Inputs = [this] { return ReportInputsNow(); };
        FmPrint->PeriodText = [this] { return TabItem1->DateText(); };
        FmPrint->PeriodReportWanted = [this] { PeriodReportClick(); };
    }
    if (FmDataView)
        connect(FmDataView, &TFmDataView::radioGroupChange, this, [this] { RadioGroupChange(); });
    if (FmGraphArea) {
        // The graph page also draws onto the two images of the separate graph area.
        TabItem2->drawAlsoOn(FmGraphArea, FmGraphArea->ImSGraph, FmGraphArea->ImVGraph);
        connect(FmGraphArea, &TFmGraphArea::sModeChosen, this, [this](int i) { GraphAreaSModeChange(i); });
        connect(FmGraphArea, &TFmGraphArea::vModeChosen, this, [this](int i) { GraphAreaVModeChange(i); });
        connect(FmGraphArea, &TFmGraphArea::redrawWanted, this, [this] {
            // A redraw is made only when the first LA list holds data; with no day loaded there is
            // nothing to draw.
            if (!m_data.LA_List[0].isEmpty())
                GraphDraw();
        });
    }
}

void TFmMain::FormCreate() {
    BtGraphSave->hide();
    CbDriveSelect->hide();
    BtDriveListReflesh->hide();
    // The day list is emptied before DataListCreate resets the card data, so no stale day remains
    // to be chosen.
    DateNumList.clear();
    DriveListCheck();
    TabItem1->ClearNotices();
    DataListCreate();
    ModeComboInit();
    DataGridInit();
    SetDataButtonsEnabled(false);
    // Import stays off until a card is opened; UseFolder turns it on for cards only.
    BtArchiveImport->setEnabled(false);
    ShowArchivePlace();
    // RbDateDMode starts unchecked, so this emits toggled and runs CbDateDModeClick. With
    // CbDateList still empty, that call only lays out the panels, and the next two calls repeat
    // that layout explicitly.
    RbDateDMode->setChecked(true);
    PlaceDayPanels(true);
    ShowModeLayouts(false);
    // Checking RbS runs RadioGroupChange through its toggled connection.
    RbS->setChecked(true);
    TabItem2->FormCreate();
    errorFlag = false;
    const QStringList hours = moravel::hourItems();
    // Minutes are offered only on the half hour.
    const QStringList halves = {QStringLiteral("00"), QStringLiteral("30")};
    for (QComboBox* c : {CbDataStartH, CbDataStopH}) {
        moravel::widgets::fillCombo(c, hours);
        // This raises the twenty-row limit set in the constructor to 24 for the hour lists.
        c->setMaxVisibleItems(24);
    }
    for (QComboBox* c : {CbDataStartM, CbDataStopM})
        moravel::widgets::fillCombo(c, halves);
    // Each time combo starts on its first entry, so both the start and the stop begin at the first
    // hour and 00.
    for (QComboBox* c : {CbDataStartH, CbDataStartM, CbDataStopH, CbDataStopM})
        c->setCurrentIndex(0);
}

void TFmMain::FormShow() {
    // The settings window, when there is one, is set up again each time the program shows the main
    // window.
    if (FmMeasItemSettings)
        FmMeasItemSettings->FormCreate();
    RadioGroupChange();
    CbSModeIndex = TabItem2->statIndex(0);
    // The vibration index is converted from the combo's position before it is stored, while the
    // sound index is stored as the combo gives it.
    CbVModeIndex = moravel::vibrationComboToStat(TabItem2->statIndex(1));
}

void TFmMain::FormResize() {
    // In the error state the refresh draws nothing: the empty frames follow the window's size.
    if (errorFlag)
        GraphReset();
    RadioGroupChange();
}

void TFmMain::FormDestroy() {
    DateNumList.clear();
    DataListCreate();
}

void TFmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring from a minimized state;
    // only shows the program asks for run FormShow.
    if (!event->spontaneous())
        guarded([&] { FormShow(); });
}

void TFmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every resize event runs FormResize through guarded.
    guarded([&] { FormResize(); });
}

bool TFmMain::focusNextPrevChild(bool next) {
    // When the side menu is open, Tab and Shift+Tab skip controls lying under it, so focus never
    // lands on a control the menu covers.
    if (PnControlPanel->isHidden())
        return QWidget::focusNextPrevChild(next);
    QWidget* from = QApplication::focusWidget();
    // If focus is in another window, or nowhere, the walk starts from the window itself.
    if (!from || from->window() != this)
        from = this;
    // This is the menu's rectangle in window coordinates, which is compared with each candidate's
    // rectangle below.
    const QRect menu(PnControlPanel->mapTo(this, QPoint(0, 0)), PnControlPanel->size());
    auto step = [next](QWidget* w) { return next ? w->nextInFocusChain() : w->previousInFocusChain(); };
    // The walk stops on returning to where it started, so a full circle with nothing eligible ends
    // rather than looping.
    for (QWidget* w = step(from); w && w != from; w = step(w)) {
        // The walk skips controls of other windows, those Tab cannot reach, disabled or hidden
        // ones, and those that pass focus to a proxy.
        if (w->window() != this || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisible() ||
            w->focusProxy())
            continue;
        // Controls inside the menu are always eligible, while any other control whose rectangle
        // overlaps the menu's, even by one pixel, is passed over.
        const bool covered = !PnControlPanel->isAncestorOf(w) &&
                             QRect(w->mapTo(this, QPoint(0, 0)), w->size()).intersects(menu);
        if (covered)
            continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Returning false tells Qt that focus did not move.
    return false;
}

void TFmMain::BtMenuOpenClick() {
    // The archive location label is brought up to date each time the menu opens.
    ShowArchivePlace();
    moravel::widgets::unpark(PnControlPanel, {10, 10});
}

void TFmMain::BtMenuCloseClick() {
    moravel::widgets::park(PnControlPanel, {-200, 10});
}

void TFmMain::DataListCreate() {
    // A fresh CardData has an empty LA_List[0], which the other methods read as no day loaded.
    m_data = moravel::data::CardData();
}

void TFmMain::SetDataButtonsEnabled(bool enabled) {
    // The list includes BtPrintOut on the hidden TabItem7 and the hidden BtGraphSave, so they
    // share the enabled state of the visible buttons.
    for (QPushButton* b : {BtPrintOut, BtPrintGraph, BtPrintDataView, BtGraphSave, BtCSVConvert})
        b->setEnabled(enabled);
}

void TFmMain::PlaceDayPanels(bool dayMode) {
    // The shown mode panel goes to 190,5 and the other to x −2150, the off-window spot where
    // PnMMode was made.
    moravel::widgets::unpark(dayMode ? PnDMode : PnMMode, {190, 5});
    moravel::widgets::park(dayMode ? PnMMode : PnDMode, {-2150, 5});
}

void TFmMain::ShowModeLayouts(bool monthMode) {
    TabItem2->ShowMode(monthMode);
    TabItem3->ShowMode(monthMode);
}

// ---- card directory and catalogue ----

void TFmMain::BtSelectDirClick() {
    // A new choice starts outside the error state, so its days are read even after an earlier
    // failure.
    errorFlag = false;
    const auto chosen =
        dialogs().chooseDirectory(this, QStringLiteral("ディレクトリ指定"),
                                  moravel::widgets::startFolder(moravel::widgets::FolderUse::Card));
    // A cancelled dialog leaves both the card and the remembered folder unchanged.
    if (chosen) {
        moravel::widgets::rememberFolder(moravel::widgets::FolderUse::Card, *chosen);
        UseCard(*chosen);
    }
}

void TFmMain::BtSampleCardClick() {
    errorFlag = false;
    const QString sample = moravel::platform::sampleCardDirectory();
    // An empty path means no sample card was installed with the program.
    if (sample.isEmpty()) {
        dialogs().information(this, QStringLiteral("サンプルカードがインストールされていません。"));
        return;
    }
    UseCard(sample);
}

// Only the first folder is opened, and up to three of the rest are named. For example, with five
// others the box lists three paths and adds "ほか2件".
void TFmMain::OpenCard(const QString& folder, const QStringList& others) {
    OpenOneCard(folder);
    if (others.isEmpty())
        return;
    QStringList named;
    for (const QString& other : others.mid(0, 3))
        named.append(QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(other))));
    QString list = named.join(QStringLiteral("\r\n"));
    if (others.size() > named.size())
        list += QStringLiteral("\r\nほか%1件").arg(others.size() - named.size());
    dialogs().information(
        this, QStringLiteral("一度に開けるカードは一つです。最初のフォルダーだけを開きました。\r\n"
                             "開いていないフォルダー：\r\n%1")
                  .arg(list));
}

void TFmMain::OpenOneCard(const QString& folder) {
    errorFlag = false;
    QString path = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    // A file on the card (a day file opened with the file manager) stands for its folder.
    if (!moravel::platform::isFolder(path) && QFileInfo(path).isFile())
        path = QFileInfo(path).absolutePath();
    // Said as the folder picker says it of a typed path.
    if (!moravel::platform::isFolder(path)) {
        dialogs().information(
            this, QStringLiteral("フォルダーが見つかりません：%1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // The listing is taken only to learn whether the folder can be read, and its error text is
    // shown as it is.
    const moravel::platform::FolderListing listing = moravel::platform::listFolders(path);
    if (!listing.error.isEmpty()) {
        // The picker says this under the folder it shows; a box at start names the folder too.
        dialogs().information(this, QStringLiteral("このフォルダーを読み込めません：%1\r\n%2")
                                        .arg(QDir::toNativeSeparators(path), listing.error));
        return;
    }
    UseCard(path);
}

void TFmMain::UseCard(const QString& folder) {
    // An archived site open until now is let go once the card is shown.
    const std::unique_ptr<QTemporaryDir> earlier = std::move(m_archiveCopy);
    UseFolder(folder, QString());
}

void TFmMain::UseFolder(const QString& folder, const QString& site) {
    // Shown as the system writes paths (E:\CARD\ on Windows).
    m_cardFolder = QDir::toNativeSeparators(moravel::platform::withSeparator(folder));
    // An empty site means a card is open, and a non-empty one names the archived site.
    m_archiveSite = site;
    EdSelectDir->setText(site.isEmpty() ? m_cardFolder : QStringLiteral("アーカイブ：") + site);
    // This puts the start of a long path in view.
    EdSelectDir->setCursorPosition(0);
    // The tooltip carries the full site name, which the narrow field may cut off; for a card it is
    // cleared.
    EdSelectDir->setToolTip(site.isEmpty() ? QString() : site);
    // Whatever the card holds goes into the archive, its damaged days too; a site open from the
    // archive is there already.
    BtArchiveImport->setEnabled(site.isEmpty());
    // What was being read of the folder before is wanted no more, nor is what its pages show.
    for (const auto& stop : {m_yearStop, m_periodStop})
        if (stop)
            *stop = true;
    // Pending year and period loads are cancelled and their keys cleared, so the refreshes below
    // read the new folder rather than reuse results kept for the old one.
    m_yearLoad.cancel();
    m_periodLoad.cancel();
    m_yearKey.clear();
    m_periodKey.clear();
    TabYear->clear(QString());
    TabPeriod->clear(QString());
    ArchiveStateCheck();
    // DriveDataListCheck fills DateNumList, which the test below relies on, so it must come before
    // that test.
    DriveDataListCheck();
    YearRefresh();
    PeriodRefresh();
    RecordRefresh();
    if (FmMeasItemSettings)
        FmMeasItemSettings->FormShow();
    // With no days, or after a read failure, the data buttons are turned off and every card page
    // is emptied.
    if (DateNumList.isEmpty() || errorFlag) {
        SetDataButtonsEnabled(false);
        InitDataReset();
        ClearCardPages();
        return;
    }
    InitDataView();
    // InitDataView may leave the first LA list empty, and in that case the print and export
    // buttons stay off.
    if (m_data.LA_List[0].isEmpty()) {
        SetDataButtonsEnabled(false);
    } else {
        SetDataButtonsEnabled(true);
        errorFlag = false;
    }
}

void TFmMain::DriveDataListCheck() {
    try {
        // Anything listFiles throws is caught below and reported as an invalid drive.
        const QStringList names = moravel::platform::listFiles(m_cardFolder);
        // All three date lists get the same texts in the same order, so an index in any of them is
        // also an index into DateNumList.
        DateNumList = moravel::data::catalogueFromNames(names);
        QStringList texts;
        texts.reserve(DateNumList.size());
        for (const QString& stem : std::as_const(DateNumList))
            texts.append(DateNumToString(stem));
        moravel::widgets::fillCombo(CbDateList, texts);
        moravel::widgets::fillCombo(CbDateListStart, texts);
        moravel::widgets::fillCombo(CbDateListStop, texts);
        // With no days, the lists stay empty and no selection is made.
        if (DateNumList.isEmpty())
            return;
        // In day mode the single list is set to the first day; in month mode the period both
        // starts and ends on the first day.
        if (RbDateDMode->isChecked()) {
            CbDateList->setCurrentIndex(0);
        } else {
            CbDateListStart->setCurrentIndex(0);
            CbDateListStop->setCurrentIndex(0);
        }
    } catch (const std::exception&) {
        // No message is shown when the error state is already set.
        if (!errorFlag)
            dialogs().information(this, QStringLiteral("指定されたドライブが無効になっています。"));
        if (CbDriveSelect->count() > 0)
            CbDriveSelect->setCurrentIndex(0);
        DataResetAll();
    }
}

QString TFmMain::DateNumToString(const QString& stem) {
    return moravel::dateNumToString(stem);
}

void TFmMain::DriveListCheck() {
    moravel::widgets::fillCombo(CbDriveSelect, moravel::platform::driveList());
    if (CbDriveSelect->count() > 0)
        CbDriveSelect->setCurrentIndex(0);
}

void TFmMain::CbDateListChange() {
    // While in the error state, a date change loads nothing.
    if (errorFlag)
        return;
    DataView();
    // The data buttons are turned on once a loaded day exists, but they are not turned off here.
    if (!m_data.LA_List[0].isEmpty() && !errorFlag)
        SetDataButtonsEnabled(true);
}

void TFmMain::BtDateUpClick() {
    if (CbDateList->count() == 0 || errorFlag)
        return;
    try {
        const int i = CbDateList->currentIndex();
        // ◀ steps to the previous entry and wraps around. With five days, index 0 goes to 4, and
        // so does an index of −1.
        CbDateList->setCurrentIndex(i <= 0 ? CbDateList->count() - 1 : i - 1);
    } catch (const std::exception&) {
    }
}

void TFmMain::BtDateDownClick() {
    if (CbDateList->count() == 0 || errorFlag)
        return;
    try {
        const int i = CbDateList->currentIndex();
        // ▶ steps forward and wraps from the last entry back to 0.
        CbDateList->setCurrentIndex(i >= CbDateList->count() - 1 ? 0 : i + 1);
    } catch (const std::exception&) {
    }
}

void TFmMain::CbDateListStartChange() {
    // periodOtherEnd gives the stop index that fits the newly chosen start.
    const int last =
        moravel::data::periodOtherEnd(CbDateListStart->currentIndex(), CbDateListStop->currentIndex(), true);
    // Setting the stop runs CbDateListStopChange nested, which checks the start in turn. The index
    // is set only when it differs, so the exchange ends once both ends agree.
    if (last != CbDateListStop->currentIndex())
        CbDateListStop->setCurrentIndex(last);
    if (!errorFlag)
        DataView();
}

void TFmMain::CbDateListStopChange() {
    const int first =
        moravel::data::periodOtherEnd(CbDateListStop->currentIndex(), CbDateListStart->currentIndex(), false);
    if (first != CbDateListStart->currentIndex())
        CbDateListStart->setCurrentIndex(first);
    if (!errorFlag)
        DataView();
}

void TFmMain::CbDateDModeClick() {
    // If the radio button is not yet checked, checking it emits toggled, which runs this method
    // again with the button checked; returning here leaves the work to that nested call.
    if (!RbDateDMode->isChecked()) {
        // The hidden "日単位表示" box selects day mode through the radio button.
        RbDateDMode->setChecked(true);
        return;
    }
    PlaceDayPanels(true);
    ShowModeLayouts(false);
    TabItem2->showFormChoice(true);
    // The day list is reloaded and the current day shown only when the card has days.
    if (CbDateList->count() > 0) {
        DriveDataListCheck();
        CbDateListChange();
    }
}

void TFmMain::CbDateMModeChange() {
    if (!RbDateMMode->isChecked()) {
        RbDateMMode->setChecked(true);
        return;
    }
    PlaceDayPanels(false);
    ShowModeLayouts(true);
    TabItem2->showFormChoice(false);
    // In the error state the month layout is shown, but no data is loaded.
    if (errorFlag)
        return;
    if (CbDateList->count() > 0) {
        DriveDataListCheck();
        CbDateListChange();
    }
}

// ---- capacity and version ----

void TFmMain::BtCardCheckClick() {
    if (m_cardFolder.isEmpty()) {
        dialogs().information(this, QStringLiteral("ドライブを指定してください。"));
        return;
    }
    // With an archived site open, m_cardFolder is not a card, so no card space is reported.
    if (!m_archiveSite.isEmpty()) {
        dialogs().information(this, QStringLiteral("アーカイブの現場を開いています。"
                                                   "容量はカードを開いてから確認してください。"));
        return;
    }
    const qint64 free = moravel::platform::freeBytes(m_cardFolder);
    if (free < 0) {
        // The card is gone: there is no free space to tell.
        dialogs().information(this, QStringLiteral("指定されたドライブが無効になっています。"));
        return;
    }
    // capacityMessage turns the free byte count into the text shown.
    dialogs().information(this, moravel::data::capacityMessage(free));
}

void TFmMain::BtVersionCheckClick() {
    // The version text follows the program name on a second line.
    dialogs().information(this, moravel::appName() + QStringLiteral("\r\nバージョン　：　") + VersionGet());
}

QString TFmMain::VersionGet() {
    return moravel::platform::versionText();
}
