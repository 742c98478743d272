// The archive: importing a card against reading and hashing the same files, importing it again, the
// archive's size, and what a year of a site kept in it costs to summarise and to draw.
// MORAVEL_BENCH_CARD names the card (else a sample card of MORAVEL_BENCH_DAYS, 365 days);
// MORAVEL_BENCH_ARCHIVE_PG a PostgreSQL database (a libpq URI) to import into as well.
#include "BenchSupport.h"

#include "archive/Archive.h"
#include "data/Catalogue.h"
#include "data/LongPeriod.h"
#include "export/Csv.h"
#include "graph/LongPeriodPicture.h"
#include "platform/Files.h"
#include "platform/TextFile.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace moravel;

namespace {

QString benchCard() {
    const QString given = qEnvironmentVariable("MORAVEL_BENCH_CARD");
    if (!given.isEmpty())
        return given;
    tools::SampleCardOptions o;
    const int days = qEnvironmentVariableIntValue("MORAVEL_BENCH_DAYS");
    o.days = days > 0 ? days : 365;
    return bench::sampleCard(QStringLiteral("archive%1").arg(o.days), o);
}

QStringList cardFiles(const QString& card) {
    QStringList paths;
    for (const QString& name : platform::listFiles(card))
        paths.append(QDir(card).filePath(name));
    return paths;
}

// A new database of the PostgreSQL server MORAVEL_BENCH_ARCHIVE_PG names: its URI, empty where no
// server is named.
QString newDatabase(const QString& name) {
    const QString server = qEnvironmentVariable("MORAVEL_BENCH_ARCHIVE_PG");
    if (server.isEmpty())
        return {};
    auto admin = archive::openPostgres(server);
    // Not forced: the server waits a few seconds for the backend of a connection just closed to end,
    // and stops its own autovacuum of the database, which a forced drop may not end for this role.
    admin->script(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    admin->script(QStringLiteral("CREATE DATABASE %1").arg(name));
    const int slash = static_cast<int>(server.indexOf(u'/', static_cast<int>(qstrlen("postgresql://"))));
    const int query = static_cast<int>(server.indexOf(u'?'));
    return server.left(slash + 1) + name + (query < 0 ? QString() : server.mid(query));
}

void dropDatabase(const QString& name) {
    archive::openPostgres(qEnvironmentVariable("MORAVEL_BENCH_ARCHIVE_PG"))
        ->script(QStringLiteral("DROP DATABASE %1").arg(name));
}

// The baseline: every file of the card read and its SHA-256 made, nothing more.
void ReadAndHash(benchmark::State& state) {
    const QStringList paths = cardFiles(benchCard());
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QString& p : paths) {
            const QByteArray b = platform::readBytes(p);
            bytes += b.size();
            benchmark::DoNotOptimize(QCryptographicHash::hash(b, QCryptographicHash::Sha256));
        }
    }
    state.SetBytesProcessed(bytes);
}

// A card into a new SQLite archive.
void ImportSqlite(benchmark::State& state) {
    const QString card = benchCard();
    qint64 size = 0, cardBytes = 0;
    for (const QString& p : cardFiles(card))
        cardBytes += QFileInfo(p).size();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("archive.sqlite"));
        state.ResumeTiming();
        {
            auto archive = archive::Archive::open(archive::locate(file), true, true);
            archive->importCard(card, QStringLiteral("bench"), QStringLiteral("bench"));
        }
        state.PauseTiming();
        size = QFileInfo(file).size();
        state.ResumeTiming();
    }
    state.counters["size_ratio"] = static_cast<double>(size) / static_cast<double>(cardBytes);
}

// The same card again: every file found unchanged.
void ReimportSqlite(benchmark::State& state) {
    const QString card = benchCard();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("archive.sqlite"));
    archive::Archive::open(archive::locate(file), true, true)
        ->importCard(card, QStringLiteral("bench"), QStringLiteral("bench"));
    for (auto _ : state) {
        auto archive = archive::Archive::open(archive::locate(file), true, false);
        archive->importCard(card, QStringLiteral("bench"), QStringLiteral("bench"));
    }
}

// A card into a new database of a PostgreSQL server.
void ImportPostgres(benchmark::State& state) {
    const QString server = qEnvironmentVariable("MORAVEL_BENCH_ARCHIVE_PG");
    if (server.isEmpty()) {
        state.SkipWithError("MORAVEL_BENCH_ARCHIVE_PG names no server");
        return;
    }
    const QString card = benchCard();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString database = QStringLiteral("moravel_bench_%1").arg(++run);
        const QString uri = newDatabase(database);
        state.ResumeTiming();
        archive::Archive::open(archive::locate(uri), true, true)
            ->importCard(card, QStringLiteral("bench"), QStringLiteral("bench"));
        state.PauseTiming();
        dropDatabase(database);
        state.ResumeTiming();
    }
}

// What an import works out of each day beyond storing it: the record the compliance check takes,
// with the maxima and events of its raw seconds.
void DayRecordsOfTheCard(benchmark::State& state) {
    const QString card = benchCard();
    const QStringList days = data::catalogueFromNames(platform::listFiles(card));
    for (auto _ : state)
        for (const QString& day : days)
            benchmark::DoNotOptimize(archive::Archive::dayFacts(card, day).record);
}

// The compliance summary of every day of a site, judged from the records the archive at `where`
// keeps (as `summary archive:SITE --period FIRST LAST --format csv`, without starting the program):
// the archive opened for each summary as a command opens it, or once, as a program that keeps it open
// would.
void summaryOfTheSite(benchmark::State& state, const QString& where, bool openedOnce = false) {
    const QString card = benchCard();
    const QStringList days = data::catalogueFromNames(platform::listFiles(card));
    archive::Archive::open(archive::locate(where), true, true)
        ->importCard(card, QStringLiteral("bench"), QStringLiteral("bench"));
    std::unique_ptr<archive::Archive> open;
    if (openedOnce)
        open = archive::Archive::open(archive::locate(where), false, false);
    for (auto _ : state) {
        auto archive = openedOnce ? nullptr : archive::Archive::open(archive::locate(where), false, false);
        const auto records =
            (openedOnce ? open : archive)
                ->dayRecords(QStringLiteral("bench"), days.first(), days.last(), data::DefaultMaximaRise);
        if (!records || records->size() != days.size()) {
            state.SkipWithError("the archive kept no record of some day");
            return;
        }
        const data::Compliance c =
            data::complianceOf(*records, data::TimeWindow(), L05, L10, days.first(), days.last());
        benchmark::DoNotOptimize(csv::complianceCsv(c));
    }
    state.counters["days"] = static_cast<double>(days.size());
}

void SummaryOfTheSiteFromSqlite(benchmark::State& state) {
    QTemporaryDir dir;
    summaryOfTheSite(state, dir.filePath(QStringLiteral("archive.sqlite")));
}

// The page 長期間 of an archived site of a year: the site's records read from the archive at `where`,
// every day judged and the whole period drawn at the window's size.
void longPeriodOfTheSite(benchmark::State& state, const QString& where) {
    const QString card = benchCard();
    const QStringList days = data::catalogueFromNames(platform::listFiles(card));
    archive::Archive::open(archive::locate(where), true, true)
        ->importCard(card, QStringLiteral("bench"), QStringLiteral("bench"));
    const QDate first = QDate::fromString(days.first(), QStringLiteral("yyyyMMdd"));
    const QDate last = QDate::fromString(days.last(), QStringLiteral("yyyyMMdd"));
    for (auto _ : state) {
        auto archive = archive::Archive::open(archive::locate(where), false, false);
        const archive::Archive::KeptRecords kept =
            archive->keptRecords(QStringLiteral("bench"), days.first(), days.last(), data::DefaultMaximaRise);
        if (kept.records.size() != days.size()) {
            state.SkipWithError("the archive kept no record of some day");
            return;
        }
        const data::LongPeriod period =
            data::longPeriod(first, last, kept.records, kept.damaged, data::Compliance());
        benchmark::DoNotOptimize(
            graph::longPeriodImage({980, 490}, period, graph::wholePeriod(period.days.size())));
    }
    state.counters["days"] = static_cast<double>(days.size());
}

void LongPeriodOfTheSiteFromSqlite(benchmark::State& state) {
    QTemporaryDir dir;
    longPeriodOfTheSite(state, dir.filePath(QStringLiteral("archive.sqlite")));
}

void LongPeriodOfTheSiteFromPostgres(benchmark::State& state) {
    const QString name = QStringLiteral("moravel_bench_period");
    const QString uri = newDatabase(name);
    if (uri.isEmpty()) {
        state.SkipWithError("MORAVEL_BENCH_ARCHIVE_PG names no server");
        return;
    }
    longPeriodOfTheSite(state, uri);
    dropDatabase(name);
}

// Only the connection to the server, TLS and all, and the site looked up: what every command on
// an archived site of the server pays before it reads.
void ConnectToPostgres(benchmark::State& state) {
    const QString name = QStringLiteral("moravel_bench_connect");
    const QString uri = newDatabase(name);
    if (uri.isEmpty()) {
        state.SkipWithError("MORAVEL_BENCH_ARCHIVE_PG names no server");
        return;
    }
    archive::Archive::open(archive::locate(uri), true, true)->init();
    for (auto _ : state)
        benchmark::DoNotOptimize(archive::Archive::open(archive::locate(uri), false, false)->sites());
    dropDatabase(name);
}

void summaryOfTheSiteFromPostgres(benchmark::State& state, bool openedOnce) {
    const QString name = QStringLiteral("moravel_bench_summary");
    const QString uri = newDatabase(name);
    if (uri.isEmpty()) {
        state.SkipWithError("MORAVEL_BENCH_ARCHIVE_PG names no server");
        return;
    }
    summaryOfTheSite(state, uri, openedOnce);
    dropDatabase(name);
}

void SummaryOfTheSiteFromPostgres(benchmark::State& state) {
    summaryOfTheSiteFromPostgres(state, false);
}

// The same over a connection made once: what the summary itself takes of the server, the connection
// being ConnectToPostgres.
void SummaryOfTheSiteFromPostgresConnected(benchmark::State& state) {
    summaryOfTheSiteFromPostgres(state, true);
}

BENCHMARK(DayRecordsOfTheCard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(SummaryOfTheSiteFromSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SummaryOfTheSiteFromPostgres)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SummaryOfTheSiteFromPostgresConnected)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LongPeriodOfTheSiteFromSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LongPeriodOfTheSiteFromPostgres)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ConnectToPostgres)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadAndHash)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ImportSqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ReimportSqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ImportPostgres)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
