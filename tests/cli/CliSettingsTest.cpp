// moravel-cli settings against the settings page: the same checks, the same file.
#include "CliRun.h"
#include "Volumes.h"
#include "WindowTest.h"

#include "platform/TextFile.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using moravel::test::cli;
using moravel::test::CliResult;
using moravel::test::MainWindowTest;
using moravel::widgets::Answer;

// Derives from MainWindowTest and adds nothing, so the TEST_F bodies below reach main, dialogs,
// makeCard and chooseDirectory just as the window tests do.
class CliSettings : public MainWindowTest {};

// The page and the script each edit their own copy of one sample card, and the test passes only if
// the two end with identical MORVEL.TXT bytes.
TEST_F(CliSettings, ChangesAreWrittenByteForByteAsTheSettingsPageWritesThem) {
    // Two cards from the same options under different names: "page" is edited through the settings
    // page, "script" through moravel-cli.
    const QString page = makeCard(moravel::test::cardOptions(1), "page");
    const QString script = makeCard(moravel::test::cardOptions(1), "script");
    // Asserted first so that a difference found at the end cannot come from two starting files
    // that already differed.
    ASSERT_EQ(moravel::test::readBytes(page + "/MORVEL.TXT"),
              moravel::test::readBytes(script + "/MORVEL.TXT"));

    chooseDirectory(page);
    // The full-width space and the Japanese text make the script's encoding of non-ASCII values
    // meet the page's byte for byte.
    main->TabItem4->SettingsEdits[moravel::MeasTarget]->setText(QStringLiteral("第二工区　北側"));
    main->TabItem4->SettingsEdits[moravel::MeasPositionS]->setText(QStringLiteral("敷地境界西側"));
    main->TabItem4->SettingsEdits[moravel::ReferenceS]->setText("80");
    // The page's empty notices field corresponds to the "notices=" argument below, which has no
    // value after the equals sign.
    main->TabItem4->SettingsEdits[moravel::Notices]->clear();
    // Older dialog texts are dropped, so texts().last() below can only be a message from this
    // save.
    dialogs.clear();
    // The answers are queued before the click, in the order the page asks its questions.
    for (int i = 0; i < 3; ++i) // not FAT32, create, overwrite
        dialogs.answer(Answer::Yes);
    main->TabItem4->BtRegister->click();
    // The completion message shows the page really wrote its file; without it the comparison at
    // the end would be made against an untouched sample.
    ASSERT_EQ(dialogs.texts().last(), QStringLiteral("保存完了しました"));

    // The same four edits as --set pairs; --not-fat32-ok takes the place of the page's first Yes,
    // because the temporary directory is not a volume whose type can be told.
    const CliResult r = cli({"settings", script, "--set", QStringLiteral("site=第二工区　北側"), "--set",
                             QStringLiteral("position=敷地境界西側"), "--set", "noise-reference=80", "--set",
                             "notices=", "--not-fat32-ok"});
    // On failure the command's stderr is streamed into the test log.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Without --quiet the command prints the path it wrote, in native separators, followed by one
    // newline.
    EXPECT_EQ(r.out, QDir::toNativeSeparators(script + "/MORVEL.TXT") + "\n");
    EXPECT_EQ(moravel::test::readBytes(script + "/MORVEL.TXT"),
              moravel::test::readBytes(page + "/MORVEL.TXT"));
    // No dot-file may be left in the card directory after the write.
    EXPECT_TRUE(QDir(script).entryList({".*"}, QDir::Files | QDir::Hidden).isEmpty());

    // What the page shows, one name a line.
    EXPECT_EQ(cli({"settings", script}).out,
              QStringLiteral("site=第二工区　北側\nplace=東京都中央区日本橋１丁目\nposition=敷地境界西側\n"
                             "noise-regulation=特定建設作業\nvibration-regulation=特定建設作業\nnotices=\n"
                             "institution=株式会社環境測定サービス\nperson=山田　太郎\nnoise-reference=80\n"
                             "vibration-reference=75\nweek=1111110\nstart=08:00\nstop=18:00\n"));
}

// No window is involved: the card comes from writeSampleCard in a temporary directory of the
// test's own.
TEST(CliSettingsChecks, EveryProblemIsToldAndNothingIsWritten) {
    QTemporaryDir tmp;
    const QString card = tmp.filePath("card");
    moravel::tools::writeSampleCard(card, moravel::test::cardOptions(1));
    // Kept so that the end of the run can show a refused command left the file exactly as it was.
    const QByteArray before = moravel::test::readBytes(card + "/MORVEL.TXT");
    // Each --set is wrong in its own way: 17 characters of site against a limit of 16, a reference
    // of 100, two week flags, 25:00, a newline in place and an unwritable character in person;
    // --not-fat32-ok is left out, so the file system is a complaint too.
    const CliResult r = cli({"settings", card, "--set", "site=" + QString(17, u'長'), "--set",
                             "noise-reference=100", "--set", "week=12", "--set", "start=25:00", "--set",
                             QStringLiteral("place=一行目\n二行目"), "--set", QStringLiteral("person=〜한")});
    // Refused values give exit code 1; usage errors elsewhere give 2.
    EXPECT_EQ(r.code, 1);
    // All problems come in one run, not only the first. The file-system line is first, then the
    // format checks of week and start, then the page's own checks in the order of the fields
    // (site, place, person, noise-reference), not in the order of the arguments. The newline
    // inside place is written as \x0a.
    EXPECT_EQ(
        r.err,
        QStringLiteral(
            "moravel-cli: %1: the file system is not known, and the monitor takes FAT32 "
            "cards only (--not-fat32-ok writes the file all the same)\n"
            "moravel-cli: week=12: seven flags of 0 and 1, Monday first\n"
            "moravel-cli: start=25:00: a time is HH:MM, the minutes 00 or 30\n"
            "moravel-cli: --set site=長長長長長長長長長長長長長長長長長: "
            "現場名の文字数が16文字を超えています。\n"
            "moravel-cli: --set place=一行目\\x0a二行目: 測定場所に改行やタブなどの制御文字が含まれています\n"
            "moravel-cli: --set person=〜한: 測定者に設定ファイルに書けない文字「한」が含まれています\n"
            "moravel-cli: --set noise-reference=100: 騒音基準値に99以上の数値が記入されています\n")
            .arg(card));
    // A refused run prints nothing on stdout.
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(moravel::test::readBytes(card + "/MORVEL.TXT"), before);

    // A card without a settings file gets one; a broken one is not written over.
    QFile::remove(card + "/MORVEL.TXT");
    // Without a settings file, a plain read is an error that names the missing file in native
    // separators.
    EXPECT_EQ(cli({"settings", card}).err,
              QStringLiteral("moravel-cli: %1: there is no settings file on the card\n")
                  .arg(QDir::toNativeSeparators(card + "/MORVEL.TXT")));
    // A --set on a card with no settings file creates one; --quiet suppresses the path line seen
    // in the first test.
    const CliResult created =
        cli({"settings", card, "--set", "noise-reference=70", "--set", "vibration-reference=65", "--set",
             "start=07:30", "--not-fat32-ok", "--quiet"});
    EXPECT_EQ(created.code, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.isEmpty());
    // The created file holds nine empty "," lines for the text fields that were not set, the two
    // references with mode 0, a week of seven zeros, the start that was given and a stop of 00:00.
    EXPECT_EQ(moravel::platform::readLines(card + "/MORVEL.TXT"),
              QStringList({",", ",", ",", ",", ",", ",", ",", ",", ",", "S-ALA,70", "S-ALMODE,0", "V-ALA,65",
                           "V-ALMODE,0", "WEEK,0000000", "START,07:30", "STOP,00:00"}));
    // A file the command cannot parse.
    moravel::test::writeBytes(card + "/MORVEL.TXT", "broken\r\n");
    // A valid --set does not let the command write over a file it calls broken: the error names
    // the file, and the bytes stay.
    const CliResult broken = cli({"settings", card, "--set", "site=x", "--not-fat32-ok"});
    EXPECT_EQ(broken.code, 1);
    EXPECT_EQ(broken.err, QStringLiteral("moravel-cli: %1: MORVEL.TXTは破損しています\n")
                              .arg(QDir::toNativeSeparators(card + "/MORVEL.TXT")));
    EXPECT_EQ(moravel::test::readBytes(card + "/MORVEL.TXT"), QByteArray("broken\r\n"));
}

// Handing the card to uid and gid 65534 and running the command as that user needs root, so the
// test is skipped otherwise.
TEST(CliSettingsChecks, AReadOnlySettingsFileIsRefusedWithTheSystemsReason) {
    if (!moravel::test::runningAsRoot())
        GTEST_SKIP() << "handing files to another user needs root";
    QTemporaryDir tmp;
    // The card lies under the directory made by userReadableDirectory, so the other user can reach
    // it.
    const QString base = moravel::test::userReadableDirectory(tmp.path(), "user");
    const QString card = base + "/card";
    moravel::tools::writeSampleCard(card, moravel::test::cardOptions(1));
    // The owner becomes 65534, and the settings file is then read-only for everyone, its owner
    // included.
    ASSERT_TRUE(moravel::test::runCommand("chown", {"-R", "65534:65534", card}));
    QFile::setPermissions(card + "/MORVEL.TXT",
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QByteArray before = moravel::test::readBytes(card + "/MORVEL.TXT");
    // Run as that user, the command must fail with the system's reason and the path as given,
    // without native separators.
    const moravel::test::UserRun run = moravel::test::runAsUser(
        QStringLiteral(MORAVEL_CLI), {"settings", card, "--set", "site=x", "--not-fat32-ok"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, QStringLiteral("moravel-cli: %1/MORVEL.TXT: Permission denied\n").arg(card));
    EXPECT_EQ(moravel::test::readBytes(card + "/MORVEL.TXT"), before);
}

// A settings file with damage the person did not make: shown with escapes, changed only where the
// person changes it, the rest written back byte for byte; what cannot be written back is said with
// its line, and a file that cannot be read at all is said as such.
TEST(CliSettingsChecks, ADamagedSettingsFileIsShownEscapedAndKeptWhereUntouched) {
    QTemporaryDir tmp;
    const QString card = tmp.filePath("card");
    moravel::tools::writeSampleCard(card, moravel::test::cardOptions(1));
    const QString path = card + "/MORVEL.TXT";
    // Splitting on '\n' leaves each line's trailing '\r', so every replacement line ends in "\r"
    // to keep the CRLF endings.
    QList<QByteArray> lines = moravel::test::readBytes(path).split('\n');
    lines[0] = QByteArray("\xED\x40\xFD,\r"); // the NEC form of a character, a byte of no character
    lines[6] = QByteArray("a\x00"
                          "b,\r",
                          5); // 特記事項 with a NUL
    // Joining on '\n' puts the line breaks back, giving the damaged file as it is written.
    const QByteArray damaged = lines.join('\n');
    moravel::test::writeBytes(path, damaged);

    // A damaged file can still be read and shown: exit 0.
    const CliResult shown = cli({"settings", card});
    EXPECT_EQ(shown.code, 0);
    const QStringList out = shown.out.split('\n', Qt::SkipEmptyParts);
    // Still the 13 name=value lines of a sound file, whatever the damage.
    EXPECT_EQ(out.size(), 13) << shown.out.toStdString();
    if (moravel::test::onWindows())
        GTEST_SKIP()
            << "Windows' code page 932 reads 0xFD as a private-use character; Linux's reads no character";
    // What decodes is shown as characters, and what does not is shown as a \x escape.
    EXPECT_EQ(out.value(0), QStringLiteral("site=纊\\x7f"));
    // The NUL appears as the escape \x00, so the shown line stays on one line.
    EXPECT_EQ(out.value(5), QStringLiteral("notices=a\\x00b"));

    // The set field is one the damage does not touch.
    const CliResult set = cli({"settings", card, "--set", "noise-reference=80", "--not-fat32-ok", "--quiet"});
    EXPECT_EQ(set.code, 0) << set.err.toStdString();
    // Only the S-ALA line may differ from the damaged bytes; the site and notices lines are
    // written back exactly as they were read.
    QByteArray expected = damaged;
    expected.replace("S-ALA,85", "S-ALA,80");
    EXPECT_EQ(moravel::test::readBytes(path), expected);
    // What the person sets is checked as always.
    const CliResult refused = cli({"settings", card, "--set", "notices=x\ty", "--not-fat32-ok"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, QStringLiteral("moravel-cli: --set notices=x\\x09y: "
                                          "特記事項に改行やタブなどの制御文字が含まれています\n"));

    // UTF-16: nothing keeps its bytes, so an item that cannot be written is said with its line.
    QStringList texts = moravel::platform::decodeLines(expected);
    texts[0] = QStringLiteral("한,");
    const QString text = texts.join("\r\n") + "\r\n";
    // The FF FE mark, followed by the string's UTF-16 code units as they lie in memory.
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    moravel::test::writeBytes(path, utf16);
    const CliResult unwritable = cli({"settings", card, "--set", "noise-reference=70", "--not-fat32-ok"});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_EQ(
        unwritable.err,
        QStringLiteral("moravel-cli: %1, line 1: 現場名に設定ファイルに書けない文字「한」が含まれています\n"
                       "moravel-cli: %1, line 7: 特記事項に改行やタブなどの制御文字が含まれています\n")
            .arg(path));
    // The refused run left the UTF-16 file as it was.
    EXPECT_EQ(moravel::test::readBytes(path), utf16);

    // Half a surrogate pair: the file cannot be read.
    moravel::test::writeBytes(path, QByteArray("\xFE\xFF\xD9\x07\x00\x0A", 6));
    // A plain read and a write must both fail with exit 1, the path and the decoding message.
    for (const QStringList& args : {QStringList{"settings", card},
                                    QStringList{"settings", card, "--set", "site=x", "--not-fat32-ok"}}) {
        const CliResult r = cli(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(path)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("UTF-16として読めない文字が含まれています")))
            << r.err.toStdString();
    }
}

// Two writers of one settings file at once: each that says it wrote keeps its change, and one that
// finds the file changed under it says so and writes nothing.
TEST(CliSettingsChecks, TwoWritersAtOnceNeverLoseAChangeSilently) {
    QTemporaryDir tmp;
    const QString card = tmp.filePath("card");
    moravel::tools::writeSampleCard(card, moravel::test::cardOptions(1));
    // refused counts writers that reported the file changed under them; both counts rounds in
    // which both writers succeeded. Timing decides these numbers, so they are only recorded, at
    // the end.
    int refused = 0, both = 0;
    // Forty rounds give the two processes many chances to overlap.
    for (int round = 0; round < 40; ++round) {
        // The values are new in each round, so a value kept from an earlier round cannot pass for
        // this round's.
        const QString site = QStringLiteral("site=現場%1").arg(round),
                      place = QStringLiteral("place=場所%1").arg(round);
        // a and b are started one after the other without waiting, so their reads and writes may
        // interleave.
        QProcess a, b;
        a.start(QStringLiteral(MORAVEL_CLI), {"settings", card, "--set", site, "--not-fat32-ok", "--quiet"});
        b.start(QStringLiteral(MORAVEL_CLI), {"settings", card, "--set", place, "--not-fat32-ok", "--quiet"});
        // Either may have ended already: waitForFinished() then says false.
        a.waitForFinished(60000);
        b.waitForFinished(60000);
        // The exit codes are read below, so a hang or a crash stops the test here.
        ASSERT_EQ(a.state(), QProcess::NotRunning);
        ASSERT_EQ(b.state(), QProcess::NotRunning);
        ASSERT_EQ(a.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(b.exitStatus(), QProcess::NormalExit);
        // The card's settings once both writers have ended.
        const QString now = cli({"settings", card}).out;
        for (QProcess* p : {&a, &b}) {
            const QString change = p == &a ? site : place;
            const QString err = QString::fromUtf8(p->readAllStandardError());
            // A writer that reported success must find its change on the card, even if the other
            // one wrote after it.
            if (p->exitCode() == 0) {
                EXPECT_TRUE(now.contains(change + "\n")) << round << ": " << change.toStdString() << " lost";
            } else {
                // The only other outcome allowed is exit 1 with the one message saying nothing was
                // written.
                EXPECT_EQ(p->exitCode(), 1);
                EXPECT_EQ(err, "moravel-cli: " + QDir::toNativeSeparators(card + "/MORVEL.TXT") +
                                   " changed while it was being edited; nothing was written\n");
                ++refused;
            }
        }
        both += a.exitCode() == 0 && b.exitCode() == 0 ? 1 : 0;
    }
    // No lock or temporary file is left.
    EXPECT_EQ(QDir(card).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")),
              QStringList());
    // Recorded in the test report rather than asserted, since either count may be zero on a given
    // machine.
    RecordProperty("refused", refused);
    RecordProperty("both", both);
}

// Same base as CliSettings, but kept apart for the page's side of concurrent editing.
class CliSettingsPage : public MainWindowTest {};

// The settings page writes only while the file is what it read: a change by another program meanwhile
// is said, and kept.
TEST_F(CliSettingsPage, AFileChangedWhileThePageEditedItIsNotOverwritten) {
    // The page reads the card here; another program then changes the file before the page saves.
    const QString card = makeCard(moravel::test::cardOptions(1));
    chooseDirectory(card);
    main->TabItem4->SettingsEdits[moravel::MeasTarget]->setText(QStringLiteral("第二工区"));
    // The CLI writes between the page's read and its save.
    ASSERT_EQ(cli({"settings", card, "--set", QStringLiteral("place=別の場所"), "--not-fat32-ok"}).code, 0);
    const QByteArray theirs = moravel::test::readBytes(card + "/MORVEL.TXT");
    dialogs.clear();
    for (int i = 0; i < 3; ++i) // not FAT32, create, overwrite
        dialogs.answer(Answer::Yes);
    main->TabItem4->BtRegister->click();
    // Exactly one warning, the changed-while-edited message, and no write.
    EXPECT_EQ(dialogs.texts("warning"), QStringList{moravel::settings::changedWhileEditedMessage()});
    // The CLI's bytes are kept as they were.
    EXPECT_EQ(moravel::test::readBytes(card + "/MORVEL.TXT"), theirs);
    // Read again, the page writes.
    main->TabItem4->SettingsFileRead(card + "/");
    main->TabItem4->SettingsEdits[moravel::MeasTarget]->setText(QStringLiteral("第二工区"));
    dialogs.clear();
    for (int i = 0; i < 3; ++i)
        dialogs.answer(Answer::Yes);
    main->TabItem4->BtRegister->click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("保存完了しました"));
    // Both changes survive: the site from the page and the place from the CLI.
    EXPECT_TRUE(cli({"settings", card}).out.contains(QStringLiteral("site=第二工区\nplace=別の場所\n")));
}
