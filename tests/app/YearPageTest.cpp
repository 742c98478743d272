// The page 年間: the year of the open card judged as 集計 judges it, and the days a click or a drag
// opens.
#include "graph/YearPage.h"
#include "WindowTest.h"
#include "graph/ImageView.h"
#include "graph/YearPicture.h"
#include "widgets/Background.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QThread>

namespace {

using moravel::test::settled;

using moravel::data::DayMark;

DayMark markOf(const moravel::data::ChannelDay& d) {
    return d.exceededEntries > 0  ? DayMark::Exceeded
           : d.warningEntries > 0 ? DayMark::Warning
                                  : DayMark::Within;
}

class YearPage : public moravel::test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        moravel::tools::SampleCardOptions options;
        options.days = 10;
        options.start = QDate(2024, 4, 1);
        folder = makeCard(options);
        // The 3rd is above the noise reference (85) at 10:00 by L05; the 10th cannot be read.
        moravel::test::replaceRow(QDir(folder).filePath(QStringLiteral("20240403.LAC")),
                                  "2024/04/03 10:00,090.0,118.0,095.0,094.0,089.0,080.0,079.0,075.0,099.0");
        damageDayFile(QDir(folder).filePath(QStringLiteral("20240410.LAC")));
        chooseDirectory(folder);
    }
    void click(const QDate& day) {
        QWidget* picture = main->TabYear->Picture;
        QTest::mouseClick(picture, Qt::LeftButton, {},
                          moravel::graph::yearCell(picture->size(), day.month(), day.day()).center());
    }
    QString folder;
};

TEST_F(YearPage, TheYearsDaysAreJudgedAsTheSummaryJudgesThem) {
    // The summary of the nine days that can be read, as 集計 shows it (with their raw seconds, read
    // once it is shown).
    choosePeriod(0, 8);
    main->TabControl1->setCurrentWidget(main->TabItem5);
    ASSERT_TRUE(settled());
    const moravel::data::Compliance summary = main->TabItem5->ComplianceNow();
    ASSERT_EQ(summary.s.size(), 9);
    dialogs.clear();

    main->TabControl1->setCurrentWidget(main->TabYear);
    ASSERT_TRUE(settled());
    EXPECT_EQ(main->TabYear->CbYear->currentText(), QStringLiteral("2024年"));
    ASSERT_TRUE(main->TabYear->calendar());
    const moravel::data::YearCalendar& c = *main->TabYear->calendar();
    for (int i = 0; i < 9; ++i) {
        const moravel::data::YearDay* d = c.day(QDate(2024, 4, 1 + i));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->s, markOf(summary.s[i])) << i;
        EXPECT_EQ(d->v, markOf(summary.v[i])) << i;
        EXPECT_EQ(d->sValue, summary.s[i].max) << i;
        EXPECT_EQ(d->vValue, summary.v[i].max) << i;
    }
    EXPECT_EQ(c.day(QDate(2024, 4, 3))->s, DayMark::Exceeded);
    EXPECT_EQ(c.day(QDate(2024, 4, 3))->sValue, 95.0);
    EXPECT_EQ(c.day(QDate(2024, 4, 10))->s, DayMark::Damaged);
    EXPECT_EQ(c.day(QDate(2024, 4, 11))->s, DayMark::NotRecorded);
    EXPECT_EQ(c.measured, 9);
    EXPECT_EQ(c.damaged, 1);
    EXPECT_EQ(c.sExceeded, 1);
    // Reading the year put no box in front of the person.
    EXPECT_EQ(dialogs.allTexts(), QStringList());
}

TEST_F(YearPage, AClickOpensADayAndADragAPeriod) {
    main->TabControl1->setCurrentWidget(main->TabYear);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(main->TabYear->calendar());
    click(QDate(2024, 4, 3));
    EXPECT_TRUE(main->RbDateDMode->isChecked());
    EXPECT_EQ(main->CbDateList->currentIndex(), 2);
    EXPECT_EQ(main->TabControl1->currentWidget(), main->TabItem2);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("もらべる - 2024年04月03日"));

    main->TabControl1->setCurrentWidget(main->TabYear);
    ASSERT_TRUE(settled());
    QWidget* picture = main->TabYear->Picture;
    const QSize size = picture->size();
    QTest::mousePress(picture, Qt::LeftButton, {}, moravel::graph::yearCell(size, 4, 2).center());
    QTest::mouseRelease(picture, Qt::LeftButton, {}, moravel::graph::yearCell(size, 4, 5).center());
    EXPECT_TRUE(main->RbDateMMode->isChecked());
    EXPECT_EQ(main->CbDateListStart->currentIndex(), 1);
    EXPECT_EQ(main->CbDateListStop->currentIndex(), 4);
    EXPECT_EQ(main->TabControl1->currentWidget(), main->TabItem2);

    // A day without files opens nothing.
    main->TabControl1->setCurrentWidget(main->TabYear);
    ASSERT_TRUE(settled());
    click(QDate(2024, 5, 20));
    EXPECT_EQ(main->TabControl1->currentWidget(), main->TabYear);
    EXPECT_TRUE(main->RbDateMMode->isChecked());
}

} // namespace
