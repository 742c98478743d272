/*
 * Reads two environment variables to find the PostgreSQL test server and builds a new archive for
 * each test. TestArchive either points the importer and the reader at one SQLite file in its own
 * temporary folder, or creates a randomly named database, lets the reader role read what the
 * importer makes, and drops that database in its destructor. ArchiveEngineTest::SetUp decides on
 * skipping or failing before any archive exists, then writes the twelve-day sample card that
 * copyDays later splits into smaller cards.
 */
#include "ArchiveBackends.h"

#include "SampleCard.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace moravel::test {

QString postgresTestDir() {
    const QString dir = qEnvironmentVariable("MORAVEL_TEST_PG_DIR");
    // Both variables must be set; if either is missing the result is empty, which requirePostgres
    // and the callers take as "no server".
    if (dir.isEmpty() || qEnvironmentVariable("MORAVEL_TEST_PG_PORT").isEmpty())
        return {};
    return QStringLiteral(MORAVEL_HOST_DRIVE) + dir;
}

bool requirePostgres() {
    if (!postgresTestDir().isEmpty()) {
        // libpq reads the roles' passwords from the test server's file.
        qputenv("PGPASSFILE", (postgresTestDir() + QStringLiteral("/pgpass")).toLocal8Bit());
        return true;
    }
    return false;
}

QString postgresUri(const QString& role, const QString& database, const QString& more) {
    // verify-full makes libpq check the server's certificate against the ca.crt in the server's
    // folder; `more` is appended as it is, so it must begin with '&'.
    return QStringLiteral("postgresql://%1@localhost:%2/%3?sslmode=verify-full&sslrootcert=%4/ca.crt%5")
        .arg(role, qEnvironmentVariable("MORAVEL_TEST_PG_PORT"), database, postgresTestDir(), more);
}

TestArchive::TestArchive(const QString& engine) : m_engine(engine) {
    if (engine == u"sqlite") {
        m_location = m_folder.filePath(QStringLiteral("archive.sqlite"));
        m_reader = m_location;
        return;
    }
    // Sixteen hex digits of a random 64-bit number give each test a database of its own; the name
    // goes into SQL unquoted, and it holds only lowercase letters, digits and underscores.
    m_database = QStringLiteral("moravel_test_%1")
                     .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    {
        // The braces close this connection to the postgres database as soon as the new database
        // exists.
        auto admin = archive::openPostgres(
            postgresUri(QStringLiteral("moravel_importer"), QStringLiteral("postgres")));
        admin->script(QStringLiteral("CREATE DATABASE %1").arg(m_database));
    }
    m_location = postgresUri(QStringLiteral("moravel_importer"), m_database);
    m_reader = postgresUri(QStringLiteral("moravel_reader"), m_database);
    // What the importer makes, the reader may read.
    archive::openPostgres(m_location)
        ->script(QStringLiteral("ALTER DEFAULT PRIVILEGES GRANT SELECT ON TABLES TO moravel_reader"));
}

TestArchive::~TestArchive() {
    if (m_database.isEmpty())
        return;
    // A destructor must not throw, so a failed drop is ignored and the database is left behind.
    try {
        auto admin = archive::openPostgres(
            postgresUri(QStringLiteral("moravel_importer"), QStringLiteral("postgres")));
        // FORCE ends any connection still open to the database, so the drop is not refused for it.
        admin->script(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database));
    } catch (const archive::ArchiveError&) {
    }
}

std::unique_ptr<archive::Archive> TestArchive::open(bool write) const {
    return archive::Archive::open(archive::locate(write ? m_location : m_reader), write, write);
}

void ArchiveEngineTest::SetUp() {
    if (QLatin1String(GetParam()) == u"postgresql" && !requirePostgres()) {
        if (qEnvironmentVariableIsSet("MORAVEL_TEST_PG_REQUIRED"))
            FAIL() << "no PostgreSQL test server (MORAVEL_TEST_PG_DIR), though scripts/test starts one";
        GTEST_SKIP() << "no PostgreSQL test server: scripts/test starts one (scripts/test-postgres)";
    }
    archive = std::make_unique<TestArchive>(QLatin1String(GetParam()));
    tools::SampleCardOptions options;
    options.days = 12;
    options.start = QDate(2024, 4, 1);
    tools::writeSampleCard(all(), options);
}

void ArchiveEngineTest::copyDays(const QString& dir, int first, int last) const {
    QDir().mkpath(dir);
    for (const QString& f : QDir(all()).entryList(QDir::Files)) {
        // Characters 6 and 7 of a name such as "20240405.LA" are the day of the month, here 5; the
        // settings file is copied whatever the range.
        const int day = f.mid(6, 2).toInt();
        if (f == u"MORVEL.TXT" || (f.startsWith(QLatin1String("202404")) && day >= first && day <= last))
            QFile::copy(QDir(all()).filePath(f), QDir(dir).filePath(f));
    }
}

} // namespace moravel::test
