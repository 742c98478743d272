// The archive on both engines: what an import keeps and says, what it gives back, and what it
// refuses.
#include "ArchiveBackends.h"
#include "SampleCard.h"
#include "TestSupport.h"
#include "Volumes.h"
#include "archive/Packing.h"
#include "archive/Records.h"
#include "data/Loading.h"
#include "platform/Files.h"
#include "platform/TextFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>

using moravel::archive::Archive;
using moravel::archive::ArchiveError;
using moravel::archive::ImportReport;
using moravel::test::TestArchive;

namespace {

// Every field of two records, the levels bit for bit.
void expectSame(const moravel::data::DayRecord& a, const moravel::data::DayRecord& b) {
    EXPECT_EQ(a.stem, b.stem);
    for (const auto& [x, y] : {std::pair{&a.s, &b.s}, std::pair{&a.v, &b.v}}) {
        EXPECT_EQ(x->file, y->file);
        EXPECT_EQ(x->week, y->week);
        EXPECT_EQ(x->reference, y->reference);
        EXPECT_EQ(x->referenceLine, y->referenceLine);
        // memcmp compares bit patterns, so a NaN matches the same NaN and -0.0 differs from 0.0;
        // == would get both of these the other way round.
        EXPECT_EQ(std::memcmp(&x->values, &y->values, sizeof x->values), 0) << a.stem.toStdString();
        // The ASSERT ends this call before the loop can read past the shorter list.
        ASSERT_EQ(x->broken.size(), y->broken.size());
        for (qsizetype i = 0; i < x->broken.size(); ++i) {
            EXPECT_EQ(x->broken[i].slot, y->broken[i].slot);
            EXPECT_EQ(x->broken[i].stat, y->broken[i].stat);
            EXPECT_EQ(x->broken[i].text, y->broken[i].text);
        }
        EXPECT_EQ(x->events, y->events);
        ASSERT_EQ(x->maxima.has_value(), y->maxima.has_value());
        if (x->maxima) {
            EXPECT_EQ(std::memcmp(&x->maxima->mean, &y->maxima->mean, sizeof x->maxima->mean), 0);
            EXPECT_EQ(std::memcmp(&x->maxima->upper, &y->maxima->upper, sizeof x->maxima->upper), 0);
        }
        EXPECT_EQ(x->rawError, y->rawError);
    }
}

// Each test starts with the base SetUp's twelve-day card in all() and an empty archive of its
// engine.
class ArchiveEngines : public moravel::test::ArchiveEngineTest {
protected:
    // A card holding the days from `first` to `last` of the sample card (1 is 2024-04-01) and its
    // settings file.
    QString card(const QString& name, int first, int last) const {
        copyDays(tmp.filePath(name), first, last);
        return tmp.filePath(name);
    }
    // days(3, 4) gives {"20240403", "20240404"}: the stems of those April days, in order.
    static QStringList days(int first, int last) {
        QStringList list;
        for (int d = first; d <= last; ++d)
            list.append(QStringLiteral("202404%1").arg(d, 2, 10, QLatin1Char('0')));
        return list;
    }
    // Every file the archive gives back for a site, by name.
    static QMap<QString, QByteArray> given(Archive& a, const QString& site) {
        QMap<QString, QByteArray> files;
        // If a name is handed over twice, the map keeps the last bytes.
        a.files(site, {}, {}, [&](const QString& name, const QByteArray& bytes) { files[name] = bytes; });
        return files;
    }
    static QMap<QString, QByteArray> folder(const QStringList& dirs) {
        QMap<QString, QByteArray> files;
        // Overlapping cards share names, but their files are all copies from all(), so it does not
        // matter which one a name keeps.
        for (const QString& dir : dirs)
            for (const QString& f : QDir(dir).entryList(QDir::Files))
                files[f] = moravel::test::readBytes(QDir(dir).filePath(f));
        return files;
    }
    static qlonglong count(Archive& a, const QString& sql, const QList<QVariant>& parameters = {}) {
        // Returns the first column of the first row; the queries passed here each yield a single
        // count or version.
        return a.database().query(sql, parameters).value(0).value(0).toLongLong();
    }

    // A day's record as loading the folder's files gives it, its maxima and events included.
    static moravel::data::DayRecord loaded(const QString& dir, const QString& day) {
        // A one-day catalogue chosen at index 0 makes loadDay read exactly that day from the
        // folder.
        moravel::data::Selection s;
        s.card = moravel::platform::withSeparator(dir);
        s.catalogue = {day};
        s.day = 0;
        moravel::data::LoadResult r = moravel::data::loadDay(s, {});
        EXPECT_TRUE(r.ok && r.days.size() == 1) << day.toStdString();
        moravel::data::DayRecord record = r.days.value(0);
        // The events come from the day's raw files and are added to the record separately.
        moravel::data::addEvents(record, moravel::data::loadRawDay(s.card, day));
        return record;
    }
    // The archive's records of a period, each against the one the folder's files give.
    static void expectKept(Archive& a, const QString& site, const QString& first, const QString& last,
                           const QStringList& dirs) {
        const auto kept = a.dayRecords(site, first, last, moravel::data::DefaultMaximaRise);
        ASSERT_TRUE(kept.has_value()) << first.toStdString();
        // dirs[i] names the folder whose files the i-th kept record must match, so there is one
        // entry per kept day.
        ASSERT_EQ(kept->size(), dirs.size());
        for (qsizetype i = 0; i < dirs.size(); ++i)
            expectSame((*kept)[i], loaded(dirs[i], (*kept)[i].stem));
    }

    // The site name holds a quote and SQL, so every statement that takes it must pass it as data
    // for the tests to find the site again.
    const QString site = QStringLiteral("第二工区 'east'; DROP TABLE sites;--");
};

TEST_P(ArchiveEngines, ThreeCardsOfOneSiteMakeItsDaysAndGiveBackEveryFileByteForByte) {
    const QString a = card(QStringLiteral("a"), 1, 4), b = card(QStringLiteral("b"), 3, 7),
                  c = card(QStringLiteral("c"), 10, 12);
    auto store = archive->open();
    const ImportReport first = store->importCard(a, site, QStringLiteral("1.0"));
    EXPECT_TRUE(first.siteCreated);
    EXPECT_EQ(first.newDays, days(1, 4));
    EXPECT_TRUE(first.missingDays.isEmpty());

    // The same card again: nothing is added, not even a record of the import.
    const ImportReport again = store->importCard(a, site, QStringLiteral("1.0"));
    EXPECT_TRUE(again.newDays.isEmpty());
    EXPECT_EQ(again.unchangedDays, days(1, 4));
    // Two imports of a leave one row in imports, because the repeat left no trace.
    EXPECT_EQ(count(*store, QStringLiteral("SELECT count(*) FROM imports")), 1);

    const ImportReport second = store->importCard(b, site, QStringLiteral("1.0"));
    // b holds the 3rd to the 7th, and the 3rd and the 4th are already kept with the same files.
    EXPECT_EQ(second.newDays, days(5, 7));
    EXPECT_EQ(second.unchangedDays, days(3, 4));
    EXPECT_TRUE(second.conflictDays.isEmpty());
    const ImportReport third = store->importCard(c, site, QStringLiteral("1.0"));
    EXPECT_EQ(third.newDays, days(10, 12));
    // c starts at the 10th, so the 8th and the 9th, which lie between the last kept day and the
    // card's first, are named as missing.
    EXPECT_EQ(third.missingDays, days(8, 9));

    const auto sites = store->sites();
    ASSERT_EQ(sites.size(), 1);
    EXPECT_EQ(sites[0].name, site);
    EXPECT_EQ(sites[0].firstDay, u"20240401");
    EXPECT_EQ(sites[0].lastDay, u"20240412");
    // Ten days: the 1st to the 7th and the 10th to the 12th.
    EXPECT_EQ(sites[0].days, 10);
    EXPECT_EQ(sites[0].cards, 3);

    // Every file of the three cards, once each, as the cards hold them; each stored once.
    EXPECT_EQ(given(*store, site), folder({a, b, c}));
    // Ten days of four files each (.LAC, .LVC, .LA, .LV), plus the settings file; its copies on
    // the three cards are the same bytes, so it is stored once.
    EXPECT_EQ(count(*store, QStringLiteral("SELECT count(*) FROM contents")), 10 * 4 + 1);

    // Per day: both channels, their raw files, and an entry a data row of the day files.
    const auto states = store->days(site, QStringLiteral("20240406"), QStringLiteral("20240410"));
    ASSERT_EQ(states.size(), 3);
    EXPECT_EQ(states[0].day, u"20240406");
    EXPECT_EQ(states[2].day, u"20240410");
    for (const auto& d : states) {
        EXPECT_EQ(d.channels, (QStringList{"S", "V"}));
        EXPECT_EQ(d.raw, (QStringList{"S", "V"}));
        int rows = 0;
        for (const char* ext : {".LAC", ".LVC"})
            for (const QString& line : moravel::platform::readLines(QDir(all()).filePath(d.day + ext)))
                rows += line.startsWith(QLatin1String("2024/04/")) ? 1 : 0;
        // entries is the number of data rows in both day files, counted by their "2024/04/"
        // prefix.
        EXPECT_EQ(d.entries, rows) << d.day.toStdString();
        EXPECT_TRUE(d.damaged.isEmpty());
    }
}

TEST_P(ArchiveEngines, AGrownDaySupersedesAndAChangedDayIsAConflictKeptBothWays) {
    const QString early = card(QStringLiteral("early"), 1, 2);
    // The card read at noon of the 2nd: its files end there.
    for (const char* ext : {".LAC", ".LVC", ".LA", ".LV"}) {
        const QString path = QDir(early).filePath(QStringLiteral("20240402") + QLatin1String(ext));
        const QByteArray bytes = moravel::test::readBytes(path);
        // Everything before the 12:00 row is kept, so each file of the 2nd ends at 11:50.
        moravel::test::writeBytes(path, bytes.left(bytes.indexOf("2024/04/02 12:00")));
    }
    auto store = archive->open();
    store->importCard(early, site, QStringLiteral("1.0"));
    // late holds the whole 1st to the 3rd. The 2nd has the same rows as before plus more, so it
    // grows rather than conflicting.
    const ImportReport grown =
        store->importCard(card(QStringLiteral("late"), 1, 3), site, QStringLiteral("1.0"));
    EXPECT_EQ(grown.grownDays, QStringList{"20240402"});
    EXPECT_EQ(grown.newDays, QStringList{"20240403"});
    EXPECT_EQ(grown.unchangedDays, QStringList{"20240401"});
    // The records follow the day that grew: those of the later card.
    expectKept(*store, site, QStringLiteral("20240401"), QStringLiteral("20240403"),
               QStringList(3, tmp.filePath(QStringLiteral("late"))));
    const QString lac2 = QDir(all()).filePath(QStringLiteral("20240402.LAC"));
    EXPECT_EQ(given(*store, site).value(QStringLiteral("20240402.LAC")), moravel::test::readBytes(lac2));
    // The morning's file stays stored.
    EXPECT_EQ(count(*store, QStringLiteral("SELECT count(*) FROM files WHERE name = ? AND state = 'older'"),
                    {QStringLiteral("20240402.LAC")}),
              1);

    // Another card with one level of the 3rd changed.
    const QString changed = card(QStringLiteral("changed"), 3, 3);
    const QString lac3 = QDir(changed).filePath(QStringLiteral("20240403.LAC"));
    QByteArray bytes = moravel::test::readBytes(lac3);
    // 17 is the length of "2024/04/03 10:00,", so the five characters replaced are the first level
    // of the 10:00 row.
    const qsizetype at = bytes.indexOf("2024/04/03 10:00,") + 17;
    bytes.replace(at, 5, "099.9");
    moravel::test::writeBytes(lac3, bytes);
    const ImportReport conflict = store->importCard(changed, site, QStringLiteral("1.0"));
    EXPECT_EQ(conflict.conflictDays, QStringList{"20240403"});
    const QByteArray original =
        moravel::test::readBytes(QDir(all()).filePath(QStringLiteral("20240403.LAC")));
    // The first version stays the one shown until the conflict is resolved.
    EXPECT_EQ(given(*store, site).value(QStringLiteral("20240403.LAC")), original);
    expectKept(*store, site, QStringLiteral("20240403"), QStringLiteral("20240403"), {all()});

    const auto conflicts = store->conflicts(site);
    ASSERT_EQ(conflicts.size(), 1);
    EXPECT_EQ(conflicts[0].day, u"20240403");
    ASSERT_EQ(conflicts[0].versions.size(), 2);
    auto sha = [](const QByteArray& b) {
        return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
    };
    EXPECT_EQ(conflicts[0].versions[0].sha256, sha(original));
    EXPECT_EQ(conflicts[0].versions[0].state, u"shown");
    EXPECT_EQ(conflicts[0].versions[1].sha256, sha(bytes));
    EXPECT_EQ(conflicts[0].versions[1].state, u"conflict");
    EXPECT_EQ(conflicts[0].versions[1].source, QDir::toNativeSeparators(changed));
    ASSERT_TRUE(conflicts[0].versions[1].figures);
    // 144 ten-minute entries fill the day, and the last one is at 23:50.
    EXPECT_EQ(conflicts[0].versions[1].figures->entries, 144);
    EXPECT_EQ(conflicts[0].versions[1].figures->lastEntry, u"23:50");

    // true takes the conflicting version: it becomes the shown one, and the list of conflicts
    // empties.
    store->resolve(site, QStringLiteral("20240403"), true);
    EXPECT_TRUE(store->conflicts(site).isEmpty());
    EXPECT_EQ(given(*store, site).value(QStringLiteral("20240403.LAC")), bytes);
    // The entries follow the day file that stands; the other version is set aside, not deleted.
    const auto rows = store->database().query(QStringLiteral(
        "SELECT row_text FROM entries WHERE day = '20240403' AND channel = 'S' AND row_text LIKE "
        "'2024/04/03 10:00,%'"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0][0].toString().startsWith(QLatin1String("2024/04/03 10:00,099.9,")));
    // So does the day's record: Leq of 10:00 is the changed 99.9 dB.
    expectKept(*store, site, QStringLiteral("20240403"), QStringLiteral("20240403"), {changed});
    EXPECT_EQ(store->dayRecords(site, QStringLiteral("20240403"), QStringLiteral("20240403"), 100)
                  ->first()
                  .s.values[moravel::Leq][60],
              99.9);
    // Both versions of the file stay stored.
    EXPECT_EQ(count(*store, QStringLiteral("SELECT count(*) FROM files WHERE name = '20240403.LAC'")), 2);
    // With no conflict left on the 3rd, resolving it again throws.
    EXPECT_THROW(store->resolve(site, QStringLiteral("20240403"), false), ArchiveError);
}

TEST_P(ArchiveEngines, TheDaysOfACardNotYetKeptAreToldWithoutReadingItsFiles) {
    auto store = archive->open();
    // init makes the tables of the empty archive, so cardState can be asked before any import.
    store->init();
    const QString a = card(QStringLiteral("a"), 1, 3);
    EXPECT_EQ(store->cardState(a).days, days(1, 3));
    EXPECT_EQ(store->cardState(a).notKept, days(1, 3));
    // An empty site name lets the card name its site from its settings file.
    store->importCard(a, QString(), QStringLiteral("1.0"));
    EXPECT_EQ(store->cardState(a).days, days(1, 3));
    EXPECT_EQ(store->cardState(a).notKept, QStringList());
    // The card read again later: a raw file of the 3rd has grown.
    QFile raw(QDir(a).filePath(QStringLiteral("20240403.LA")));
    ASSERT_TRUE(raw.open(QIODevice::Append));
    raw.write("2024/04/03 23:59:59,055.0\r\n");
    raw.close();
    // The appended row changes the raw file, so the 3rd counts as not kept again although its day
    // files are unchanged.
    EXPECT_EQ(store->cardState(a).notKept, QStringList{"20240403"});
    // Another card of the site, partly kept; the same days under a site of another name are not.
    EXPECT_EQ(store->cardState(card(QStringLiteral("b"), 2, 5)).notKept, days(4, 5));
    // The site named by the settings file is renamed to `site`; c's settings file still names the
    // old site, so none of c's days count as kept.
    store->rename(store->sites()[0].name, site);
    EXPECT_EQ(store->cardState(card(QStringLiteral("c"), 1, 2)).notKept, days(1, 2));
}

TEST_P(ArchiveEngines, ADamagedDayIsStoredAsItIsAndNamed) {
    const QString c = card(QStringLiteral("c"), 1, 2);
    const QString lvc = QDir(c).filePath(QStringLiteral("20240402.LVC"));
    QStringList lines = moravel::platform::readLines(lvc);
    // The seventeenth line of the 2nd's vibration day file is replaced by one that cannot be read.
    lines[16] = QStringLiteral("x");
    moravel::test::writeDeviceFile(lvc, lines);
    auto store = archive->open();
    // The damaged day is still imported and counted as new, and the report gives its reason after
    // "20240402: ".
    const ImportReport r = store->importCard(c, site, QStringLiteral("1.0"));
    EXPECT_EQ(r.newDays, days(1, 2));
    ASSERT_EQ(r.damagedDays.size(), 1);
    EXPECT_TRUE(r.damagedDays[0].startsWith(QLatin1String("20240402: "))) << r.damagedDays[0].toStdString();
    // The damaged file is stored byte for byte as the card holds it.
    EXPECT_EQ(given(*store, site), folder({c}));
    EXPECT_FALSE(store->days(site)[1].damaged.isEmpty());
    EXPECT_TRUE(store->days(site)[0].damaged.isEmpty());
    // The sound day has its record; a period holding the damaged day is read from its files.
    expectKept(*store, site, QStringLiteral("20240401"), QStringLiteral("20240401"), {c});
    // A period that holds a damaged day gets no records from the archive.
    EXPECT_FALSE(store->dayRecords(site, QStringLiteral("20240401"), QStringLiteral("20240402"), 100));
    // A long period takes what is kept, and names the damaged day apart.
    const Archive::KeptRecords kept =
        store->keptRecords(site, QStringLiteral("20240401"), QStringLiteral("20240402"), 100);
    ASSERT_EQ(kept.records.size(), 1);
    EXPECT_EQ(kept.records[0].stem, QStringLiteral("20240401"));
    EXPECT_EQ(kept.damaged, QStringList{QStringLiteral("20240402")});
    EXPECT_EQ(kept.unkept, QStringList());
}

TEST_P(ArchiveEngines, ALongPeriodsRecordsAreReadAsTheyComeEachIntoItsDay) {
    // Forty days: enough to be read on a thread beside the one receiving them.
    const QString c = tmp.filePath(QStringLiteral("long"));
    moravel::tools::SampleCardOptions options;
    options.days = 40;
    options.start = QDate(2024, 5, 1);
    moravel::tools::writeSampleCard(c, options);
    const QString lvc = QDir(c).filePath(QStringLiteral("20240510.LVC"));
    QStringList lines = moravel::platform::readLines(lvc);
    lines[16] = QStringLiteral("x");
    moravel::test::writeDeviceFile(lvc, lines);
    auto store = archive->open();
    store->importCard(c, site, QStringLiteral("1.0"));
    // The 15th found damaged after its record was kept, the 20th without its record, the 30th with
    // one this form cannot read.
    store->database().exec(QStringLiteral("UPDATE days SET damaged = 'x' WHERE day = '20240515'"));
    store->database().exec(QStringLiteral("DELETE FROM day_records WHERE day = '20240520'"));
    store->database().exec(QStringLiteral("UPDATE day_records SET record = ? WHERE day = '20240530'"),
                           {QByteArray("\x01not packed")});
    const Archive::KeptRecords kept =
        store->keptRecords(site, QStringLiteral("20240401"), QStringLiteral("20240630"), 100);
    // Damaged days come from the file (the 10th) and from the marking (the 15th). A missing or
    // unreadable record makes a day unkept, not an error.
    EXPECT_EQ(kept.damaged, (QStringList{QStringLiteral("20240510"), QStringLiteral("20240515")}));
    EXPECT_EQ(kept.unkept, (QStringList{QStringLiteral("20240520"), QStringLiteral("20240530")}));
    QStringList expected;
    // The 36 remaining days, in date order, are the records expected; the period reaches past the
    // card at both ends, but only the card's days appear.
    for (int d = 0; d < 40; ++d) {
        const QString day = QDate(2024, 5, 1).addDays(d).toString(QStringLiteral("yyyyMMdd"));
        if (!kept.damaged.contains(day) && !kept.unkept.contains(day))
            expected.append(day);
    }
    ASSERT_EQ(kept.records.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(kept.records[i].stem, expected[i]);
        expectSame(kept.records[i], loaded(c, expected[i]));
    }
}

TEST_P(ArchiveEngines, RowsAreHandedOnAsTheyComeAndAFailureLeavesTheConnectionUsable) {
    auto store = archive->open();
    auto& db = store->database();
    // Five rows; the one numbered by the parameter fails as the engine works it out (the magnitude
    // of the lowest 64-bit integer).
    const QString five =
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5) "
                       "SELECT x, abs(CASE WHEN x = ? THEN -9223372036854775807 - 1 ELSE x END) FROM c");
    QList<qlonglong> seen;
    // Parameter 0 matches no row, so abs sees only the values 1 to 5.
    db.eachRow(five, {qlonglong(0)}, [&](moravel::archive::Row& r) { seen.append(r[1].toLongLong()); });
    EXPECT_EQ(seen, (QList<qlonglong>{1, 2, 3, 4, 5}));

    seen.clear();
    try {
        // With 3, the third row takes the absolute value of the lowest 64-bit integer, which
        // neither engine can hold; rows 1 and 2 have already been handed on by then.
        db.eachRow(five, {qlonglong(3)}, [&](moravel::archive::Row& r) { seen.append(r[0].toLongLong()); });
        ADD_FAILURE() << "the third row did not fail";
    } catch (const ArchiveError& e) {
        // Each engine words the overflow its own way.
        const char* reason =
            QLatin1String(GetParam()) == u"sqlite" ? "integer overflow" : "bigint out of range";
        EXPECT_TRUE(e.text.contains(QLatin1String(reason))) << e.text.toStdString();
    }
    EXPECT_EQ(seen, (QList<qlonglong>{1, 2}));
    // The next statement is taken: nothing of the failed one is left to read.
    auto one = [&](const QString& sql) {
        QList<qlonglong> rows;
        db.eachRow(sql, {}, [&](moravel::archive::Row& r) { rows.append(r[0].toLongLong()); });
        return rows;
    };
    EXPECT_EQ(one(QStringLiteral("SELECT 7")), QList<qlonglong>{7});

    // What the taker throws goes on to the caller; the rest of the rows are left.
    seen.clear();
    // The taker's own exception stops the rows at the second and reaches the caller unchanged.
    EXPECT_THROW(db.eachRow(five, {qlonglong(0)},
                            [&](moravel::archive::Row& r) {
                                seen.append(r[0].toLongLong());
                                if (seen.size() == 2)
                                    throw std::runtime_error("enough");
                            }),
                 std::runtime_error);
    EXPECT_EQ(seen, (QList<qlonglong>{1, 2}));
    EXPECT_EQ(one(QStringLiteral("SELECT 8")), QList<qlonglong>{8});

    // No rows; a statement refused before any row.
    EXPECT_EQ(one(QStringLiteral("SELECT 1 WHERE 1 = 0")), QList<qlonglong>());
    // A misspelt statement fails before any row, and the connection still takes the next
    // statement.
    EXPECT_THROW(one(QStringLiteral("SELEKT 1")), ArchiveError);
    EXPECT_EQ(one(QStringLiteral("SELECT 9")), QList<qlonglong>{9});
}

TEST_P(ArchiveEngines, TheRecordsOfAPeriodAreKeptForTheRiseTheyWereFoundWith) {
    auto store = archive->open();
    // The first card lacks the raw files of the 2nd, and holds only the raw files of the 5th.
    const QString early = card(QStringLiteral("early"), 1, 5);
    // The 2nd loses both raw files; the 5th loses both day files and keeps only its raw files.
    for (const char* name : {"20240402.LA", "20240402.LV", "20240405.LAC", "20240405.LVC"})
        ASSERT_TRUE(QFile::remove(QDir(early).filePath(QLatin1String(name))));
    const ImportReport first = store->importCard(early, site, QStringLiteral("1.0"));
    // Neither missing raw files nor a day with only raw files counts as damage.
    EXPECT_EQ(first.damagedDays, QStringList());
    expectKept(*store, site, QStringLiteral("20240401"), QStringLiteral("20240404"), QStringList(4, early));
    // The 2nd has no raw files, so its record has no events.
    EXPECT_FALSE((*store->dayRecords(site, QStringLiteral("20240402"), QStringLiteral("20240402"), 100))[0]
                     .s.events.has_value());
    // The 5th, without its day files, is no day of the site; no day has a record for another rise.
    auto stems = [](const Archive::KeptRecords& k) {
        QStringList s;
        for (const auto& r : k.records)
            s.append(r.stem);
        return s;
    };
    // The period starts and ends on days that were not measured. The 5th, which has no day files,
    // is not kept, not unkept and not damaged.
    const Archive::KeptRecords kept =
        store->keptRecords(site, QStringLiteral("20240331"), QStringLiteral("20240409"), 100);
    EXPECT_EQ(stems(kept), days(1, 4));
    EXPECT_EQ(kept.unkept, QStringList());
    EXPECT_EQ(kept.damaged, QStringList());
    // Records were kept only for a rise of 100, so for a rise of 50 every day of the site is
    // unkept.
    const Archive::KeptRecords otherRise =
        store->keptRecords(site, QStringLiteral("20240401"), QStringLiteral("20240405"), 50);
    EXPECT_EQ(stems(otherRise), QStringList());
    EXPECT_EQ(otherRise.unkept, days(1, 4));
    // The raw files that come later make the 2nd's maxima and events.
    store->importCard(card(QStringLiteral("a"), 1, 4), site, QStringLiteral("1.0"));
    store->importCard(card(QStringLiteral("b"), 6, 7), site, QStringLiteral("1.0"));
    const QString a = tmp.filePath(QStringLiteral("a")), b = tmp.filePath(QStringLiteral("b"));
    // Six records: the 1st to the 4th from a, and the 6th and the 7th from b; a brought the 2nd's
    // raw files, and the 5th is still not a day.
    expectKept(*store, site, QStringLiteral("20240401"), QStringLiteral("20240407"), {a, a, a, a, b, b});
    // Maxima of another rise, a period that does not begin or end on a measured day: not kept.
    for (const auto& [first, last, rise] :
         {std::tuple{"20240401", "20240407", 50}, std::tuple{"20240331", "20240407", 100},
          std::tuple{"20240401", "20240405", 100}, std::tuple{"20240408", "20240409", 100}})
        EXPECT_FALSE(store->dayRecords(site, QLatin1String(first), QLatin1String(last), rise))
            << first << last;
    // A site that does not exist throws, rather than giving no records.
    EXPECT_THROW(store->dayRecords(QStringLiteral("none"), QStringLiteral("20240401"),
                                   QStringLiteral("20240401"), 100),
                 ArchiveError);
}

TEST_P(ArchiveEngines, AnArchiveOfTheFirstFormIsReadAsItIsAndBroughtUpByTheNextImport) {
    const QString c = card(QStringLiteral("c"), 1, 3);
    {
        auto store = archive->open();
        store->importCard(c, site, QStringLiteral("1.0"));
        // As the first form left it: no records.
        store->database().script(
            QStringLiteral("DROP TABLE record_values; DROP TABLE day_records; UPDATE moravel_archive SET "
                           "version = 1"));
    }
    {
        auto reader = archive->open(false);
        // A reader opens the old form without changing it: it reads sites and days, and finds no
        // records.
        EXPECT_EQ(reader->sites().value(0).days, 3);
        EXPECT_FALSE(reader->dayRecords(site, QStringLiteral("20240401"), QStringLiteral("20240403"), 100));
    }
    auto store = archive->open();
    // Importing the same card again finds its days unchanged, but it brings the archive to the
    // current form and makes the records.
    const ImportReport again = store->importCard(c, site, QStringLiteral("1.0"));
    EXPECT_EQ(again.unchangedDays, days(1, 3));
    EXPECT_EQ(count(*store, QStringLiteral("SELECT version FROM moravel_archive")),
              moravel::archive::SchemaVersion);
    expectKept(*store, site, QStringLiteral("20240401"), QStringLiteral("20240403"), {c, c, c});
    if (QLatin1String(GetParam()) != QLatin1String("sqlite"))
        return;
    // The file as it was stays beside it, and reads as the first form.
    const QString before = archive->location() + QStringLiteral(".form1");
    ASSERT_TRUE(QFileInfo::exists(before));
    auto old = Archive::open(moravel::archive::locate(before), false, false);
    EXPECT_EQ(count(*old, QStringLiteral("SELECT version FROM moravel_archive")), 1);
    EXPECT_EQ(old->sites().value(0).days, 3);
    EXPECT_FALSE(old->dayRecords(site, QStringLiteral("20240401"), QStringLiteral("20240403"), 100));
}

TEST_P(ArchiveEngines, AFailedImportLeavesTheArchiveAsBefore) {
    auto store = archive->open();
    store->importCard(card(QStringLiteral("a"), 1, 2), site, QStringLiteral("1.0"));
    // A raw file far larger than a day holds, among the days of the next card: the import stops there.
    const QString c = card(QStringLiteral("b"), 3, 6);
    QFile big(QDir(c).filePath(QStringLiteral("20240405.LA")));
    ASSERT_TRUE(big.open(QIODevice::ReadWrite));
    // 1 << 32 bytes is 4 GiB; resize extends the file without writing its contents.
    ASSERT_TRUE(big.resize(qint64(1) << 32));
    big.close();
    EXPECT_THROW(store->importCard(c, site, QStringLiteral("1.0")), ArchiveError);
    // Nothing of the failed import stays: still two days, one import, and nine stored contents
    // (two days of four files, plus the settings file).
    EXPECT_EQ(store->sites()[0].days, 2);
    EXPECT_EQ(count(*store, QStringLiteral("SELECT count(*) FROM imports")), 1);
    EXPECT_EQ(count(*store, QStringLiteral("SELECT count(*) FROM contents")), 9);
    // Mended, the next import completes it.
    QFile::remove(QDir(c).filePath(QStringLiteral("20240405.LA")));
    QFile::copy(QDir(all()).filePath(QStringLiteral("20240405.LA")),
                QDir(c).filePath(QStringLiteral("20240405.LA")));
    // With the 5th's raw file restored, the same card imports the 3rd to the 6th as new.
    EXPECT_EQ(store->importCard(c, site, QStringLiteral("1.0")).newDays, days(3, 6));
}

TEST_P(ArchiveEngines, SiteNamesOfEveryKindRoundTrip) {
    // The names hold quotes and SQL, placeholder characters of several syntaxes, a backslash,
    // Japanese text and an emoji, and 200 copies of one character.
    const QStringList names = {QStringLiteral("O'Brien \"site\"; DELETE FROM sites; --"),
                               QStringLiteral("?$1 %s \\ 東京都中央区日本橋 🏗"),
                               QString(200, QChar(0x5DE5))};
    auto store = archive->open();
    const QString c = card(QStringLiteral("c"), 1, 1);
    for (const QString& name : names)
        store->importCard(c, name, QStringLiteral("1.0"));
    QStringList stored;
    for (const auto& s : store->sites())
        stored.append(s.name);
    QStringList expected = names;
    // Both lists are sorted by their UTF-8 bytes, so the comparison holds whatever order an engine
    // lists the sites in.
    std::sort(expected.begin(), expected.end(),
              [](const QString& x, const QString& y) { return x.toUtf8() < y.toUtf8(); });
    std::sort(stored.begin(), stored.end(),
              [](const QString& x, const QString& y) { return x.toUtf8() < y.toUtf8(); });
    EXPECT_EQ(stored, expected);
    // After a rename to the name with a quote added, the old name names no site and throws.
    store->rename(names[0], names[0] + QStringLiteral("'"));
    EXPECT_EQ(store->days(names[0] + QStringLiteral("'")).size(), 1);
    EXPECT_THROW(store->days(names[0]), ArchiveError);
    // Renaming a site onto another site's name throws.
    EXPECT_THROW(store->rename(names[1], names[2]), ArchiveError);
}

TEST_P(ArchiveEngines, TheCardNamesItsSiteFromItsSettingsFile) {
    auto store = archive->open();
    const ImportReport r =
        store->importCard(card(QStringLiteral("c"), 1, 1), QString(), QStringLiteral("1.0"));
    // The settings file's first three items, as the sample card writes them.
    EXPECT_EQ(r.site, u"中央区立体駐車場新築工事 東京都中央区日本橋１丁目 敷地境界東側");
    EXPECT_EQ(store->sites()[0].name, r.site);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveEngines, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

TEST(ArchivePostgres, AReaderReadsAndCannotImportAndTlsIsRequired) {
    if (!moravel::test::requirePostgres()) {
        if (qEnvironmentVariableIsSet("MORAVEL_TEST_PG_REQUIRED"))
            FAIL() << "no PostgreSQL test server";
        GTEST_SKIP() << "no PostgreSQL test server: scripts/test starts one";
    }
    QTemporaryDir tmp;
    moravel::tools::SampleCardOptions options;
    options.days = 2;
    options.start = QDate(2024, 4, 1);
    moravel::tools::writeSampleCard(tmp.path(), options);
    TestArchive archive(QStringLiteral("postgresql"));
    archive.open()->importCard(tmp.path(), QStringLiteral("A"), QStringLiteral("1.0"));
    // This address uses the role that may only read.
    auto reader = Archive::open(moravel::archive::locate(archive.readerLocation()), false, false);
    EXPECT_EQ(reader->sites().size(), 1);
    EXPECT_EQ(reader->days(QStringLiteral("A")).size(), 2);
    try {
        reader->importCard(tmp.path(), QStringLiteral("B"), QStringLiteral("1.0"));
        ADD_FAILURE() << "a reader imported";
    } catch (const ArchiveError& e) {
        // The import is stopped by the server's permission check, and the error text does not
        // contain the word "password".
        EXPECT_TRUE(e.text.contains(QLatin1String("permission denied"))) << e.text.toStdString();
        EXPECT_FALSE(e.text.contains(QLatin1String("password"))) << e.text.toStdString();
    }
    // The failed import left the sites as they were.
    EXPECT_EQ(reader->sites().size(), 1);
    // Without TLS the server lets no one in.
    try {
        // The same address, with TLS turned off.
        moravel::archive::openPostgres(
            moravel::test::postgresUri(QStringLiteral("moravel_reader"), QStringLiteral("postgres"))
                .replace(QLatin1String("sslmode=verify-full"), QLatin1String("sslmode=disable")));
        ADD_FAILURE() << "a connection without TLS was let in";
    } catch (const ArchiveError& e) {
        EXPECT_TRUE(e.text.contains(QLatin1String("no encryption"))) << e.text.toStdString();
    }
}

TEST(ArchiveRecords, AKeptRecordGivesBackEveryNumberBitForBit) {
    using moravel::data::DayRecord;
    DayRecord r;
    r.stem = QStringLiteral("20240403");
    r.s.file = QStringLiteral("20240403.LAC");
    r.s.week = {true, true, true, true, true, false, false};
    r.s.reference = 85;
    r.s.referenceLine = QStringLiteral("S-ALA,085");
    // Every level starts as NaN, so only the values set below carry numbers.
    for (auto& stat : r.s.values)
        stat.fill(std::numeric_limits<double>::quiet_NaN());
    r.v.values = r.s.values;
    // Tenths, levels with more decimals, sums no tenth gives back, and the edges of 16 bits.
    const double levels[] = {71.3, 0.0, 71.25, 0.1 + 0.2, -0.0, 3199.9, 3200.0, -12.5, 999.99};
    // The nine levels go into the first nine Leq slots; slot 4 holds -0.0.
    for (size_t i = 0; i < std::size(levels); ++i)
        r.s.values[moravel::Leq][i] = levels[i];
    r.v.values[moravel::L10][143] = 58.8;
    // Broken entries keep the text that could not be read, including full-width digits and an
    // exponent beyond the range of a double.
    r.s.broken = {{12, moravel::L05, QStringLiteral("０７１.３")},
                  {13, moravel::Lmax, QStringLiteral("1e999")}};
    // Events in time order, and one out of it with fields at the edges of 32 bits.
    r.s.events = QList<moravel::data::Event>{
        {3600, 3725, 905, 3700, 871, 1080, true},
        {86399, 86400, 0, 86399, 0, 0, false},
        {100, 50, -7, 99, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), false}};
    moravel::data::EntryMaxima maxima;
    // Maxima are given in tenths: 903 and 881 are 90.3 and 88.1, and -5 and 32767 are -0.5 and
    // 3276.7.
    maxima.set(0, {903, 881});
    maxima.set(143, {-5, 32767});
    r.s.maxima = moravel::data::judgedMaxima(maxima);
    // Judged values that no tenth of 16 bits gives back are kept as they are.
    r.s.maxima->mean[1] = 0.1 + 0.2;
    r.s.maxima->upper[1] = 4000.0;
    // The vibration has no reference, a reference line that yields none, and an event list that is
    // empty but present.
    r.v.reference = std::nullopt;
    r.v.referenceLine = QStringLiteral("V-ALA,abc");
    r.v.events = QList<moravel::data::Event>{};
    const auto bytes = moravel::archive::recordBytes(r);
    ASSERT_TRUE(bytes);
    DayRecord back;
    ASSERT_TRUE(moravel::archive::readRecord(r.stem, *bytes, back));
    expectSame(back, r);
    // -0.0 must come back with its sign.
    EXPECT_TRUE(std::signbit(back.s.values[moravel::Leq][4]));
    // Bytes cut short or of another form are no record.
    DayRecord none;
    // Bytes one short of the record are not a record.
    EXPECT_FALSE(moravel::archive::readRecord(r.stem, bytes->left(bytes->size() - 1), none));
    // Changing the first byte to 3 turns the bytes into another form, which is refused.
    EXPECT_FALSE(moravel::archive::readRecord(r.stem, QByteArray(1, 3) + bytes->mid(1), none));
    // Kept compressed: a sound frame of a record cut short is no record either.
    const QByteArray body = *moravel::archive::unpackUpTo(bytes->mid(1), 1 << 20);
    // The body, cut by one byte and packed again, is a sound packing of a record that is too
    // short.
    EXPECT_FALSE(moravel::archive::readRecord(
        r.stem, bytes->left(1) + moravel::archive::pack(body.left(body.size() - 1)), none));
    // The body left unpacked is refused as well.
    EXPECT_FALSE(moravel::archive::readRecord(r.stem, bytes->left(1) + body, none));
    // A raw file that could not be read: not kept.
    DayRecord unread = r;
    unread.v.rawError = QStringLiteral("/card/20240403.LV: Permission denied");
    // A record whose raw file could not be read gives no bytes, so it is never kept.
    EXPECT_FALSE(moravel::archive::recordBytes(unread));
}

TEST(ArchiveRecords, ARecordKeptWithEachEntrysMaximaIsReadWithThemJudged) {
    // The record of 2024-04-02 as archives of the first form keep it: the maxima of the noise's
    // entries 0 (90.3, 88.1), 5 (70.0 to 72.4 by tenths), 60 (81.2) and 143 (-0.5, 3276.7); the
    // vibration without maxima.
    const QByteArray bytes = QByteArray::fromHex(
        "0128b52ffd605415ed050082c9212d6075321c40411004fc89abfec927bdfe7f188631ac05ee092da802021b45808243"
        "08b303c8cd8f8423b25b9214cf001fa0651c03e45680c60aebabaeb6caeaaaaaa68aaad8534d2d95d451450d15d44f3d"
        "ed94d38da4c8f0906db89a80f772f2b3f212f333f3531bc8f072454df08bbdb9b76fc49109bfe4cf1a8ebf2127eeb815"
        "77737717fe12002f02be803b7019c844b70f1642e8158713d01bd29b40c2b81fa2160814b692a0055c0638fe01552c1f"
        "395fcb29f8975302");
    moravel::data::DayRecord r;
    ASSERT_TRUE(moravel::archive::readRecord(QStringLiteral("20240402"), bytes, r));
    EXPECT_EQ(r.s.file, QStringLiteral("20240402.LAC"));
    EXPECT_EQ(r.s.reference, 85);
    EXPECT_EQ(r.s.values[moravel::Leq][0], 71.3);
    ASSERT_TRUE(r.s.events);
    EXPECT_EQ(r.s.events->size(), 1);
    EXPECT_EQ(r.v.reference, 75);
    EXPECT_FALSE(r.v.maxima);
    ASSERT_TRUE(r.s.maxima);
    // The mean to a tenth, half away from zero; the 90 % range's upper end is the highest of 20
    // maxima or fewer, of 25 the second highest.
    const std::pair<size_t, std::pair<double, double>> judged[] = {
        {0, {89.2, 90.3}}, {5, {71.2, 72.3}}, {60, {81.2, 81.2}}, {143, {1638.1, 3276.7}}};
    for (size_t slot = 0; slot < moravel::data::SlotsPerDay; ++slot) {
        const auto* at = std::find_if(std::begin(judged), std::end(judged),
                                      [&](const auto& j) { return j.first == slot; });
        // Slots without maxima hold NaN for both values.
        if (at == std::end(judged)) {
            EXPECT_TRUE(std::isnan(r.s.maxima->mean[slot]) && std::isnan(r.s.maxima->upper[slot])) << slot;
            continue;
        }
        EXPECT_EQ(r.s.maxima->mean[slot], at->second.first) << slot;
        EXPECT_EQ(r.s.maxima->upper[slot], at->second.second) << slot;
    }
}

TEST(ArchiveSqlite, ANewerOrDamagedArchiveIsRefusedWithItsName) {
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("archive.sqlite"));
    // The first open makes the file and its tables; the second opens it for writing, to set a
    // version higher than this build knows.
    Archive::open(moravel::archive::locate(file), true, true)->init();
    Archive::open(moravel::archive::locate(file), true, false)
        ->database()
        .exec(QStringLiteral("UPDATE moravel_archive SET version = 7"));
    try {
        // The form is checked when the archive is first used, and the message names the file.
        Archive::open(moravel::archive::locate(file), false, false)->sites();
        ADD_FAILURE() << "a newer archive was read";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.text,
                  QDir::toNativeSeparators(file) +
                      QStringLiteral(
                          ": the archive was made by a newer Moravel (its form 7, this one knows 3): use "
                          "that version or a newer one"));
    }
    const QString garbage = tmp.filePath(QStringLiteral("garbage.sqlite"));
    // 8192 bytes that are not an SQLite file.
    moravel::test::writeBytes(garbage, QByteArray(8192, 'x'));
    try {
        Archive::open(moravel::archive::locate(garbage), false, false)->sites();
        ADD_FAILURE() << "garbage was read as an archive";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.text, QDir::toNativeSeparators(garbage) + QStringLiteral(": file is not a database"));
    }
    // A missing file is refused when it is opened for reading.
    EXPECT_THROW(
        Archive::open(moravel::archive::locate(tmp.filePath(QStringLiteral("none.sqlite"))), false, false),
        ArchiveError);
}

TEST(ArchiveSqlite, CheckFindsAStoredFileThatNoLongerMatchesItsHash) {
    QTemporaryDir tmp;
    moravel::tools::SampleCardOptions options;
    options.days = 1;
    options.start = QDate(2024, 4, 1);
    moravel::tools::writeSampleCard(tmp.filePath(QStringLiteral("card")), options);
    const QString file = tmp.filePath(QStringLiteral("archive.sqlite"));
    auto store = Archive::open(moravel::archive::locate(file), true, true);
    store->importCard(tmp.filePath(QStringLiteral("card")), QStringLiteral("A"), QStringLiteral("1.0"));
    EXPECT_EQ(store->check(), QStringList());
    const QString sha =
        store->database()
            .query(QStringLiteral("SELECT sha256 FROM files WHERE name = '20240401.LAC'"))[0][0]
            .toString();
    // The day file's stored bytes are replaced, while the hash it is filed under stays the same.
    store->database().exec(QStringLiteral("UPDATE contents SET packed = ? WHERE sha256 = ?"),
                           {QByteArray("not the day file"), sha});
    EXPECT_EQ(store->check(),
              QStringList{QDir::toNativeSeparators(file) + QStringLiteral(": the stored file ") + sha +
                          QStringLiteral(" is damaged")});
}

TEST(ArchiveSqlite, AnArchiveOnAFuseVolumeIsOnlyRead) {
    if (moravel::test::onWindows())
        GTEST_SKIP() << "FUSE volumes are Linux's";
    QTemporaryDir tmp;
    moravel::tools::SampleCardOptions options;
    options.days = 1;
    moravel::tools::writeSampleCard(tmp.filePath(QStringLiteral("card")), options);
    const QString contents = tmp.filePath(QStringLiteral("contents"));
    QDir().mkpath(contents);
    {
        auto store =
            Archive::open(moravel::archive::locate(contents + QStringLiteral("/archive.sqlite")), true, true);
        store->importCard(tmp.filePath(QStringLiteral("card")), QStringLiteral("A"), QStringLiteral("1.0"));
        // The checkpoint and the switch away from WAL put the whole archive into its single file,
        // and that file is all the FAT image receives.
        store->database().script(
            QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE"));
    }
    QString whyNot;
    const auto volume = moravel::test::ScratchVolume::fat(
        tmp.filePath(QStringLiteral("mnt")), tmp.filePath(QStringLiteral("fat.img")), 32, whyNot, contents);
    if (!volume)
        GTEST_SKIP() << whyNot.toStdString();
    // The test is about FUSE, so a kernel mount of the image is not a case of it.
    if (volume->kernelFat())
        GTEST_SKIP() << "the FAT image is mounted by the kernel here, not through FUSE";
    const QString file = volume->path() + QStringLiteral("/archive.sqlite");
    try {
        // Opening for writing is refused on FUSE, with a message pointing to PostgreSQL; reading
        // the same file works.
        Archive::open(moravel::archive::locate(file), true, false);
        ADD_FAILURE() << "an archive on FUSE was opened for writing";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.text, file + QStringLiteral(
                                     ": the archive is on a file system where SQLite cannot lock it safely "
                                     "(FUSE): it is only read there. For an archive shared by several "
                                     "computers use a PostgreSQL server (--archive "
                                     "postgresql://HOST/DATABASE)"));
    }
    const auto reader = Archive::open(moravel::archive::locate(file), false, false);
    EXPECT_EQ(reader->sites().size(), 1);
}

// What tells two versions of a day file apart: its entries, those measured, the last and the
// highest Lmax.
TEST(DayFileFigures, EntriesTheLastAndTheHighestLmax) {
    // A header goes before the rows, and only the rows may count.
    const QByteArray header = QByteArray("\x92\x86\x89\x9b,\r\nS-ALA,85\r\n\r\n");
    const struct {
        QByteArray rows;
        int entries, measured;
        const char* last;
        const char* highest;
    } cases[] = {
        {"", 0, 0, "", ""},
        {"2024/04/03 00:00,040.9,068.7,044.4,043.5,040.3,036.7,035.9,033.0,046.3\r\n"
         "2024/04/03 00:10,---.-,---.-,---.-,---.-,---.-,---.-,---.-,---.-,---.-\r\n"
         "2024/04/03 00:20,070.1,098.0,075.0,074.0,069.0,060.0,059.0,055.0,101.5\r\n",
         3, 2, "00:20", "101.5"},
        {"2024/04/03 00:00,---.-,---.-,---.-,---.-,---.-,---.-,---.-,---.-,---.-\n", 1, 0, "00:00", ""},
    };
    for (const auto& c : cases) {
        const moravel::archive::DayFileFigures f = moravel::archive::dayFileFigures(header + c.rows);
        EXPECT_EQ(f.entries, c.entries) << c.rows.constData();
        EXPECT_EQ(f.measured, c.measured) << c.rows.constData();
        EXPECT_EQ(f.lastEntry, QLatin1String(c.last)) << c.rows.constData();
        EXPECT_EQ(f.highestLmax, QLatin1String(c.highest)) << c.rows.constData();
    }
}

} // namespace
