// The pages 年間 and 長期間: the days of the open card judged as 集計 judges them, and the days a
// click, a drag or a double click opens.
#include "graph/YearPage.h"
#include "WindowTest.h"
#include "graph/ImageView.h"
#include "graph/LongPeriodPage.h"
#include "graph/YearPicture.h"
#include "widgets/Background.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QWheelEvent>
#include <cmath>

namespace {

using moravel::test::settled;

using moravel::data::DayMark;

// Exceeded entries win over warning ones. A day with one exceeded and three warning entries gives
// Exceeded; a day with neither gives Within. This is the test's own reading of a ChannelDay, and
// the pages' marks are checked against it.
DayMark markOf(const moravel::data::ChannelDay& d) {
    return d.exceededEntries > 0  ? DayMark::Exceeded
           : d.warningEntries > 0 ? DayMark::Warning
                                  : DayMark::Within;
}

// The card covers ten days from 2024-04-01, so the 11th onwards lies beyond it; before each test
// the window has this card chosen.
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
        // The folder is chosen only after both edits, so the window reads the changed 3rd and the
        // damaged 10th.
        chooseDirectory(folder);
    }
    // yearCell gives the day's rectangle for the picture's current size, so the click lands in the
    // right cell whatever size the window took.
    void click(const QDate& day) {
        QWidget* picture = main->TabYear->Picture;
        QTest::mouseClick(picture, Qt::LeftButton, {},
                          moravel::graph::yearCell(picture->size(), day.month(), day.day()).center());
    }
    // The summary of the nine days that can be read, as 集計 shows it (with their raw seconds, read
    // once it is shown); no box was shown up to here.
    moravel::data::Compliance summaryOfNineDays() {
        // Indexes 0 to 8 of the day list are the 1st to the 9th, which keeps the damaged 10th out
        // of the period.
        choosePeriod(0, 8);
        main->TabControl1->setCurrentWidget(main->TabItem5);
        EXPECT_TRUE(settled());
        dialogs.clear();
        return main->TabItem5->ComplianceNow();
    }
    QString folder;
};

TEST_F(YearPage, TheYearsDaysAreJudgedAsTheSummaryJudgesThem) {
    const moravel::data::Compliance summary = summaryOfNineDays();
    ASSERT_EQ(summary.s.size(), 9);

    main->TabControl1->setCurrentWidget(main->TabYear);
    ASSERT_TRUE(settled());
    EXPECT_EQ(main->TabYear->CbYear->currentText(), QStringLiteral("2024年"));
    ASSERT_TRUE(main->TabYear->calendar());
    const moravel::data::YearCalendar& c = *main->TabYear->calendar();
    // Summary index i is 2024-04-(1+i). For both channels the mark and the highest judged value
    // must match, day by day.
    for (int i = 0; i < 9; ++i) {
        const moravel::data::YearDay* d = c.day(QDate(2024, 4, 1 + i));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->s, markOf(summary.s[i])) << i;
        EXPECT_EQ(d->v, markOf(summary.v[i])) << i;
        EXPECT_EQ(d->sValue, summary.s[i].max) << i;
        EXPECT_EQ(d->vValue, summary.v[i].max) << i;
    }
    EXPECT_EQ(c.day(QDate(2024, 4, 3))->s, DayMark::Exceeded);
    // 95.0 is the L05 of the replaced 10:00 row: above the reference of 85, and the highest judged
    // value of the day.
    EXPECT_EQ(c.day(QDate(2024, 4, 3))->sValue, 95.0);
    // The damaged 10th and the 11th beyond the card must be told apart: a file that cannot be read
    // is not the same as a day with no file.
    EXPECT_EQ(c.day(QDate(2024, 4, 10))->s, DayMark::Damaged);
    EXPECT_EQ(c.day(QDate(2024, 4, 11))->s, DayMark::NotRecorded);
    // The nine measured days leave out the damaged 10th, which counts only as damaged; the 3rd is
    // the only exceeded day.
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
    // A single click opens the day in day mode. Index 2 of the day list is the 3rd, and the
    // window's title names it.
    click(QDate(2024, 4, 3));
    EXPECT_TRUE(main->RbDateDMode->isChecked());
    EXPECT_EQ(main->CbDateList->currentIndex(), 2);
    EXPECT_EQ(main->TabControl1->currentWidget(), main->TabItem2);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("もらべる - 2024年04月03日"));

    main->TabControl1->setCurrentWidget(main->TabYear);
    ASSERT_TRUE(settled());
    QWidget* picture = main->TabYear->Picture;
    const QSize size = picture->size();
    // A press on the 2nd released on the 5th is a drag, so the period mode opens with indexes 1
    // and 4, the 2nd and the 5th.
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
    // The period mode left by the drag is still checked, so the click on a day without files
    // changed nothing.
    EXPECT_TRUE(main->RbDateMMode->isChecked());
}

} // namespace

namespace {

// The highest Lmax of a day file's rows (its last column), read apart from the application.
double highestLmax(const QString& dayFile) {
    // Lines that are not data rows are skipped by their shape: ten fields and a 16-character
    // timestamp with '/' after the year. An unmeasured "---.-" converts to 0 and never raises the
    // result, and a file without rows gives 0.
    QFile f(dayFile);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    double highest = 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        if (fields.size() == 10 && fields[0].size() == 16 && fields[0][4] == '/')
            highest = std::max(highest, fields[9].toDouble());
    }
    return highest;
}

using moravel::graph::LongPeriodPage;

// The x of a minute of the period in the page.
int xOf(const LongPeriodPage* page, double minute) {
    // xOfMinute gives an offset inside the plot for the page's current view; adding the plot's
    // left edge turns it into a page coordinate, cut down to a whole pixel.
    const QRect plot = page->noisePlot();
    return plot.left() + static_cast<int>(moravel::graph::xOfMinute(page->view(), plot.width(), minute));
}

void wheel(QWidget* page, const QPoint& at, int notches) {
    // Each event carries one notch of 120 eighths of a degree upward. sendEvent delivers it at
    // once, so the view has already changed when the loop goes on.
    for (int i = 0; i < notches; ++i) {
        QWheelEvent e(at, page->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(page, &e);
    }
}

} // namespace

TEST_F(YearPage, TheLongPeriodShowsEachDayAsTheSummaryJudgesIt) {
    const moravel::data::Compliance summary = summaryOfNineDays();
    ASSERT_EQ(summary.s.size(), 9);

    LongPeriodPage* page = main->TabPeriod;
    main->TabControl1->setCurrentWidget(page);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(page->period());
    const moravel::data::LongPeriod& p = *page->period();
    // The note counts ten days from the 1st to the 10th: nine measured, and the damaged 10th as
    // unreadable.
    EXPECT_EQ(page->note(),
              QStringLiteral("2024/04/01～2024/04/10　10日　測定日 9日　読めない日 1日　"
                             "ホイールで拡大・縮小、ドラッグで移動、ダブルクリックでその日を開きます。"));
    // The period also has a day for the damaged 10th, so it holds ten days while the summary holds
    // nine.
    ASSERT_EQ(p.days.size(), 10);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const moravel::data::PeriodDay& d = p.days[i];
        EXPECT_EQ(d.date, QDate(2024, 4, 1 + i));
        EXPECT_EQ(d.s.mark, markOf(summary.s[i]));
        EXPECT_EQ(d.v.mark, markOf(summary.v[i]));
        EXPECT_EQ(d.s.judged, summary.s[i].max);
        EXPECT_EQ(d.v.judged, summary.v[i].max);
        EXPECT_EQ(d.s.leq, summary.s[i].leq);
        EXPECT_EQ(d.v.leq, summary.v[i].leq);
        // For i = 2 the stem is "20240403". Each channel's Lmax is checked against the highest
        // value in that channel's own day file.
        const QString stem = QStringLiteral("202404%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(d.s.lmax, highestLmax(QDir(folder).filePath(stem + QStringLiteral(".LAC"))));
        EXPECT_EQ(d.v.lmax, highestLmax(QDir(folder).filePath(stem + QStringLiteral(".LVC"))));
    }
    EXPECT_EQ(p.days[2].s.mark, DayMark::Exceeded);
    EXPECT_EQ(p.days[9].s.mark, DayMark::Damaged);
    // The view counts minutes from the period's start and opens on all ten days, 0 to 14400.
    EXPECT_EQ(page->view(), (moravel::graph::PeriodView{0, 10 * 1440}));

    // The line under the cursor says the day's figures.
    QTest::mouseMove(page, QPoint(xOf(page, 2 * 1440 + 720), page->noisePlot().center().y()));
    const moravel::data::ChannelDay &s = summary.s[2], &v = summary.v[2];
    EXPECT_EQ(
        page->readout(),
        QStringLiteral("2024/04/03(水)　騒音 判定値 95.0　Lmax %1　Leq %2 dB(A)　振動 判定値 %3　Lmax %4　"
                       "Leq %5 dB")
            .arg(moravel::data::levelText(*p.days[2].s.lmax), moravel::data::levelText(*s.leq),
                 moravel::data::levelText(*v.max), moravel::data::levelText(*p.days[2].v.lmax),
                 moravel::data::levelText(*v.leq)));
    EXPECT_EQ(dialogs.allTexts(), QStringList());
}

TEST_F(YearPage, TheLongPeriodZoomsToTheEntriesOfADayAndOpensADay) {
    LongPeriodPage* page = main->TabPeriod;
    main->TabControl1->setCurrentWidget(page);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(page->period());
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Plus);
    // Plus halves the view about its middle: 14400 minutes centred on 7200 become the 7200 minutes
    // from 3600 to 10800.
    EXPECT_EQ(page->view(), (moravel::graph::PeriodView{3600, 10800}));
    QTest::keyClick(page, Qt::Key_Right);
    // Right moves the whole view 720 minutes later and keeps its length of 7200.
    EXPECT_EQ(page->view(), (moravel::graph::PeriodView{4320, 11520}));
    QTest::keyClick(page, Qt::Key_Home);
    EXPECT_EQ(page->view(), (moravel::graph::PeriodView{0, 14400}));

    // The wheel down to a day around 10:00 of the 3rd, where the entries take over.
    const int y = page->noisePlot().center().y();
    // 2 * 1440 + 600 is 10:00 of the 3rd. Twelve notches zoom in until the view stops at one day's
    // 1440 minutes, with that minute still inside it.
    wheel(page, QPoint(xOf(page, 2 * 1440 + 600), y), 12);
    EXPECT_EQ(page->view().length(), 1440);
    EXPECT_LE(page->view().first, 2 * 1440 + 600);
    EXPECT_GT(page->view().last, 2 * 1440 + 600);
    EXPECT_TRUE(page->view().showsEntries());
    // 10:05 falls within the 10:00 entry, whose replaced row gives a judged value of 95.0, Lmax
    // 99.0 and Leq 90.0.
    QTest::mouseMove(page, QPoint(xOf(page, 2 * 1440 + 605), y));
    EXPECT_TRUE(page->readout().startsWith(
        QStringLiteral("2024/04/03(水) 10:00　騒音 判定値 95.0　Lmax 99.0　Leq 90.0 dB(A)　振動 判定値 ")))
        << page->readout().toStdString();

    // A drag of 100 pixels to the left shows what lay to the right.
    const moravel::graph::PeriodView before = page->view();
    const int x = xOf(page, 2 * 1440 + 600);
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(x, y));
    QTest::mouseMove(page, QPoint(x - 100, y));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(x - 100, y));
    // The view moves by 100 pixels' worth of its 1440 minutes; with a plot 720 pixels wide, that
    // is 200 minutes later.
    EXPECT_EQ(page->view().first, before.first + std::llround(100 * 1440.0 / page->noisePlot().width()));

    // A double click on a damaged day opens nothing; on the 3rd, the day.
    QTest::keyClick(page, Qt::Key_Home);
    // 9 * 1440 + 720 is noon of the damaged 10th.
    QTest::mouseDClick(page, Qt::LeftButton, {}, QPoint(xOf(page, 9 * 1440 + 720), y));
    EXPECT_EQ(main->TabControl1->currentWidget(), page);
    QTest::mouseDClick(page, Qt::LeftButton, {}, QPoint(xOf(page, 2 * 1440 + 720), y));
    EXPECT_TRUE(main->RbDateDMode->isChecked());
    EXPECT_EQ(main->CbDateList->currentIndex(), 2);
    EXPECT_EQ(main->TabControl1->currentWidget(), main->TabItem2);
}
