// アーカイブに取り込む in the side menu: the open card taken into the archive (SQLite, the file that
// MORAVEL_ARCHIVE names) with a progress box, a cancel that leaves the archive as it was, and the box
// that says what became of the card's days. アーカイブを開く: a site chosen from a list and shown as
// the card it came from.
#include "../archive/ArchiveBackends.h"
#include "WindowTest.h"
#include "archive/Archive.h"
#include "graph/ImageView.h"
#include "graph/LongPeriodPage.h"
#include "graph/YearPage.h"
#include "graph/YearPicture.h"
#include "report/PrintForm.h"
#include "widgets/Background.h"
#include "widgets/Dialogs.h"
#include "widgets/RowChooser.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

using moravel::test::settled;

using moravel::widgets::Background;

class ArchiveImport : public moravel::test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        file = QDir::toNativeSeparators(tmp.filePath(QStringLiteral("archive.sqlite")));
        qputenv("MORAVEL_ARCHIVE", file.toUtf8());
        moravel::tools::SampleCardOptions options;
        options.days = 13;
        options.start = QDate(2024, 4, 1);
        options.raw = false;
        makeCard(options, QStringLiteral("all"));
    }
    void TearDown() override {
        qunsetenv("MORAVEL_ARCHIVE");
        MainWindowTest::TearDown();
    }
    // A card of the days `first` to `last` of April 2024 and the settings file.
    QString card(const QString& name, int first, int last) const {
        const QDir all(tmp.filePath(QStringLiteral("all")));
        QDir().mkpath(tmp.filePath(name));
        for (const QString& f : all.entryList(QDir::Files)) {
            const int day = f.mid(6, 2).toInt();
            if (f == u"MORVEL.TXT" ||
                (f.startsWith(QLatin1String("202404")) && day >= first && day <= last)) {
                EXPECT_TRUE(QFile::copy(all.filePath(f), tmp.filePath(name + u'/' + f)));
            }
        }
        return tmp.filePath(name);
    }
    qlonglong count(const char* table) const {
        if (!QFile::exists(file))
            return 0;
        auto store = moravel::archive::Archive::open(moravel::archive::locate(file), false, false);
        return store->database()
            .query(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table))[0][0]
            .toLongLong();
    }
    // The item page's line of what the archive holds of the card, once it is told; empty where hidden.
    QString archiveLine() const {
        EXPECT_TRUE(settled());
        return main->TabItem1->LbArchive->isVisibleTo(main->TabItem1) ? main->TabItem1->LbArchive->text()
                                                                      : QString();
    }
    QString box(const QString& first, const QString& site, const QStringList& days) const {
        return (QStringList{first, QStringLiteral("アーカイブ：") + file, QStringLiteral("現場：") + site} +
                days)
            .join(QStringLiteral("\r\n"));
    }

    QString file;
    const QString site = QStringLiteral("中央区立体駐車場新築工事 東京都中央区日本橋１丁目 敷地境界東側");
};

TEST_F(ArchiveImport, TheOpenCardIsTakenInAndACancelLeavesTheArchiveAsItWas) {
    EXPECT_FALSE(main->BtArchiveImport->isEnabled());
    chooseDirectory(card(QStringLiteral("a"), 1, 4));
    ASSERT_TRUE(main->BtArchiveImport->isEnabled());
    // No archive yet: the item page says nothing of one.
    EXPECT_EQ(archiveLine(), QString());
    dialogs.clear();
    main->BtArchiveImport->click();
    EXPECT_EQ(dialogs.texts(), QStringList{box(QStringLiteral("カードをアーカイブに取り込みました。"),
                                               site + QStringLiteral("（新規）"),
                                               {QStringLiteral("新しい日（4日）：20240401-20240404")})});
    EXPECT_EQ(dialogs.progress(),
              (QStringList{QStringLiteral("start|アーカイブに取り込む|cancellable"),
                           QStringLiteral("取り込んだ日数|1/4"), QStringLiteral("取り込んだ日数|2/4"),
                           QStringLiteral("取り込んだ日数|3/4"), QStringLiteral("取り込んだ日数|4/4"),
                           QStringLiteral("finish")}));
    const qlonglong files = count("files"), imports = count("imports"), entries = count("entries");
    EXPECT_EQ(files, 4 * 2 + 1);
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(archiveLine(), QStringLiteral("このカードの4日はすべてアーカイブにあります。"));

    // The next card, cancelled at its second day: nothing of it is in the archive.
    chooseDirectory(card(QStringLiteral("b"), 3, 9));
    const QString notKept = QStringLiteral("このカードの7日のうち5日はアーカイブにありません（メニューの「ア"
                                           "ーカイブに取り込む」で保存できます）。");
    EXPECT_EQ(archiveLine(), notKept);
    dialogs.clear();
    dialogs.cancelProgressAt(2);
    main->BtArchiveImport->click();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("取り込みを中止しました。アーカイブは取り込む前のままです。")});
    EXPECT_EQ(dialogs.progress(),
              (QStringList{QStringLiteral("start|アーカイブに取り込む|cancellable"),
                           QStringLiteral("取り込んだ日数|1/7"), QStringLiteral("取り込んだ日数|2/7"),
                           QStringLiteral("cancel"), QStringLiteral("finish")}));
    EXPECT_EQ(count("files"), files);
    EXPECT_EQ(count("imports"), imports);
    EXPECT_EQ(count("entries"), entries);
    EXPECT_EQ(archiveLine(), notKept);

    // Taken in again to the end; then once more, when it brings nothing new.
    dialogs.clear();
    main->BtArchiveImport->click();
    EXPECT_EQ(dialogs.texts(), QStringList{box(QStringLiteral("カードをアーカイブに取り込みました。"), site,
                                               {QStringLiteral("新しい日（5日）：20240405-20240409"),
                                                QStringLiteral("変わらない日（2日）：20240403-20240404")})});
    EXPECT_EQ(count("files"), 9 * 2 + 1);
    EXPECT_EQ(archiveLine(), QStringLiteral("このカードの7日はすべてアーカイブにあります。"));
    dialogs.clear();
    main->BtArchiveImport->click();
    EXPECT_EQ(dialogs.texts(),
              QStringList{box(
                  QStringLiteral("新しいデータはありません。カードのファイルはすべてアーカイブにあります。"),
                  site, {})});
    EXPECT_EQ(count("imports"), 2);

    // A card after a gap names the days missing before it.
    chooseDirectory(card(QStringLiteral("c"), 12, 13));
    dialogs.clear();
    main->BtArchiveImport->click();
    EXPECT_EQ(dialogs.texts(),
              QStringList{box(QStringLiteral("カードをアーカイブに取り込みました。"), site,
                              {QStringLiteral("新しい日（2日）：20240412-20240413"),
                               QStringLiteral("このカードの前に欠けている日（2日）：20240410-20240411")})});
}

TEST_F(ArchiveImport, AnArchiveThatCannotBeOpenedIsSaidAndNothingIsWritten) {
    // Where the archive's file should be stands a folder.
    ASSERT_TRUE(QDir().mkpath(file));
    chooseDirectory(card(QStringLiteral("a"), 1, 2));
    dialogs.clear();
    main->BtArchiveImport->click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].kind, u"warning");
    EXPECT_TRUE(dialogs.boxes()[0].text.startsWith(QStringLiteral("アーカイブを開けません。\r\n")))
        << dialogs.boxes()[0].text.toStdString();
    EXPECT_TRUE(dialogs.progress().isEmpty());
}

TEST_F(ArchiveImport, TheSideMenuNamesTheArchiveAndAnotherCanBeChosenForTheRun) {
    main->BtMenuOpen->click();
    EXPECT_EQ(main->LbArchivePlace->text(), QStringLiteral("アーカイブ：archive.sqlite"));
    EXPECT_EQ(main->LbArchivePlace->toolTip(), file);
    const QString other = QDir::toNativeSeparators(tmp.filePath(QStringLiteral("チーム/other.sqlite")));
    QDir().mkpath(tmp.filePath(QStringLiteral("チーム")));
    dialogs.clear();
    dialogs.typeText(other);
    main->BtArchivePlace->click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].kind, u"text");
    EXPECT_EQ(dialogs.boxes()[0].buttons, file);
    EXPECT_EQ(main->LbArchivePlace->text(), QStringLiteral("アーカイブ：other.sqlite"));
    EXPECT_EQ(main->ArchivePlaceText(), other);

    // The card goes into the archive chosen, not the usual one.
    chooseDirectory(card(QStringLiteral("a"), 1, 2));
    dialogs.clear();
    main->BtArchiveImport->click();
    EXPECT_EQ(dialogs.texts(QStringLiteral("information")),
              QStringList{(QStringList{QStringLiteral("カードをアーカイブに取り込みました。"),
                                       QStringLiteral("アーカイブ：") + other,
                                       QStringLiteral("現場：") + site + QStringLiteral("（新規）"),
                                       QStringLiteral("新しい日（2日）：20240401-20240402")})
                              .join(QStringLiteral("\r\n"))});
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(archiveLine(), QStringLiteral("このカードの2日はすべてアーカイブにあります。"));

    // An address that shows a password is refused, and the archive stays the one chosen.
    dialogs.clear();
    dialogs.typeText(QStringLiteral("postgresql://moravel:secret@localhost/moravel"));
    main->BtArchivePlace->click();
    EXPECT_EQ(dialogs.texts(QStringLiteral("warning")),
              QStringList{QStringLiteral(
                  "このアドレスは使えません。\r\nアーカイブのアドレスにパスワードが含まれて"
                  "います。このコンピューターのどのユーザーもプロセスの一覧で読めてしまいます: "
                  "パスワードは ~/.pgpass、PGPASSFILE が指すファイル、またはサービスファイル"
                  "に書いてください")});
    EXPECT_EQ(main->ArchivePlaceText(), other);
    // A cancel changes nothing; an empty answer goes back to the usual archive.
    dialogs.typeText(QString());
    main->BtArchivePlace->click();
    EXPECT_EQ(main->ArchivePlaceText(), other);
    dialogs.typeText(QStringLiteral(""));
    main->BtArchivePlace->click();
    EXPECT_EQ(main->ArchivePlaceText(), file);
    EXPECT_EQ(archiveLine(), QString());
}

TEST_F(ArchiveImport, TheVersionThatStandsOfADayInConflictIsChosenWhenTheSiteOpens) {
    const QString first = card(QStringLiteral("a"), 1, 3);
    const QString changed = card(QStringLiteral("b"), 3, 3);
    const QByteArray bytes =
        moravel::test::replaceRow(QDir(changed).filePath(QStringLiteral("20240403.LAC")),
                                  "2024/04/03 10:00,070.0,098.0,075.0,074.0,069.0,060.0,059.0,055.0,123.4");
    chooseDirectory(first);
    main->BtArchiveImport->click();
    chooseDirectory(changed);
    dialogs.clear();
    main->BtArchiveImport->click();
    ASSERT_EQ(dialogs.texts(QStringLiteral("warning")).size(), 1);
    EXPECT_TRUE(dialogs.texts(QStringLiteral("warning"))[0].endsWith(QStringLiteral(
        "競合する日（1日）：20240403\r\n競合する日はアーカイブにある日と内容が異なります。両方の版を"
        "保存し、アーカイブにあった版をそのまま表示します。表示する版は「アーカイブを開く」で選べます。")));

    // Opened, the site asks; the list shows both versions, and the one from the later card is chosen.
    dialogs.clear();
    dialogs.chooseRow(0);
    dialogs.answer(moravel::widgets::Answer::Yes);
    dialogs.chooseRow(1);
    main->BtArchiveOpen->click();
    ASSERT_EQ(dialogs.boxes().size(), 3u);
    EXPECT_EQ(dialogs.boxes()[1].text,
              QStringLiteral("この現場には、取り込んだカードどうしで内容が異なる日があります"
                             "（1日：20240403）。\r\n表示する版を今選びますか？"));
    EXPECT_EQ(dialogs.boxes()[2].caption, QStringLiteral("表示する版 2024/04/03（1/1日）"));
    const QStringList rows = dialogs.boxes()[2].text.split(u'\n');
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(
        rows[0],
        QStringLiteral(
            "版\t取り込み\t取り込み元\t騒音 10分値\t騒音 最大Lmax\t振動 10分値\t振動 最大Lmax\t最後の時刻"));
    const QStringList shown = rows[1].split(u'\t'), other = rows[2].split(u'\t');
    ASSERT_EQ(shown.size(), 8);
    ASSERT_EQ(other.size(), 8);
    EXPECT_EQ(shown[0], u"表示中");
    EXPECT_EQ(shown[2], QDir::toNativeSeparators(first));
    EXPECT_NE(shown[4], u"123.4");
    EXPECT_EQ(other[0], u"異なる版");
    EXPECT_EQ(other[2], QDir::toNativeSeparators(changed));
    EXPECT_EQ(other[3], shown[3]);
    EXPECT_EQ(other[4], u"123.4");
    // The vibration file is the same in both.
    EXPECT_EQ(shown[5], u"（同じ）");
    EXPECT_EQ(other[5], u"（同じ）");
    EXPECT_EQ(other[7], u"23:50");
    // The site opens with the version chosen, and the conflict is settled.
    EXPECT_EQ(main->ArchivedSite(), site);
    EXPECT_EQ(moravel::test::readBytes(QDir(main->CardFolder()).filePath(QStringLiteral("20240403.LAC"))),
              bytes);
    EXPECT_TRUE(moravel::archive::Archive::open(moravel::archive::locate(file), false, false)
                    ->conflicts(site)
                    .isEmpty());
    EXPECT_EQ(dialogs.unanswered(), QStringList());
}

// A team's archive on the PostgreSQL server, whose password the person types: asked once for the run.
TEST_F(ArchiveImport, AServerThatWantsAPasswordAsksForItOnceInTheRun) {
    if (!moravel::test::requirePostgres()) {
        if (qEnvironmentVariableIsSet("MORAVEL_TEST_PG_REQUIRED"))
            FAIL() << "no PostgreSQL test server (MORAVEL_TEST_PG_DIR), though scripts/test starts one";
        GTEST_SKIP() << "no PostgreSQL test server";
    }
    moravel::test::TestArchive server(QStringLiteral("postgresql"));
    // The importer's password, from the test server's file; libpq finds no file of its own.
    QString password;
    QFile pgpass(moravel::test::postgresTestDir() + QStringLiteral("/pgpass"));
    ASSERT_TRUE(pgpass.open(QIODevice::ReadOnly));
    for (const QByteArray& line : pgpass.readAll().split('\n'))
        if (line.contains(":moravel_importer:"))
            password = QString::fromUtf8(line.split(':').last());
    ASSERT_FALSE(password.isEmpty());
    qputenv("PGPASSFILE", tmp.filePath(QStringLiteral("none")).toLocal8Bit());

    dialogs.typeText(server.location());
    main->BtArchivePlace->click();
    EXPECT_EQ(main->LbArchivePlace->text(),
              QStringLiteral("アーカイブ：") + server.location().section(u'?', 0, 0));
    chooseDirectory(card(QStringLiteral("a"), 1, 3));
    // A wrong password first, then the right one.
    dialogs.clear();
    dialogs.typeText(QStringLiteral("wrong"));
    dialogs.typeText(password);
    main->BtArchiveImport->click();
    const QString question = server.location() + QStringLiteral("\r\nのパスワードを入力してください。");
    EXPECT_EQ(dialogs.texts(QStringLiteral("text")),
              (QStringList{question, QStringLiteral("パスワードが違います。\r\n") + question}));
    EXPECT_EQ(dialogs.boxes()[0].buttons, u"|secret");
    const QStringList told = dialogs.texts(QStringLiteral("information"));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(
        QStringLiteral("カードをアーカイブに取り込みました。\r\nアーカイブ：postgresql://")))
        << told[0].toStdString();
    // No box shows the password, and the next use of the archive asks for none.
    for (const auto& box : dialogs.boxes())
        EXPECT_FALSE(box.text.contains(password));
    dialogs.clear();
    dialogs.chooseRow(0);
    main->BtArchiveOpen->click();
    EXPECT_EQ(dialogs.texts(QStringLiteral("text")), QStringList());
    EXPECT_EQ(main->ArchivedSite(), site);
    EXPECT_EQ(dialogs.unanswered(), QStringList());
    qunsetenv("PGPASSFILE");
}

// What the window shows: its title, the picture of every page and the text of every table cell.
struct Shown {
    QString title;
    QList<QImage> pages;
    QStringList names; // the pages' object names
    QStringList cells;
};

Shown shown(TFmMain* main) {
    EXPECT_TRUE(settled());
    Shown s;
    s.title = main->windowTitle();
    QTabWidget* tabs = main->TabControl1;
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        EXPECT_TRUE(settled());
        QWidget* page = tabs->widget(i);
        // A result handed over last may leave a layout of its views for the next turn of the event
        // loop (a table's columns sized to what came): the picture is taken once it stays the same.
        auto picture = [page] { return page->grab().toImage().convertToFormat(QImage::Format_ARGB32); };
        QImage taken = picture();
        for (int turn = 0; turn < 10; ++turn) {
            QCoreApplication::processEvents();
            EXPECT_TRUE(settled());
            const QImage again = picture();
            if (again == taken)
                break;
            taken = again;
        }
        s.pages.append(taken);
        s.names.append(page->objectName());
        // The cells of the tables the page shows.
        for (const QTableView* view : page->findChildren<QTableView*>()) {
            const QAbstractItemModel* m = view->model();
            if (!m || !view->isVisibleTo(page))
                continue;
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    s.cells.append(QStringLiteral("%1 %2,%3 %4")
                                       .arg(view->objectName())
                                       .arg(r)
                                       .arg(c)
                                       .arg(m->index(r, c).data().toString()));
        }
    }
    tabs->setCurrentIndex(0);
    return s;
}

// The site shows what the card showed, its title naming the site.
void expectSameView(const Shown& card, const Shown& site, const QString& siteName) {
    EXPECT_EQ(site.title, card.title + QStringLiteral(" - ") + siteName + QStringLiteral("（アーカイブ）"));
    EXPECT_EQ(site.cells.size(), card.cells.size());
    for (int i = 0; i < std::min(site.cells.size(), card.cells.size()); ++i)
        if (site.cells[i] != card.cells[i]) {
            ADD_FAILURE() << site.cells[i].toStdString() << " where the card shows "
                          << card.cells[i].toStdString();
            break;
        }
    ASSERT_EQ(site.pages.size(), card.pages.size());
    for (int i = 0; i < card.pages.size(); ++i)
        // But for the page 測定記録: a site's record is there to be typed, a card has none.
        EXPECT_TRUE(site.pages[i] == card.pages[i] || site.names.value(i) == u"TabRecord") << "page " << i;
}

TEST_F(ArchiveImport, AnArchivedSiteOpensAsTheCardItCameFrom) {
    moravel::tools::SampleCardOptions options;
    options.days = 3;
    options.start = QDate(2024, 4, 1);
    const QString folder = makeCard(options, QStringLiteral("raw"));
    chooseDirectory(folder);
    const QString cardTitle = main->windowTitle();
    EXPECT_EQ(cardTitle, QStringLiteral("もらべる - 2024年04月01日"));
    main->CbDateList->setCurrentIndex(1);
    const Shown cardDay = shown(main);
    choosePeriod(0, 2);
    const Shown cardPeriod = shown(main);
    EXPECT_FALSE(cardDay.cells.isEmpty());
    EXPECT_NE(cardDay.cells, cardPeriod.cells);
    EXPECT_FALSE(cardDay.pages[1] == cardPeriod.pages[1]);

    // Taken in by the command's way; a second site beside it, from the days 5 to 6 of another card.
    {
        auto store = moravel::archive::Archive::open(moravel::archive::locate(file), true, true);
        store->importCard(folder, QString(), QStringLiteral("test"));
        store->importCard(card(QStringLiteral("b"), 5, 6), QStringLiteral("別の現場"),
                          QStringLiteral("test"));
    }
    QStringList imported;
    for (const auto& s :
         moravel::archive::Archive::open(moravel::archive::locate(file), false, false)->sites())
        imported.append(QDateTime::fromString(s.lastImport, Qt::ISODate)
                            .toLocalTime()
                            .toString(QStringLiteral("yyyy/MM/dd HH:mm")));
    ASSERT_EQ(imported.size(), 2);

    dialogs.clear();
    dialogs.chooseRow(0);
    main->BtArchiveOpen->click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].kind, u"rows");
    EXPECT_EQ(dialogs.boxes()[0].caption, u"アーカイブを開く");
    EXPECT_EQ(dialogs.boxes()[0].text,
              QStringLiteral("現場\t最初の日\t最後の日\t日数\t最後の取り込み\n"
                             "%1\t2024/04/01\t2024/04/03\t3日\t%2\n別の現場\t2024/04/05\t2024/04/06\t2日\t%3")
                  .arg(site, imported[0], imported[1]));
    EXPECT_EQ(dialogs.progress(),
              (QStringList{QStringLiteral("start|アーカイブを開く|cancellable"),
                           QStringLiteral("取り出した日数|1/3"), QStringLiteral("取り出した日数|2/3"),
                           QStringLiteral("取り出した日数|3/3"), QStringLiteral("finish")}));
    EXPECT_EQ(main->EdSelectDir->text(), QStringLiteral("アーカイブ：") + site);
    EXPECT_FALSE(main->BtArchiveImport->isEnabled());
    EXPECT_EQ(main->ArchivedSite(), site);
    // The window keeps the mode it was in: the period from the first day.
    choosePeriod(0, 2);
    expectSameView(cardPeriod, shown(main), site);
    main->RbDateDMode->setChecked(true);
    main->CbDateList->setCurrentIndex(1);
    EXPECT_EQ(cardDay.title, QStringLiteral("もらべる - 2024年04月02日"));
    expectSameView(cardDay, shown(main), site);
    EXPECT_EQ(dialogs.unanswered(), QStringList());
    EXPECT_EQ(main->TabItem1->LbArchive->isVisibleTo(main->TabItem1), false);

    // Its settings go to no card, and it has no free space to tell.
    dialogs.clear();
    emit main->TabItem4->registerWanted();
    main->BtCardCheck->click();
    EXPECT_EQ(
        dialogs.allTexts(),
        (QStringList{
            QStringLiteral(
                "アーカイブの現場には書き込めません。\r\n設定の変更は、実際のカードで行ってください。"),
            QStringLiteral("アーカイブの現場を開いています。容量はカードを開いてから確認してください。")}));

    // A card opened again is the card, and the site's private copy is gone.
    const QString copy = main->CardFolder();
    EXPECT_TRUE(QDir(copy).exists());
    chooseDirectory(folder);
    EXPECT_FALSE(QDir(copy).exists());
    EXPECT_EQ(main->ArchivedSite(), QString());
    EXPECT_TRUE(main->BtArchiveImport->isEnabled());
    EXPECT_EQ(main->windowTitle(), cardTitle);
}

TEST_F(ArchiveImport, TheLongPeriodOfASiteIsReadFromTheRecordsTheArchiveKeeps) {
    moravel::tools::SampleCardOptions options;
    options.days = 3;
    options.start = QDate(2024, 4, 1);
    const QString folder = makeCard(options, QStringLiteral("raw"));
    chooseDirectory(folder);
    main->TabControl1->setCurrentWidget(main->TabPeriod);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(main->TabPeriod->period());
    const moravel::data::LongPeriod card = *main->TabPeriod->period();
    ASSERT_EQ(card.measured, 3);
    main->TabControl1->setCurrentIndex(0);
    moravel::archive::Archive::open(moravel::archive::locate(file), true, true)
        ->importCard(folder, QString(), QStringLiteral("test"));
    dialogs.clear();
    dialogs.chooseRow(0);
    main->BtArchiveOpen->click();
    ASSERT_TRUE(settled());
    ASSERT_EQ(main->ArchivedSite(), site);
    // The files given back are gone: what the page shows comes from the archive alone.
    QDir copy(main->CardFolder());
    for (const QString& f : copy.entryList({QStringLiteral("2024*")}, QDir::Files))
        ASSERT_TRUE(copy.remove(f));
    main->TabControl1->setCurrentWidget(main->TabPeriod);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(main->TabPeriod->period());
    const moravel::data::LongPeriod& kept = *main->TabPeriod->period();
    EXPECT_EQ(kept.measured, 3);
    EXPECT_EQ(kept.damaged, 0);
    ASSERT_EQ(kept.days.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        for (const auto& [a, b] :
             {std::pair{&card.days[i].s, &kept.days[i].s}, std::pair{&card.days[i].v, &kept.days[i].v}}) {
            EXPECT_EQ(a->mark, b->mark);
            EXPECT_EQ(a->judged, b->judged);
            EXPECT_EQ(a->lmax, b->lmax);
            EXPECT_EQ(a->leq, b->leq);
            EXPECT_EQ(a->reference, b->reference);
        }
    }
    EXPECT_EQ(dialogs.unanswered(), QStringList());
}

// What a site manager does without a terminal: three cards of the site taken in from the side menu,
// the site opened, its year with the day above the reference marked, that day clicked, shown and
// printed as its card prints it.
TEST_F(ArchiveImport, ThreeCardsTakenInShowTheirYearAndADayPrintsAsOnItsCard) {
    const QString a = card(QStringLiteral("a"), 1, 4), b = card(QStringLiteral("b"), 5, 8),
                  c = card(QStringLiteral("c"), 9, 13);
    // The 6th is above the noise reference (85) at 10:00 by L05.
    moravel::test::replaceRow(QDir(b).filePath(QStringLiteral("20240406.LAC")),
                              "2024/04/06 10:00,090.0,118.0,095.0,094.0,089.0,080.0,079.0,075.0,099.0");
    for (const QString& folder : {a, b, c}) {
        chooseDirectory(folder);
        dialogs.clear();
        main->BtArchiveImport->click();
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("カードをアーカイブに取り込みました。")))
            << dialogs.texts()[0].toStdString();
    }
    EXPECT_EQ(count("imports"), 3);

    // The 6th as its card prints it.
    chooseDirectory(b);
    main->CbDateList->setCurrentIndex(1);
    main->BtPrintOut->click();
    ASSERT_TRUE(settled());
    const QImage cardPage = main->FmPrint->Print_Image->bitmap();
    main->FmPrint->close();

    dialogs.clear();
    dialogs.chooseRow(0);
    main->BtArchiveOpen->click();
    ASSERT_TRUE(settled());
    ASSERT_EQ(main->ArchivedSite(), site);
    main->TabControl1->setCurrentWidget(main->TabYear);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(main->TabYear->calendar());
    const moravel::data::YearCalendar& year = *main->TabYear->calendar();
    EXPECT_EQ(year.measured, 13);
    EXPECT_EQ(year.sExceeded, 1);
    EXPECT_EQ(year.day(QDate(2024, 4, 6))->s, moravel::data::DayMark::Exceeded);
    EXPECT_EQ(year.day(QDate(2024, 4, 6))->sValue, 95.0);
    QWidget* picture = main->TabYear->Picture;
    QTest::mouseClick(picture, Qt::LeftButton, {}, moravel::graph::yearCell(picture->size(), 4, 6).center());
    EXPECT_EQ(main->TabControl1->currentWidget(), main->TabItem2);
    EXPECT_TRUE(main->RbDateDMode->isChecked());
    EXPECT_EQ(main->windowTitle(),
              QStringLiteral("もらべる - 2024年04月06日 - ") + site + QStringLiteral("（アーカイブ）"));

    main->BtPrintOut->click();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(main->FmPrint->Print_Image->bitmap() == cardPage);
    // Printed to a PDF file through the printer's set-up.
    const QString pdf = tmp.filePath(QStringLiteral("day.pdf"));
    main->FmPrint->PrinterSetupDialog1->setOutputFormat(QPrinter::PdfFormat);
    main->FmPrint->PrinterSetupDialog1->setOutputFileName(pdf);
    main->FmPrint->Print->click();
    EXPECT_TRUE(moravel::test::readBytes(pdf).startsWith("%PDF-"));
    main->FmPrint->close();
    EXPECT_EQ(dialogs.unanswered(), QStringList());
}

TEST_F(ArchiveImport, OpeningASiteSaysWhereThereIsNoneAndACancelKeepsTheCard) {
    dialogs.clear();
    main->BtArchiveOpen->click();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral(
                              "アーカイブはまだありません。カードを開いて「アーカイブに取り込む」を押すと、"
                              "アーカイブを作ってカードを取り込みます。\r\nアーカイブ：") +
                          file});
    moravel::archive::Archive::open(moravel::archive::locate(file), true, true)->init();
    dialogs.clear();
    main->BtArchiveOpen->click();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("アーカイブに現場がありません。\r\nアーカイブ：") + file});

    const QString folder = card(QStringLiteral("a"), 1, 4);
    moravel::archive::Archive::open(moravel::archive::locate(file), true, true)
        ->importCard(folder, QString(), QStringLiteral("test"));
    chooseDirectory(card(QStringLiteral("b"), 7, 8));
    const QString cardFolder = main->CardFolder();
    // The list closed without a choice, then the giving back cancelled at its second day.
    dialogs.clear();
    dialogs.chooseRow(-1);
    main->BtArchiveOpen->click();
    dialogs.chooseRow(0);
    dialogs.cancelProgressAt(2);
    main->BtArchiveOpen->click();
    EXPECT_EQ(dialogs.texts(QStringLiteral("information")), QStringList());
    EXPECT_EQ(dialogs.progress(),
              (QStringList{QStringLiteral("start|アーカイブを開く|cancellable"),
                           QStringLiteral("取り出した日数|1/4"), QStringLiteral("取り出した日数|2/4"),
                           QStringLiteral("cancel"), QStringLiteral("finish")}));
    EXPECT_EQ(main->CardFolder(), cardFolder);
    EXPECT_EQ(main->ArchivedSite(), QString());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("もらべる - 2024年04月07日"));
}

// The real list box: its rows, a choice by the keyboard, and Esc.
TEST(ArchiveOpenBox, TheRealListShowsTheSitesAndGivesTheOneChosen) {
    const QList<QStringList> rows{{QStringLiteral("現場Ａ"), QStringLiteral("2024/04/01")},
                                  {QStringLiteral("現場Ｂ"), QStringLiteral("2024/05/01")}};
    // Once the box is up: the second row chosen by the keyboard and Enter; or Esc. A box still up
    // after ten seconds is closed, so that the test cannot hang.
    auto answer = [](bool choose) {
        QTimer::singleShot(0, [choose] {
            auto* box = qobject_cast<moravel::widgets::RowChooser*>(QApplication::activeModalWidget());
            if (!box)
                return;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("アーカイブを開く"));
            EXPECT_EQ(box->table()->item(1, 0)->text(), QStringLiteral("現場Ｂ"));
            EXPECT_EQ(box->table()->horizontalHeaderItem(1)->text(), QStringLiteral("最初の日"));
            EXPECT_EQ(box->openButton()->text(), QStringLiteral("開く"));
            if (choose) {
                box->table()->setFocus();
                QTest::keyClick(box->table(), Qt::Key_Down);
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
    };
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    guard.start(10000);
    moravel::widgets::Dialogs& real = moravel::widgets::dialogs();
    const QStringList headings{QStringLiteral("現場"), QStringLiteral("最初の日")};
    answer(true);
    EXPECT_EQ(real.chooseRow(nullptr, QStringLiteral("アーカイブを開く"), headings, rows),
              std::optional<int>(1));
    answer(false);
    EXPECT_EQ(real.chooseRow(nullptr, QStringLiteral("アーカイブを開く"), headings, rows), std::nullopt);
}

// The real text box: a password typed is shown as dots and given back; Esc gives nothing.
TEST(ArchiveOpenBox, TheRealTextBoxHidesAPasswordAndGivesWhatWasTyped) {
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    guard.start(10000);
    auto answer = [](const QString& typed) {
        QTimer::singleShot(0, [typed] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box)
                return;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("もらべる"));
            EXPECT_EQ(box->labelText(), QStringLiteral("サーバー\nのパスワードを入力してください。"));
            auto* field = box->findChild<QLineEdit*>();
            EXPECT_EQ(field->echoMode(), QLineEdit::Password);
            if (typed.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                field->setText(typed);
                QTest::keyClick(field, Qt::Key_Return);
            }
        });
    };
    moravel::widgets::Dialogs& real = moravel::widgets::dialogs();
    const QString text = QStringLiteral("サーバー\r\nのパスワードを入力してください。");
    answer(QStringLiteral("pässwörd"));
    EXPECT_EQ(real.askText(nullptr, text, QString(), true),
              std::optional<QString>(QStringLiteral("pässwörd")));
    answer(QString());
    EXPECT_EQ(real.askText(nullptr, text, QString(), true), std::nullopt);
}

// The real progress box: its steps, its Cancel button and its end.
TEST(ArchiveImportBox, TheRealProgressBoxShowsTheDaysAndCancels) {
    moravel::widgets::Dialogs& real = moravel::widgets::dialogs();
    real.progressCancellable(nullptr, QStringLiteral("アーカイブに取り込む"));
    auto boxes = [] {
        QList<QProgressDialog*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
                found.append(p);
        return found;
    };
    ASSERT_EQ(boxes().size(), 1);
    QProgressDialog* box = boxes()[0];
    EXPECT_EQ(box->windowTitle(), QStringLiteral("アーカイブに取り込む"));
    real.progressOf(QStringLiteral("取り込んだ日数"), 3, 3);
    // The last day done does not close the box: only its end does.
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->findChild<QLabel*>()->text(), QStringLiteral("取り込んだ日数\n3 / 3"));
    EXPECT_FALSE(real.progressCancelled());
    QPushButton* cancel = box->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("キャンセル"));
    cancel->click();
    EXPECT_TRUE(real.progressCancelled());
    real.progressFinish();
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_FALSE(real.progressCancelled());
}

} // namespace
