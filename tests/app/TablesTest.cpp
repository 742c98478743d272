// The result tables, the table window and the central refresh.
#include "WindowTest.h"

#include "common/Checked.h"
#include "data/Compliance.h"
#include "data/DataViewForm.h"
#include "data/GridModel.h"
#include "graph/GraphArea.h"
#include "platform/TextFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using moravel::data::cell;
using moravel::test::MainWindowTest;
using moravel::tools::SampleCardOptions;

namespace {

// Turns a level's text into what the day tables print: levelTruncated's integer, written with
// QString::number, so expectations follow the card's data.
QString whole(const QString& level) {
    return QString::number(moravel::levelTruncated(level));
}

} // namespace

using Tables = MainWindowTest;

// cell takes the column before the row. The table is 25 columns (a heading, then hours 0 to 23) by
// 7 rows (a heading, then six ten-minute intervals). Interval 143 is 23 × 6 + 5, so it lands at
// column 24, row 6.
TEST_F(Tables, DayTablesShowTheChosenLevelsTruncated) {
    chooseDirectory(makeCard(moravel::test::cardOptions(1)));
    const QTableView* s = main->TabItem3->SgDataView;
    EXPECT_EQ(s->model()->columnCount(), 25);
    EXPECT_EQ(s->model()->rowCount(), 7);
    EXPECT_EQ(s->columnWidth(0), 50);
    EXPECT_EQ(s->columnWidth(1), 30);
    EXPECT_EQ(cell(s, 0, 0), QStringLiteral("分＼時"));
    EXPECT_EQ(cell(s, 24, 0), "23");
    EXPECT_EQ(cell(s, 0, 1), "0~10");
    EXPECT_EQ(cell(s, 0, 6), "50~60");
    // LA_List[2] is the list the L05 label names, so the combo's default picks the third level
    // list.
    EXPECT_EQ(cell(s, 1, 1), whole(main->cardData().LA_List[2][0]));    // L05 of 00:00-00:10
    EXPECT_EQ(cell(s, 24, 6), whole(main->cardData().LA_List[2][143])); // L05 of 23:50-24:00
    // Slot 26 is 4 × 6 + 2: hour 4 goes to column 5 and the 20~30 minute interval to row 3.
    EXPECT_EQ(cell(main->TabItem3->SgDataView2, 5, 3),
              whole(main->cardData().LV_List[3][26])); // L10 of 04:20
    // The table window's own grid shows the same noise values as the day tab.
    EXPECT_EQ(cell(main->FmDataView->SgDataView, 24, 6), whole(main->cardData().LA_List[2][143]));
    EXPECT_EQ(main->TabItem3->LbSMode->text(), "L05");
    // A time window blanks the other intervals as 0.
    main->CbDataStopH->setCurrentIndex(1);
    EXPECT_EQ(cell(s, 1, 1), whole(main->cardData().LA_List[2][0]));
    // Hour 1 falls outside the window once stop index 1 is chosen, and it reads "0", not empty as
    // a missing interval would.
    EXPECT_EQ(cell(s, 2, 1), "0");
    EXPECT_EQ(s->model()->index(1, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
}

TEST_F(Tables, AnIntervalWithoutALevelIsNoZero) {
    const QString card = makeCard(moravel::test::cardOptions(1));
    QStringList lac = moravel::platform::readLines(card + "/20210301.LAC");
    lac[17 + 3] = "2021/03/01 00:30,---.-,---.-,---.-,---.-,---.-,---.-,---.-,---.-,---.-";
    lac.removeAt(17 + 6); // no row for 01:00
    moravel::test::writeDeviceFile(card + "/20210301.LAC", lac);
    chooseDirectory(card);
    const QTableView* s = main->TabItem3->SgDataView;
    // The dashes of the 00:30 line show as "--" in hour 0, row 4.
    EXPECT_EQ(cell(s, 1, 4), "--");
    EXPECT_EQ(cell(s, 2, 1), "");
    EXPECT_EQ(cell(s, 2, 2), whole(main->cardData().LA_List[2][7]));
    EXPECT_EQ(cell(main->FmDataView->SgDataView, 1, 4), "--");
}

// A ten-day card narrowed to the three days at indexes 4 to 6.
TEST_F(Tables, AThreeDayPeriodFillsThreeRowsWithWeekdayMarks) {
    chooseDirectory(makeCard(moravel::test::cardOptions(10)));
    choosePeriod(4, 6); // Friday 5th to Sunday 7th March 2021
    const QTableView* t = main->TabItem3->DataTable;
    // 18 columns: a heading, nine noise statistics and eight vibration statistics. There are 32
    // rows: a heading and one row for each possible day, and rows past the period stay empty.
    EXPECT_EQ(t->model()->columnCount(), 18);
    EXPECT_EQ(t->model()->rowCount(), 32);
    EXPECT_EQ(t->columnWidth(0), 180);
    EXPECT_EQ(cell(t, 0, 0), QStringLiteral("日付"));
    EXPECT_EQ(cell(t, 0, 1), QStringLiteral("2021年03月05日(金)"));
    EXPECT_EQ(cell(t, 0, 3), QStringLiteral("2021年03月07日(日)"));
    EXPECT_TRUE(cell(t, 0, 4).isEmpty());
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(cell(t, c, 0), moravel::levelStatName(c - 1));
    EXPECT_EQ(cell(t, 10, 0), "Leq");
    EXPECT_EQ(cell(t, 11, 0), "L05"); // Le of vibration is not a column
    EXPECT_EQ(cell(t, 17, 0), "Lmax");
    // Noise column 3 is statistic index 2 (levelStatName(c - 1)). Row 1 is the period's first day,
    // so day index 0.
    EXPECT_EQ(cell(t, 3, 1), main->cardData().LA_ListMax[2][0]);
    EXPECT_EQ(cell(t, 12, 2), main->cardData().LV_ListMax[3][1]);
    // Sunday is not a construction day of the sample card: 0 in every column.
    for (int c = 1; c <= 17; ++c)
        EXPECT_EQ(cell(t, c, 3), "0") << c;
    for (int r = 4; r <= 31; ++r)
        for (int c = 0; c <= 17; ++c)
            ASSERT_TRUE(cell(t, c, r).isEmpty()) << c << "," << r;
    // The overview in the table window holds the vibration maxima (written last).
    const QTableView* overview = main->FmDataView->SgDataView;
    EXPECT_EQ(cell(overview, 0, 0), QStringLiteral("日付"));
    EXPECT_EQ(cell(overview, 0, 1), "Max");
    EXPECT_EQ(cell(overview, 10, 0), " 10");
    EXPECT_EQ(cell(overview, 1, 2), "17");
    EXPECT_EQ(cell(overview, 1, 1), main->cardData().LV_ListMax[3][0]);
}

// With only L05 and Lmax checked on the noise side, they move up to columns 1 and 2. LA_ListMax[2]
// and [8] are those two statistics for the second day, in row 2.
TEST_F(Tables, ColumnChoice) {
    chooseDirectory(makeCard(moravel::test::cardOptions(3)));
    choosePeriod(0, 2);
    main->TabItem3->Button11->click(); // all noise columns off
    main->TabItem3->CbSTableL05->setChecked(true);
    main->TabItem3->CbSTableLmax->setChecked(true);
    main->TabItem3->Button12->click(); // all visible vibration columns off
    const QTableView* t = main->TabItem3->DataTable;
    EXPECT_EQ(cell(t, 1, 0), "L05");
    EXPECT_EQ(cell(t, 2, 0), "Lmax");
    EXPECT_EQ(cell(t, 1, 2), main->cardData().LA_ListMax[2][1]);
    EXPECT_EQ(cell(t, 2, 2), main->cardData().LA_ListMax[8][1]);
    // Every column past the two chosen ones is blank in every row, headings included.
    for (int c = 3; c <= 17; ++c)
        for (int r = 0; r <= 31; ++r)
            ASSERT_TRUE(cell(t, c, r).isEmpty()) << c << "," << r;
    // "全チェック" of vibration checks the eight visible boxes, not the hidden Le.
    main->TabItem3->Button10->click();
    EXPECT_FALSE(main->TabItem3->CbVTableLe->isChecked());
    EXPECT_EQ(cell(t, 10, 0), "Leq");
    EXPECT_EQ(cell(t, 17, 0), "Lmax");
}

// The second day's noise file is damaged, and BtDateDown moves the display onto that day.
TEST_F(Tables, AfterAFailureTheNoiseTableIsEmptyAndTheVibrationTableKeepsItsValues) {
    const QString dir = makeCard(moravel::test::cardOptions(2));
    damageDayFile(dir + "/20210302.LAC");
    chooseDirectory(dir);
    const QString vibration = cell(main->TabItem3->SgDataView2, 3, 3);
    ASSERT_FALSE(vibration.isEmpty());
    main->BtDateDown->click();
    EXPECT_TRUE(cell(main->TabItem3->SgDataView, 3, 3).isEmpty());
    // Only the values are cleared: the interval headings stay.
    EXPECT_EQ(cell(main->TabItem3->SgDataView, 0, 1), "0~10");
    EXPECT_EQ(cell(main->TabItem3->SgDataView2, 3, 3), vibration);
    // The failure gives exactly one information dialog, and it names the file.
    EXPECT_EQ(dialogs.texts("information"),
              (QStringList{QStringLiteral("20210302.LAC\r\nは破損しています。")}));
}

// The same failure leaves the window in its error state.
TEST_F(Tables, TheRefreshDoesNothingInTheErrorState) {
    const QString card = makeCard(moravel::test::cardOptions(2));
    damageDayFile(card + "/20210302.LAC");
    chooseDirectory(card);
    main->BtDateDown->click();
    // A value typed into the grid by hand marks the table. If it survives the refresh, the refresh
    // did not rebuild the table.
    main->TabItem3->NoiseDayGrid->setCell(1, 1, "x");
    main->BtShowDataView->click(); // the table window's refresh
    EXPECT_EQ(cell(main->TabItem3->SgDataView, 1, 1), "x");
}

// The radio buttons in the table window decide whether a level change in the combo redraws the
// noise tables.
TEST_F(Tables, TheTableWindowRefreshesOnlyWithItsNoiseButton) {
    chooseDirectory(makeCard(moravel::test::cardOptions(1)));
    main->BtShowDataView->click();
    EXPECT_TRUE(main->FmDataView->isVisible());
    EXPECT_EQ(main->FmDataView->windowTitle(), QStringLiteral("測定結果テーブル"));
    EXPECT_EQ(main->FmDataView->LbDate->text(), QStringLiteral("2021年03月01日"));
    main->FmDataView->RbV->setChecked(true);
    main->TabItem3->NoiseDayGrid->setCell(1, 1, "x");
    main->TabItem2->CbSMode->setCurrentIndex(0);
    EXPECT_EQ(cell(main->TabItem3->SgDataView, 1, 1), "x"); // no table refresh while 振動 is chosen there
    main->FmDataView->RbS->setChecked(true);
    // Combo index 0 selects LA_List[0], and choosing RbS again redraws at once.
    EXPECT_EQ(cell(main->TabItem3->SgDataView, 1, 1), whole(main->cardData().LA_List[0][0]));
}

// A three-day period. The summary page fills only when it is the current tab.
TEST_F(Tables, TheSummaryPageFollowsTheLoadAndTheLevels) {
    chooseDirectory(makeCard(moravel::test::cardOptions(3)));
    choosePeriod(0, 2);
    // Out of sight the page waits; in sight it shows the period loaded meanwhile.
    ASSERT_NE(main->TabControl1->currentWidget(), main->TabItem5);
    EXPECT_EQ(main->TabItem5->SgSummaryS->model()->rowCount(), 0);
    main->TabControl1->setCurrentWidget(main->TabItem5);
    // One row for each day of the period.
    ASSERT_EQ(main->TabItem5->SgSummaryS->model()->rowCount(), 3);
    const moravel::data::Compliance summary = main->ComplianceNow();
    EXPECT_EQ(summary.sLevel, moravel::L05);
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(cell(main->TabItem5->SgSummaryS, c, 1), moravel::data::complianceCells(summary.s[1])[c])
            << c;
    EXPECT_EQ(cell(main->TabItem5->SgSummaryS, 0, 1), QStringLiteral("2021/03/02(火)"));
    EXPECT_EQ(cell(main->TabItem5->SgSummaryV, 2, 2), "75");
    EXPECT_EQ(main->TabItem5->LbSummaryS->text(), QStringLiteral("騒音　S　L05　00:00-24:00"));
    EXPECT_TRUE(main->TabItem5->isEnabled());
    // The level chosen in the combo is the level examined.
    const QString maxBefore = cell(main->TabItem5->SgSummaryS, 6, 0);
    main->TabItem2->CbSMode->setCurrentIndex(moravel::Lmax);
    EXPECT_EQ(main->TabItem5->LbSummaryS->text(), QStringLiteral("騒音　S　Lmax　00:00-24:00"));
    EXPECT_EQ(cell(main->TabItem5->SgSummaryS, 6, 0),
              moravel::data::complianceCells(main->ComplianceNow().s[0])[6]);
    // Column 6 holds the day's maximum, and Lmax gives a higher maximum than L05.
    EXPECT_GT(cell(main->TabItem5->SgSummaryS, 6, 0).toDouble(), maxBefore.toDouble());
    // The runs of the row chosen.
    main->TabItem5->SgSummaryS->setCurrentIndex(main->TabItem5->SgSummaryS->model()->index(1, 0));
    // Selecting a day's row lists exactly that day's exceedances.
    EXPECT_EQ(main->TabItem5->SgExceedances->model()->rowCount(),
              main->ComplianceNow().s[1].exceedances.size());
    // A failed load (the card was taken out): empty and disabled.
    choosePeriod(0, 0);
    // The card's directory is removed, so switching to day mode reloads from nothing and the load
    // fails.
    ASSERT_TRUE(QDir(main->EdSelectDir->text()).removeRecursively());
    main->RbDateDMode->setChecked(true);
    EXPECT_EQ(main->TabItem5->SgSummaryS->model()->rowCount(), 0);
    // After a failed load the page is both empty and disabled.
    EXPECT_FALSE(main->TabItem5->isEnabled());
}
