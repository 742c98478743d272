#include "WindowTest.h"

#include "data/CompliancePage.h"
#include "graph/ImageView.h"
#include "graph/TimeHistoryPage.h"
#include "platform/TextFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

using moravel::test::MainWindowTest;
using moravel::tools::SampleCardOptions;

namespace {

// True only when all five data buttons are enabled together, which is the state after a day or
// period has loaded.
bool dataButtonsEnabled(const TFmMain* m) {
    return m->BtPrintOut->isEnabled() && m->BtPrintGraph->isEnabled() && m->BtPrintDataView->isEnabled() &&
           m->BtGraphSave->isEnabled() && m->BtCSVConvert->isEnabled();
}

// This is not simply the negation of `dataButtonsEnabled`: it requires every button to be
// disabled, so a mixed state fails both helpers.
bool dataButtonsDisabled(const TFmMain* m) {
    return !m->BtPrintOut->isEnabled() && !m->BtPrintGraph->isEnabled() && !m->BtPrintDataView->isEnabled() &&
           !m->BtGraphSave->isEnabled() && !m->BtCSVConvert->isEnabled();
}

} // namespace

using MainWindow = MainWindowTest;

// The state before any card is chosen. The day-mode panel sits at x=190, and the month panel is
// parked off screen at x=-2150. The side menu is hidden at x=-200. Mode indices 2 and 3 correspond
// to the labels L05 and L10. The start-hour combo lists 00 to 23, the stop-minute combo has two
// entries, and no dialog has been shown.
TEST_F(MainWindow, StartsEmptyInDayMode) {
    EXPECT_EQ(main->windowTitle(), QStringLiteral("もらべる"));
    EXPECT_EQ(main->size(), QSize(1020, 700));
    EXPECT_TRUE(main->RbDateDMode->isChecked());
    EXPECT_EQ(main->PnDMode->pos(), QPoint(190, 5));
    EXPECT_EQ(main->PnMMode->pos(), QPoint(-2150, 5));
    EXPECT_TRUE(dataButtonsDisabled(main));
    EXPECT_FALSE(main->errorFlag);
    EXPECT_EQ(main->TabItem3->LbSMode->text(), "L05");
    EXPECT_EQ(main->TabItem3->LbVMode->text(), "L10");
    EXPECT_EQ(main->CbSModeIndex, 2);
    EXPECT_EQ(main->CbVModeIndex, 3);
    EXPECT_EQ(main->CbDataStartH->count(), 24);
    EXPECT_EQ(main->CbDataStartH->itemText(23), "23");
    EXPECT_EQ(main->CbDataStopM->count(), 2);
    EXPECT_TRUE(main->EdSelectDir->text().isEmpty());
    EXPECT_FALSE(main->BtGraphSave->isVisible());
    EXPECT_FALSE(main->CbDriveSelect->isVisible());
    EXPECT_EQ(main->PnControlPanel->pos(), QPoint(-200, 10));
    EXPECT_TRUE(dialogs.boxes().empty());
}

// The side menu slides by changing position, not visibility: opening moves it from x=-200 to x=10,
// and closing moves it back.
TEST_F(MainWindow, SideMenuSlidesInAndOut) {
    main->BtMenuOpen->click();
    EXPECT_EQ(main->PnControlPanel->pos(), QPoint(10, 10));
    main->BtMenuClose->click();
    EXPECT_EQ(main->PnControlPanel->pos(), QPoint(-200, 10));
}

// `cardOptions(3)` writes the days 20210301 to 20210303. The settings file's site name is
// overwritten so the test can tell which file each field is read from.
TEST_F(MainWindow, ChoosingACardShowsItsEarliestDayWithTheSettingsTexts) {
    const QString card = makeCard(moravel::test::cardOptions(3));
    QStringList settings = moravel::tools::sampleHeader("1111100");
    settings[0] = QStringLiteral("設定ファイルの現場,");
    moravel::test::writeDeviceFile(card + "/MORVEL.TXT", settings);

    // The single box expected afterwards is the folder picker itself, identified by its caption
    // "ディレクトリ指定".
    chooseDirectory(card);
    EXPECT_TRUE(dialogs.boxes().size() == 1) << dialogs.allTexts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.boxes()[0].caption, QStringLiteral("ディレクトリ指定"));
    EXPECT_EQ(main->EdSelectDir->text(), moravel::test::shown(card + "/"));
    EXPECT_EQ(main->DateNumList, (QStringList{"20210301", "20210302", "20210303"}));
    EXPECT_EQ(main->CbDateList->count(), 3);
    EXPECT_EQ(main->CbDateListStart->itemText(2), QStringLiteral("2021年03月03日"));
    // In day mode the earliest day (index 0) is selected and no period start is chosen, so the
    // start index stays at -1.
    EXPECT_EQ(main->CbDateList->currentIndex(), 0);
    EXPECT_EQ(main->CbDateListStart->currentIndex(), -1);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("もらべる - 2021年03月01日"));
    EXPECT_EQ(main->TabItem1->LbDate->text(), QStringLiteral("2021年03月01日"));
    // The site texts come from the settings file, the reference levels, weekdays and LED times from
    // the day file.
    EXPECT_EQ(main->TabItem1->EdMeasTarget->text(), QStringLiteral("設定ファイルの現場"));
    // These texts come from `sampleHeader` and not from the line the test overwrote, so they are
    // left unchecked for origin.
    EXPECT_EQ(main->TabItem1->EdMeasInstitution->text(), QStringLiteral("株式会社環境測定サービス"));
    EXPECT_EQ(main->TabItem1->MmNotices->toPlainText(),
              QStringLiteral("重機稼働は８時から１８時まで。夜間作業なし。"));
    EXPECT_EQ(main->TabItem1->EdReferenceS->text(), "85");
    EXPECT_EQ(main->TabItem1->EdReferenceV->text(), "75");
    EXPECT_EQ(main->TabItem1->EdMeasPositionV->text(), QStringLiteral("敷地境界東側"));
    EXPECT_EQ(main->TabItem1->EdMeasStart->text(), "08:00");
    EXPECT_EQ(main->TabItem1->EdMeasStop->text(), "18:00");
    EXPECT_EQ(main->TabItem1->EdDate->text(), "2021/03/01 ");
    // The settings header passes the flags "1111100", yet six boxes are checked. This proves the
    // weekdays are taken from the day file, not from the settings.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(main->TabItem1->WeekArray[i]->isChecked(), i < 6)
            << i; // the sample day files: Monday to Saturday
    EXPECT_TRUE(dataButtonsEnabled(main));
    EXPECT_FALSE(main->errorFlag);
    // 144 noise values for one day: these fill the 24 rows by 6 columns of the day table, with row
    // 24, column 6 holding index 143.
    EXPECT_EQ(main->cardData().LA_List[0].size(), 144);
}

// A folder without days opened after a card shows nothing of that card on any page.
TEST_F(MainWindow, AFolderWithoutDaysAfterACardLeavesNoFigureOfIt) {
    // After this load the compliance tab holds exactly one summary row, and the raw-data page is
    // started on day 0. The later checks then prove that both were emptied rather than never
    // filled.
    chooseDirectory(makeCard(moravel::test::cardOptions(2, true)));
    main->TabControl1->setCurrentWidget(main->TabItem5);
    ASSERT_EQ(main->TabItem5->SgSummaryS->model()->rowCount(), 1);
    main->TabItem6->showDay(0);
    // An empty folder: loading it finds no days, which must clear the raw-data page, the summaries
    // and the date of the previous card.
    QDir(tmp.path()).mkpath("nothing");
    chooseDirectory(tmp.filePath("nothing"));
    // Nor of its seconds.
    EXPECT_EQ(main->TabItem6->message(),
              QStringLiteral("データを読み込めなかったため、生データを表示しません。"));
    EXPECT_FALSE(main->TabItem6->loading());
    EXPECT_EQ(main->TabItem5->SgSummaryS->model()->rowCount(), 0);
    EXPECT_EQ(main->TabItem5->SgSummaryV->model()->rowCount(), 0);
    EXPECT_FALSE(main->TabItem5->isEnabled());
    EXPECT_TRUE(main->TabItem1->EdDate->text().isEmpty());
}

TEST_F(MainWindow, ADirectoryWithoutDaysLeavesTheButtonsDisabled) {
    // The day files are placed only in a subfolder. The top level of the chosen folder holds no
    // days, so nothing is listed and the only box shown is the picker.
    QDir(tmp.path()).mkpath("empty/sub");
    moravel::test::writeDeviceFile(tmp.filePath("empty/sub/20210301.LAC"), moravel::test::dayFile({}));
    moravel::test::writeDeviceFile(tmp.filePath("empty/sub/20210301.LVC"), moravel::test::dayFile({}));
    chooseDirectory(tmp.filePath("empty"));
    EXPECT_TRUE(main->DateNumList.isEmpty()); // files in subdirectories are not found
    EXPECT_EQ(main->CbDateList->count(), 0);
    EXPECT_TRUE(dataButtonsDisabled(main));
    EXPECT_EQ(dialogs.boxes().size(), 1u);
}

TEST_F(MainWindow, CancellingThePickerChangesNothingButClearsTheErrorState) {
    const QString card = makeCard(moravel::test::cardOptions(2));
    // The second day is damaged. The first Down moves to index 1, whose load fails and sets the
    // error state. The second Down is then ignored, so the index stays at 1.
    damageDayFile(card + "/20210302.LAC");
    chooseDirectory(card);
    main->BtDateDown->click();
    main->BtDateDown->click(); // nothing happens in the error state
    ASSERT_EQ(main->CbDateList->currentIndex(), 1);
    // A cancelled picker keeps the card (two days are still listed) but clears the error state.
    // Down now wraps from index 1 to 0 on this two-day card.
    dialogs.cancelFolder();
    main->BtSelectDir->click();
    EXPECT_EQ(main->CbDateList->count(), 2);
    // The days can be chosen again.
    main->BtDateDown->click();
    EXPECT_EQ(main->CbDateList->currentIndex(), 0);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("もらべる - 2021年03月01日"));
}

TEST_F(MainWindow, ACardGivenAtStartOpensAsChosenOrIsSaidAsThePickerSaysIt) {
    const QString card = makeCard(moravel::test::cardOptions(2));
    // Relative to the working directory, as a shell passes it.
    const QString before = QDir::currentPath();
    // The relative path "card/" is resolved against the working folder. The previous folder is
    // restored straight away so that later tests are not affected.
    QDir::setCurrent(tmp.path());
    main->OpenCard(QStringLiteral("card/"));
    QDir::setCurrent(before);
    // Unlike the picker, opening a card at start shows no box at all when it succeeds.
    EXPECT_TRUE(dialogs.boxes().empty()) << dialogs.allTexts().join(u'|').toStdString();
    EXPECT_EQ(main->EdSelectDir->text(), moravel::test::shown(card + "/"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("もらべる - 2021年03月01日"));
    EXPECT_TRUE(dataButtonsEnabled(main));

    // A path that names no folder leaves the card shown and says so.
    moravel::test::writeDeviceFile(tmp.filePath("file.txt"), {QStringLiteral("x")});
    // One path does not exist, and the other runs through a regular file. Each adds a "folder not
    // found" box naming the path as shown, while the card already open stays displayed.
    for (const QString& wrong : {tmp.filePath("missing"), tmp.filePath("file.txt/inner")}) {
        main->OpenCard(wrong);
        ASSERT_FALSE(dialogs.boxes().empty());
        EXPECT_EQ(dialogs.boxes().back().text,
                  QStringLiteral("フォルダーが見つかりません：") + moravel::test::shown(wrong));
        EXPECT_EQ(main->EdSelectDir->text(), moravel::test::shown(card + "/"));
    }
}

TEST_F(MainWindow, ADayFileOpensItsCardAndFurtherFoldersAreNamedNotOpened) {
    const QString card = makeCard(moravel::test::cardOptions(2));
    QDir(tmp.path()).mkpath("other card");
    // "Open with" on a day file, with two more folders selected beside it (relative ones too).
    const QString before = QDir::currentPath();
    QDir::setCurrent(tmp.path());
    // The day file's own folder is opened, and the five extra folders are only reported. The
    // message lists the first three, resolved against the working folder as "b" and "c" show, and
    // counts the remaining 5 - 3 = 2 as "ほか2件".
    main->OpenCard(card + "/20210302.LVC", {QStringLiteral("other card"), "b", "c", "d", "e"});
    QDir::setCurrent(before);
    EXPECT_EQ(main->EdSelectDir->text(), moravel::test::shown(card + "/"));
    EXPECT_EQ(main->CbDateList->count(), 2);
    EXPECT_TRUE(dataButtonsEnabled(main));
    ASSERT_EQ(dialogs.boxes().size(), 1u) << dialogs.allTexts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.boxes().back().text,
              QStringLiteral("一度に開けるカードは一つです。最初のフォルダーだけを開きました。\r\n"
                             "開いていないフォルダー：\r\n") +
                  moravel::test::shown(tmp.filePath("other card")) + "\r\n" +
                  moravel::test::shown(tmp.filePath("b")) + "\r\n" + moravel::test::shown(tmp.filePath("c")) +
                  QStringLiteral("\r\nほか2件"));
}

// Table-driven cases for argument parsing. "--" ends option parsing, so a following "--help" or
// "-b" becomes a card or extra argument. A lone "-" is a card. A help option wins even after a
// card. "--version" before "--help" gives Version. An unknown option or an empty card name gives
// Usage with its message.
TEST(StartArguments, HelpVersionACardAndWhatIsWrong) {
    using moravel::app::StartRequest;
    using Kind = StartRequest::Kind;
    const struct {
        QStringList arguments;
        Kind kind;
        QString card;
        QString message;
        // Defaults to empty so that only the case with extra folders after the card needs to spell
        // them out.
        QStringList others = {};
    } cases[] = {
        {{}, Kind::Run, {}, {}},
        {{"/media/u/CARD"}, Kind::Run, "/media/u/CARD", {}},
        {{"--", "--help"}, Kind::Run, "--help", {}},
        {{"-"}, Kind::Run, "-", {}},
        {{"CARD", "--help"}, Kind::Help, {}, {}},
        {{"-h"}, Kind::Help, {}, {}},
        {{"--version", "--help"}, Kind::Version, {}, {}},
        {{"--card"},
         Kind::Usage,
         {},
         "moravel: unknown option '--card'\nTry 'moravel --help' for more information.\n"},
        {{"a", "--", "-b", "c"}, Kind::Run, "a", {}, {"-b", "c"}},
        {{""},
         Kind::Usage,
         {},
         "moravel: the card directory is an empty name\nTry 'moravel --help' for more information.\n"},
    };
    for (const auto& c : cases) {
        const StartRequest r = moravel::app::parseStartArguments(c.arguments);
        EXPECT_EQ(r.kind, c.kind) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(r.card, c.card);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.others, c.others);
    }
    // The exact version string and the first line of the help text, both of which are also matched
    // in the process test below.
    EXPECT_EQ(moravel::app::startVersion(), QStringLiteral("moravel 1.0.1.6\n"));
    EXPECT_TRUE(moravel::app::startHelp().startsWith(QStringLiteral("usage: moravel [CARD]\n")));
}

// Runs the built program (MORAVEL_APP) with every display variable removed. Both options must
// still exit normally with code 0, print the expected start of standard output and write nothing
// to standard error, which shows they never open a GUI platform.
TEST(StartArguments, HelpAndVersionNeedNoDisplay) {
    for (const auto& [argument, expected] : {std::pair{"--version", QByteArray("moravel 1.0.1.6\n")},
                                             std::pair{"--help", QByteArray("usage: moravel [CARD]\n")}}) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        program.setProcessEnvironment(env);
        program.start(MORAVEL_APP, {argument});
        // Waits up to 20 seconds, so a program that hangs fails the test instead of blocking it.
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << argument;
        EXPECT_TRUE(program.readAllStandardOutput().startsWith(expected)) << argument;
        EXPECT_EQ(program.readAllStandardError(), QByteArray());
    }
}

// With three days, Up wraps from 0 to 2 and Down wraps from 2 to 0; Down otherwise advances by
// one.
TEST_F(MainWindow, NavigationWrapsAround) {
    chooseDirectory(makeCard(moravel::test::cardOptions(3)));
    main->BtDateUp->click();
    EXPECT_EQ(main->CbDateList->currentIndex(), 2);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("もらべる - 2021年03月03日"));
    EXPECT_EQ(main->TabItem1->EdDate->text(), "2021/03/03 ");
    main->BtDateDown->click();
    EXPECT_EQ(main->CbDateList->currentIndex(), 0);
    main->BtDateDown->click();
    EXPECT_EQ(main->CbDateList->currentIndex(), 1);
    // A damaged day puts the window into its error state: the buttons do nothing then.
    damageDayFile(main->EdSelectDir->text() + "/20210303.LAC");
    main->BtDateDown->click();
    ASSERT_EQ(main->CbDateList->currentIndex(), 2);
    main->BtDateDown->click();
    EXPECT_EQ(main->CbDateList->currentIndex(), 2);
    main->BtDateUp->click();
    EXPECT_EQ(main->CbDateList->currentIndex(), 2);
    EXPECT_EQ(dialogs.texts("information"),
              QStringList{QStringLiteral("20210303.LAC\r\nは破損しています。")});
}

// The span is kept at 1 to 31 days inclusive. Stop 44 pulls start to 44 - 30 = 14, start 4 pushes
// stop to 4 + 30 = 34, and a stop of 2 placed before start 4 collapses the period to the single
// day 2.
TEST_F(MainWindow, ThePeriodStaysWithinOneTo31Days) {
    chooseDirectory(makeCard(moravel::test::cardOptions(45)));
    choosePeriod(0, 0);
    EXPECT_EQ(main->CbDateListStart->currentIndex(), 0);
    main->CbDateListStop->setCurrentIndex(44);
    EXPECT_EQ(main->CbDateListStart->currentIndex(), 14); // moved to last - 30
    main->CbDateListStart->setCurrentIndex(4);
    EXPECT_EQ(main->CbDateListStop->currentIndex(), 34); // first + 30
    main->CbDateListStop->setCurrentIndex(2);
    EXPECT_EQ(main->CbDateListStart->currentIndex(), 2); // a last day before the first: one day
    EXPECT_EQ(main->windowTitle(), QStringLiteral("もらべる - 2021年03月03日-2021年03月03日"));
    EXPECT_EQ(main->TabItem1->EdDate->text(), QStringLiteral("2021年03月03日~2021年03月03日"));
    EXPECT_EQ(dialogs.boxes().size(), 1u);
}

// In month mode the two panels swap positions, the single-day selection is cleared to -1, the
// period covers day 0 only and the start-minute combo is disabled. Returning to day mode selects
// day 0 again.
TEST_F(MainWindow, SwitchingToMonthModeShowsTheFirstDayAsAPeriod) {
    chooseDirectory(makeCard(moravel::test::cardOptions(3)));
    main->RbDateMMode->setChecked(true);
    EXPECT_EQ(main->PnDMode->pos(), QPoint(-2150, 5));
    EXPECT_EQ(main->PnMMode->pos(), QPoint(190, 5));
    EXPECT_EQ(main->CbDateList->currentIndex(), -1);
    EXPECT_EQ(main->CbDateListStart->currentIndex(), 0);
    EXPECT_EQ(main->CbDateListStop->currentIndex(), 0);
    EXPECT_FALSE(main->CbDataStartM->isEnabled());
    EXPECT_FALSE(main->TabItem2->LoGraphM->isHidden());
    EXPECT_TRUE(main->TabItem2->LoGraphD->isHidden());
    main->RbDateDMode->setChecked(true);
    EXPECT_EQ(main->CbDateList->currentIndex(), 0);
    EXPECT_TRUE(main->CbDataStartM->isEnabled());
    EXPECT_EQ(dialogs.boxes().size(), 1u);
}

// Each case corrupts one line of the only day file (the index is zero-based) and expects the
// window to reset: error flag set, bare title, data buttons disabled and day fields empty.
TEST_F(MainWindow, BrokenDayFilesResetTheWindowWithTheirMessage) {
    struct Case {
        const char* name;
        int line;
        QString text;
        bool vibration;
        QStringList messages;
    };
    const Case cases[] = {
        {"line 16 not empty", 16, "x", false, {QStringLiteral("20210301.LAC\r\nは破損しています。")}},
        {"six weekday flags",
         13,
         "WEEK,111111",
         false,
         {QStringLiteral("2021/03/01.LAC [WEEK]の部分\r\nは破損しています。")}},
        {"one-digit hour", 14, "START,8:00", false, {QStringLiteral("20210301.LAC\r\nは破損しています。")}},
        {"no first data row", 17, QString(), false, {QStringLiteral("データは破損しています。")}},
        {"line 16 of .LVC", 16, "x", true, {QStringLiteral("20210301.LVC\r\nは破損しています。")}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh card name for each case (card0, card1, …), so that every `chooseDirectory` call
        // loads a folder that has not been loaded before.
        const QString card = makeCard(moravel::test::cardOptions(1), QStringLiteral("card%1").arg(n++));
        const QString path = card + (c.vibration ? "/20210301.LVC" : "/20210301.LAC");
        QStringList lines = moravel::platform::readLines(path);
        // A null text means the file is cut after `c.line` lines. An empty but non-null text would
        // instead be written as an empty line.
        if (c.text.isNull())
            lines = lines.mid(0, c.line);
        else
            lines[c.line] = c.text;
        moravel::test::writeDeviceFile(path, lines);
        dialogs.clear();
        chooseDirectory(card);
        QStringList shown = dialogs.texts("information");
        EXPECT_EQ(shown, c.messages) << c.name;
        EXPECT_TRUE(main->errorFlag) << c.name;
        EXPECT_EQ(main->windowTitle(), QStringLiteral("もらべるプラス")) << c.name;
        EXPECT_TRUE(dataButtonsDisabled(main)) << c.name;
        EXPECT_TRUE(main->TabItem1->EdDate->text().isEmpty()) << c.name;
        EXPECT_TRUE(main->TabItem1->EdReferenceS->text().isEmpty()) << c.name;
    }
}

// The first day loads normally, and only moving to the damaged second day fails. The site name
// stays on the page, while the reference level and date that come from the day file are cleared.
TEST_F(MainWindow, AMissingHeaderEndStillShowsTheSettingsTexts) {
    const QString card = makeCard(moravel::test::cardOptions(2));
    damageDayFile(card + "/20210302.LAC");
    chooseDirectory(card);
    dialogs.clear();
    main->BtDateDown->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("20210302.LAC\r\nは破損しています。")});
    EXPECT_EQ(main->TabItem1->EdMeasTarget->text(), QStringLiteral("中央区立体駐車場新築工事"));
    EXPECT_TRUE(main->TabItem1->EdReferenceS->text().isEmpty());
    EXPECT_TRUE(main->TabItem1->EdDate->text().isEmpty());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("もらべるプラス"));
    EXPECT_TRUE(main->errorFlag);
}

TEST_F(MainWindow, AnUnreadableDayFileNamesTheVibrationFile) {
    const QString card = makeCard(moravel::test::cardOptions(2));
    // The .LAC file holds bytes that cannot be read as text. The message reported nevertheless
    // names the day's .LVC file, using its shown path.
    moravel::test::writeBytes(card + "/20210302.LAC", QByteArray("\xEF\xBB\xBF\xFF\xFE"));
    chooseDirectory(card);
    dialogs.clear();
    main->BtDateDown->click();
    EXPECT_EQ(dialogs.texts(),
              QStringList{moravel::test::shown(card + "/20210302.LVC") + "\r\nデータが存在していません"});
    EXPECT_TRUE(main->errorFlag);
    // Another directory clears the error state and loads again.
    chooseDirectory(makeCard(moravel::test::cardOptions(1), "other"));
    EXPECT_FALSE(main->errorFlag);
    EXPECT_TRUE(dataButtonsEnabled(main));
}

TEST_F(MainWindow, AVanishedCardIsReportedAndReset) {
    const QString card = makeCard(moravel::test::cardOptions(2));
    chooseDirectory(card);
    // The card folder disappears after loading. The next reload, triggered here by switching to
    // month mode, reports an invalid drive and resets the window.
    ASSERT_TRUE(QDir(card).removeRecursively());
    dialogs.clear();
    main->RbDateMMode->setChecked(true);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("指定されたドライブが無効になっています。")});
    EXPECT_TRUE(main->errorFlag);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("もらべるプラス"));
}

TEST_F(MainWindow, ResizingKeepsTheWindowWithinItsLimitsAndRedrawsTheGraphsAtTheNewSize) {
    chooseDirectory(makeCard(moravel::test::cardOptions(1)));
    // The window size is clamped between 1020×700 and 1920×1080, and sizes in between are kept as
    // given.
    main->resize(800, 500);
    EXPECT_EQ(main->size(), QSize(1020, 700));
    main->resize(2500, 1400);
    EXPECT_EQ(main->size(), QSize(1920, 1080));
    main->resize(1200, 800);
    EXPECT_EQ(main->size(), QSize(1200, 800));
    // The tab control keeps a 10-pixel left margin and starts at y=120, so at 1200×800 it measures
    // 1200 - 20 by 800 - 130.
    EXPECT_EQ(main->TabControl1->geometry(), QRect(10, 120, 1180, 670));
    const moravel::graph::ImageView* graph = main->TabItem2->ImSGraph;
    EXPECT_EQ(graph->width(), main->TabControl1->currentWidget()->width() - 68);
    // The bitmap matching the widget size shows the graph was redrawn after the resize, not just
    // stretched.
    EXPECT_EQ(graph->bitmap().size(), graph->size()); // drawn again at the new size
}

TEST_F(MainWindow, GraphImagesHaveTheirDesignSizes) {
    chooseDirectory(makeCard(moravel::test::cardOptions(1)));
    main->TabControl1->setCurrentIndex(1);
    EXPECT_EQ(main->TabItem2->ImSGraph->size(), QSize(930, 239));
    EXPECT_EQ(main->TabItem2->ImGraphMS->size(), QSize(945, 249));
}
