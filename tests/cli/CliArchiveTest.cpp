// moravel-cli archive as a site's engineer uses it, on both engines: cards imported over months, a
// summary, a report and its proof from the archive, a card given back, a conflict, two imports at
// once, and the addresses it refuses.
#include "ArchiveBackends.h"
#include "CliRun.h"
#include "SampleCard.h"
#include "TestSupport.h"
#include "Volumes.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

using moravel::test::cli;
using moravel::test::TestArchive;

namespace {

class CliArchive : public moravel::test::ArchiveEngineTest {
protected:
    QString path(const QString& name) const { return tmp.filePath(name); }
    // A card of the days from `first` to `last` of the sample card (1 is 2024-04-01), also copied into
    // the folder `union` that holds every day imported.
    QString card(const QString& name, int first, int last) const {
        copyDays(path(name), first, last);
        copyDays(path(QStringLiteral("union")), first, last);
        return path(name);
    }
    moravel::test::CliResult run(QStringList args) const {
        args << QStringLiteral("--archive") << archive->location();
        return cli(args);
    }

    const QString site = QStringLiteral("中央区立体駐車場新築工事 東京都中央区日本橋１丁目 敷地境界東側");
};

TEST_P(CliArchive, CardsOfMonthsAreImportedReportedProvenAndGivenBack) {
    const QString a = card(QStringLiteral("a"), 1, 4);
    auto c = run({"archive", "import", a});
    ASSERT_EQ(c.code, 0) << c.err.toStdString();
    const QString name = c.out.section(u'\n', 0, 0);
    EXPECT_TRUE(name.startsWith(QLatin1String("archive: "))) << c.out.toStdString();
    EXPECT_FALSE(name.contains(QLatin1String("password")));
    EXPECT_EQ(c.out, name + QStringLiteral("\nsite: %1 (new)\nnew days (4): 20240401-20240404\n").arg(site));
    EXPECT_EQ(c.err, QString());

    c = run({"archive", "import", a});
    EXPECT_EQ(c.code, 0);
    EXPECT_EQ(c.out, name + QStringLiteral(
                                "\nsite: %1\nnothing new: every file of the card is in the archive already\n")
                                .arg(site));

    c = run({"archive", "import", card(QStringLiteral("b"), 3, 7)});
    EXPECT_EQ(c.out, name + QStringLiteral("\nsite: %1\nnew days (3): 20240405-20240407\nunchanged days (2): "
                                           "20240403-20240404\n")
                                .arg(site));
    c = run({"archive", "import", card(QStringLiteral("c"), 10, 12), "--quiet"});
    EXPECT_EQ(c.out,
              name + QStringLiteral("\nsite: %1\nnew days (3): 20240410-20240412\ndays missing before this "
                                    "card (2): 20240408-20240409\n")
                         .arg(site));

    c = run({"archive", "sites"});
    EXPECT_TRUE(c.out.startsWith(site + QStringLiteral("\t20240401\t20240412\t10\t3\t20")))
        << c.out.toStdString();

    // The archived site reads as the card of every day imported.
    for (const QStringList& command :
         {QStringList{"summary", "--period", "20240401", "20240412", "--format", "json"}, QStringList{"days"},
          QStringList{"events", "--day", "20240406", "--format", "csv"},
          QStringList{"levels", "--day", "20240406", "--step", "1h", "--format", "csv"}}) {
        QStringList fromArchive = command, fromCard = command;
        fromArchive.insert(1, QStringLiteral("archive:") + site);
        fromCard.insert(1, path(QStringLiteral("union")));
        const auto x = run(fromArchive), y = cli(fromCard);
        EXPECT_EQ(x.code, 0) << x.err.toStdString();
        EXPECT_EQ(x.out, y.out) << command.join(u' ').toStdString();
    }

    c = run({"check", QStringLiteral("archive:") + site});
    EXPECT_EQ(c.out, QStringLiteral(
                         "the card is sound: 10 measured days, MORVEL.TXT readable, kept in the archive\n"));
    // What only a card in its reader has is refused, never done on a copy.
    c = run({"capacity", QStringLiteral("archive:") + site});
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(c.err, QStringLiteral(
                         "moravel-cli: archive:%1: an archived site is on no card: capacity tells the room "
                         "left on a card in its reader\n")
                         .arg(site));
    c = run({"settings", QStringLiteral("archive:") + site, "--set", "site=x"});
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(c.err, QStringLiteral(
                         "moravel-cli: archive:%1: an archived site keeps its settings file as the card held "
                         "it: change the card's and import the card again\n")
                         .arg(site));
    c = run({"summary", "archive:no such site", "--day", "20240401"});
    EXPECT_EQ(c.code, 1);
    EXPECT_TRUE(c.err.endsWith(QStringLiteral(": the archive holds no site named \"no such site\"\n")))
        << c.err.toStdString();
    // In a Japanese console the archive's own words are Japanese too.
    c = cli({"summary", "archive:no such site", "--day", "20240401", "--archive", archive->location()},
            QStringLiteral("ja_JP.UTF-8"));
    EXPECT_EQ(c.code, 1);
    EXPECT_TRUE(c.err.endsWith(QStringLiteral(": アーカイブに「no such site」という現場はありません\n")))
        << c.err.toStdString();

    // A report from the archive, proven against it.
    const QString pdf = path(QStringLiteral("r.pdf"));
    c = run({"report", QStringLiteral("archive:") + site, pdf, "--day", "20240406", "--quiet"});
    ASSERT_EQ(c.code, 0) << c.err.toStdString();
    c = run({"verify", pdf, QStringLiteral("archive:") + site});
    EXPECT_EQ(c.code, 0) << c.out.toStdString() << c.err.toStdString();
    EXPECT_TRUE(c.out.endsWith(
        QStringLiteral(", archive:%1): every file as it read it, every page as it shows\n").arg(site)))
        << c.out.toStdString();
    EXPECT_TRUE(moravel::test::readBytes(pdf).contains(
        QStringLiteral("<moravel:Site>%1</moravel:Site>").arg(site).toUtf8()));

    // Given back byte for byte; never over what is there.
    const QString out = path(QStringLiteral("out"));
    c = run({"archive", "export", site, out, "--quiet"});
    ASSERT_EQ(c.code, 0) << c.err.toStdString();
    const QStringList names = QDir(path(QStringLiteral("union"))).entryList(QDir::Files);
    EXPECT_EQ(QDir(out).entryList(QDir::Files), names);
    for (const QString& f : names)
        EXPECT_EQ(moravel::test::readBytes(QDir(out).filePath(f)),
                  moravel::test::readBytes(QDir(path(QStringLiteral("union"))).filePath(f)))
            << f.toStdString();
    // A period's report made from a card reads the card's first day too: the archive gives that day
    // back to prove it.
    const QString fromCard = path(QStringLiteral("card.pdf"));
    c = run(
        {"report", path(QStringLiteral("union")), fromCard, "--period", "20240405", "20240407", "--quiet"});
    ASSERT_EQ(c.code, 0) << c.err.toStdString();
    c = run({"verify", fromCard, QStringLiteral("archive:") + site, "--quiet"});
    EXPECT_EQ(c.code, 0) << c.err.toStdString();
    // The card given back proves the report as the archive does.
    c = run({"verify", pdf, out, "--quiet"});
    EXPECT_EQ(c.code, 0) << c.err.toStdString();
    c = run({"archive", "export", site, out, "--quiet"});
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(c.err, QStringLiteral("moravel-cli: %1: the file exists (--overwrite replaces it)\n")
                         .arg(QDir::toNativeSeparators(QDir(out).filePath(QStringLiteral("20240401.LA")))));

    // A card with one level of the 6th changed: the day is a conflict, the archived one stands.
    const QString changed = path(QStringLiteral("changed"));
    QDir().mkpath(changed);
    QByteArray bytes =
        moravel::test::readBytes(QDir(path(QStringLiteral("all"))).filePath(QStringLiteral("20240406.LVC")));
    bytes.replace(bytes.indexOf("2024/04/06 09:00,") + 17, 4, "99.9");
    moravel::test::writeBytes(QDir(changed).filePath(QStringLiteral("20240406.LVC")), bytes);
    QFile::copy(QDir(path(QStringLiteral("all"))).filePath(QStringLiteral("20240406.LAC")),
                QDir(changed).filePath(QStringLiteral("20240406.LAC")));
    c = run({"archive", "import", changed, "--site", site});
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(c.out, name + QStringLiteral("\nsite: %1\nconflicting days (1): 20240406\n").arg(site));
    EXPECT_EQ(c.err,
              QStringLiteral("moravel-cli: the conflicting days differ from the archived ones: both versions "
                             "are kept and the older one stands (archive conflicts shows them, archive "
                             "resolve chooses)\n"));
    c = run({"archive", "conflicts", site});
    const QStringList lines = c.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << c.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("20240406\t20240406.LVC\tolder\t")));
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("20240406\t20240406.LVC\tnewer\t")));
    c = run({"archive", "resolve", site, "20240406", "--keep", "newest"});
    EXPECT_EQ(c.code, 2);
    c = run({"archive", "resolve", site, "20240406", "--keep", "newer"});
    EXPECT_EQ(c.code, 0) << c.err.toStdString();
    c = run({"archive", "days", site, "--from", "20240406", "--to", "20240406"});
    EXPECT_EQ(c.out, QStringLiteral("20240406\tSV\t288\tSV\t\n"));
}

TEST_P(CliArchive, TwoImportsAtOnceStoreEveryFileOnce) {
    const QString a = card(QStringLiteral("a"), 1, 6), b = card(QStringLiteral("b"), 4, 9);
    QProcess first, second, third;
    QList<QProcess*> runs = {&first, &second, &third};
    const QStringList cards = {a, a, b};
    for (int i = 0; i < runs.size(); ++i)
        runs[i]->start(QStringLiteral(MORAVEL_CLI),
                       {"archive", "import", cards[i], "--archive", archive->location()});
    for (QProcess* p : runs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    auto store = archive->open();
    EXPECT_EQ(store->sites().size(), 1);
    EXPECT_EQ(store->sites()[0].days, 9);
    EXPECT_EQ(store->database().query(QStringLiteral("SELECT count(*) FROM files"))[0][0].toLongLong(),
              9 * 4 + 1);
    EXPECT_EQ(store->database().query(QStringLiteral("SELECT count(*) FROM imports"))[0][0].toLongLong(), 2);
}

TEST_P(CliArchive, APeriodOfAnArchivedSiteMayBeLongerThanACardsMonth) {
    moravel::tools::SampleCardOptions options;
    options.days = 35;
    options.start = QDate(2024, 4, 1);
    options.raw = false;
    const QString card = path(QStringLiteral("long"));
    moravel::tools::writeSampleCard(card, options);
    ASSERT_EQ(run({"archive", "import", card, "--site", "long"}).code, 0);
    const QStringList period = {"--period", "20240401", "20240505"};
    auto c = cli(QStringList{"summary", card} + period);
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(c.err,
              QStringLiteral(
                  "moravel-cli: --period 20240401 20240505: 35 measured days; a period holds at most 31\n"));
    c = run(QStringList{"summary", "archive:long", "--format", "json"} + period);
    ASSERT_EQ(c.code, 0) << c.err.toStdString();
    const QJsonObject summary = QJsonDocument::fromJson(c.out.toUtf8()).object();
    const QJsonArray days = summary["channels"].toObject()["V"].toObject()["days"].toArray();
    ASSERT_EQ(days.size(), 35);
    EXPECT_EQ(days.first().toObject()["date"].toString(), u"2024-04-01");
    EXPECT_EQ(days.last().toObject()["date"].toString(), u"2024-05-05");
    // So the raw seconds, day after day (this card has none: each day says so, and the run fails).
    c = run(QStringList{"levels", "archive:long", "--format", "json"} + period);
    EXPECT_EQ(c.code, 1);
    const QJsonArray levelDays = QJsonDocument::fromJson(c.out.toUtf8()).object()["days"].toArray();
    ASSERT_EQ(levelDays.size(), 35);
    EXPECT_EQ(levelDays.last().toObject()["channels"].toObject()["S"].toObject()["reason"].toString(),
              u"20240505.LA がありません。");
    // The period CSV has a row for each of the 35 days: those the card gives for its first 31 days
    // and for the 4 after them, under the whole period's heading.
    auto lines = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return f.readAll().split('\n');
    };
    const QString periodFile = QStringLiteral("/2024年04月01日_2024年05月05日.CSV");
    c = run(
        QStringList{"csv", "archive:long", path(QStringLiteral("csv")), "--from", "08:00", "--to", "18:00"} +
        period);
    ASSERT_EQ(c.code, 0) << c.err.toStdString();
    EXPECT_EQ(c.out, QDir::toNativeSeparators(path(QStringLiteral("csv")) + periodFile) + u'\n');
    for (const auto& [first, last] : {std::pair{"20240401", "20240501"}, std::pair{"20240502", "20240505"}})
        ASSERT_EQ(cli({"csv", card, path(QLatin1String(first)), "--period", first, last, "--from", "08:00",
                       "--to", "18:00", "--quiet"})
                      .code,
                  0);
    QList<QByteArray> expected =
        lines(path(QStringLiteral("20240401")) + QStringLiteral("/2024年04月01日_2024年05月01日.CSV"));
    const QList<QByteArray> after =
        lines(path(QStringLiteral("20240502")) + QStringLiteral("/2024年05月02日_2024年05月05日.CSV"));
    ASSERT_EQ(expected.size(), 17 + 31 + 1);
    ASSERT_EQ(after.size(), 17 + 4 + 1);
    expected[3] = moravel::platform::encodeCp932(QStringLiteral("測定期間,2024年04月01日~2024年05月05日\r"));
    expected = expected.mid(0, 17 + 31) + after.mid(17);
    EXPECT_EQ(lines(path(QStringLiteral("csv")) + periodFile), expected);
    // The days of a card's month are those the card gives.
    c = run(QStringList{"summary", "archive:long", "--format", "json", "--period", "20240410", "20240420"});
    EXPECT_EQ(c.out, cli({"summary", card, "--format", "json", "--period", "20240410", "20240420"}).out);
    // A period the wrong way round is the same usage error as on a card.
    c = run({"summary", "archive:long", "--period", "20240420", "20240410"});
    EXPECT_EQ(c.code, 2);
    EXPECT_EQ(c.err, cli({"summary", card, "--period", "20240420", "20240410"}).err);
    EXPECT_TRUE(
        c.err.startsWith(QLatin1String("moravel-cli: --period 20240420 20240410: the last day is before "
                                       "the first\n")))
        << c.err.toStdString();
    // A report of each day of the 35 is proven by the archive and by the card it gives back.
    const QString pdf = path(QStringLiteral("long.pdf"));
    c = run(QStringList{"report", "archive:long", pdf, "--each-day", "--quiet"} + period);
    ASSERT_EQ(c.code, 0) << c.err.toStdString();
    c = run({"verify", pdf, "archive:long", "--quiet"});
    EXPECT_EQ(c.code, 0) << c.err.toStdString();
    ASSERT_EQ(run({"archive", "export", "long", path(QStringLiteral("given")), "--quiet"}).code, 0);
    c = run({"verify", pdf, path(QStringLiteral("given")), "--quiet"});
    EXPECT_EQ(c.code, 0) << c.err.toStdString();
}

TEST_P(CliArchive, AnArchivedSiteIsReadWhereItIsWithoutAFolderToGiveItBackInto) {
    const QString a = card(QStringLiteral("a"), 1, 3);
    ASSERT_EQ(run({"archive", "import", a, "--quiet"}).code, 0);
    // No temporary folder to be had (a full or missing temporary disk): the site's files are read
    // from the archive as each is needed, and what they give is what the card gives.
    const QString none = path(QStringLiteral("no such folder"));
    const QMap<QString, QString> noTemporaryFolder{{"TMPDIR", none}, {"TMP", none}, {"TEMP", none}};
    const QString archived = QStringLiteral("archive:") + site;
    for (const QStringList& command :
         {QStringList{"events", "--day", "20240402", "--format", "csv"},
          QStringList{"levels", "--day", "20240402", "--step", "10min", "--format", "csv"},
          QStringList{"summary", "--period", "20240401", "20240403", "--maxima-rise", "6"}}) {
        QStringList fromArchive = command, fromCard = command;
        fromArchive.insert(1, archived);
        fromCard.insert(1, a);
        const auto x = cli(fromArchive + QStringList{"--archive", archive->location()}, QStringLiteral("C"),
                           noTemporaryFolder);
        EXPECT_EQ(x.code, 0) << x.err.toStdString();
        EXPECT_EQ(x.out, cli(fromCard).out) << command.join(u' ').toStdString();
    }
    const auto x = cli({"csv", archived, path(QStringLiteral("x")), "--day", "20240402", "--quiet",
                        "--archive", archive->location()},
                       QStringLiteral("C"), noTemporaryFolder);
    ASSERT_EQ(x.code, 0) << x.err.toStdString();
    ASSERT_EQ(cli({"csv", a, path(QStringLiteral("y")), "--day", "20240402", "--quiet"}).code, 0);
    const QStringList written = QDir(path(QStringLiteral("y"))).entryList(QDir::Files);
    EXPECT_EQ(written, QStringList({"20240402.csv", "20240402_LA.csv", "20240402_LAC.csv", "20240402_LV.csv",
                                    "20240402_LVC.csv"}));
    EXPECT_EQ(QDir(path(QStringLiteral("x"))).entryList(QDir::Files), written);
    for (const QString& name : written)
        EXPECT_EQ(moravel::test::readBytes(path(QStringLiteral("x/")) + name),
                  moravel::test::readBytes(path(QStringLiteral("y/")) + name))
            << name.toStdString();
}

TEST_P(CliArchive, ASummaryOfTheSiteIsJudgedFromWhatTheArchiveKeptWithoutGivingBackAFile) {
    const QString a = card(QStringLiteral("a"), 1, 12);
    ASSERT_EQ(run({"archive", "import", a, "--quiet"}).code, 0);
    const QString archived = QStringLiteral("archive:") + site;
    const QStringList options = {
        "--period",    "20240401", "20240412", "--noise-method", "maxima-90", "--vibration-method",
        "maxima-mean", "--from",   "08:00",    "--to",           "18:00"};
    QMap<QString, QString> fromCard;
    for (const char* format : {"json", "text"}) {
        fromCard[QLatin1String(format)] =
            cli(QStringList{"summary", a, "--format", QLatin1String(format)} + options).out;
        const auto c = run(QStringList{"summary", archived, "--format", QLatin1String(format)} + options);
        EXPECT_EQ(c.code, 0) << c.err.toStdString();
        EXPECT_EQ(c.out, fromCard[QLatin1String(format)]) << format;
    }
    // Every stored file made unreadable: the summary still answers, from the records alone.
    archive->open()->database().exec(QStringLiteral("UPDATE contents SET packed = ?"),
                                     {QByteArray("no longer a file")});
    for (const char* format : {"json", "text"}) {
        const auto c = run(QStringList{"summary", archived, "--format", QLatin1String(format)} + options);
        EXPECT_EQ(c.code, 0);
        EXPECT_EQ(c.err, QString());
        EXPECT_EQ(c.out, fromCard[QLatin1String(format)]) << format;
    }
    // What needs the files says so: the events, and maxima found with another rise.
    for (const QStringList& command :
         {QStringList{"events", archived, "--day", "20240405"},
          QStringList{"summary", archived, "--day", "20240405", "--maxima-rise", "5"}}) {
        const auto c = run(command);
        EXPECT_EQ(c.code, 1) << command.join(u' ').toStdString();
        EXPECT_TRUE(c.err.contains(QLatin1String(": the stored file ")) &&
                    c.err.contains(QLatin1String(" is damaged")))
            << c.err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CliArchive, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(CliArchive, TheMeasurementRecordIsSetShownCheckedAndKeptAsCsv) {
    ASSERT_EQ(run({"archive", "import", card(QStringLiteral("a"), 1, 4), "--site", "東棟"}).code, 0);
    // Without a record a summary warns of nothing.
    const auto before = run({"summary", "archive:東棟", "--period", "20240401", "20240404"});
    EXPECT_EQ(before.code, 0);
    EXPECT_EQ(before.err, QString());
    auto c = run({"archive", "record", "東棟", "instrument_model=NL-00", "verification_expiry=20240402",
                  "height=1.2"});
    EXPECT_EQ(c.code, 0) << c.err.toStdString();
    EXPECT_EQ(c.out, QStringLiteral("3 value(s) changed\n"));
    c = run({"archive", "record", "東棟", "--day", "20240401", "weather=晴れ", "work=掘削, 2台"});
    EXPECT_EQ(c.out, QStringLiteral("2 value(s) changed\n"));
    c = run({"archive", "record", "東棟", "--calibration", "20240403", "reading=94.1", "by=山田"});
    EXPECT_EQ(c.code, 0) << c.err.toStdString();
    c = run({"archive", "record", "東棟"});
    EXPECT_EQ(c.out, QStringLiteral("site\t\tinstrument_model\tNL-00\n"
                                    "site\t\tverification_expiry\t20240402\n"
                                    "site\t\theight\t1.2\n"
                                    "calibration\t20240403\treading\t94.1\n"
                                    "calibration\t20240403\tby\t山田\n"
                                    "day\t20240401\tweather\t晴れ\n"
                                    "day\t20240401\twork\t掘削, 2台\n"));
    c = run({"archive", "record", "東棟", "--check", "--from", "20240401", "--to", "20240404"});
    EXPECT_EQ(c.out, QStringLiteral("measured after the verification expired on 20240402: 20240403-20240404\n"
                                    "measured without any weather: 20240402-20240404\n"));
    // A summary of the archived site warns the same, its table as before.
    c = run({"summary", "archive:東棟", "--period", "20240401", "20240404"});
    EXPECT_EQ(c.code, 0);
    EXPECT_EQ(c.out, before.out);
    EXPECT_EQ(c.err, QStringLiteral("moravel-cli: measured after the verification expired on 20240402: "
                                    "20240403-20240404\n"
                                    "moravel-cli: measured without any weather: 20240402-20240404\n"));
    c = run({"archive", "record", "東棟", "--check", "--from", "20240401", "--to", "20240402"});
    EXPECT_EQ(c.out, QStringLiteral("no calibration check from 20240401 to 20240402\n"
                                    "measured without any weather: 20240402\n"));

    // Out as CSV, edited in a spreadsheet, back in; the file is not overwritten.
    const QString csv = path(QStringLiteral("weather.csv"));
    c = run(
        {"archive", "record", "東棟", "--export", csv, "--from", "20240401", "--to", "20240402", "--quiet"});
    EXPECT_EQ(c.code, 0) << c.err.toStdString();
    EXPECT_EQ(moravel::test::readBytes(csv),
              QStringLiteral("\xFEFF日付,天気,風向,風速,気温,湿度,気圧,作業内容,備考\r\n"
                             "2024/04/01,晴れ,,,,,,\"掘削, 2台\",\r\n2024/04/02,,,,,,,,\r\n")
                  .toUtf8());
    EXPECT_EQ(run({"archive", "record", "東棟", "--export", csv}).code, 1);
    moravel::test::writeBytes(csv, QStringLiteral("日付,天気,気温\r\n2024/04/02,曇り,8.5\r\n").toUtf8());
    c = run({"archive", "record", "東棟", "--import", csv});
    EXPECT_EQ(c.out, QStringLiteral("2 value(s) changed\n"));
    c = run({"archive", "record", "東棟", "--history"});
    const QStringList history = c.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(history.size(), 9) << c.out.toStdString();
    EXPECT_TRUE(history[8].endsWith(QStringLiteral("\tday\t20240402\ttemperature\t8.5")))
        << c.out.toStdString();

    // Mistakes are usage errors that change nothing.
    for (const QStringList& wrong :
         {QStringList{"archive", "record", "東棟", "height=1,2"},
          QStringList{"archive", "record", "東棟", "height"},
          QStringList{"archive", "record", "東棟", "--day", "20240401"},
          QStringList{"archive", "record", "東棟", "--day", "20240401", "--calibration", "20240401", "by=x"},
          QStringList{"archive", "record", "東棟", "--history", "--check"},
          QStringList{"archive", "record", "東棟", "--check"}}) {
        c = run(wrong);
        EXPECT_EQ(c.code, 2) << wrong.join(u' ').toStdString() << c.err.toStdString();
    }
    EXPECT_EQ(run({"archive", "record", "東棟", "--history"}).out.count(u'\n'), 9);
    moravel::test::writeBytes(csv, QStringLiteral("日付,気温\r\n2024/04/02,暖かい\r\n").toUtf8());
    c = run({"archive", "record", "東棟", "--import", csv});
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(c.err.section(u'\n', 0, 0),
              QStringLiteral("moravel-cli: %1: line 2: 気温: \"暖かい\" is no number (as 12, -3.5 or 1013.2)")
                  .arg(QDir::toNativeSeparators(csv)));
    EXPECT_EQ(run({"archive", "record", "西棟"}).code, 1);
    if (QLatin1String(GetParam()) != QLatin1String("postgresql"))
        return;
    // The reader reads the record and cannot change it.
    const auto read = cli({"archive", "record", "東棟", "--archive", archive->readerLocation()});
    EXPECT_EQ(read.code, 0) << read.err.toStdString();
    EXPECT_TRUE(read.out.startsWith(QStringLiteral("site\t\tinstrument_model\tNL-00\n")));
    const auto refused =
        cli({"archive", "record", "東棟", "height=2", "--archive", archive->readerLocation()});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QLatin1String("permission denied"))) << refused.err.toStdString();
}

TEST_P(CliArchive, AChangeMadeWithoutTheUsersVariablesIsKeptAsItsAccount) {
    if (moravel::test::onWindows())
        GTEST_SKIP() << "Windows always sets USERNAME";
    ASSERT_EQ(run({"archive", "import", card(QStringLiteral("a"), 1, 1), "--site", "東棟"}).code, 0);
    QString account;
    ASSERT_TRUE(moravel::test::runCommand("id", {"-un"}, &account));
    auto c = cli({"archive", "record", "東棟", "height=1.2", "--archive", archive->location()},
                 QStringLiteral("C"), {{"USER", ""}, {"USERNAME", ""}, {"LOGNAME", ""}});
    ASSERT_EQ(c.code, 0) << c.err.toStdString();
    c = run({"archive", "record", "東棟", "--history"});
    EXPECT_EQ(c.out.section(u'\t', 1, 1), account.trimmed()) << c.out.toStdString();
}

TEST_P(CliArchive, ThePeriodReportShowsTheRecordBesideTheLevelsAndTheArchiveProvesIt) {
    // The card read at noon of the 4th.
    const QString early = card(QStringLiteral("early"), 1, 4);
    for (const char* ext : {".LAC", ".LVC", ".LA", ".LV"}) {
        const QString file = QDir(early).filePath(QStringLiteral("20240404") + QLatin1String(ext));
        const QByteArray bytes = moravel::test::readBytes(file);
        moravel::test::writeBytes(file, bytes.left(bytes.indexOf("2024/04/04 12:00")));
    }
    ASSERT_EQ(run({"archive", "import", early, "--site", "東棟"}).code, 0);
    for (const QStringList& change :
         {QStringList{"instrument_kind=普通騒音計", "instrument_model=NL-00", "verification_expiry=20240403",
                      "height=1.2"},
          QStringList{"--calibration", "20240402", "reference=94.0", "reading=94.1", "by=山田"},
          QStringList{"--day", "20240401", "weather=晴れ", "temperature=12.5", "work=掘削 バックホウ2台"},
          QStringList{"--day", "20240402", "weather=曇り"}, QStringList{"--day", "20240403", "weather=雨"}}) {
        const auto c = run(QStringList{"archive", "record", "東棟"} + change);
        ASSERT_EQ(c.code, 0) << c.err.toStdString();
    }
    const QString pdf = path(QStringLiteral("period.pdf"));
    auto c = run({"report", "archive:東棟", pdf, "--record", "--period", "20240401", "20240404",
                  "--noise-method", "maxima-mean", "--quiet"});
    ASSERT_EQ(c.code, 0) << c.err.toStdString();
    EXPECT_EQ(c.err, QString());

    c = run({"verify", pdf, "archive:東棟"});
    EXPECT_EQ(c.code, 0) << c.err.toStdString();
    EXPECT_TRUE(c.out.contains(QStringLiteral("\nmeasurement record: as the report shows it\n")))
        << c.out.toStdString();
    EXPECT_TRUE(c.out.endsWith(QStringLiteral("every file as it read it, every page as it shows\n")));
    // A value of the record changed since: verify names it; set back, the report is proven again.
    ASSERT_EQ(run({"archive", "record", "東棟", "--day", "20240402", "weather=雨"}).code, 0);
    c = run({"verify", pdf, "archive:東棟", "--quiet"});
    EXPECT_EQ(c.code, 1);
    EXPECT_TRUE(c.err.endsWith(QStringLiteral(
        "was made from: measurement record, day 20240402 weather: \"曇り\" in the report, \"雨\" now\n")))
        << c.err.toStdString();
    ASSERT_EQ(run({"archive", "record", "東棟", "--day", "20240402", "weather=曇り"}).code, 0);
    EXPECT_EQ(run({"verify", pdf, "archive:東棟", "--quiet"}).code, 0);

    // Usage: an archived site, a period and a PDF; no page options of the day report.
    for (const QStringList& wrong :
         {QStringList{"report", path(QStringLiteral("early")), path(QStringLiteral("x.pdf")), "--record",
                      "--period", "20240401", "20240404"},
          QStringList{"report", "archive:東棟", path(QStringLiteral("x.pdf")), "--record", "--day",
                      "20240401"},
          QStringList{"report", "archive:東棟", path(QStringLiteral("x.png")), "--record", "--period",
                      "20240401", "20240404"},
          QStringList{"report", "archive:東棟", path(QStringLiteral("x.pdf")), "--record", "--period",
                      "20240401", "20240404", "--kind", "table"}})
        EXPECT_EQ(run(wrong).code, 2) << wrong.join(u' ').toStdString();

    if (!moravel::test::onWindows()) {
        QString info, text;
        ASSERT_TRUE(moravel::test::runCommand("pdfinfo", {pdf}, &info));
        const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)\\n").match(info);
        ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
        const int count = pages.captured(1).toInt();
        // The cover, April, the days' record, the year, then the exceeded days on as many pages as
        // their runs and events take.
        const QStringList firsts{"騒音・振動 期間報告書", "2024年4月", "日々の測定記録", "年間の判定 2024年",
                                 "基準値を超えた区間とイベント"};
        ASSERT_GE(count, 5);
        for (int page = 1; page <= count; ++page) {
            ASSERT_TRUE(moravel::test::runCommand(
                "pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"},
                &text));
            EXPECT_TRUE(
                text.simplified().startsWith(page <= 5 ? firsts[page - 1] : QStringLiteral("騒音 2024/04/")))
                << page << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("%1 / %2").arg(page).arg(count))) << page;
        }
        ASSERT_TRUE(moravel::test::runCommand("pdftotext", {"-layout", pdf, "-"}, &text));
        // The font draws the wave dash and the fullwidth tilde alike; the text may give either.
        const QString all = text.simplified().replace(QChar(0x301C), QChar(0xFF5E));
        for (const char* shown :
             {"現場：東棟", "測定期間：2024/04/01～2024/04/04（4日、うち測定日 4日）", "型式 NL-00",
              "測定器の種類 普通騒音計", "検定有効期限 2024/04/03", "地上高 1.2 m", "製造者 －",
              "2024/04/02 94.0 94.1 山田",
              "最大値の平均：最大値がおおむね一定の間欠騒音（騒音規制法、変動ごとの最大値の平均）",
              "統計値（L10）：不規則かつ大幅に変動する振動（振動規制法、80%レンジの上端値）",
              "※検定の有効期限（2024/04/03）を過ぎて測定した日：2024/04/04",
              "※天気の記録がない測定日：2024/04/04", "2024/04/01(月) 晴れ 12.5 掘削 バックホウ2台"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("校正確認はありません")));
        // Each day's row of the month against what summary gives of the archive: coverage, the
        // highest judged value, the highest Lmax, the entries above the reference.
        auto days = [&](const QString& channel, const char* method) {
            const auto s = run({"summary", "archive:東棟", "--period", "20240401", "20240404",
                                "--noise-method", method, "--format", "json"});
            return QJsonDocument::fromJson(s.out.toUtf8())
                .object()["channels"]
                .toObject()[channel]
                .toObject()["days"]
                .toArray();
        };
        const QJsonArray judged = days(QStringLiteral("S"), "maxima-mean");
        const QJsonArray lmax = days(QStringLiteral("S"), "lmax");
        ASSERT_EQ(judged.size(), 4);
        const QStringList lines = text.split(u'\n');
        for (int d = 0; d < 4; ++d) {
            const QJsonObject day = judged[d].toObject();
            const QString date = day["date"].toString().replace(u'-', u'/');
            QStringList row;
            for (const QString& line : lines)
                if (line.trimmed().startsWith(date + u'(')) {
                    row = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
                    break; // the noise table comes first
                }
            ASSERT_GE(row.size(), 10) << date.toStdString() << "\n" << text.toStdString();
            EXPECT_EQ(row[1], QStringLiteral("○"));
            EXPECT_EQ(row[2], QString::number(day["reference"].toInt()));
            EXPECT_EQ(row[3],
                      QString::number(std::round(1000.0 * day["valid"].toInt() / day["entries"].toInt()) / 10,
                                      'f', 1) +
                          u'%');
            EXPECT_EQ(row[4], QString::number(day["max"].toDouble(), 'f', 1)) << date.toStdString();
            EXPECT_EQ(row[5], QString::number(lmax[d].toObject()["max"].toDouble(), 'f', 1));
            EXPECT_EQ(row[6], QString::number(day["exceeded_entries"].toInt()));
        }
        EXPECT_TRUE(all.contains(QStringLiteral("基準値を超えた区間とイベント 騒音 2024/04/01(月) ")));
    }

    // A period may begin before the site's first measured day, as a report of a month does: those
    // days are not recorded. One without any measured day is refused.
    const QString march = path(QStringLiteral("march.pdf"));
    c = run({"report", "archive:東棟", march, "--record", "--period", "20240330", "20240402", "--quiet"});
    ASSERT_EQ(c.code, 0) << c.err.toStdString();
    EXPECT_EQ(run({"verify", march, "archive:東棟", "--quiet"}).code, 0);
    if (!moravel::test::onWindows()) {
        QString text;
        ASSERT_TRUE(moravel::test::runCommand("pdftotext", {"-l", "2", "-layout", march, "-"}, &text));
        const QString all = text.simplified().replace(QChar(0x301C), QChar(0xFF5E));
        EXPECT_TRUE(all.contains(QStringLiteral("測定期間：2024/03/30～2024/04/02（4日、うち測定日 2日）")));
        EXPECT_TRUE(all.contains(QStringLiteral("2024年3月 騒音 Ｓ 判定：統計値（L05） dB(A)")));
        EXPECT_TRUE(all.contains(QStringLiteral("2024/03/31(日) － － 0.0% － － － － － －")))
            << text.toStdString();
    }
    c = run({"report", "archive:東棟", path(QStringLiteral("none.pdf")), "--record", "--period", "20230101",
             "20230131"});
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(c.err, QStringLiteral(
                         "moravel-cli: --period 20230101 20230131: the site has no measured day in it\n"));

    // A stored day changed since: the card read again later that day supersedes the 4th.
    ASSERT_EQ(run({"archive", "import", card(QStringLiteral("late"), 1, 4), "--site", "東棟"}).code, 0);
    c = run({"verify", pdf, "archive:東棟", "--quiet"});
    EXPECT_EQ(c.code, 1);
    EXPECT_TRUE(
        c.err.endsWith(QStringLiteral("was made from: 20240404.LA: changed since the report was made\n")))
        << c.err.toStdString();
}

TEST(CliArchiveAddress, APasswordInTheAddressIsAUsageErrorAndAReaderCannotImport) {
    const QString said = QStringLiteral(
        "moravel-cli: --archive: the address holds a password, which every user of this computer could read "
        "in the "
        "list of processes: keep it in ~/.pgpass, in the file PGPASSFILE names, or in a service file\n");
    for (const char* address : {"postgresql://moravel:secret@localhost/archive",
                                "postgresql://localhost/archive?password=secret&sslmode=require"}) {
        const auto c = cli({"archive", "sites", "--archive", address});
        EXPECT_EQ(c.code, 2) << address;
        EXPECT_EQ(c.err.section(u'\n', 0, 0) + u'\n', said) << address;
    }
    if (!moravel::test::requirePostgres())
        return;
    QTemporaryDir tmp;
    moravel::tools::SampleCardOptions options;
    options.days = 1;
    moravel::tools::writeSampleCard(tmp.path(), options);
    TestArchive archive(QStringLiteral("postgresql"));
    EXPECT_EQ(cli({"archive", "init", "--archive", archive.location()}).code, 0);
    const auto c = cli({"archive", "import", tmp.path(), "--archive", archive.readerLocation()});
    EXPECT_EQ(c.code, 1);
    EXPECT_TRUE(c.err.contains(QLatin1String("permission denied for table sites"))) << c.err.toStdString();
    EXPECT_EQ(cli({"archive", "sites", "--archive", archive.readerLocation()}).out, QString());
}

} // namespace
