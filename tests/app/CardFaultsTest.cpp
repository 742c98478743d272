// A card that comes out of a monitor that stood in the rain: broken files, a card pulled out, full
// and write-protected volumes. No crash, no hang, the specified message, nothing lost.
#include "Volumes.h"
#include "WindowTest.h"

#include "export/CSVConvert.h"
#include "graph/ImageView.h"
#include "platform/TextFile.h"
#include "report/PrintForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using moravel::test::MainWindowTest;
using moravel::test::ScratchVolume;
using moravel::widgets::Answer;

namespace {

// The information text expected when a day file's contents cannot be taken as data.
const QString Broken = QStringLiteral("データは破損しています。");

} // namespace

// Adds one check to the main-window fixture: after any fault, a healthy card must still load.
class CardFaults : public MainWindowTest {
protected:
    // The application is still usable: another card loads and shows its first day.
    void expectUsable() {
        // Each call makes a fresh card under a new name, healthy1, healthy2 and so on, so several
        // calls in one test never load a directory twice.
        chooseDirectory(
            makeCard(moravel::test::cardOptions(1), QStringLiteral("healthy%1").arg(++m_healthy)));
        EXPECT_FALSE(main->errorFlag);
        EXPECT_EQ(main->cardData().LA_List[0].size(), 144);
        EXPECT_TRUE(main->BtCSVConvert->isEnabled());
    }
    // Counts the healthy cards made so far in this test; starts at 0, so the first name is
    // healthy1.
    int m_healthy = 0;
};

TEST_F(CardFaults, TheCardPulledOutBetweenChoosingAndLoading) {
    const QString dir = makeCard(moravel::test::cardOptions(3));
    chooseDirectory(dir);
    // The card is chosen first and then deleted, so only the next day's load meets the missing
    // files.
    ASSERT_TRUE(QDir(dir).removeRecursively());
    dialogs.clear();
    main->BtDateDown->click();
    // Stepping to the next day asks for 20210302.LVC; the one expected box names that path as
    // shown to the user, followed by a line break and the no-data line.
    EXPECT_EQ(dialogs.texts(),
              QStringList{moravel::test::shown(dir + "/20210302.LVC") + "\r\nデータが存在していません"});
    EXPECT_TRUE(main->errorFlag);
    dialogs.clear();
    main->BtDateDown->click(); // nothing more in the error state
    EXPECT_TRUE(dialogs.boxes().empty());
    expectUsable();
}

TEST_F(CardFaults, BrokenDayFiles) {
    struct Case {
        const char* name;
        std::function<QByteArray(const QByteArray&)> damage;
        QStringList messages;
    };
    // Truncating to half the size plus 17 bytes cuts a row, yet loads without a message. Ten
    // megabytes on one line and zeros in place of text give the Broken message. Twelve 0xFF bytes
    // at the start also load without one.
    const Case cases[] = {
        {"truncated in the middle of a row",
         [](const QByteArray& b) { return b.left(b.size() / 2 + 17); },
         {}},
        {"ten megabytes on one line",
         [](const QByteArray&) { return QByteArray(10 * 1024 * 1024, '7'); },
         {Broken}},
        {"zeros in place of text", [](const QByteArray& b) { return QByteArray(b.size(), '\0'); }, {Broken}},
        {"bytes that are not code page 932",
         [](const QByteArray& b) {
             QByteArray d = b;
             for (int i = 0; i < 12; ++i)
                 d[i] = static_cast<char>(0xFF);
             return d;
         },
         {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own card, broken0 to broken3, so one case's damage never reaches the
        // next.
        const QString dir = makeCard(moravel::test::cardOptions(1), QStringLiteral("broken%1").arg(n++));
        const QString lac = dir + "/20210301.LAC";
        // The day's noise file is read, damaged and written back in place before the card is
        // chosen.
        moravel::test::writeBytes(lac, c.damage(moravel::test::readBytes(lac)));
        dialogs.clear();
        chooseDirectory(dir);
        EXPECT_EQ(dialogs.texts("information"), c.messages) << c.name;
        // The error flag is set exactly when a message is expected. A quiet case must still have
        // loaded the full 144 values of its first day.
        EXPECT_EQ(main->errorFlag, !c.messages.isEmpty()) << c.name;
        if (c.messages.isEmpty()) {
            EXPECT_EQ(main->cardData().LA_List[0].size(), 144) << c.name;
        }
        expectUsable();
    }
}

TEST_F(CardFaults, ATruncatedRowLeavesTheRestOfTheDayEmpty) {
    const QString dir = makeCard(moravel::test::cardOptions(1));
    const QString lac = dir + "/20210301.LAC";
    QStringList lines = moravel::platform::readLines(lac);
    // The first 17 lines come before the data rows, so this keeps 50 rows, indices 0 to 49, and
    // the last one is cut to 30 characters.
    lines = lines.mid(0, 17 + 50);
    lines[17 + 49] = lines[17 + 49].left(30); // a row cut in the middle
    moravel::test::writeDeviceFile(lac, lines);
    chooseDirectory(dir);
    EXPECT_FALSE(main->errorFlag);
    EXPECT_NE(main->cardData().LA_List[0][48], "000.0");
    // Row 48 keeps its value; the cut row 49 and every row after it read "000.0", so a partial row
    // counts as absent, not as an error.
    for (int k = 49; k < 144; ++k)
        ASSERT_EQ(main->cardData().LA_List[0][k], "000.0") << k;
    // The vibration file is cut where the noise file ends.
    EXPECT_NE(main->cardData().LV_List[0][49], "000.0");
    // The vibration file keeps a value at index 49 and is empty from 50 on, so it follows the
    // noise file's 50 lines, the cut one included.
    EXPECT_EQ(main->cardData().LV_List[0][50], "000.0");
}

TEST_F(CardFaults, ACatalogueOf1000Days) {
    moravel::tools::SampleCardOptions o = moravel::test::cardOptions(1000);
    const QString dir = makeCard(o);
    chooseDirectory(dir);
    // All 1000 days reach both the date list and the combo box.
    EXPECT_EQ(main->DateNumList.size(), 1000);
    EXPECT_EQ(main->CbDateList->count(), 1000);
    main->BtDateUp->click();
    EXPECT_EQ(main->CbDateList->currentIndex(), 999);
    choosePeriod(0, 999);
    // A period from 0 to 999 is cut to 31 days that end at the chosen end: 999 - 30 = 969. The
    // maxima list then holds 31 entries.
    EXPECT_EQ(main->CbDateListStart->currentIndex(), 969); // at most 31 days
    EXPECT_EQ(main->cardData().LA_ListMaxList[0].size(), 31);
    // Since the fixture started, the only box shown is the one reporting the cut period.
    EXPECT_EQ(dialogs.boxes().size(), 1u);
}

TEST_F(CardFaults, CsvFilesOnAFullOrWriteProtectedVolume) {
    // Runs twice, on a full volume and then on a write-protected one, each with its own mount
    // point and card name.
    for (const bool readOnly : {false, true}) {
        QString whyNot;
        // A 2 MB tmpfs; when it cannot be mounted, the test is skipped with the reason in whyNot.
        auto volume = ScratchVolume::tmpfs(tmp.filePath(readOnly ? "ro" : "full"), "2m", whyNot);
        if (!volume)
            GTEST_SKIP() << whyNot.toStdString();
        chooseDirectory(makeCard(moravel::test::cardOptions(1), readOnly ? "card-ro" : "card-full"));
        // An earlier conversion left its files; the volume then filled up or was write-protected.
        const QString old = volume->path() + "/20210301.csv";
        // The old file is written while the volume is still writable, so the conversion meets a
        // file it has to replace.
        moravel::test::writeBytes(old, "the old conversion\r\n");
        if (readOnly)
            ASSERT_TRUE(volume->remountReadOnly());
        else
            volume->fill();
        main->BtCSVConvert->click();
        dialogs.chooseFolder(volume->path());
        main->FmCSVConvert->BtDirSettings->click();
        dialogs.clear();
        // The answers are queued in the order the boxes come: confirm the start, then confirm
        // replacing 20210301.csv.
        dialogs.answer(Answer::Yes); // start
        dialogs.answer(Answer::Yes); // replace 20210301.csv
        main->FmCSVConvert->BtConvertStart->click();
        EXPECT_EQ(dialogs.texts("information"), QStringList{QStringLiteral("変換が失敗しました。")})
            << readOnly;
        // The failed replacement must leave the old file's bytes as they were.
        EXPECT_EQ(moravel::test::readBytes(old), QByteArray("the old conversion\r\n")) << readOnly;
        // Hidden files are listed too, so a temporary file left beside the CSV would show. The
        // filler files from fill() are removed from the listing before the comparison.
        QStringList files = QDir(volume->path()).entryList(QDir::Files | QDir::Hidden);
        files.removeAll("filler.bin");
        files.removeAll("filler2.bin");
        EXPECT_EQ(files, QStringList{"20210301.csv"}) << readOnly; // no half-written file beside it
        // After the failure the export window stays open for another try.
        EXPECT_TRUE(main->FmCSVConvert->isVisible());
        main->FmCSVConvert->close();
        expectUsable();
    }
}

TEST_F(CardFaults, ImagesOnAWriteProtectedVolume) {
    QString whyNot;
    auto volume = ScratchVolume::tmpfs(tmp.filePath("ro"), "1m", whyNot);
    if (!volume)
        GTEST_SKIP() << whyNot.toStdString();
    chooseDirectory(makeCard(moravel::test::cardOptions(1)));
    const QString old = volume->path() + "/20210301 .png";
    moravel::test::writeBytes(old, "old picture");
    ASSERT_TRUE(volume->remountReadOnly());
    main->BtGraphSave->click();
    dialogs.clear();
    dialogs.chooseFolder(volume->path());
    dialogs.answer(Answer::Yes);
    main->FmPrint->PNG->click();
    // Exactly one error box, no completion message, and the old picture unchanged on the
    // write-protected volume.
    EXPECT_EQ(dialogs.texts("error").size(), 1);
    EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("保存完了")));
    EXPECT_EQ(moravel::test::readBytes(old), QByteArray("old picture"));
    expectUsable();
}
