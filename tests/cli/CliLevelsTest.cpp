// The raw seconds of a day from the command line.
#include "CliRun.h"
#include "SampleCard.h"
#include "TestSupport.h"
#include "Volumes.h"
#include "graph/TimeHistory.h"
#include "platform/Fonts.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

using moravel::test::cli;

namespace {

// A card with one raw file: 10:00:00 to 10:00:04 at 60.0, 70.0, ---.-, 50.0, 60.0; 10:00:10 at 80.0.
struct RawCard {
    // Builds a one-day card with only a noise raw file for 2021-03-01. No 20210301.LV is written,
    // so the vibration channel of that day reports a missing file. No file at all is written for
    // 2021-03-02, which the last case of WhatIsWrongIsSaid relies on.
    RawCard() {
        QStringList lines = moravel::tools::sampleHeader(QStringLiteral("1111100"));
        // The empty line separates the header from the data lines; the other tests add the same
        // empty QString() after sampleHeader.
        lines.append(QString());
        // A line stamped with HH:MM only starts at second 00, and each comma-separated sample
        // takes the next second. So the five values fall on 10:00:00 to 10:00:04, and ---.- leaves
        // 10:00:02 without a level.
        lines.append(QStringLiteral("2021/03/01 10:00,060.0,070.0,---.-,050.0,060.0"));
        // A line stamped with seconds puts its single sample at 10:00:10, which leaves 10:00:05 to
        // 10:00:09 with no sample.
        lines.append(QStringLiteral("2021/03/01 10:00:10,080.0"));
        moravel::test::writeDeviceFile(tmp.filePath("20210301.LA"), lines);
        // The card's MORVEL.TXT gets the same header and no data lines.
        moravel::test::writeDeviceFile(tmp.filePath("MORVEL.TXT"),
                                       moravel::tools::sampleHeader(QStringLiteral("1111100")));
    }
    // The directory lives as long as the RawCard and is removed with it, so each test works on its
    // own card.
    QTemporaryDir tmp;
};

} // namespace

TEST(CliLevels, StepsAndSamplesAsJsonTextAndCsv) {
    const RawCard card;
    // A 10s step over 10:00:00 to 10:00:20 gives two steps, starting at 10:00:00 and 10:00:10.
    const auto json = cli({"levels", card.tmp.path(), "--day", "20210301", "--from", "10:00", "--to",
                           "10:00:20", "--step", "10s", "--format", "json"});
    // The exit code stays 0 although V has no file. The first step's statistics come from the four
    // valid samples sorted as 50, 60, 60, 70: L05 and L10 take the top value 70, L50 takes 60, L90
    // and L95 take 50. Lmax 70 is stamped 10:00:01, the second where it occurs. The second step
    // holds only the 80.0 of 10:00:10, so every figure there is 80.0 with valid 1.
    EXPECT_EQ(json.code, 0);
    // Leq of 60, 70, 50, 60: 10·log10((10^6 + 10^7 + 10^5 + 10^6) / 4) = 64.807.
    EXPECT_EQ(
        json.out,
        "{\"date\": \"2021-03-01\", \"from\": \"10:00:00\", \"to\": \"10:00:20\", \"step\": \"10s\", "
        "\"channels\": {\"S\": {\"reason\": null, \"steps\": ["
        "{\"start\": \"10:00:00\", \"valid\": 4, \"leq\": 64.8, \"lmax\": 70.0, \"lmax_time\": \"10:00:01\", "
        "\"lmin\": 50.0, \"l05\": 70.0, \"l10\": 70.0, \"l50\": 60.0, \"l90\": 50.0, \"l95\": 50.0}, "
        "{\"start\": \"10:00:10\", \"valid\": 1, \"leq\": 80.0, \"lmax\": 80.0, \"lmax_time\": \"10:00:10\", "
        "\"lmin\": 80.0, \"l05\": 80.0, \"l10\": 80.0, \"l50\": 80.0, \"l90\": 80.0, \"l95\": 80.0}]}, "
        "\"V\": {\"reason\": \"20210301.LV がありません。\", \"steps\": []}}}\n");
    // The missing vibration file is said once on standard error; the run still succeeds.
    EXPECT_EQ(json.err, QStringLiteral("moravel-cli: 20210301.LV がありません。\n"));

    // With a 1s step the text output lists one level per second. --to is not included: 10:00:04 is
    // absent from the output.
    const auto samples = cli({"levels", card.tmp.path(), "--day", "20210301", "--from", "10:00:01", "--to",
                              "10:00:04", "--step", "1s", "--channel", "S"});
    // The ---.- second shows as a lone dash in the level column.
    EXPECT_EQ(samples.out, "noise S\ntime      level\n10:00:01   70.0\n10:00:02      -\n10:00:03   50.0\n");
    // Standard error stays empty because --channel S leaves V out, and so its missing file is
    // never reported.
    EXPECT_TRUE(samples.err.isEmpty());

    // CSV as the other CSV files: code page 932 with CR LF; a gap is an empty field.
    QProcess p;
    // QProcess is used here instead of cli() so that standard output is compared as bytes, which
    // checks the CP932 encoding itself. MORAVEL_CLI gives the program's path.
    p.start(QStringLiteral(MORAVEL_CLI),
            {"levels", card.tmp.path(), "--day", "20210301", "--from", "10:00:09", "--to", "10:00:11",
             "--step", "1s", "--channel", "S", "--format", "csv"});
    // ASSERT stops the test if the program has not finished within 60 seconds.
    ASSERT_TRUE(p.waitForFinished(60000));
    // Only the heading is encoded through encodeCp932; the data rows are plain ASCII, which has
    // the same bytes in CP932. 10:00:09 has no sample, so its row ends with an empty field after
    // "S,".
    EXPECT_EQ(p.readAllStandardOutput(),
              moravel::platform::encodeCp932(QStringLiteral("日時,チャンネル,レベル\r\n")) +
                  "2021/03/01 10:00:09,S,\r\n2021/03/01 10:00:10,S,80.0\r\n");
}

TEST(CliLevels, APeriodGivesItsDaysOneAfterAnother) {
    QTemporaryDir tmp;
    const QString card = tmp.filePath("card");
    // The card is written for three days, and then its noise raw files are replaced below.
    moravel::tools::writeSampleCard(card, moravel::test::cardOptions(3, true));
    // Noise seconds worked out by hand: the 1st none at all, the 2nd as the one-file card above, the 3rd
    // two seconds of 40.0.
    const QStringList header = moravel::tools::sampleHeader(QStringLiteral("1111100"));
    // Removing the first day's noise raw file leaves that day with no seconds at all.
    QFile::remove(card + "/20210301.LA");
    // The second day repeats the RawCard data under the 2021/03/02 date, so its step matches the
    // first step of the --day test.
    moravel::test::writeDeviceFile(card + "/20210302.LA",
                                   header + QStringList{QString(),
                                                        "2021/03/02 10:00,060.0,070.0,---.-,050.0,060.0",
                                                        "2021/03/02 10:00:10,080.0"});
    moravel::test::writeDeviceFile(card + "/20210303.LA",
                                   header + QStringList{QString(), "2021/03/03 10:00,040.0,040.0"});
    // The same arguments serve the text, CSV and JSON runs. --to 10:00:10 with a 10s step gives
    // exactly one step per day.
    const QStringList period{"levels", card,       "--period", "20210301", "20210303",  "--from", "10:00",
                             "--to",   "10:00:10", "--step",   "10s",      "--channel", "S"};

    auto r = cli(period);
    EXPECT_EQ(r.code, 0);
    // Each day with seconds gets a date line, an empty line, the channel line and its table, and a
    // further empty line comes before the next date. 20210301 has nothing and is left out of the
    // text entirely.
    EXPECT_EQ(r.out, "2021/03/02\n\nnoise S\n"
                     "time      valid   Leq  Lmax  at        Lmin   L05   L10   L50   L90   L95\n"
                     "10:00:00      4  64.8  70.0  10:00:01  50.0  70.0  70.0  60.0  50.0  50.0\n"
                     "\n2021/03/03\n\nnoise S\n"
                     "time      valid   Leq  Lmax  at        Lmin   L05   L10   L50   L90   L95\n"
                     "10:00:00      2  40.0  40.0  10:00:00  40.0  40.0  40.0  40.0  40.0  40.0\n");
    // The missing file is reported once on standard error, and the exit code is still 0.
    EXPECT_EQ(r.err, QStringLiteral("moravel-cli: 20210301.LA がありません。\n"));

    // CSV: one heading, every row naming its day.
    QProcess p;
    // Appending --format csv to the same period checks that only the output form changes.
    p.start(QStringLiteral(MORAVEL_CLI), period + QStringList{"--format", "csv"});
    ASSERT_TRUE(p.waitForFinished(60000));
    // The first day adds no row, and the date of each row is part of its first field.
    EXPECT_EQ(p.readAllStandardOutput(),
              moravel::platform::encodeCp932(
                  QStringLiteral("日時,チャンネル,有効秒数,Leq,Lmax,Lmax時刻,Lmin,L05,L10,L50,L90,L95\r\n")) +
                  "2021/03/02 10:00:00,S,4,64.8,70.0,10:00:01,50.0,70.0,70.0,60.0,50.0,50.0\r\n"
                  "2021/03/03 10:00:00,S,2,40.0,40.0,10:00:00,40.0,40.0,40.0,40.0,40.0,40.0\r\n");

    // JSON: one document whose days are each as --day gives it, also the day without a file.
    r = cli(period + QStringList{"--format", "json"});
    // The missing first day does not make the JSON run fail.
    EXPECT_EQ(r.code, 0);
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(json["first"].toString(), u"2021-03-01");
    EXPECT_EQ(json["last"].toString(), u"2021-03-03");
    const QJsonArray days = json["days"].toArray();
    // Unlike the text and CSV outputs, the JSON keeps the day without a file as the first of the
    // three entries.
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[0].toObject()["channels"].toObject()["S"].toObject()["reason"].toString(),
              QStringLiteral("20210301.LA がありません。"));
    // The second day's object must be identical to a separate --day run, so the period output
    // nests whole day documents.
    EXPECT_EQ(days[1].toObject(),
              QJsonDocument::fromJson(cli({"levels", card, "--day", "20210302", "--from", "10:00", "--to",
                                           "10:00:10", "--step", "10s", "--channel", "S", "--format", "json"})
                                          .out.toUtf8())
                  .object());
    // Two equal samples of 40.0 give an Leq of 40.0 exactly.
    EXPECT_EQ(
        days[2].toObject()["channels"].toObject()["S"].toObject()["steps"].toArray()[0].toObject()["leq"],
        40.0);

    // A card's period holds at most 31 measured days; a day not measured is no end of one.
    r = cli({"levels", card, "--period", "20210301", "20210304"});
    // The period fails with code 1 here, not with the code 2 that the argument errors in
    // WhatIsWrongIsSaid give.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith("moravel-cli: --period 20210304")) << r.err.toStdString();
}

// Each case runs levels on the RawCard with its own arguments and checks the exit code and the
// first message on standard error. Argument errors give 2; a day whose files are all missing gives
// 1.
TEST(CliLevels, WhatIsWrongIsSaid) {
    const RawCard card;
    // The cases are: neither --day nor --period, both of them, a step outside the five allowed,
    // --to not after --from, 24:00 as a time, an unknown channel, and a day with no files. The
    // --to message shows both times extended to HH:MM:SS.
    const struct {
        QStringList args;
        int code;
        QString err;
    } cases[] = {
        {{"--from", "10:00"}, 2, "moravel-cli: levels needs --day YYYYMMDD or --period FIRST LAST\n"},
        {{"--day", "20210301", "--period", "20210301", "20210301"},
         2,
         "moravel-cli: levels needs --day YYYYMMDD or --period FIRST LAST\n"},
        {{"--day", "20210301", "--step", "5min"},
         2,
         "moravel-cli: --step 5min: the steps are 1s, 10s, 1min, 10min and 1h\n"},
        {{"--day", "20210301", "--from", "10:00", "--to", "09:00"},
         2,
         "moravel-cli: --to 09:00:00 is not after --from 10:00:00\n"},
        {{"--day", "20210301", "--from", "24:00"},
         2,
         "moravel-cli: --from 24:00: a time of day is HH:MM or HH:MM:SS\n"},
        {{"--day", "20210301", "--channel", "X"}, 2, "moravel-cli: --channel X: the channels are S and V\n"},
        {{"--day", "20210302"},
         1,
         "moravel-cli: 20210302.LA がありません。\nmoravel-cli: 20210302.LV がありません。\n"},
    };
    // Each case starts with "levels" and the card path, so a case lists only the options under
    // test.
    for (const auto& c : cases) {
        const auto r = cli(QStringList{"levels", card.tmp.path()} + c.args);
        // The joined arguments name the failing case in the test log.
        EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
        // startsWith lets the program write more after the expected message without failing the
        // case.
        EXPECT_TRUE(r.err.startsWith(c.err)) << r.err.toStdString();
    }
}

TEST(CliLevels, CheckRawTellsRawFilesThatDoNotMakeTheirDayFiles) {
    QTemporaryDir tmp;
    // The same options are used for a second card with seed 5. The test relies on that card's
    // vibration raw file differing from this one's by more than 1 dB in some ten-minute entry.
    moravel::tools::SampleCardOptions options = moravel::test::cardOptions(2, true);
    moravel::tools::writeSampleCard(tmp.filePath("card"), options);
    options.seed = 5;
    moravel::tools::writeSampleCard(tmp.filePath("other"), options);
    const QString card = tmp.filePath("card");
    // The card's own raw files make its day files: nothing to tell.
    auto raw = cli({"check", card, "--raw"});
    // On an untouched card the output is a single line; each finding would add a line after it.
    EXPECT_EQ(raw.out.count(u'\n'), 1) << raw.out.toStdString();
    // A raw file of another day, and one of another card's same day.
    QFile::remove(card + "/20210301.LA");
    QFile::copy(card + "/20210302.LA", card + "/20210301.LA");
    // The other card's vibration raw file for the same day has matching times but different
    // levels. So the finding is about its ten-minute entries in 20210302.LVC, not about dates.
    QFile::remove(card + "/20210302.LV");
    QFile::copy(tmp.filePath("other/20210302.LV"), card + "/20210302.LV");
    raw = cli({"check", card, "--raw"});
    EXPECT_EQ(raw.code, 0); // information, not a fault of the card
    // SkipEmptyParts drops the empty piece after the final newline, so lines holds only the
    // written lines.
    const QStringList lines = raw.out.split(u'\n', Qt::SkipEmptyParts);
    // Three lines: the first line seen on the untouched card plus one finding for each altered
    // file.
    ASSERT_EQ(lines.size(), 3) << raw.out.toStdString();
    // 1440 is 24 × 60: the copied file has one line per minute of its own day.
    EXPECT_EQ(lines[1], "20210301 S: 20210301.LA holds no second of its day (1440 lines of another date)");
    EXPECT_TRUE(lines[2].startsWith("20210302 V: ")) << lines[2].toStdString();
    EXPECT_TRUE(
        lines[2].contains(" ten-minute entries of 20210302.LVC differ by more than 1 dB from the seconds of "
                          "20210302.LV (the first at "))
        << lines[2].toStdString();
    // Without --raw nothing of it is said.
    EXPECT_EQ(cli({"check", card}).out.count(u'\n'), 1);
}

TEST(CliLevels, ADamagedLineGivesNoSecondOfAnotherMinuteAndNoImpossibleLevel) {
    QTemporaryDir tmp;
    moravel::tools::writeSampleCard(tmp.path(), moravel::test::cardOptions(1, true));
    const QString card = tmp.path();
    // The raw file is read as lines so that single minute lines can be rewritten in place.
    QStringList la = moravel::platform::readLines(card + "/20210301.LA");
    // The lambda assumes one raw line per minute, starting at index 17. So 10:00 is index 17 + 600
    // = 617 and 12:00 is 17 + 720 = 737. Each call replaces the line's stamp and samples; every
    // sample string starts with its comma.
    auto minute = [&](int hour, int m, const QString& samples) {
        la[17 + 60 * hour + m] = QStringLiteral("2021/03/01 %1:%2")
                                     .arg(hour, 2, 10, QLatin1Char('0'))
                                     .arg(m, 2, 10, QLatin1Char('0')) +
                                 samples;
    };
    // 62 samples on one minute line: the extra 91.0 and 92.0 must not spill into 10:01:00 and
    // 10:01:01, which keep their own 50.0.
    minute(10, 0, QString(",050.0").repeated(60) + ",091.0,092.0");
    minute(10, 1, QString(",050.0").repeated(60));
    // A blank inside the first value makes 11:00:00 a gap. The next 58 samples give 51.0 for
    // 11:00:01 to 11:00:58, and 52.0 lands on 11:00:59.
    minute(11, 0, ",4 5.0" + QString(",051.0").repeated(58) + ",052.0");
    minute(11, 1, QString(",053.0").repeated(60));
    // 1000.0 is not taken as a level, so 12:00:00 is a gap while 12:00:01 keeps 54.0.
    minute(12, 0, ",1000.0" + QString(",054.0").repeated(59));
    moravel::test::writeDeviceFile(card + "/20210301.LA", la);
    // The lambda returns the text output of 1s steps over [from, to) of the noise channel.
    auto seconds = [&](const QString& from, const QString& to) {
        return cli({"levels", card, "--day", "20210301", "--channel", "S", "--step", "1s", "--from", from,
                    "--to", to})
            .out;
    };
    EXPECT_EQ(
        seconds("10:00:58", "10:01:02"),
        "noise S\ntime      level\n10:00:58   50.0\n10:00:59   50.0\n10:01:00   50.0\n10:01:01   50.0\n");
    EXPECT_EQ(seconds("11:00:00", "11:00:02"),
              "noise S\ntime      level\n11:00:00      -\n11:00:01   51.0\n");
    EXPECT_EQ(seconds("11:00:58", "11:01:01"),
              "noise S\ntime      level\n11:00:58   51.0\n11:00:59   52.0\n11:01:00   53.0\n");
    EXPECT_EQ(seconds("12:00:00", "12:00:02"),
              "noise S\ntime      level\n12:00:00      -\n12:00:01   54.0\n");
    // With --raw, check exits 1. Each count is 2: the blank-inside value and the 1000.0 as samples
    // that are no level, and 91.0 and 92.0 as samples past the 60th.
    const auto check = cli({"check", card, "--raw"});
    EXPECT_EQ(check.code, 1);
    EXPECT_TRUE(check.out.startsWith("20210301 S: samples of 20210301.LA that are no level (not a number, "
                                     "1000 dB or more, or a blank inside a value): 2\n"))
        << check.out.toStdString();
    EXPECT_TRUE(check.out.contains(
        "\n20210301 S: samples of 20210301.LA past the 60th of their line, which holds one minute: 2\n"))
        << check.out.toStdString();
    // Without --raw, only the day files are checked, and they were not touched.
    EXPECT_EQ(cli({"check", card}).code, 0); // the day files are sound

    // A line missing from one day file: the day's CSV pairs the other file's lines by their time.
    QStringList lac = moravel::platform::readLines(card + "/20210301.LAC");
    // The vibration day file is read before the noise file changes, to build the expected CSV
    // rows.
    const QStringList lvc = moravel::platform::readLines(card + "/20210301.LVC");
    // Day files hold one line per ten minutes from index 17, so index 17 + 60 is 600 minutes, or
    // 10:00. After the removal, 10:40 moves from 17 + 64 to 17 + 63 in lac.
    lac.removeAt(17 + 60);
    moravel::test::writeDeviceFile(card + "/20210301.LAC", lac);
    const auto told = cli({"check", card});
    EXPECT_EQ(told.code, 1);
    EXPECT_TRUE(told.out.startsWith("20210301 20210301.LAC and 20210301.LVC do not hold the same times: "
                                    "2021/03/01 10:00:00 is not in both\n"))
        << told.out.toStdString();
    // The export must still succeed and pair rows by time, not by line position.
    ASSERT_EQ(cli({"csv", card, tmp.filePath("out"), "--day", "20210301", "--quiet"}).code, 0);
    const QStringList rows = moravel::platform::readLines(tmp.filePath("out/20210301.csv"));
    // The text from the first comma on holds the vibration fields of the 10:40 entry, and lvc is
    // left unchanged.
    const QString vibration1040 = lvc[17 + 64].mid(lvc[17 + 64].indexOf(u','));
    // The 10:00 row keeps its time, leaves the noise fields empty and still carries the vibration
    // fields of the same time.
    EXPECT_TRUE(rows.contains("2021/03/01 10:00:00,,,,,,,,," + lvc[17 + 60].mid(lvc[17 + 60].indexOf(u','))));
    EXPECT_TRUE(
        rows.contains("2021/03/01 10:40:00" + lac[17 + 63].mid(lac[17 + 63].indexOf(u',')) + vibration1040));
}

TEST(CliLevels, GraphRawDrawsThePagesTimeHistoryAsAnImageOrAPdf) {
    QTemporaryDir tmp;
    const QString card = tmp.filePath("card");
    moravel::tools::writeSampleCard(card, moravel::test::cardOptions(1, true));
    const QString png = tmp.filePath("raw.png");
    const auto r = cli({"graph", card, png, "--raw", "--day", "20210301", "--from", "10:00", "--to",
                        "10:10:30", "--size", "800x300"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // On success, standard output is the single line that moravel::test::shown gives for the
    // written file.
    EXPECT_EQ(r.out, moravel::test::shown(png) + "\n");

    // The picture is the core's drawing of the day's seconds and entries under its title line.
    moravel::data::RawDay day = moravel::data::loadRawDay(card, "20210301");
    // The day's file entries are added to the loaded raw day before drawing, so the expected image
    // is drawn from the same data the command reads.
    moravel::data::loadDayFileEntries(card, day);
    // The expected image repeats the command's layout: a 24-pixel title band across an 800 × 300
    // white page, and the graph below it.
    QImage expected(800, 300, QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        QFont font(moravel::platform::uiFontFamily());
        font.setPixelSize(14);
        p.setFont(font);
        // The title rectangle leaves 8 pixels on each side of the 800-pixel width.
        p.drawText(QRect(8, 0, 784, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("2021年03月01日　10:00:00～10:10:30　生データ（毎秒の値）"));
        // The time range is in seconds from midnight: 10:00:00 is 36000 and 10:10:30 is 36630. The
        // graph fills the 276 pixels under the title band.
        moravel::graph::drawTimeHistoryPair(p, QRect(0, 24, 800, 276), day, {36000, 36630}, 85, 75);
    }
    const QImage saved(png);
    ASSERT_EQ(saved.size(), QSize(800, 300));
    // Both images are converted to RGB32 so that only the colours are compared, whatever format
    // the PNG loads as.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));

    const QString pdf = tmp.filePath("raw.pdf");
    // Without --from and --to the PDF covers the whole day; --quiet is used for this run.
    ASSERT_EQ(cli({"graph", card, pdf, "--raw", "--day", "20210301", "--quiet"}).code, 0);
    // Uses the wrong channel or a period: the time history shows both channels of one day.
    const auto refused = cli({"graph", card, png, "--raw", "--day", "20210301", "--channel", "S"});
    // Code 2 marks the refusal as an argument error.
    EXPECT_EQ(refused.code, 2);
    // Everything after this point is skipped on Windows, including the PDF checks.
    if (moravel::test::onWindows())
        GTEST_SKIP() << "a Windows program does not start the Linux tools (pdfinfo, pdffonts)";
    QString info, fonts;
    ASSERT_TRUE(moravel::test::runCommand("pdfinfo", {pdf}, &info));
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    // The page size is checked as pdfinfo prints it, so any change to the page's dimensions fails
    // here.
    EXPECT_TRUE(info.contains("Page size:       783 x 303 pts")) << info.toStdString();
    ASSERT_TRUE(moravel::test::runCommand("pdffonts", {pdf}, &fonts));
    // In pdffonts output the column after the encoding is the embedded flag, so this requires a
    // CID TrueType font with Identity-H encoding that is embedded.
    EXPECT_TRUE(fonts.contains(QRegularExpression("CID TrueType\\s+Identity-H\\s+yes")))
        << fonts.toStdString();
}

TEST(CliEvents, TheEventsOfADayAsJsonAndAsCsv) {
    QTemporaryDir tmp;
    const QString card = tmp.filePath("card");
    moravel::tools::writeSampleCard(card, moravel::test::cardOptions(1, true));
    // Noise: 80 and 90 dB, a second without a sample, 76 dB, then 85 dB five seconds after; no
    // vibration raw file. The reference of noise is 85 dB: events above 75 dB.
    QStringList lines = moravel::tools::sampleHeader(QStringLiteral("1111100"));
    // The raw file is rewritten with the RawCard layout: samples on 10:00:00 to 10:00:04, a gap,
    // and one sample at 10:00:10.
    lines.append(QString());
    // Against the 75 dB threshold, 70.0 at 10:00:00 stays under. The event runs from 10:00:01
    // through 10:00:04, across the gap at 10:00:02, and ends at 10:00:05, which gives a duration
    // of 4.
    lines.append(QStringLiteral("2021/03/01 10:00,070.0,080.0,090.0,---.-,076.0"));
    lines.append(QStringLiteral("2021/03/01 10:00:10,085.0"));
    moravel::test::writeDeviceFile(card + "/20210301.LA", lines);
    // Without the vibration raw file, V reports its reason and lists no events.
    QFile::remove(card + "/20210301.LV");
    const auto json = cli({"events", card, "--day", "20210301", "--format", "json"});
    // SEL adds 10·log10(duration) to Leq: 85.8 + 10·log10(4) = 85.8 + 6.0 = 91.8. For the
    // one-second event both figures are 85.0. With the default gap of 5, the quiet seconds
    // 10:00:05 to 10:00:09 keep the two events apart.
    EXPECT_EQ(json.code, 0) << json.err.toStdString();
    // (10^8 + 10^9 + 10^7.6) / 3 → 85.8 dB over 4 seconds: SEL 91.8 dB.
    EXPECT_EQ(
        json.out,
        "{\"threshold\": \"ref-10\", \"gap\": 5, \"days\": [{\"date\": \"2021-03-01\", "
        "\"S\": {\"threshold\": 75.0, \"reason\": null, \"events\": ["
        "{\"start\": \"10:00:01\", \"end\": \"10:00:05\", \"duration\": 4, \"peak\": 90.0, "
        "\"peak_time\": \"10:00:02\", \"leq\": 85.8, \"sel\": 91.8, \"coinciding\": false}, "
        "{\"start\": \"10:00:10\", \"end\": \"10:00:11\", \"duration\": 1, \"peak\": 85.0, "
        "\"peak_time\": \"10:00:10\", \"leq\": 85.0, \"sel\": 85.0, \"coinciding\": false}]}, "
        "\"V\": {\"threshold\": 65.0, \"reason\": \"20210301.LV がありません。\", \"events\": []}}]}\n");
    EXPECT_EQ(json.err, QStringLiteral("moravel-cli: 20210301.LV がありません。\n"));

    // A threshold of its own (76 dB is not above 77.5) and a gap of 8 s: one event.
    const auto joined = cli({"events", card, "--day", "20210301", "--channel", "S", "--threshold", "77.5",
                             "--gap", "8", "--format", "json"});
    // At 77.5 dB the event ends after 10:00:02. The quiet seconds from 10:00:03 to 10:00:09 number
    // seven, fewer than the gap of 8, so the event runs on to 10:00:10 and ends at 10:00:11 with
    // duration 10.
    EXPECT_TRUE(joined.out.contains("\"S\": {\"threshold\": 77.5, \"reason\": null, \"events\": [{\"start\": "
                                    "\"10:00:01\", \"end\": \"10:00:11\", \"duration\": 10, \"peak\": 90.0"))
        << joined.out.toStdString();
    // Asking for channel S leaves the V key out of the JSON altogether.
    EXPECT_FALSE(joined.out.contains("\"V\""));
    // CSV as the other CSV files: code page 932 with CR LF.
    QProcess p;
    // Raw bytes are read again to check the CP932 encoding with CR LF.
    p.start(QStringLiteral(MORAVEL_CLI), {"events", card, "--day", "20210301", "--format", "csv"});
    ASSERT_TRUE(p.waitForFinished(60000));
    // The CSV names the channel in words rather than S. Its last column is empty where the JSON
    // has false, and V has no rows because it has no events.
    EXPECT_EQ(p.readAllStandardOutput(),
              moravel::platform::encodeCp932(QStringLiteral(
                  "日付,チャンネル,しきい値(dB),開始,終了,継続時間(秒),最大値(dB),最大値の時刻,"
                  "Leq(dB),SEL(dB),騒音と振動が同時\r\n"
                  "2021-03-01,騒音,75.0,10:00:01,10:00:05,4,90.0,10:00:02,85.8,91.8,\r\n"
                  "2021-03-01,騒音,75.0,10:00:10,10:00:11,1,85.0,10:00:10,85.0,85.0,\r\n")));
    // A threshold that is neither a number nor ref-10 is an argument error with code 2.
    const auto refused = cli({"events", card, "--day", "20210301", "--threshold", "loud"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_TRUE(refused.err.startsWith(
        "moravel-cli: --threshold loud: give a level in dB, as 75 or 72.5, or ref-10"));
}

// A day of the sample card where L05 stays under the reference and the maxima do not: the summary
// warns whatever the method, and judging by the maxima finds what the warning said.
TEST(CliEvents, TheSummaryWarnsWhereTheMaximaExceedAndTheLevelDoesNot) {
    QTemporaryDir tmp;
    // Ten days from 2024-04-01; the other sample options keep their defaults.
    moravel::tools::SampleCardOptions options;
    options.days = 10;
    options.start = QDate(2024, 4, 1);
    moravel::tools::writeSampleCard(tmp.path(), options);
    // The lambda takes the JSON text from the "S" key up to the "V" key. This needs S to come
    // before V in the output; otherwise the length would be negative.
    auto summary = [&](const QString& method) {
        const auto r = cli({"summary", tmp.path(), "--day", "20240402", "--from", "08:00", "--to", "18:00",
                            "--format", "json", "--noise-method", method});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // The noise channel's day.
        return r.out.mid(r.out.indexOf("\"S\""), r.out.indexOf("\"V\"") - r.out.indexOf("\"S\""));
    };
    // Under the statistic method nothing exceeds, yet the warning gives the 34 entries counted by
    // the 90 % range of maxima.
    const QString byL05 = summary("statistic");
    EXPECT_TRUE(byL05.contains("\"method\": \"statistic\"")) << byL05.toStdString();
    EXPECT_TRUE(byL05.contains("\"exceeded_entries\": 0, \"exceedances\": []"));
    EXPECT_TRUE(byL05.contains("\"lmax_exceeded_entries\": 34, \"maxima_mean_exceeded_entries\": 14, "
                               "\"maxima90_exceeded_entries\": 34, "
                               "\"warning\": \"最大値による判定では基準値を超えています（34区間）\""))
        << byL05.toStdString();
    // When the method is itself maxima-90, its 34 entries are the verdict, and no warning remains.
    const QString byMaxima = summary("maxima-90");
    EXPECT_TRUE(byMaxima.contains("\"method\": \"maxima-90\""));
    EXPECT_TRUE(byMaxima.contains("\"exceeded_entries\": 34, ")) << byMaxima.toStdString();
    EXPECT_TRUE(byMaxima.contains("\"warning\": null"));
    // By the mean of the maxima 14 entries exceed; the 90 % range's upper end finds 20 more.
    const QString byMean = summary("maxima-mean");
    EXPECT_TRUE(byMean.contains("\"exceeded_entries\": 14, ")) << byMean.toStdString();
    // The warning under maxima-mean counts only the entries it misses: 34 − 14 = 20.
    EXPECT_TRUE(byMean.contains("\"warning\": \"最大値による判定では基準値を超えています（20区間）\""));
    // Lmax is no rule of the practice but may be asked for; it warns of nothing by itself.
    const QString byLmax = summary("lmax");
    // Lmax finds the same 34 entries as the 90 % range here, but it adds no warning.
    EXPECT_TRUE(byLmax.contains("\"exceeded_entries\": 34, ")) << byLmax.toStdString();
    EXPECT_TRUE(byLmax.contains("\"warning\": null"));
    // Vibration is judged by its own practice: no 90 % range of maxima.
    const auto v = cli({"summary", tmp.path(), "--day", "20240401", "--vibration-method", "maxima-mean",
                        "--format", "json"});
    // The V object is the last part of the output, so the slice runs from its key to the end.
    const QString vibration = v.out.mid(v.out.indexOf("\"V\""));
    EXPECT_TRUE(vibration.contains("\"method\": \"maxima-mean\"")) << vibration.toStdString();
    EXPECT_TRUE(vibration.contains("\"exceeded_entries\": 2, ")) << vibration.toStdString();
    EXPECT_TRUE(vibration.contains("\"lmax_exceeded_entries\": 12, \"maxima_mean_exceeded_entries\": 2, "
                                   "\"warning\": null, \"raw_error\": null}"))
        << vibration.toStdString();
    // Not even the key appears, so the vibration object has no 90 % field at all.
    EXPECT_FALSE(vibration.contains("maxima90"));
    // Each refusal is run as a summary of 20240402 with the listed options. Every one must exit 2
    // and start standard error with its message.
    const struct {
        QStringList args;
        QString err;
    } refused[] = {
        {{"--vibration-method", "maxima-90"},
         "moravel-cli: --vibration-method maxima-90: vibration is judged by statistic or maxima-mean (or "
         "lmax "
         "by name); it has no 90 % range of maxima\n"},
        {{"--noise-method", "L05"},
         "moravel-cli: --noise-method L05: noise is judged by statistic, maxima-mean or maxima-90 (or lmax "
         "by "
         "name)\n"},
        {{"--maxima-rise", "0"},
         "moravel-cli: --maxima-rise 0: give a level in dB from 0.1 to 30, to a tenth, as 5 or 7.5\n"},
        {{"--maxima-rise", "7.25"},
         "moravel-cli: --maxima-rise 7.25: give a level in dB from 0.1 to 30, to a tenth, as 5 or 7.5\n"},
    };
    for (const auto& r : refused) {
        // Only the options under test are added; the rest of the command is the same for each
        // refusal.
        const auto c = cli(QStringList{"summary", tmp.path(), "--day", "20240402"} + r.args);
        EXPECT_EQ(c.code, 2);
        EXPECT_TRUE(c.err.startsWith(r.err)) << c.err.toStdString();
    }
    // Fluctuations of 5 dB over the background: the wobble of the seconds makes many small ones,
    // and the maxima of the impacts no longer stand out.
    const auto rise5 = cli({"summary", tmp.path(), "--day", "20240402", "--from", "08:00", "--to", "18:00",
                            "--format", "json", "--maxima-rise", "5"});
    // With a rise of 5 dB, both maxima counts drop to 0, and so no warning is given.
    EXPECT_TRUE(rise5.out.contains("\"maxima_mean_exceeded_entries\": 0, \"maxima90_exceeded_entries\": 0, "
                                   "\"warning\": null"))
        << rise5.out.toStdString();
}

// A raw file that is there but cannot be read (here larger than any file of the card) is named with
// the system's reason wherever a figure needs it, and what it would have given is not known: no
// output looks complete. Every JSON output parses, whatever the reason quotes.
TEST(CliEvents, ARawFileThatCannotBeReadIsNamedAndItsFiguresAreNotKnown) {
    QTemporaryDir tmp;
    // A folder whose name holds a line break, a quote, a backslash and a tab.
    const QString card =
        moravel::test::onWindows() ? tmp.filePath("card %1 テスト") : tmp.filePath("a\nb\"c\\d\te%1");
    // Two days of the sample card; the second day's noise raw file is enlarged below.
    moravel::tools::SampleCardOptions options;
    options.days = 2;
    options.start = QDate(2024, 4, 1);
    moravel::tools::writeSampleCard(card, options);
    QFile big(card + "/20240402.LA");
    // 17 MiB is over the 16 MB limit that the message names, and it is shown as 17.0 MB.
    ASSERT_TRUE(big.resize(17 * 1024 * 1024));
    // The path is given with native separators, so the expected text matches on Windows as well.
    const QString reason = QDir::toNativeSeparators(card + "/20240402.LA") +
                           ": 17.0 MB, more than a file of the card can hold (16 MB)";
    const QString said = "moravel-cli: " + reason + "\n";
    // The lambda fails the test if the text does not parse, printing the parse error and the text.
    // It returns the top object, which is empty when parsing fails.
    auto parsed = [](const QString& json) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError)
            << error.errorString().toStdString() << json.toStdString();
        return doc.object();
    };

    const auto summary =
        cli({"summary", card, "--day", "20240402", "--noise-method", "maxima-90", "--format", "json"});
    // The summary still exits 0 and reports the reason once on standard error.
    EXPECT_EQ(summary.code, 0);
    EXPECT_EQ(summary.err, said);
    const QJsonObject noise =
        parsed(summary.out)["channels"].toObject()["S"].toObject()["days"].toArray()[0].toObject();
    EXPECT_EQ(noise["raw_error"].toString(), reason);
    // Every figure that needs the raw seconds must be null, never a zero or an empty list, so no
    // output looks complete.
    for (const char* unknown : {"max", "max_time", "exceeded_entries", "exceedances", "unjudged_entries",
                                "maxima_mean_exceeded_entries", "maxima90_exceeded_entries", "warning"})
        EXPECT_TRUE(noise[unknown].isNull()) << unknown;
    EXPECT_TRUE(noise["leq"].isDouble()); // the day file's figure stands
    const auto text = cli({"summary", card, "--day", "20240402", "--noise-method", "maxima-90"});
    // In the text summary the unknown figures show as "?" and the warning column as "not known".
    EXPECT_TRUE(text.out.contains(
        QRegularExpression("\n2024-04-02  yes +85 +\\d+/144 +[\\d.]+% +\\d+\\.\\d +\\? +\\? +not known\n")))
        << text.out.toStdString();
    // The reason is repeated under the day's line, indented, with what it leaves unknown.
    EXPECT_TRUE(text.out.contains("            " + reason +
                                  ": the maxima, the events and the warning of this day are not known\n"));

    const auto events = cli({"events", card, "--day", "20240402", "--format", "json"});
    // Unlike summary, events exits 1 here, because its only figures come from the raw file.
    EXPECT_EQ(events.code, 1);
    EXPECT_EQ(events.err, said);
    EXPECT_EQ(parsed(events.out)["days"].toArray()[0].toObject()["S"].toObject()["reason"].toString(),
              reason);

    const auto levels = cli({"levels", card, "--day", "20240402", "--format", "json"});
    // levels exits 1 for the same reason, while the JSON still names the reason in the S channel.
    EXPECT_EQ(levels.code, 1);
    EXPECT_EQ(levels.err, said);
    EXPECT_EQ(parsed(levels.out)["channels"].toObject()["S"].toObject()["reason"].toString(), reason);
    // A card typed with a separator at its end names its files the same, with one separator.
    for (const char* command : {"summary", "events", "levels"}) {
        const auto typed = cli({command, card + "/", "--day", "20240402", "--format", "json"});
        EXPECT_EQ(typed.err, said) << command;
    }

    const auto graph = cli({"graph", card, tmp.filePath("g.png"), "--raw", "--day", "20240402"});
    EXPECT_EQ(graph.code, 1);
    // A failure's lines each begin with the program's name.
    EXPECT_EQ(QString(graph.err).replace("\nmoravel-cli: ", "\n"), said);
    // A graph that cannot be drawn leaves no image file behind.
    EXPECT_FALSE(QFile::exists(tmp.filePath("g.png")));

    // The report's summary pages name it and mark the day's warning as not known.
    const QString pdf = tmp.filePath("r.pdf");
    // The report succeeds over the period and reports the unreadable file once on standard error.
    const auto report =
        cli({"report", card, pdf, "--period", "20240401", "20240402", "--summary", "--quiet"});
    EXPECT_EQ(report.code, 0) << report.err.toStdString();
    EXPECT_EQ(report.err, said);
    if (moravel::test::onWindows())
        GTEST_SKIP() << "a Windows program does not start the Linux tools (pdftotext)";
    QString pages;
    ASSERT_TRUE(moravel::test::runCommand("pdftotext", {"-layout", pdf, "-"}, &pages));
    // The summary page shows the day's line with its unknown mark.
    EXPECT_TRUE(pages.contains(QRegularExpression(QStringLiteral("2024/04/02\\(火\\).*不明"))))
        << pages.toStdString();
    EXPECT_TRUE(pages.contains(QStringLiteral("※生データを読み込めません（"))) << pages.toStdString();
}

// Whatever is wrong with a card, every JSON output that a command writes parses: each kind of damage
// the readers meet, under every command that writes JSON, a day and a period.
TEST(CliJson, EveryJsonOutputParsesOnEveryDamagedCard) {
    using moravel::platform::readLines;
    using moravel::test::writeDeviceFile;
    // The lambda reads a file as lines, applies the change and writes the file back with
    // writeDeviceFile.
    auto edit = [](const QString& path, const std::function<void(QStringList&)>& change) {
        QStringList lines = readLines(path);
        change(lines);
        writeDeviceFile(path, lines);
    };
    // The first data line of a file: day files' at 17, raw files' likewise after their header.
    auto firstData = [](const QStringList& lines) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(QLatin1String("2024/")))
                return i;
        return -1;
    };
    // Each damage names itself for the log and alters one file of a fresh two-day card. "sound"
    // changes nothing and serves as the baseline.
    const struct {
        const char* name;
        std::function<void(const QString& card)> damage;
    } damages[] = {
        {"sound", [](const QString&) {}},
        {"a level that is no number",
         [&](const QString& card) {
             // In the fourth data line, a letter O goes into the level, so the value is no number.
             edit(card + "/20240402.LAC",
                  [&](QStringList& l) { l[firstData(l) + 3].replace(6, 5, "07O.0"); });
         }},
        {"a raw line of 62 samples, a blank inside a sample and 1000 dB",
         [&](const QString& card) {
             edit(card + "/20240402.LA", [&](QStringList& l) {
                 // With one raw line per minute, 600 lines after the first is the 10:00 line.
                 const int at = firstData(l) + 600;
                 l[at] += ",091.0,092.0";
                 // Column 17 is the first sample, just after the 16-character stamp and its comma.
                 l[at + 1].replace(17, 5, "4 5.0");
                 // The first sample of the next line becomes 1000.0, which is read as no level.
                 l[at + 2].replace(17, 5, "1000.0");
             });
         }},
        {"a raw file missing", [](const QString& card) { QFile::remove(card + "/20240402.LV"); }},
        {"a raw file that is a folder",
         [](const QString& card) {
             // A folder with the raw file's name exists but cannot be read as a file.
             QFile::remove(card + "/20240402.LA");
             QDir().mkdir(card + "/20240402.LA");
         }},
        {"a vibration day file without one of its rows",
         [&](const QString& card) {
             // Removing one row leaves the vibration day file out of step in time with the noise
             // one.
             edit(card + "/20240402.LVC", [&](QStringList& l) { l.removeAt(firstData(l) + 60); });
         }},
        {"a reference value that is no number",
         [&](const QString& card) {
             edit(card + "/20240402.LAC", [](QStringList& l) { l[9] = "S-ALA,8\"5\\"; });
         }},
        {"a day file without its header's end",
         [&](const QString& card) { edit(card + "/20240402.LVC", [](QStringList& l) { l[16] = "x"; }); }},
        {"raw lines of another date and out of order",
         [&](const QString& card) {
             edit(card + "/20240401.LA", [&](QStringList& l) {
                 const int at = firstData(l);
                 // One line takes the next day's date, and two lines swap places, so the file's
                 // times are out of order.
                 l[at + 5].replace(0, 10, "2024/04/03");
                 l.swapItemsAt(at + 10, at + 20);
             });
         }},
    };
    // Summary, events and levels are each run for a single day and for a period where they allow
    // it; the last run asks for single seconds around 10:00.
    const QList<QStringList> commands = {
        {"summary", "--day", "20240402", "--format", "json"},
        {"summary", "--period", "20240401", "20240402", "--format", "json", "--noise-method", "maxima-90"},
        {"events", "--day", "20240402", "--format", "json"},
        {"events", "--period", "20240401", "20240402", "--format", "json", "--threshold", "60"},
        {"levels", "--day", "20240402", "--format", "json"},
        {"levels", "--day", "20240402", "--format", "json", "--step", "1s", "--from", "09:59:58", "--to",
         "10:03"},
    };
    // Each damage gets its own fresh temporary card, so no damage carries over to the next.
    for (const auto& d : damages) {
        QTemporaryDir tmp;
        moravel::tools::SampleCardOptions options;
        options.days = 2;
        options.start = QDate(2024, 4, 1);
        moravel::tools::writeSampleCard(tmp.path(), options);
        d.damage(tmp.path());
        for (const QStringList& command : commands) {
            QStringList args = command;
            // The card path goes just after the command name.
            args.insert(1, tmp.path());
            const auto c = cli(args);
            const std::string what = std::string(d.name) + ": " + command.join(' ').toStdString();
            // The arguments are always valid, so code 2 would mean a damaged card was taken for a
            // usage error.
            EXPECT_TRUE(c.code == 0 || c.code == 1) << what << "\n" << c.err.toStdString();
            // An empty output is allowed only with exit code 1 and a message on standard error.
            if (c.out.isEmpty()) {
                // Nothing to parse: the command said why it wrote nothing.
                EXPECT_EQ(c.code, 1) << what;
                EXPECT_FALSE(c.err.isEmpty()) << what;
                continue;
            }
            QJsonParseError error;
            // Only the parse error matters here; the document itself is not used.
            QJsonDocument::fromJson(c.out.toUtf8(), &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError)
                << what << ": " << error.errorString().toStdString() << "\n"
                << c.out.left(2000).toStdString();
        }
    }
}
