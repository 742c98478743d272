// The command line as people use it: full disks and closed pipes, GNU option habits, odd cards.
#include "CliRun.h"
#include "TestSupport.h"
#include "Volumes.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

using moravel::test::cli;
using moravel::test::CliResult;

namespace {

// Each test gets a fresh temporary folder holding a sample card written by writeSampleCard; the
// tests below expect its days to be 20210301, 20210302 and 20210303.
class Habits : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT failing in SetUp ends the test before its body runs, so no test writes into a
        // temporary folder that could not be made.
        ASSERT_TRUE(tmp.isValid());
        card = tmp.filePath("card");
        moravel::tools::writeSampleCard(card, moravel::test::cardOptions(3));
    }
    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed, so
    // files the tests add or break need no cleanup.
    QTemporaryDir tmp;
    QString card;
};

// Runs moravel-cli with its standard output on /dev/full.
CliResult toFullDisk(const QStringList& args) {
    // Standard output goes to /dev/full, where every write fails with ENOSPC, so the test sees how
    // the program reports a failed write or flush.
    QProcess p;
    p.setStandardOutputFile(QStringLiteral("/dev/full"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LANG is set to C so the system's error text reads in English as "No space left on device";
    // LC_ALL and LANGUAGE are removed because either would take precedence over LANG.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LANGUAGE"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MORAVEL_CLI), args);
    p.waitForFinished(60000);
    // The output field is left empty because nothing written to /dev/full can be read back; only
    // the exit code and standard error are checked.
    return {p.exitCode(), QString(), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// Each command, including --help, must exit with 1 and a single write-error line rather than
// report success after its output was lost.
TEST_F(Habits, WhatCannotBeWrittenToStandardOutputIsAFailure) {
    if (moravel::test::onWindows())
        GTEST_SKIP() << "Windows has no /dev/full";
    for (const QStringList& args :
         {QStringList{"days", card}, QStringList{"summary", card, "--day", "20210301"},
          QStringList{"settings", card}, QStringList{"--help"}}) {
        const CliResult r = toFullDisk(args);
        // The joined arguments label a failure, so the message shows which of the four commands
        // broke.
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        EXPECT_EQ(r.err, "moravel-cli: write error: No space left on device\n")
            << args.join(' ').toStdString();
    }
}

TEST_F(Habits, GnuOptionHabitsAreTaken) {
    // "--name=value" must be taken exactly as "--name value": the same exit code and byte-for-byte
    // the same JSON.
    const CliResult equals = cli({"summary", card, "--day=20210302", "--format=json"});
    EXPECT_EQ(equals.code, 0) << equals.err.toStdString();
    EXPECT_EQ(equals.out, cli({"summary", card, "--day", "20210302", "--format", "json"}).out);
    // Only the first "=" splits name from value, so the format becomes "json=x", which is no known
    // format and gives usage error 2.
    EXPECT_EQ(cli({"summary", card, "--format=json=x", "--day", "20210302"}).code, 2);
    // --quiet is a flag, so giving it a value is a usage error rather than being ignored.
    EXPECT_EQ(cli({"days", card, "--quiet=1"}).code, 2);
    // After "--" a name that starts with "-" is a file.
    QDir().mkpath(tmp.filePath("-out"));
    // The current folder is moved into tmp so the relative output name "-out/g.jpeg" resolves to
    // the folder made just above.
    QDir::setCurrent(tmp.path());
    // Without the "--" the name "-out/g.jpeg" would be parsed as an option; after it, the name is
    // the output path.
    const CliResult dash = cli({"graph", card, "--day", "20210301", "--channel", "S", "--", "-out/g.jpeg"});
    EXPECT_EQ(dash.code, 0) << dash.err.toStdString();
    EXPECT_TRUE(QFileInfo(tmp.filePath("-out/g.jpeg")).size() > 0);
    // "help csv" and "csv --help" must print the same text.
    EXPECT_EQ(cli({"help", "csv"}).out, cli({"csv", "--help"}).out);
}

TEST_F(Habits, CheckTellsWhatIsNotACard) {
    QDir().mkpath(tmp.filePath("empty"));
    // An empty folder has neither a day file nor MORVEL.TXT, so check exits with 1 and gives the
    // message below instead of reporting an empty card.
    const CliResult empty = cli({"check", tmp.filePath("empty")});
    EXPECT_EQ(empty.code, 1);
    EXPECT_EQ(empty.err, "moravel-cli: " + tmp.filePath("empty") +
                             ": no day file and no MORVEL.TXT: not a memory card of the monitor\n");
    // A named pipe under a day file's name is skipped, never read (it would wait for ever).
    ASSERT_TRUE(QFile::remove(card + "/20210302.LVC"));
    if (!moravel::test::makeNamedPipe(card + "/20210302.LVC"))
        GTEST_SKIP() << "the file system holds no named pipe";
    const CliResult c = cli({"check", card});
    EXPECT_EQ(c.code, 1);
    EXPECT_TRUE(c.out.contains("20210302.LVC is not a regular file: skipped")) << c.out.toStdString();
    // Because its .LVC is no longer a regular file, 20210302 drops out of the day list, while the
    // days on either side remain.
    EXPECT_EQ(cli({"days", card}).out, "20210301\n20210303\n");
    // A period that spans the damaged day must still be summarised, with exit code 0.
    EXPECT_EQ(cli({"summary", card, "--period", "20210301", "20210303"}).code, 0);
}

// What is named like a file of the card but is a named pipe, a device, a folder or a link that loops
// is never waited on and never read as a file: each command names it, within seconds.
TEST_F(Habits, NothingWaitsOnAPipeOrADeviceAndEachIsNamed) {
    if (moravel::test::onWindows())
        GTEST_SKIP() << "Windows has no named pipe, device or symbolic link in a folder of files";
    const QString pdf = tmp.filePath("r.pdf");
    // The report is made while the card is still intact, so the verify rows compare a damaged card
    // with a good PDF.
    ASSERT_EQ(cli({"report", card, pdf, "--day", "20210302", "--quiet"}).code, 0);
    // If a command hangs on a pipe, it is killed after 20 s and then reaped. The -2 code is not
    // one the program returns, so the check on the exit code fails and the error text explains
    // why.
    auto within = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(MORAVEL_CLI), args);
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            return CliResult{-2, QString(), QStringLiteral("still running after 20 s")};
        }
        return CliResult{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                         QString::fromUtf8(p.readAllStandardError())};
    };
    const QString settings = card + "/MORVEL.TXT", day = card + "/20210302.LAC";
    // Each row removes the file at path, puts a replacement there with make, runs args and expects
    // the exit code and the text in said. The csv rows expect 0 because the odd file is named and
    // skipped while the other days are still converted.
    const struct {
        const char* what;
        QString path;
        // If make returns false, the ASSERT in the loop stops the test, because a row run against
        // an unchanged card would prove nothing.
        std::function<bool()> make;
        QStringList args;
        int code;
        QString said; // in standard error, or with a leading "out:" in standard output
    } cases[] = {
        {"MORVEL.TXT a named pipe",
         settings,
         [&] { return moravel::test::makeNamedPipe(settings); },
         {"settings", card},
         1,
         "moravel-cli: " + settings + ": a named pipe, not a file\n"},
        {"MORVEL.TXT a named pipe",
         settings,
         [&] { return moravel::test::makeNamedPipe(settings); },
         {"check", card},
         1,
         "out:MORVEL.TXT is not a regular file: skipped\n"},
        {"MORVEL.TXT a named pipe",
         settings,
         [&] { return moravel::test::makeNamedPipe(settings); },
         {"csv", card, tmp.filePath("o1"), "--all", "--quiet"},
         0,
         "moravel-cli: " + settings + ": a named pipe, not a file\n"},
        {"MORVEL.TXT a named pipe",
         settings,
         [&] { return moravel::test::makeNamedPipe(settings); },
         {"verify", pdf, card},
         1,
         ": a named pipe, not a file\n"},
        {"MORVEL.TXT a link to /dev/zero",
         settings,
         [&] { return QFile::link("/dev/zero", settings); },
         {"settings", card},
         1,
         "moravel-cli: " + settings + ": a device, not a file\n"},
        {"a recorded day file a named pipe",
         day,
         [&] { return moravel::test::makeNamedPipe(day); },
         {"verify", pdf, card},
         1,
         "20210302.LAC"},
        {"a day file a folder",
         day,
         [&] { return QDir().mkdir(day); },
         {"check", card},
         1,
         "out:20210302.LAC is not a regular file: skipped\n"},
        {"a day file a folder",
         day,
         [&] { return QDir().mkdir(day); },
         {"csv", card, tmp.filePath("o2"), "--all", "--quiet"},
         0,
         "moravel-cli: 20210302.LAC is not a regular file: skipped\n"},
        {"a day file a link that loops",
         day,
         [&] { return QFile::link(day, day); },
         {"csv", card, tmp.filePath("o3"), "--all", "--quiet"},
         0,
         "moravel-cli: 20210302.LAC is not a regular file: skipped\n"},
    };
    for (const auto& c : cases) {
        // The original bytes are saved before the file is removed and written back at the end of
        // the row, so every row starts from an otherwise intact card.
        const QByteArray original = moravel::test::readBytes(c.path);
        ASSERT_TRUE(QFile::remove(c.path));
        ASSERT_TRUE(c.make()) << c.what;
        const CliResult r = within(c.args);
        // A failure message shows the case, the full command line and the program's standard
        // error.
        EXPECT_EQ(r.code, c.code) << c.what << ": " << c.args.join(' ').toStdString() << "\n"
                                  << r.err.toStdString();
        // A leading "out:" means the text is expected on standard output; mid(4) strips it, so
        // "out:MORVEL.TXT is not…" is searched for as "MORVEL.TXT is not…".
        if (c.said.startsWith("out:"))
            EXPECT_TRUE(r.out.contains(c.said.mid(4))) << c.what << ": " << r.out.toStdString();
        else
            EXPECT_TRUE(r.err.contains(c.said)) << c.what << ": " << r.err.toStdString();
        // A folder is never called missing: its partner has one beside it.
        EXPECT_FALSE(r.out.contains("has no 20210302.LAC beside it")) << c.what;
        // A folder needs removeRecursively because QFile::remove deletes only files; for a looping
        // link, QFile::remove deletes the link itself.
        QFileInfo(c.path).isDir() ? QDir(c.path).removeRecursively() : QFile::remove(c.path);
        moravel::test::writeBytes(c.path, original);
    }
}

TEST_F(Habits, EveryStemTheCatalogueListsCanBeChosen) {
    // Both files of 20210301 are copied under the stem 20210230, a name that matches no calendar
    // date.
    for (const char* ext : {".LAC", ".LVC"})
        QFile::copy(card + "/20210301" + ext, card + "/20210230" + ext);
    // Day names sort as text, so 20210230 comes before 20210301 and must be the first line.
    EXPECT_TRUE(cli({"days", card}).out.startsWith("20210230\n"));
    // A day the catalogue lists must be accepted by --day even though the date is not a real one.
    const CliResult r = cli({"report", card, tmp.filePath("r.png"), "--day", "20210230", "--kind", "table"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
}

TEST_F(Habits, TwoRunsAtOnceNeverBothClaimOneName) {
    const QString other = tmp.filePath("other");
    // Seed 99 is set so that this card's conversion can be told apart from the fixture card's by
    // its bytes.
    moravel::tools::SampleCardOptions options = moravel::test::cardOptions(3, true);
    options.seed = 99;
    moravel::tools::writeSampleCard(other, options);
    // What each card's conversion gives, file by file.
    const QString refA = tmp.filePath("refA"), refB = tmp.filePath("refB");
    // The reference folders hold what each card converts to when run alone, so the files from the
    // races can be matched against them.
    ASSERT_EQ(cli({"csv", card, refA, "--all", "--quiet"}).code, 0);
    ASSERT_EQ(cli({"csv", other, refB, "--all", "--quiet"}).code, 0);
    // Six rounds give the race several chances to interleave; each round writes to a fresh folder,
    // both%1.
    for (int round = 0; round < 6; ++round) {
        const QString out = tmp.filePath(QStringLiteral("both%1").arg(round));
        QProcess a, b;
        a.start(QStringLiteral(MORAVEL_CLI), {"csv", card, out, "--all"});
        b.start(QStringLiteral(MORAVEL_CLI), {"csv", other, out, "--all"});
        ASSERT_TRUE(a.waitForFinished(60000) && b.waitForFinished(60000));
        // Both runs may fail, but both must never report success for the same output folder.
        EXPECT_FALSE(a.exitCode() == 0 && b.exitCode() == 0) << round;
        for (QProcess* p : {&a, &b}) {
            if (p->exitCode() != 0) {
                // The refusal says the name is taken: the program's words, or the system's where the
                // other run created the file between the check and the claim ("File exists" on
                // Linux; on Windows "The file exists." or, under Wine, "File already exists.").
                const QString said = QString::fromUtf8(p->readAllStandardError());
                EXPECT_TRUE(said.contains("File exists") || said.contains("the file exists") ||
                            said.contains("The file exists") || said.contains("File already exists"))
                    << round << said.toStdString();
            }
        }
        // Every file there is wholly one card's.
        for (const QString& name : QDir(out).entryList(QDir::Files | QDir::Hidden)) {
            const QByteArray bytes = moravel::test::readBytes(out + "/" + name);
            EXPECT_TRUE(bytes == moravel::test::readBytes(refA + "/" + name) ||
                        bytes == moravel::test::readBytes(refB + "/" + name))
                << round << " " << name.toStdString();
        }
        // A run that says it is done has every one of its files in place, with its data.
        for (const auto& [p, ref] : {std::pair{&a, refA}, std::pair{&b, refB}}) {
            if (p->exitCode() != 0)
                continue;
            for (const QString& name : QDir(ref).entryList(QDir::Files)) {
                EXPECT_TRUE(moravel::test::readBytes(out + "/" + name) ==
                            moravel::test::readBytes(ref + "/" + name))
                    << round << " " << name.toStdString();
            }
        }
    }
    // One report, two runs: one gets the name.
    const QString pdf = tmp.filePath("r.pdf");
    QProcess a, b;
    a.start(QStringLiteral(MORAVEL_CLI), {"report", card, pdf, "--day", "20210301"});
    b.start(QStringLiteral(MORAVEL_CLI), {"report", other, pdf, "--day", "20210301"});
    ASSERT_TRUE(a.waitForFinished(60000) && b.waitForFinished(60000));
    // Each comparison adds 0 or 1, so the sum is the number of successful runs, which must be
    // exactly one.
    EXPECT_EQ((a.exitCode() == 0) + (b.exitCode() == 0), 1);
    // The PDF on disk must verify against the card whose run succeeded.
    EXPECT_EQ(cli({"verify", pdf, a.exitCode() == 0 ? card : other, "--quiet"}).code, 0);
}

TEST_F(Habits, ACardAndAnOutputFolderDeeperThanTheClassicLimitWork) {
    // Windows' classic limit is 260 characters; a card copied into a site's nested folders passes it.
    QString deep = tmp.path();
    // Each pass adds 44 UTF-16 units (1 slash, 12 kana and kanji, "_2021年度_" and a 23-letter
    // tail), so the loop stops once the path is longer than 300. In UTF-8 the kana and kanji take
    // three bytes each.
    while (deep.size() <= 300)
        deep += QStringLiteral("/第二工区の騒音振動データ_2021年度_north-side-of-the-works");
    // The report name is also non-ASCII, so both the folder path and the file name are tested.
    const QString deepCard = deep + "/card", out = deep + "/csv", pdf = deep + "/報告書.pdf";
    moravel::tools::writeSampleCard(deepCard, moravel::test::cardOptions(3, true));
    // Without this ASSERT, a card that could not be written at the deep path would make the later
    // failures misleading.
    ASSERT_TRUE(QFileInfo(deepCard + "/MORVEL.TXT").isFile());
    // The same card at a short path gives what the deep one must.
    const QString shortCard = tmp.filePath("short"), ref = tmp.filePath("ref");
    moravel::tools::writeSampleCard(shortCard, moravel::test::cardOptions(3, true));
    ASSERT_EQ(cli({"csv", shortCard, ref, "--all", "--quiet"}).code, 0);

    CliResult r = cli({"csv", deepCard, out, "--all", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList names = QDir(ref).entryList(QDir::Files);
    // The three-day card's conversion gives 12 files; the deep run must produce the same sorted
    // list of names, with matching contents.
    EXPECT_EQ(names.size(), 12);
    EXPECT_EQ(QDir(out).entryList(QDir::Files), names);
    for (const QString& name : names)
        EXPECT_EQ(moravel::test::readBytes(out + "/" + name), moravel::test::readBytes(ref + "/" + name))
            << name.toStdString();
    // The non-ASCII site name is written through the deep path and then read back from MORVEL.TXT
    // to confirm it was stored.
    r = cli({"settings", deepCard, "--set", QStringLiteral("site=長い道のりの現場"), "--not-fat32-ok"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(moravel::platform::readLines(deepCard + "/MORVEL.TXT")
                    .join(u'\n')
                    .contains(QStringLiteral("長い道のりの現場")));
    // The report is written to the deep path, then verified against the deep card.
    r = cli({"report", deepCard, pdf, "--day", "20210302", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = cli({"verify", pdf, deepCard});
    EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
}

TEST_F(Habits, ABrokenSettingsFileIsSaidAsEveryMessageIs) {
    // A single line with a CRLF ending replaces MORVEL.TXT, which the program cannot parse as
    // settings.
    moravel::test::writeBytes(card + "/MORVEL.TXT", "broken\r\n");
    const CliResult r = cli({"report", card, tmp.filePath("r.png"), "--day", "20210301"});
    // The report is still made with exit code 0; the damage is only warned about.
    EXPECT_EQ(r.code, 0);
    // The warning uses the usual "moravel-cli: path: text" form, with the path in native
    // separators and the Japanese message after it.
    EXPECT_EQ(r.err, "moravel-cli: " + QDir::toNativeSeparators(card + "/MORVEL.TXT") +
                         ": MORVEL.TXTは破損しています\n");
}

TEST_F(Habits, ASymbolicLinkAsTheOutputIsANameThatExistsAndIsWrittenThrough) {
    if (moravel::test::onWindows())
        GTEST_SKIP() << "a Windows program makes a shortcut where a symbolic link is asked for";
    const QString link = tmp.filePath("g.png"), pointed = tmp.filePath("real/g.png");
    QDir().mkpath(tmp.filePath("real"));
    // The link is dangling because real/g.png does not exist yet.
    ASSERT_TRUE(QFile::link(pointed, link)); // dangling
    const QStringList args = {"graph", card, link, "--day", "20210301", "--channel", "S"};
    const CliResult refused = cli(args);
    // A dangling link still counts as an existing name, so the run without --overwrite exits 1.
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("the file exists (--overwrite replaces it)"))
        << refused.err.toStdString();
    // The refusal must not create the file the link points to.
    EXPECT_FALSE(QFileInfo::exists(pointed));
    ASSERT_EQ(cli(args + QStringList{"--overwrite"}).code, 0);
    // With --overwrite the output is written through the link, which stays a symbolic link rather
    // than being replaced by a plain file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    const QByteArray first = moravel::test::readBytes(pointed);
    // "\x89PNG" is the start of the PNG signature, so the target holds the image.
    EXPECT_TRUE(first.startsWith("\x89PNG"));
    // A live link: the file it names is replaced, the link stays.
    ASSERT_EQ(cli({"graph", card, link, "--day", "20210302", "--channel", "S", "--overwrite"}).code, 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // A different day gives a different graph, so changed bytes show the live link's target was
    // rewritten.
    EXPECT_NE(moravel::test::readBytes(pointed), first);
}

TEST_F(Habits, AFileFarLargerThanADayHoldsIsRefusedUnread) {
    const QString big = tmp.filePath("raw");
    moravel::tools::writeSampleCard(big, moravel::test::cardOptions(1, true));
    QFile raw(big + "/20210301.LA");
    // Resizing past the end leaves a hole, so the 1 GiB file takes little disk space.
    ASSERT_TRUE(raw.resize(qint64(1) << 30)); // a sparse gibibyte of NUL bytes
    const CliResult r = cli({"csv", big, tmp.filePath("out"), "--day", "20210301"});
    EXPECT_EQ(r.code, 1);
    // 2^30 bytes divided by 2^20 gives the "1024.0 MB" in the message; 16 MB is the limit the
    // program reports.
    EXPECT_EQ(r.err, "moravel-cli: " + QDir::toNativeSeparators(big + "/20210301.LA") +
                         ": 1024.0 MB, more than a file of the card can hold (16 MB)\n");
    // The size is checked before anything is written, so the output folder is never created.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("out")));
}

TEST_F(Habits, AMessageAboutADamagedFileNamesIt) {
    const QString lvc = card + "/20210301.LVC";
    QStringList lines = moravel::platform::readLines(lvc);
    // The line at index 20 is replaced with one dated 2021/02/30, a day that does not exist.
    lines[17 + 3] = "2021/02/30 00:30,1,2,3,4,5,6,7,8,9"; // a date that is none
    moravel::test::writeDeviceFile(lvc, lines);
    const CliResult r = cli({"csv", card, tmp.filePath("out"), "--day", "20210301"});
    EXPECT_EQ(r.code, 1);
    // The message gives the damaged file's native path and quotes the offending line in 「」, so the
    // user can find both.
    EXPECT_EQ(r.err,
              "moravel-cli: " + QDir::toNativeSeparators(lvc) +
                  QStringLiteral(": 「2021/02/30 00:30,1,2,3,4,5,6,7,8,9」の日付を読み取れません。\n"));
    // The parse fails before anything is written, so no output folder is left behind.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("out")));
}
