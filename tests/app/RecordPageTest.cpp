// The page 測定記録 as a site's engineer uses it: the instrument, a calibration check and a week of
// weather typed into the form of an archived site, kept with the history, refused where a value is
// wrong; then 印刷 → 期間報告書 of that week, whose PDF moravel-cli verify proves against the archive.
#include "archive/RecordPage.h"
#include "../cli/CliRun.h"
#include "Volumes.h"
#include "WindowTest.h"
#include "archive/Archive.h"
#include "report/PrintForm.h"

#include "data/CompliancePage.h"
#include "widgets/Dialogs.h"
#include "widgets/RowChooser.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

namespace archive = moravel::archive;

// Points MORAVEL_ARCHIVE at an SQLite file in the test's temporary folder. It is set after the
// base setup and removed before the base teardown, so no later test sees this archive.
class RecordPageTest : public moravel::test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        file = QDir::toNativeSeparators(tmp.filePath(QStringLiteral("archive.sqlite")));
        qputenv("MORAVEL_ARCHIVE", file.toUtf8());
    }
    void TearDown() override {
        qunsetenv("MORAVEL_ARCHIVE");
        MainWindowTest::TearDown();
    }
    // Reopens the archive on every call and reads the site "東棟" fresh, so the assertions check
    // what was actually stored rather than what the page is showing.
    archive::MeasurementRecord record() const {
        auto store = archive::Archive::open(archive::locate(file), false, false);
        return archive::readRecord(*store, QStringLiteral("東棟"));
    }
    // Finds the edit by key among the site fields or, with `day`, the day fields. An unknown key
    // fails the test, but the assertion only returns from this helper.
    void type(const char* key, const QString& text, bool day = false) {
        QLineEdit* edit = (day ? page()->DayEdits : page()->SiteEdits).value(QLatin1String(key));
        ASSERT_NE(edit, nullptr) << key;
        edit->setText(text);
    }
    archive::RecordPage* page() const { return main->TabRecord; }
    QString file;
};

TEST_F(RecordPageTest, AWeekOfTheRecordIsEnteredAndItsPeriodReportIsProvenByTheArchive) {
    moravel::tools::SampleCardOptions options;
    options.days = 7;
    options.start = QDate(2024, 4, 1);
    const QString card = makeCard(options, QStringLiteral("card"));
    // The seven-day card from 2024/04/01 is imported under the site "東棟" before the window opens
    // the archive.
    archive::Archive::open(archive::locate(file), true, true)
        ->importCard(card, QStringLiteral("東棟"), QStringLiteral("test"));

    // Before a site is open the page says how to get one.
    main->TabControl1->setCurrentWidget(page());
    EXPECT_EQ(page()->LbSite->text(),
              QStringLiteral("「アーカイブを開く」で現場を開くと、その現場の測定記録を入力できます。"));
    EXPECT_FALSE(page()->BtSave->isEnabled());
    // Scripts the archive chooser to pick the first row when the open button shows it.
    dialogs.chooseRow(0);
    main->BtArchiveOpen->click();
    ASSERT_EQ(main->ArchivedSite(), QStringLiteral("東棟"));
    EXPECT_EQ(page()->LbSite->text(), QStringLiteral("現場：東棟"));
    EXPECT_EQ(page()->LbDay->text(), QStringLiteral("この日の記録：2024/04/01（月）"));
    EXPECT_TRUE(page()->BtSave->isEnabled());
    EXPECT_EQ(page()->LbWarnings->text(), QString());

    // The instrument, a calibration check and the first day's weather, kept at once.
    type("instrument_kind", QStringLiteral("普通騒音計"));
    type("instrument_model", QStringLiteral("NL-00"));
    // Typed with slashes, but stored as 20240405, as the record check below shows.
    type("verification_expiry", QStringLiteral("2024/04/05"));
    type("height", QStringLiteral("1.2"));
    // Adds one calibration row and fills its four cells in order: date, reference, reading and the
    // name of whoever did the check.
    page()->BtAddCalibration->click();
    const QStringList check{"2024/04/01", "94.0", "94.1", "山田"};
    for (int c = 0; c < check.size(); ++c)
        page()->SgCalibrations->item(0, c)->setText(check[c]);
    type("weather", QStringLiteral("晴れ"), true);
    type("temperature", QStringLiteral("12.5"), true);
    dialogs.clear();
    page()->BtSave->click();
    // The nine records are the four site values, the three calibration values and the two day
    // values.
    EXPECT_EQ(dialogs.allTexts(), QStringList{QStringLiteral("測定記録を保存しました（9件）。")});
    EXPECT_FALSE(page()->Dirty());

    // The next days: typed, then another day chosen; the question keeps them.
    for (int d = 1; d < 7; ++d) {
        main->CbDateList->setCurrentIndex(d);
        type("weather", d % 2 ? QStringLiteral("曇り") : QStringLiteral("雨"), true);
        dialogs.clear();
        dialogs.answer(moravel::widgets::Answer::Yes);
        main->CbDateList->setCurrentIndex(d == 6 ? 0 : d + 1);
        EXPECT_EQ(dialogs.allTexts(),
                  (QStringList{QStringLiteral("東棟 の測定記録の変更が保存されていません。保存しますか？"),
                               QStringLiteral("測定記録を保存しました（1件）。")}))
            << d;
    }
    EXPECT_EQ(page()->LbDay->text(), QStringLiteral("この日の記録：2024/04/01（月）"));
    EXPECT_EQ(page()->DayEdits[QStringLiteral("weather")]->text(), QStringLiteral("晴れ"));
    const archive::MeasurementRecord kept = record();
    EXPECT_EQ(kept.site, (QMap<QString, QString>{{"instrument_kind", "普通騒音計"},
                                                 {"instrument_model", "NL-00"},
                                                 {"verification_expiry", "20240405"},
                                                 {"height", "1.2"}}));
    EXPECT_EQ(kept.calibrations.value(QStringLiteral("20240401")),
              (QMap<QString, QString>{{"reference", "94.0"}, {"reading", "94.1"}, {"by", "山田"}}));
    QStringList weather;
    for (auto it = kept.days.cbegin(); it != kept.days.cend(); ++it)
        weather.append(it.key() + u' ' + it.value().value(QStringLiteral("weather")));
    EXPECT_EQ(weather, (QStringList{"20240401 晴れ", "20240402 曇り", "20240403 雨", "20240404 曇り",
                                    "20240405 雨", "20240406 曇り", "20240407 雨"}));
    // The expiry is 2024/04/05, so only the two days measured after it are listed.
    EXPECT_EQ(page()->LbWarnings->text(),
              QStringLiteral("※検定の有効期限（2024/04/05）を過ぎて測定した日：2024/04/06～2024/04/07"));

    // A wrong value keeps nothing and says which; the history lists every value, the newest first.
    type("height", QStringLiteral("1,2"));
    type("notes", QStringLiteral("騒音計の電池交換"), true);
    dialogs.clear();
    page()->BtSave->click();
    ASSERT_EQ(dialogs.allTexts().size(), 1);
    EXPECT_EQ(dialogs.allTexts()[0],
              QStringLiteral("測定記録を保存できません。\r\n地上高: "
                             "「1,2」は数値ではありません（12、-3.5、1013.2 のように）"));
    EXPECT_EQ(record().site.value(QStringLiteral("height")), QStringLiteral("1.2"));
    EXPECT_EQ(record().days.value(QStringLiteral("20240401")).value(QStringLiteral("notes")), QString());
    // Both values are restored so that the history check and the later close do not meet an
    // unsaved change.
    type("height", QStringLiteral("1.2"));
    type("notes", QString(), true);
    dialogs.clear();
    page()->BtHistory->click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].kind, u"list");
    EXPECT_EQ(dialogs.boxes()[0].caption, u"測定記録の履歴：東棟");
    const QStringList history = dialogs.boxes()[0].text.split(u'\n');
    // One header line plus 15 changes: the 9 values saved first and the 6 days saved one by one.
    // The newest change, day 2024/04/07, comes first.
    ASSERT_EQ(history.size(), 16);
    EXPECT_EQ(history[0], QStringLiteral("日時\t変更者\t区分\t日\t項目\t値"));
    EXPECT_TRUE(history[1].endsWith(QStringLiteral("\t日\t2024/04/07\t天気\t雨")))
        << history[1].toStdString();

    // The days out as CSV for a spreadsheet; a spreadsheet's file back in; a wrong one changes nothing.
    const QString sheets = tmp.filePath(QStringLiteral("sheets"));
    QDir().mkpath(sheets);
    dialogs.clear();
    dialogs.chooseFolder(sheets);
    page()->BtCsvSave->click();
    // The file name carries the first and last day of the card.
    const QString saved = QDir(sheets).filePath(QStringLiteral("測定記録_20240401_20240407.csv"));
    EXPECT_EQ(dialogs.texts(QStringLiteral("information")),
              QStringList{QStringLiteral("測定記録をCSVファイルに保存しました。\r\n") +
                          QDir::toNativeSeparators(saved)});
    const QByteArray bytes = moravel::test::readBytes(saved);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")); // so that a spreadsheet takes it as UTF-8
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // The header is at index 0 and the seven days are at indexes 1 to 7, in date order.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("日付,天気,風向,風速,気温,湿度,気圧,作業内容,備考"));
    EXPECT_EQ(lines[1], QStringLiteral("2024/04/01,晴れ,,,12.5,,,,"));
    EXPECT_EQ(lines[7], QStringLiteral("2024/04/07,雨,,,,,,,"));
    moravel::test::writeBytes(QDir(sheets).filePath(QStringLiteral("a-weather.csv")),
                              QStringLiteral("日付,天気,気温\r\n2024/04/02,晴れ,8.5\r\n").toUtf8());
    moravel::test::writeBytes(QDir(sheets).filePath(QStringLiteral("b-wrong.csv")),
                              QStringLiteral("日付,気温\r\n2024/04/02,暖かい\r\n").toUtf8());
    dialogs.clear();
    dialogs.chooseFolder(sheets);
    // Row 1 is b-wrong.csv, which is listed after a-weather.csv. Its unreadable temperature must
    // leave the weather of 04/02 untouched.
    dialogs.chooseRow(1);
    page()->BtCsvRead->click();
    ASSERT_EQ(dialogs.boxes().size(), 3u); // the folder, the files, the warning
    EXPECT_EQ(dialogs.boxes()[1].kind, u"rows");
    EXPECT_TRUE(
        dialogs.boxes()[1].text.startsWith(QStringLiteral("ファイル\t大きさ\t更新日時\na-weather.csv\t")));
    EXPECT_EQ(
        dialogs.boxes()[2].text,
        QStringLiteral("CSVファイルを読み込めません。何も変更していません。\r\n") +
            QDir::toNativeSeparators(QDir(sheets).filePath(QStringLiteral("b-wrong.csv"))) +
            QStringLiteral("\r\n2 行目: 気温: 「暖かい」は数値ではありません（12、-3.5、1013.2 のように）"));
    EXPECT_EQ(record().days.value(QStringLiteral("20240402")).value(QStringLiteral("weather")),
              QStringLiteral("曇り"));
    dialogs.clear();
    dialogs.chooseFolder(sheets);
    // Row 0 imports a-weather.csv's two values. Afterwards day 04/02 holds exactly weather and
    // temperature.
    dialogs.chooseRow(0);
    page()->BtCsvRead->click();
    EXPECT_EQ(dialogs.texts(QStringLiteral("information")),
              QStringList{QStringLiteral("測定記録をCSVファイルから読み込みました（2件）。")});
    EXPECT_EQ(record().days.value(QStringLiteral("20240402")),
              (QMap<QString, QString>{{"weather", "晴れ"}, {"temperature", "8.5"}}));

    // The window closed with a change not kept asks first; a cancel keeps it open.
    type("wind_direction", QStringLiteral("北"), true);
    dialogs.clear();
    // The scripted Cancel answer to the unsaved-change question makes `close()` return false,
    // leaving the window open.
    dialogs.answer(moravel::widgets::Answer::Cancel);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(dialogs.allTexts(),
              QStringList{QStringLiteral("東棟 の測定記録の変更が保存されていません。保存しますか？")});
    type("wind_direction", QString(), true);

    // 印刷 → 期間報告書 of the week shown in month mode, saved into a folder chosen, noise judged
    // by the mean of the maxima as chosen on 集計.
    choosePeriod(0, 6);
    main->TabItem5->CbMethodS->setCurrentIndex(1);
    ASSERT_EQ(main->TabItem5->MethodS(), moravel::data::Method::MaximaMean);
    const QString out = tmp.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    dialogs.clear();
    dialogs.chooseFolder(out);
    main->FmPrint->PeriodReport->click();
    const QString pdf = QDir(out).filePath(QStringLiteral("期間報告書_20240401_20240407.pdf"));
    EXPECT_EQ(dialogs.texts(QStringLiteral("information")),
              QStringList{QStringLiteral("期間報告書を保存しました。\r\n") + QDir::toNativeSeparators(pdf)});
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(dialogs.unanswered(), QStringList());
    // Exit code 0 means the PDF agrees with what the archive holds for the site.
    auto c = moravel::test::cli({"verify", pdf, "archive:東棟", "--quiet"});
    EXPECT_EQ(c.code, 0) << c.err.toStdString();
    // The text of the PDF is checked only where pdftotext is run, which is skipped on Windows.
    if (!moravel::test::onWindows()) {
        QString text;
        ASSERT_TRUE(moravel::test::runCommand("pdftotext", {"-layout", pdf, "-"}, &text));
        const QString all = text.simplified();
        for (const char* shown :
             {"測定器の種類 普通騒音計", "型式 NL-00", "地上高 1.2 m", "2024/04/01 94.0 94.1 山田",
              "2024/04/03(水) 雨", "2024/04/07(日) 雨",
              "騒音 Ｓ 最大値の平均：最大値がおおむね一定の間欠騒音（騒音規制法、変動ごとの最大値の平均）",
              "騒音 Ｓ 判定：最大値の平均 dB(A)"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    }
    // The record changed after: verify names it.
    dialogs.clear();
    main->RbDateDMode->setChecked(true);
    main->CbDateList->setCurrentIndex(2);
    // A day's time window of half hours makes no period report: its command takes whole hours.
    main->CbDataStartH->setCurrentIndex(8);
    main->CbDataStartM->setCurrentIndex(1);
    ASSERT_EQ(main->CbDataStartM->currentText(), QStringLiteral("30"));
    main->FmPrint->PeriodReport->click();
    EXPECT_EQ(dialogs.allTexts(),
              QStringList{QStringLiteral("期間報告書の時間帯は正時で指定してください。")});
    dialogs.clear();
    // Day 2 is 2024/04/03, whose weather changes here from 雨 to 晴れ. After saving, verify exits
    // with 1 and names both values.
    type("weather", QStringLiteral("晴れ"), true);
    page()->BtSave->click();
    c = moravel::test::cli({"verify", pdf, "archive:東棟", "--quiet"});
    EXPECT_EQ(c.code, 1);
    EXPECT_TRUE(c.err.contains(
        QStringLiteral("measurement record, day 20240403 weather: \"雨\" in the report, \"晴れ\" now")))
        << c.err.toStdString();
}

// The real list of the history: its rows to read, no 開く, closed with Enter.
TEST(RecordHistoryBox, TheRealListShowsTheValuesAndCloses) {
    bool seen = false;
    // The single-shot timer runs once `showRows` has entered its modal loop, and inspects the real
    // box: the second row's value, no open button and a single close button. It then closes the
    // box with Return. `seen` proves the box was found.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<moravel::widgets::RowChooser*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("測定記録の履歴：東棟"));
        EXPECT_EQ(box->table()->item(1, 1)->text(), QStringLiteral("雨"));
        EXPECT_EQ(box->openButton(), nullptr);
        const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), QStringLiteral("閉じる"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    // A box still up after ten seconds is closed, so that the test cannot hang.
    QTimer guard;
    // The guard closes whatever modal widget is still up after ten seconds, so the test cannot
    // hang.
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    guard.start(10000);
    moravel::widgets::dialogs().showRows(
        nullptr, QStringLiteral("測定記録の履歴：東棟"), {QStringLiteral("項目"), QStringLiteral("値")},
        {{QStringLiteral("天気"), QStringLiteral("晴れ")}, {QStringLiteral("天気"), QStringLiteral("雨")}});
    EXPECT_TRUE(seen);
}

} // namespace
