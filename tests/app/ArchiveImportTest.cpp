// アーカイブに取り込む in the side menu: the open card taken into the archive (SQLite, the file that
// MORAVEL_ARCHIVE names) with a progress box, a cancel that leaves the archive as it was, and the box
// that says what became of the card's days.
#include "WindowTest.h"
#include "archive/Archive.h"
#include "widgets/Background.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>

namespace {

using moravel::widgets::Background;

// Events are handled until every task beside the user-interface thread has handed its result.
bool settled() {
    QDeadlineTimer deadline(30000);
    while (Background::running() > 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::yieldCurrentThread();
    }
    QCoreApplication::processEvents();
    return Background::running() == 0;
}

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
