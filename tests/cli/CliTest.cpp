// moravel-cli against the windows it drives: the same files, the same pages.
#include "CliRun.h"
#include "Volumes.h"
#include "WindowTest.h"

#include "common/LevelStat.h"
#include "export/CSVConvert.h"
#include "graph/ImageView.h"
#include "platform/TextFile.h"
#include "platform/Volume.h"
#include "report/PrintForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>

using moravel::test::MainWindowTest;
using moravel::widgets::Answer;

namespace {

using Result = moravel::test::CliResult;
using moravel::test::cli;

// The files of a directory by name, with their bytes.
QMap<QString, QByteArray> filesOf(const QString& dir) {
    // Only regular, non-hidden files are listed. Keying by name in a QMap makes two maps compare
    // equal exactly when the names and every file's bytes agree, whatever order the listing gave.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files))
        files.insert(name, moravel::test::readBytes(dir + "/" + name));
    return files;
}

} // namespace

// Adds a helper that exports through the CSV window, for the CLI's files to be compared with.
class Cli : public MainWindowTest {
protected:
    // The export window's files for a selection made by `select`, in a fresh directory.
    QString exportThroughTheWindow(const QString& name, bool bulk, const std::function<void()>& select) {
        // The selection is made before the export window opens, so the export uses it.
        select();
        const QString dir = tmp.filePath(name);
        // A fresh directory for each export keeps the files of one selection apart from the
        // others.
        QDir().mkpath(dir);
        main->BtCSVConvert->click();
        // The folder answer is queued before BtDirSettings asks for it.
        dialogs.chooseFolder(dir);
        main->FmCSVConvert->BtDirSettings->click();
        // Checked means bulk conversion of all the data; unchecked converts the selection.
        main->FmCSVConvert->DModeConvert->setChecked(bulk);
        // One Yes for the confirmation that the start asks for.
        dialogs.answer(Answer::Yes);
        main->FmCSVConvert->BtConvertStart->click();
        // An EXPECT rather than an ASSERT: the directory is returned even when the message
        // differs, so the file comparison still reports what was made.
        EXPECT_EQ(dialogs.texts("information").last(), QStringLiteral("変換が完了しました。"));
        return dir;
    }
};

// graph --year: each day's half in the colour of the judgement that summary gives it, under the
// methods given.
TEST_F(Cli, TheYearPictureMarksTheDaysAsTheSummaryJudgesThem) {
    // The summary's check below shows the card holds four days.
    auto options = moravel::test::cardOptions(4, true);
    // Starting on 1 April 2024 puts the days in the year picture's April row.
    options.start = QDate(2024, 4, 1);
    const QString cardDir = makeCard(options);
    // The 2nd is above the noise reference (85) at 10:00 by L05.
    moravel::test::replaceRow(QDir(cardDir).filePath(QStringLiteral("20240402.LAC")),
                              "2024/04/02 10:00,090.0,118.0,095.0,094.0,089.0,080.0,079.0,075.0,099.0");
    // In the picture of 980 x 490 a day's noise half has its lower right corner, away from the text
    // and the signs, at (44 + 29 (day - 1) + 26, 72 + 32 (month - 1) + 13); its vibration half 15 below.
    auto noise = [](int month, int day) {
        // For 2 April: x = 44 + 29 + 26 = 99, y = 72 + 96 + 13 = 181; its vibration half is at
        // (99, 196).
        return QPoint(44 + 29 * (day - 1) + 26, 72 + 32 * (month - 1) + 13);
    };
    // statistic is empty and so leaves the default methods; maxima asks for maxima-mean on both
    // channels.
    const QStringList statistic, maxima{"--noise-method", "maxima-mean", "--vibration-method", "maxima-mean"};
    int exceeded = 0, warned = 0;
    for (const QStringList& methods : {statistic, maxima}) {
        // Named by argument count, 0.png and 4.png, so the second run does not overwrite the first
        // picture.
        const QString png = tmp.filePath(QStringLiteral("year/%1.png").arg(methods.size()));
        const Result r = cli(QStringList{"graph", cardDir, png, "--year", "2024", "--quiet"} + methods);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // The summary over the same days with the same methods gives the judgement each pixel is
        // held to.
        const Result s =
            cli(QStringList{"summary", cardDir, "--period", "20240401", "20240404", "--format", "json"} +
                methods);
        ASSERT_EQ(s.code, 0) << s.err.toStdString();
        const QJsonObject channels = QJsonDocument::fromJson(s.out.toUtf8()).object()["channels"].toObject();
        const QImage image(png);
        ASSERT_EQ(image.size(), QSize(980, 490));
        // c = 0 is the noise channel S, drawn in the upper half; c = 1 is vibration V, 15 pixels
        // lower.
        for (int c = 0; c < 2; ++c) {
            const QJsonArray days = channels[c == 0 ? "S" : "V"].toObject()["days"].toArray();
            ASSERT_EQ(days.size(), 4);
            for (int i = 0; i < 4; ++i) {
                const QJsonObject day = days[i].toObject();
                // An exceedance outranks a warning: a day with both is drawn in the exceedance
                // colour.
                const bool over = day["exceeded_entries"].toInt() > 0;
                const bool warning = !day["warning"].isNull();
                exceeded += over;
                warned += warning;
                const QRgb expected = over      ? qRgb(0xB0, 0x1C, 0x1C)
                                      : warning ? qRgb(0xFF, 0xDF, 0x7E)
                                                : qRgb(0xD7, 0xEE, 0xD3);
                // Each failure names the methods, the channel and the day.
                EXPECT_EQ(image.pixel(noise(4, 1 + i) + QPoint(0, 15 * c)), expected)
                    << methods.join(u' ').toStdString() << " channel " << c << " day " << i + 1;
            }
        }
        // A day without files: not recorded.
        EXPECT_EQ(image.pixel(noise(5, 1)), qRgb(0xEE, 0xEE, 0xEE));
    }
    // The card shows each state the test means to see.
    EXPECT_GT(exceeded, 0);
    EXPECT_GT(warned, 0);

    // A one-page PDF; a year without days is said.
    const QString pdf = tmp.filePath(QStringLiteral("year/2024.pdf"));
    // The extension decides the output format.
    ASSERT_EQ(cli({"graph", cardDir, pdf, "--year", "2024", "--quiet"}).code, 0);
    EXPECT_TRUE(moravel::test::readBytes(pdf).startsWith("%PDF-"));
    // "/Count 1" in the PDF's page tree means a one-page document.
    EXPECT_TRUE(moravel::test::readBytes(pdf).contains("/Count 1"));
    // 2023 holds no day of the card: exit 1 with a message naming the card.
    const Result none = cli({"graph", cardDir, tmp.filePath("y.png"), "--year", "2023"});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(
        none.err,
        QStringLiteral("moravel-cli: %1: no day of 2023 is there\n").arg(QDir::toNativeSeparators(cardDir)));
    // A failed run creates no picture.
    EXPECT_FALSE(QFile::exists(tmp.filePath("y.png")));
    // --channel is not accepted with --year: a usage error, exit 2.
    EXPECT_EQ(cli({"graph", cardDir, tmp.filePath("y.png"), "--year", "2024", "--channel", "S"}).code, 2);
}

TEST_F(Cli, CsvFilesAreTheWindowsFiles) {
    const QString cardDir = makeCard(moravel::test::cardOptions(3, true));
    chooseDirectory(cardDir);
    // One click of BtDateDown selects the day compared below with --day 20210302.
    const QString day = exportThroughTheWindow("day", false, [&] { main->BtDateDown->click(); });
    // Days 0 to 2 of the card, which the CLI gives as --period 20210301 20210303.
    const QString period = exportThroughTheWindow("period", false, [&] { choosePeriod(0, 2); });
    // Bulk conversion of all the data, which the CLI gives as --all.
    const QString all = exportThroughTheWindow("all", true, [&] { main->RbDateDMode->setChecked(true); });

    const Result d = cli({"csv", cardDir, tmp.filePath("cli-day"), "--day", "20210302"});
    EXPECT_EQ(d.code, 0) << d.err.toStdString();
    const Result p = cli({"csv", cardDir, tmp.filePath("cli-period"), "--period", "20210301", "20210303"});
    EXPECT_EQ(p.code, 0) << p.err.toStdString();
    const Result a = cli({"csv", cardDir, tmp.filePath("cli-all"), "--all"});
    EXPECT_EQ(a.code, 0) << a.err.toStdString();
    // The count is checked as well, so an empty CLI directory cannot pass against an empty window
    // directory.
    EXPECT_EQ(filesOf(tmp.filePath("cli-day")).keys().size(), 5);
    EXPECT_EQ(filesOf(tmp.filePath("cli-day")), filesOf(day));
    EXPECT_EQ(filesOf(tmp.filePath("cli-period")), filesOf(period));
    EXPECT_EQ(filesOf(tmp.filePath("cli-all")).size(), 12);
    EXPECT_EQ(filesOf(tmp.filePath("cli-all")), filesOf(all));

    // Existing files are an error unless --overwrite, and stay as they were.
    const QByteArray before = moravel::test::readBytes(tmp.filePath("cli-day/20210302.csv"));
    moravel::test::writeBytes(tmp.filePath("cli-day/20210302.csv"), "mine");
    // Without --overwrite the existing file is an error, and "mine" stays.
    const Result again = cli({"csv", cardDir, tmp.filePath("cli-day"), "--day", "20210302"});
    EXPECT_EQ(again.code, 1);
    EXPECT_EQ(again.err, QStringLiteral("moravel-cli: %1: the file exists (--overwrite replaces it)\n")
                             .arg(QDir::toNativeSeparators(tmp.filePath("cli-day/20210302.csv"))));
    EXPECT_EQ(moravel::test::readBytes(tmp.filePath("cli-day/20210302.csv")), QByteArray("mine"));
    EXPECT_EQ(cli({"csv", cardDir, tmp.filePath("cli-day"), "--day", "20210302", "--overwrite"}).code, 0);
    EXPECT_EQ(moravel::test::readBytes(tmp.filePath("cli-day/20210302.csv")), before);
}

TEST_F(Cli, ReportsAreThePreviewsPages) {
    const QString cardDir = makeCard(moravel::test::cardOptions(5));
    chooseDirectory(cardDir);
    main->TabItem2->RbSS->setChecked(true);
    main->TabItem2->CbSMode->setCurrentIndex(8);
    choosePeriod(1, 3);
    main->TabItem2->Button2->click();         // no noise series but ...
    main->TabItem2->CbL50S->setChecked(true); // ... L50
    main->TabItem2->CbLmaxS->setChecked(true);
    main->TabItem2->CbLeqV->setChecked(false);
    main->TabItem2->CbLeV->setChecked(false);
    for (QCheckBox* b : main->TabItem2->VSeriesBoxes())
        b->setChecked(b == main->TabItem2->CbL50V || b == main->TabItem2->CbLmaxV);
    main->BtPrintOut->click();
    // The preview's bitmap is the reference; the saved PNG must match it pixel for pixel.
    const QImage preview = main->FmPrint->Print_Image->bitmap();
    const QString png = tmp.filePath("report.png");
    // The CLI arguments repeat the window's state: days 2 to 4, the full kind, Lmax for noise and
    // the L50 and Lmax series.
    const Result r = cli({"report", cardDir, png, "--period", "20210302", "20210304", "--kind", "full",
                          "--noise-level", "Lmax", "--series", "L50,Lmax"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QImage saved(png);
    // Both images are converted to RGB32, so only the colours are compared, whatever formats the
    // two images were stored in.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), preview.convertToFormat(QImage::Format_RGB32));

    const QString pdf = tmp.filePath("days.pdf");
    // --each-day over five days gives one page per day, checked through pdfinfo below.
    const Result each =
        cli({"report", cardDir, pdf, "--period", "20210301", "20210305", "--each-day", "--kind", "table"});
    ASSERT_EQ(each.code, 0) << each.err.toStdString();
    QString info;
    // The Linux-only checks come after the CLI runs, so Windows still checks that the commands
    // succeed.
    if (moravel::test::onWindows())
        GTEST_SKIP() << "a Windows program does not start the Linux tools (pdfinfo, pdffonts, identify)";
    ASSERT_TRUE(moravel::test::runCommand("pdfinfo", {pdf}, &info));
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+5\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)"));
    // No hidden .moravel-* file is left in the output directory.
    EXPECT_TRUE(QDir(tmp.path()).entryList({".moravel-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(Cli, GraphsAreTheMainWindowsGraphs) {
    const QString cardDir = makeCard(moravel::test::cardOptions(2));
    chooseDirectory(cardDir);
    // On screen, CbVMode at index 6 gives the graph that the CLI is asked for with --channel V
    // --level Lmin.
    main->TabItem2->CbVMode->setCurrentIndex(6);
    const QImage onScreen = main->TabItem2->ImVGraph->bitmap();
    const QString png = tmp.filePath("v.png");
    const Result r = cli({"graph", cardDir, png, "--day", "20210301", "--channel", "V", "--level", "Lmin"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32),
              onScreen.convertToFormat(QImage::Format_RGB32));
    const Result sized = cli({"graph", cardDir, tmp.filePath("s.png"), "--period", "20210301", "20210302",
                              "--channel", "S", "--size", "600x300"});
    ASSERT_EQ(sized.code, 0);
    EXPECT_EQ(QImage(tmp.filePath("s.png")).size(), QSize(600, 300));
}

TEST(CliCommands, DaysCheckCapacityVersionAndUsage) {
    QTemporaryDir tmp;
    const QString cardDir = tmp.filePath("card");
    moravel::tools::writeSampleCard(cardDir, moravel::test::cardOptions(3));
    QStringList lines = moravel::platform::readLines(cardDir + "/20210302.LAC");
    lines[14] = "START,8:00";
    // writeDeviceFile writes the lines back in the card's file format.
    moravel::test::writeDeviceFile(cardDir + "/20210302.LAC", lines);

    // days lists the broken day as well, since it lists the files that are there.
    const Result days = cli({"days", cardDir});
    EXPECT_EQ(days.code, 0);
    EXPECT_EQ(days.out, "20210301\n20210302\n20210303\n");
    // check writes its findings to stdout and exits 1 when one of them is a problem.
    const Result check = cli({"check", cardDir});
    EXPECT_EQ(check.code, 1);
    EXPECT_EQ(check.out, QStringLiteral("20210302 20210302.LAC は破損しています。\n"
                                        "file system not known (not the root of a volume, or its type cannot "
                                        "be told): the monitor takes FAT32 cards only\n"));
    const Result capacity = cli({"capacity", cardDir});
    EXPECT_EQ(capacity.code, 0);
    EXPECT_TRUE(capacity.out.startsWith(QStringLiteral("残り容量 : "))) << capacity.out.toStdString();
    EXPECT_TRUE(capacity.out.contains(QStringLiteral("\n記録可能の日数 : ")));
    EXPECT_EQ(cli({"version"}).out, "1.0.1.6\n");

    // Each of these is a usage error, exit 2: no command, no output file, two selections, a .gif
    // output and an unknown channel.
    EXPECT_EQ(cli({}).code, 2);
    EXPECT_EQ(cli({"csv", cardDir}).code, 2);
    EXPECT_EQ(cli({"csv", cardDir, tmp.filePath("o"), "--day", "20210301", "--all"}).code, 2);
    EXPECT_EQ(cli({"report", cardDir, tmp.filePath("r.gif"), "--day", "20210301"}).code, 2);
    EXPECT_EQ(cli({"graph", cardDir, tmp.filePath("g.png"), "--day", "20210301", "--channel", "X"}).code, 2);
    // --size of either graph: its own smallest picture, the same words.
    const struct {
        QStringList extra;
        QString size;
        QString smallest;
    } sizes[] = {{{"--channel", "S"}, "39x20", "40x20"},
                 {{"--channel", "S"}, "40x", "40x20"},
                 {{"--channel", "S"}, "8001x300", "40x20"},
                 {{"--raw"}, "199x160", "200x160"},
                 {{"--raw"}, "800", "200x160"}};
    for (const auto& c : sizes) {
        const Result r =
            cli(QStringList{"graph", cardDir, tmp.filePath("g.png"), "--day", "20210301", "--size", c.size} +
                c.extra);
        EXPECT_EQ(r.code, 2) << c.size.toStdString();
        EXPECT_TRUE(
            r.err.startsWith(QStringLiteral("moravel-cli: --size %1: the size is WxH, from %2 to 8000x8000\n")
                                 .arg(c.size, c.smallest)))
            << r.err.toStdString();
    }
    // The second argument of cli sets LANG, and the same message then comes in Japanese.
    EXPECT_TRUE(
        cli({"graph", cardDir, tmp.filePath("g.png"), "--day", "20210301", "--channel", "S", "--size", "1x1"},
            "ja_JP.UTF-8")
            .err.startsWith(
                QStringLiteral("moravel-cli: --size 1x1: 大きさは 40x20 から 8000x8000 までの WxH です\n")));
    // None of the refused graph runs left a file.
    EXPECT_FALSE(QFile::exists(tmp.filePath("g.png")));
    const Result help = cli({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("\n  report    CARD FILE SELECTION ")) << help.out.toStdString();

    // A day not on the card is exit 1, not a usage error.
    const Result missingDay = cli({"report", cardDir, tmp.filePath("r.png"), "--day", "20991231"});
    EXPECT_EQ(missingDay.code, 1);
    // A broken day fails the report, naming the date and the file, and writes no picture.
    const Result broken = cli({"report", cardDir, tmp.filePath("r.png"), "--day", "20210302"});
    EXPECT_EQ(broken.code, 1);
    EXPECT_EQ(broken.err, QStringLiteral("moravel-cli: 20210302: 20210302.LAC は破損しています。\n"));
    EXPECT_FALSE(QFile::exists(tmp.filePath("r.png")));
    // A period that ends before it starts is a usage error, exit 2.
    const Result longPeriod = cli({"csv", cardDir, tmp.filePath("o"), "--period", "20210303", "20210301"});
    EXPECT_EQ(longPeriod.code, 2);
    EXPECT_TRUE(longPeriod.err.startsWith(
        "moravel-cli: --period 20210303 20210301: the last day is before the first\n"))
        << longPeriod.err.toStdString();
    // A card directory that does not exist is exit 1.
    EXPECT_EQ(cli({"days", tmp.filePath("missing")}).code, 1);
}

TEST(CliCommands, CheckSaysWhatTheApplicationWouldDoWithEveryPartOfTheCard) {
    QTemporaryDir tmp;
    const QString cardDir = tmp.filePath("card");
    moravel::tools::writeSampleCard(cardDir, moravel::test::cardOptions(3));
    const QString unknownFileSystem =
        QStringLiteral("file system not known (not the root of a volume, or its type cannot be told): the "
                       "monitor takes FAT32 cards only");
    // An unknown file system alone does not make the card unsound: exit 0, and the line is only
    // reported.
    const Result sound = cli({"check", cardDir});
    EXPECT_EQ(sound.code, 0);
    EXPECT_EQ(sound.out, QStringLiteral("the card is sound: 3 measured days, MORVEL.TXT readable, ") +
                             unknownFileSystem + "\n");
    // A broken STOP line of the .LAC file: the application resets without a message.
    QStringList lines = moravel::platform::readLines(cardDir + "/20210303.LAC");
    lines[15] = "STOP,1800";
    moravel::test::writeDeviceFile(cardDir + "/20210303.LAC", lines);
    // A settings file the application calls broken.
    QStringList settings = moravel::platform::readLines(cardDir + "/MORVEL.TXT");
    settings[13] = "WEEK,11111";
    moravel::test::writeDeviceFile(cardDir + "/MORVEL.TXT", settings);
    // Both problems are reported, each with its file, and the file-system line still comes last.
    const Result broken = cli({"check", cardDir});
    EXPECT_EQ(broken.code, 1);
    EXPECT_EQ(
        broken.out,
        QStringLiteral("20210303 rejected without a message: the STOP line of 20210303.LAC has no colon "
                       "as its 8th character\n"
                       "MORVEL.TXT MORVEL.TXTは破損しています\n") +
            unknownFileSystem + "\n");
}

// ---- real volumes, used by an ordinary user ----

TEST(CardsOfOrdinaryUsers, TheFat32GuardNeedsNoAccessToTheDevice) {
    QTemporaryDir tmp;
    // The volumes are mounted under a directory the ordinary user can read.
    const QString base = moravel::test::userReadableDirectory(tmp.path(), "volumes");
    const QString card = tmp.filePath("card");
    moravel::tools::writeSampleCard(card, moravel::test::cardOptions(1));
    // One FAT32 image and one FAT16 image.
    for (int fatSize : {32, 16}) {
        QString whyNot;
        // The volume may be impossible to set up here; whyNot then gives the reason for skipping.
        auto volume = moravel::test::ScratchVolume::fat(
            base + QStringLiteral("/fat%1").arg(fatSize),
            tmp.filePath(QStringLiteral("fat%1.img").arg(fatSize)), fatSize, whyNot, card);
        if (!volume)
            GTEST_SKIP() << whyNot.toStdString();
        // As root the device is read: the guard knows.
        EXPECT_EQ(moravel::platform::fileSystemName(volume->path()), fatSize == 32 ? "FAT32" : "FAT");
        // An ordinary user cannot read the device: the kernel's cluster count or the udev database tell,
        // and where neither does (a FUSE mount without udev), the guard does not claim FAT32.
        const moravel::test::UserRun run =
            moravel::test::runAsUser(QStringLiteral(MORAVEL_CLI), {"check", volume->path()});
        // Exit code -1 here means the run as the ordinary user did not end.
        ASSERT_NE(run.code, -1) << "moravel-cli check did not finish as an ordinary user";
        // A card the monitor will not take is not sound; a file system that cannot be told is no reason.
        EXPECT_EQ(run.code, run.out.contains("file system FAT:") ? 1 : 0)
            << run.out.toStdString() << run.err.toStdString();
        // Root can read the device and so sees FAT16, and check fails on it.
        if (fatSize == 16) {
            const Result root = cli({"check", volume->path()});
            EXPECT_EQ(root.code, 1) << root.out.toStdString();
            EXPECT_TRUE(root.out.endsWith("file system FAT: the monitor takes FAT32 cards only\n"))
                << root.out.toStdString();
        }
        const QString claimed = QStringLiteral("file system FAT32: the monitor takes this card");
        // The FAT16 volume must never be claimed as FAT32. The FAT32 claim is demanded only where
        // kernelFat() holds, because without it the type may not be tellable at all.
        if (fatSize == 16) {
            EXPECT_FALSE(run.out.contains(claimed)) << run.out.toStdString();
        } else if (volume->kernelFat()) {
            EXPECT_TRUE(run.out.contains(claimed)) << run.out.toStdString();
        }
        // Whatever the outcome, the file system has its line.
        EXPECT_TRUE(run.out.contains("file system")) << run.out.toStdString();
    }
}

TEST(CardsOfOrdinaryUsers, AWriteProtectedFileIsNotReplacedAndAReplacedOneKeepsItsPermissions) {
    if (!moravel::test::runningAsRoot())
        GTEST_SKIP() << "handing files to another user needs root";
    QTemporaryDir tmp;
    const QString base = moravel::test::userReadableDirectory(tmp.path(), "user");
    const QString card = base + "/card";
    moravel::tools::writeSampleCard(card, moravel::test::cardOptions(1, true));
    const QString out = base + "/out";
    QDir().mkpath(out);
    // out belongs to the user, so the user may create files in it.
    ASSERT_TRUE(moravel::test::runCommand("chown", {"-R", "65534:65534", out}));
    for (const char* name : {"20210301_LA.csv", "20210301_LAC.csv"})
        moravel::test::writeBytes(out + "/" + name, "old");
    // Read-only for its owner and group, so the user cannot replace it; the LAC file below can be
    // written by its owner.
    QFile::setPermissions(out + "/20210301_LA.csv", QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QFile::setPermissions(out + "/20210301_LAC.csv",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    ASSERT_TRUE(moravel::test::runCommand(
        "chown", {"65534:65534", out + "/20210301_LA.csv", out + "/20210301_LAC.csv"}));
    // --overwrite asks to replace both files, and only the LAC one can be.
    const moravel::test::UserRun run = moravel::test::runAsUser(
        QStringLiteral(MORAVEL_CLI), {"csv", card, out, "--day", "20210301", "--overwrite"});
    // The error output is shown if the exit code is wrong.
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    // The file and the system's reason; the files the failed run made are gone, the one it replaced
    // is replaced.
    EXPECT_EQ(run.err, QStringLiteral("moravel-cli: %1/20210301_LA.csv: Permission denied\n").arg(out));
    // Only the two files made beforehand remain: the other files of the day that the failed run
    // made were removed.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"20210301_LA.csv", "20210301_LAC.csv"}));
    EXPECT_EQ(moravel::test::readBytes(out + "/20210301_LA.csv"), QByteArray("old"));
    // The LAC file was replaced before the failure, and its new content stays.
    EXPECT_NE(moravel::test::readBytes(out + "/20210301_LAC.csv"), QByteArray("old"));
    // The permissions set before the run survive the replacement.
    EXPECT_EQ(QFile::permissions(out + "/20210301_LAC.csv"),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser | QFileDevice::ReadGroup);
    // No temporary file is left over.
    EXPECT_TRUE(QDir(out).entryList({".*.tmp"}, QDir::Files | QDir::Hidden).isEmpty());

    // A directory the user may not write into: neither the output directory nor a file is made.
    const QString locked = base + "/locked";
    // Made by the test running as root, so the ordinary user cannot write into it.
    QDir().mkpath(locked);
    const moravel::test::UserRun refused = moravel::test::runAsUser(
        QStringLiteral(MORAVEL_CLI), {"report", card, locked + "/new/day.png", "--day", "20210301"});
    EXPECT_EQ(refused.code, 1);
    // The error names the directory that could not be made and the system's reason, given for its
    // parent.
    EXPECT_EQ(refused.err, QStringLiteral("moravel-cli: %1/new: cannot make the output directory: %1: "
                                          "Permission denied\n")
                               .arg(locked));
    // Neither the output directory nor the picture was created.
    EXPECT_TRUE(QDir(locked).isEmpty());
}

TEST(CardsOfOrdinaryUsers, ABulkConversionNearAFullDiskFailsAtTheSameFileAndLeavesNothing) {
    QTemporaryDir tmp;
    const QString card = tmp.filePath("card");
    moravel::tools::writeSampleCard(card, moravel::test::cardOptions(4, true));
    QString whyNot;
    // Room for three of the eight raw CSV files of 2.3 MB, and every day CSV.
    auto volume = moravel::test::ScratchVolume::tmpfs(tmp.filePath("small"), "8m", whyNot);
    if (!volume)
        GTEST_SKIP() << whyNot.toStdString();
    // One file after the other: the fourth raw file is the first that does not fit, every time; the
    // failed run takes away the directory and the files it made.
    const QString out = volume->path() + QStringLiteral("/run/csv");
    // Three runs show that the failure comes at the same file every time.
    for (int run = 0; run < 3; ++run) {
        const Result r = cli({"csv", card, out, "--all"});
        EXPECT_EQ(r.code, 1);
        // Only the first line of stderr is compared.
        EXPECT_EQ(r.err.section('\n', 0, 0),
                  QStringLiteral("moravel-cli: %1/20210302_LV.csv: No space left on device").arg(out))
            << r.err.toStdString();
        // A failed run prints nothing on stdout.
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(QDir(volume->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList())
            << run;
    }
}

// ---- reports on paper ----

namespace {

// The share of a page's pixels that another rendering of it has alike, outside the page's texts:
// every pixel of a colour the report does not draw lines in (the grey edges of glyphs) marks a
// text, with three pixels around it.
double sameOutsideText(const QImage& page, const QImage& other) {
    // Both images are converted to one format, so pixel equality compares colours only.
    const QImage a = page.convertToFormat(QImage::Format_RGB32);
    const QImage b = other.convertToFormat(QImage::Format_RGB32);
    // Only the area the two images share is compared.
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    // White, black and each level statistic's colour are the colours the report draws in; any
    // other colour is taken as part of a text.
    QSet<QRgb> drawn = {0xFFFFFFFF, 0xFF000000};
    for (int stat = 0; stat < moravel::LevelStatCount; ++stat)
        drawn.insert(moravel::levelStatColour(stat));
    // The text mask, one byte per pixel of the shared area.
    std::vector<char> text(static_cast<size_t>(w) * h, 0);
    // Each text pixel masks the 7x7 square around it, clipped at the edges.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!drawn.contains(a.pixel(x, y)))
                for (int yy = std::max(0, y - 3); yy <= std::min(h - 1, y + 3); ++yy)
                    for (int xx = std::max(0, x - 3); xx <= std::min(w - 1, x + 3); ++xx)
                        text[static_cast<size_t>(yy) * w + xx] = 1;
    // same and all count only the pixels outside the mask.
    qint64 same = 0, all = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!text[static_cast<size_t>(y) * w + x]) {
                ++all;
                same += a.pixel(x, y) == b.pixel(x, y);
            }
    // If every pixel is masked, 0 is returned rather than a division by zero.
    return all ? static_cast<double>(same) / all : 0;
}

} // namespace

TEST(ReportsOnPaper, ThePdfIsTheSamePageInLinesAndText) {
    QTemporaryDir tmp;
    const QString cardDir = tmp.filePath("card");
    moravel::tools::writeSampleCard(cardDir, moravel::test::cardOptions(7));
    const QString png = tmp.filePath("day.png"), pdf = tmp.filePath("day.pdf");
    // The same day as PNG and as PDF; the extension picks the format.
    for (const QString& file : {png, pdf})
        ASSERT_EQ(cli({"report", cardDir, file, "--day", "20210302"}).code, 0);
    QString fonts;
    if (moravel::test::onWindows())
        GTEST_SKIP() << "a Windows program does not start the Linux tools (pdfinfo, pdffonts, identify)";
    ASSERT_TRUE(moravel::test::runCommand("pdffonts", {pdf}, &fonts));
    // The Japanese font must appear in pdffonts' listing with a "yes" after its name.
    EXPECT_TRUE(fonts.contains(QRegularExpression("IPAGothic\\s.*\\byes\\b"))) << fonts.toStdString();
    // Rendered at 144 dots to the inch, the resolution of the bitmap report.
    ASSERT_TRUE(moravel::test::runCommand("pdftoppm",
                                          {"-r", "144", "-png", "-singlefile", pdf, tmp.filePath("render")}));
    const QImage rendered(tmp.filePath("render.png"));
    ASSERT_EQ(rendered.size(), QSize(1190, 1684)); // A4 at 144 to the inch
    // Bars, frames and tables are axis-parallel: the rendering has the bitmap's pixels.
    EXPECT_GE(sameOutsideText(QImage(png), rendered), 0.999);

    // A month's table report as text: the site, the dates and every daily maximum.
    const QString month = tmp.filePath("month.pdf");
    ASSERT_EQ(cli({"report", cardDir, month, "--period", "20210301", "20210307", "--kind", "table"}).code, 0);
    QString text;
    ASSERT_TRUE(moravel::test::runCommand("pdftotext", {"-layout", month, "-"}, &text));
    EXPECT_TRUE(text.contains(QStringLiteral("中央区立体駐車場新築工事")));
    // Table rows are the lines that begin with a date of March 2021 followed by a number.
    const QStringList rows =
        text.split('\n').filter(QRegularExpression(QStringLiteral("^2021年03月0\\d日\\s+\\d")));
    // Seven rows, one for each day of the period.
    ASSERT_EQ(rows.size(), 7) << text.toStdString();
    const QString csvDir = tmp.filePath("csv");
    // The period CSV of the same days supplies the values the table must show.
    ASSERT_EQ(cli({"csv", cardDir, csvDir, "--period", "20210301", "20210307"}).code, 0);
    const QStringList csv =
        moravel::platform::readLines(csvDir + QStringLiteral("/2021年03月01日_2021年03月07日.CSV"));
    for (int d = 0; d < 7; ++d) {
        // The period CSV holds the same maxima: 9 noise, 9 vibration; the table shows all but Le of V.
        QStringList values = csv[csv.size() - 7 + d].split(',').mid(1);
        // After the date is dropped, the nine noise values are at 0 to 8 and vibration starts at
        // 9, so index 10 is the vibration value that the table does not show.
        values.removeAt(10);
        // The row's words after its date must be the CSV's values, text for text.
        EXPECT_EQ(rows[d].split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).mid(1), values) << d;
    }
}

TEST(ReportsOnPaper, TheDayTableShowsNoLevelOfZeroForAnIntervalWithoutOne) {
    QTemporaryDir tmp;
    const QString cardDir = tmp.filePath("card");
    moravel::tools::writeSampleCard(cardDir, moravel::test::cardOptions(1));
    QStringList lac = moravel::platform::readLines(cardDir + "/20210301.LAC");
    // Data rows begin after 17 header lines: index 17 is 00:00 and index 20 is 00:30, whose values
    // all become "---.-".
    lac[17 + 3] = "2021/03/01 00:30,---.-,---.-,---.-,---.-,---.-,---.-,---.-,---.-,---.-";
    // Removing 00:10 moves every later row up one place, so index 17 + 6 now holds 01:10.
    lac.removeAt(17 + 1); // no row for 00:10
    moravel::test::writeDeviceFile(cardDir + "/20210301.LAC", lac);
    const QString pdf = tmp.filePath("day.pdf");
    ASSERT_EQ(cli({"report", cardDir, pdf, "--day", "20210301", "--kind", "table"}).code, 0);
    if (moravel::test::onWindows())
        GTEST_SKIP() << "a Windows program does not start the Linux tools (pdftotext)";
    QString text;
    ASSERT_TRUE(moravel::test::runCommand("pdftotext", {"-layout", pdf, "-"}, &text));
    // row returns the whitespace-separated fields of the first line whose trimmed text begins with
    // the label, or an empty list.
    auto row = [&](const QString& label) {
        for (const QString& line : text.split(u'\n'))
            if (line.trimmed().startsWith(label))
                return line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        return QStringList();
    };
    // Hour 0 of the noise table: 00:10 has no row (its cell is empty), 00:30 is "---.-".
    const QStringList r10 = row("10~20"), r30 = row("30~40");
    // 25 fields: the label and one value for each of the 24 hours.
    ASSERT_EQ(r30.size(), 25) << text.toStdString();
    EXPECT_EQ(r30[1], "---.-");
    // The 00:10 row has no value for hour 0, so it has one field fewer and r10[1] is hour 1's
    // value.
    ASSERT_EQ(r10.size(), 24) << text.toStdString();
    EXPECT_NE(r10[1], "0");
    // The third comma-separated field of the 01:10 row, truncated to an integer, is what the table
    // shows.
    EXPECT_EQ(r10[1], QString::number(int(lac[17 + 6].section(u',', 3, 3).toDouble()))); // 01:10's L05
}

TEST(ReportsOnPaper, ImagesSayTheyAre144DotsToTheInch) {
    QTemporaryDir tmp;
    const QString cardDir = tmp.filePath("card");
    moravel::tools::writeSampleCard(cardDir, moravel::test::cardOptions(1));
    for (const char* ext : {"png", "bmp", "jpg"}) {
        const QString file = tmp.filePath(QStringLiteral("page.%1").arg(QString::fromLatin1(ext)));
        ASSERT_EQ(cli({"report", cardDir, file, "--day", "20210301"}).code, 0);
        const QImage image(file);
        // 144 dots to the inch is 144 / 0.0254 = 5669.3 dots to the metre, stored as 5669.
        EXPECT_EQ(image.dotsPerMeterX(), 5669) << ext;
        EXPECT_EQ(image.dotsPerMeterY(), 5669) << ext;
        QString density;
        if (moravel::test::onWindows())
            GTEST_SKIP() << "a Windows program does not start the Linux tools (pdfinfo, pdffonts, identify)";
        ASSERT_TRUE(moravel::test::runCommand("identify", {"-units", "PixelsPerInch", "-format", "%x", file},
                                              &density));
        // Only the first space-separated word of identify's output is taken as the number.
        EXPECT_NEAR(density.split(' ').first().toDouble(), 144, 0.1) << ext << " " << density.toStdString();
    }
}

TEST(ReportsOnPaper, APdfRecordsItsCardFilesAndVerifyComparesThem) {
    QTemporaryDir tmp;
    const QString cardDir = tmp.filePath("card");
    moravel::tools::writeSampleCard(cardDir, moravel::test::cardOptions(3));
    const QString pdf = tmp.filePath("period.pdf");
    // The period and the 08:00 to 18:00 window are recorded in the PDF's metadata, checked below.
    ASSERT_EQ(
        cli({"report", cardDir, pdf, "--period", "20210302", "20210303", "--from", "08:00", "--to", "18:00"})
            .code,
        0);
    QString meta;
    if (moravel::test::onWindows())
        GTEST_SKIP() << "a Windows program does not start the Linux tools (pdfinfo, pdffonts, identify)";
    // pdfinfo -meta prints the PDF's XML metadata stream.
    ASSERT_TRUE(moravel::test::runCommand("pdfinfo", {"-meta", pdf}, &meta));
    EXPECT_TRUE(meta.contains("<moravel:Program>Moravel 1.0.1.6</moravel:Program>"));
    EXPECT_TRUE(meta.contains("<moravel:Selection>period 20210302 20210303</moravel:Selection>"));
    EXPECT_TRUE(meta.contains("<moravel:TimeWindow>08:00-18:00</moravel:TimeWindow>"));
    // verify compares the card's files now with what the PDF records of them.
    const Result good = cli({"verify", pdf, cardDir});
    EXPECT_EQ(good.code, 0) << good.out.toStdString();
    // The period load reads the card's first pair, then the period's days, and the settings file.
    EXPECT_EQ(good.out,
              "20210301.LAC: as the report read it\n20210301.LVC: as the report read it\n"
              "20210302.LAC: as the report read it\n20210302.LVC: as the report read it\n"
              "20210303.LAC: as the report read it\n20210303.LVC: as the report read it\n"
              "MORVEL.TXT: as the report read it\n"
              "the card gives the report (period 20210302 20210303, Moravel 1.0.1.6): every file as it read "
              "it, every page as it shows\n");
    // One byte of a day file changed, and a file gone: both named.
    QByteArray day = moravel::test::readBytes(cardDir + "/20210303.LVC");
    // Swaps a digit three bytes from the end, '1' to '2' and anything else to '1', so the byte
    // always changes.
    day[day.size() - 3] = day[day.size() - 3] == '1' ? '2' : '1';
    moravel::test::writeBytes(cardDir + "/20210303.LVC", day);
    // A file the report read is removed.
    QFile::remove(cardDir + "/MORVEL.TXT");
    const Result changed = cli({"verify", pdf, cardDir});
    // Any file that differs makes verify exit 1.
    EXPECT_EQ(changed.code, 1);
    EXPECT_TRUE(changed.out.contains("20210303.LVC: changed since the report was made\n"))
        << changed.out.toStdString();
    EXPECT_TRUE(changed.out.contains("MORVEL.TXT: missing from the card\n")) << changed.out.toStdString();
    // Files that are unchanged are still listed as they were read.
    EXPECT_TRUE(changed.out.contains("20210302.LVC: as the report read it\n"));
    // The file that was read but is now absent is also listed at the end.
    EXPECT_TRUE(changed.out.endsWith("MORVEL.TXT: read when the report was made, absent now\n"))
        << changed.out.toStdString();
    // stderr carries a single line, naming the report and the changed day file.
    EXPECT_EQ(changed.err,
              "moravel-cli: the card does not hold what the report (period 20210302 20210303, "
              "Moravel 1.0.1.6) was made from: 20210303.LVC: changed since the report was made\n");
}

// ---- the compliance summary ----

TEST(CliCommands, TheSummaryOfASmallCardAsJson) {
    QTemporaryDir tmp;
    const QString cardDir = tmp.filePath("card");
    QDir().mkpath(cardDir);
    using moravel::test::dataRow;
    // dayFile builds a day file from only three rows; the summary still counts all 144 intervals
    // of the day.
    QStringList lac =
        moravel::test::dayFile({dataRow("2021/03/01", 0, 0, "060.0"), dataRow("2021/03/01", 0, 10, "071.0"),
                                dataRow("2021/03/01", 0, 20, "---.-")});
    lac[9] = "S-ALA,70";
    const QStringList lvc =
        moravel::test::dayFile({dataRow("2021/03/01", 0, 0, "040.0"), dataRow("2021/03/01", 0, 10, "040.0"),
                                dataRow("2021/03/01", 0, 20, "040.0")});
    moravel::test::writeDeviceFile(cardDir + "/20210301.LAC", lac);
    moravel::test::writeDeviceFile(cardDir + "/20210301.LVC", lvc);
    // --format json writes the summary to stdout as one line.
    const Result r = cli({"summary", cardDir, "--day", "20210301", "--format", "json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // S: 144 intervals, 60.0 and 71.0 valid, Leq 10 log10((10^6 + 10^7.1) / 2) = 68.32, 71.0 above 70 at
    // 00:10. V: three intervals of 40.0 below its 75.
    EXPECT_EQ(
        r.out,
        QStringLiteral(
            "{\"from\": \"00:00\", \"to\": \"24:00\", \"channels\": {"
            "\"S\": {\"level\": \"L05\", \"method\": \"statistic\", \"days\": [{\"date\": \"2021-03-01\", "
            "\"recorded\": true, "
            "\"construction_day\": true, "
            "\"reference\": 70, \"level\": \"L05\", \"entries\": 144, \"valid\": 2, \"leq\": 68.3, "
            "\"max\": 71.0, \"max_time\": \"00:10\", \"exceeded_entries\": 1, \"exceedances\": [{\"start\": "
            "\"00:10\", \"end\": \"00:20\", \"entries\": 1, \"peak\": 71.0}], \"unjudged_entries\": 0, "
            "\"lmax_exceeded_entries\": 1, \"maxima_mean_exceeded_entries\": null, "
            "\"maxima90_exceeded_entries\": null, \"warning\": null, \"raw_error\": null}]}, "
            "\"V\": {\"level\": \"L10\", \"method\": \"statistic\", \"days\": [{\"date\": \"2021-03-01\", "
            "\"recorded\": true, "
            "\"construction_day\": true, "
            "\"reference\": 75, \"level\": \"L10\", \"entries\": 144, \"valid\": 3, \"leq\": 40.0, "
            "\"max\": 40.0, \"max_time\": \"00:00\", \"exceeded_entries\": 0, \"exceedances\": [], "
            "\"unjudged_entries\": 0, \"lmax_exceeded_entries\": 0, \"maxima_mean_exceeded_entries\": null, "
            "\"warning\": null, \"raw_error\": null}]}}}\n"));
    // The window and the level change the figures; a broken day fails the command and names the day.
    const Result lmax = cli({"summary", cardDir, "--day", "20210301", "--format", "json", "--from", "00:00",
                             "--to", "00:30", "--noise-level", "Lmax"});
    // The window 00:00 to 00:30 holds three entries, two of them valid, and the level becomes
    // Lmax.
    EXPECT_TRUE(lmax.out.contains(
        "\"level\": \"Lmax\", \"method\": \"statistic\", \"days\": [{\"date\": \"2021-03-01\", \"recorded\": "
        "true, "
        "\"construction_day\": true, \"reference\": 70, \"level\": \"Lmax\", \"entries\": 3, \"valid\": 2"))
        << lmax.out.toStdString();
    // A header line made unreadable turns the day into a broken day.
    lac[16] = "broken";
    moravel::test::writeDeviceFile(cardDir + "/20210301.LAC", lac);
    const Result broken = cli({"summary", cardDir, "--day", "20210301", "--format", "csv"});
    EXPECT_EQ(broken.code, 1);
    // A broken day prints nothing on stdout, not even part of the CSV.
    EXPECT_TRUE(broken.out.isEmpty());
    EXPECT_EQ(broken.err, QStringLiteral("moravel-cli: 20210301: 20210301.LAC は破損しています。\n"));
}

TEST(CliCommands, TheSummaryAsCsvOpensAsJapaneseText) {
    QTemporaryDir tmp;
    const QString cardDir = tmp.filePath("card");
    moravel::tools::writeSampleCard(cardDir, moravel::test::cardOptions(2));
    // QProcess is used directly rather than cli(), which decodes stdout as UTF-8, because the
    // CSV's own bytes are to be checked.
    QProcess p;
    p.start(QStringLiteral(MORAVEL_CLI),
            {"summary", cardDir, "--period", "20210301", "20210302", "--format", "csv"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray bytes = p.readAllStandardOutput();
    // Lines end in CRLF.
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // decodeLines finds the text's encoding, so the Japanese headings can be compared as text.
    const QStringList lines = moravel::platform::decodeLines(bytes);
    ASSERT_EQ(lines.size(), 6); // the window, the headings, two days of two channels
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("日付,曜日,チャンネル,施工日,基準値(dB)")));
    // The first day's noise line: construction day, reference 85, level L05 and 144 entries.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2021-03-01,月,騒音,施工日,85,L05,144,144,100.0,")))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("2021-03-02,火,振動,施工日,75,L10,144,")))
        << lines[5].toStdString();
}

TEST(CliCommands, TheReportPdfCarriesTheSummaryPageAfterItsPages) {
    QTemporaryDir tmp;
    const QString cardDir = tmp.filePath("card");
    moravel::tools::writeSampleCard(cardDir, moravel::test::cardOptions(3));
    const QString pdf = tmp.filePath("days.pdf");
    // --summary adds the summary pages after the three day pages.
    ASSERT_EQ(
        cli({"report", cardDir, pdf, "--period", "20210301", "20210303", "--each-day", "--summary"}).code, 0);
    QString info, text;
    if (moravel::test::onWindows())
        GTEST_SKIP() << "a Windows program does not start the Linux tools (pdfinfo, pdffonts, identify)";
    ASSERT_TRUE(moravel::test::runCommand("pdfinfo", {pdf}, &info));
    // Three day pages, the tables, the runs above the reference, the year.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+6\\n"))) << info.toStdString();
    // Page 4 is the summary table; the text is read one page at a time.
    ASSERT_TRUE(moravel::test::runCommand("pdftotext", {"-f", "4", "-l", "4", "-layout", pdf, "-"}, &text));
    EXPECT_TRUE(text.contains(QStringLiteral("集計"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("2021/03/02(火)")), 2) << text.toStdString(); // noise and vibration
    // Page 5 lists the runs above the reference.
    ASSERT_TRUE(moravel::test::runCommand("pdftotext", {"-f", "5", "-l", "5", "-layout", pdf, "-"}, &text));
    EXPECT_TRUE(text.contains(QStringLiteral("基準値を超えた区間"))) << text.toStdString();
    // The sample card's working hours exceed its references: every run a line, as the summary lists it.
    const Result json = cli({"summary", cardDir, "--period", "20210301", "20210303", "--format", "json"});
    // Each JSON exceedance has one "peak", and page 5 shows one line per run.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\d+区間\\s+最大 \\d"))),
              json.out.count("\"peak\""))
        << text.toStdString();
    // The year at a glance: its counts as the summary's days give them, each day's highest level.
    int measured = 0, construction = 0;
    QStringList counts, highest;
    const QJsonObject channels = QJsonDocument::fromJson(json.out.toUtf8()).object()["channels"].toObject();
    for (const char* channel : {"S", "V"}) {
        int exceeded = 0, warned = 0;
        // Reset for each channel, so after the loop they hold the V channel's counts, which the
        // year line checks.
        measured = construction = 0;
        for (const QJsonValue d : channels[QLatin1String(channel)].toObject()["days"].toArray()) {
            const QJsonObject day = d.toObject();
            measured += day["recorded"].toBool() ? 1 : 0;
            construction += day["construction_day"].toBool() ? 1 : 0;
            exceeded += day["exceeded_entries"].toInt() > 0 ? 1 : 0;
            // Warned days exclude exceeded ones, so that no day is counted in both.
            warned += day["exceeded_entries"].toInt() == 0 && day["warning"].isString() ? 1 : 0;
            // Each day's maximum for both channels, with one decimal as the page shows it.
            highest.append(QString::number(day["max"].toDouble(), 'f', 1));
        }
        // One pattern per channel, noise then vibration, joined with \s+ below into a single
        // regular expression.
        counts.append(QStringLiteral("%1\\s+超過 %2日・警告 %3日")
                          .arg(QString::fromUtf8(channel[0] == 'S' ? "騒音" : "振動"))
                          .arg(exceeded)
                          .arg(warned));
    }
    ASSERT_TRUE(moravel::test::runCommand("pdftotext", {"-f", "6", "-l", "6", "-layout", pdf, "-"}, &text));
    EXPECT_TRUE(text.contains(QStringLiteral("年間の判定"))) << text.toStdString();
    // The year line for 2021 with its measured and construction days, no unreadable days, then the
    // channel counts.
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("2021年\\s+測定日 %1日（施工日 %2日）\\s+読めない日 0日\\s+")
                               .arg(measured)
                               .arg(construction) +
                           counts.join(QStringLiteral("\\s+")))))
        << text.toStdString();
    for (const QString& level : highest)
        EXPECT_TRUE(text.contains(level)) << level.toStdString();
    // --summary with a PNG output is a usage error, exit 2.
    EXPECT_EQ(cli({"report", cardDir, tmp.filePath("d.png"), "--day", "20210301", "--summary"}).code, 2);
}
