#pragma once
// The archive's two engines for the tests: an SQLite file in a fresh folder, and a fresh database on
// the private PostgreSQL server that scripts/test starts (scripts/test-postgres), reached over TCP
// with TLS and the server's certificate checked.

#include "archive/Archive.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace moravel::test {

// Where the test server is, from MORAVEL_TEST_PG_DIR and MORAVEL_TEST_PG_PORT; empty where none
// runs. Paths carry the build's drive under Wine.
QString postgresTestDir();
// Skips the test where no server runs, unless MORAVEL_TEST_PG_REQUIRED says one must.
bool requirePostgres();

// A fresh archive of one engine, made for one test and taken away after it.
class TestArchive {
public:
    explicit TestArchive(const QString& engine);
    ~TestArchive();
    TestArchive(const TestArchive&) = delete;
    TestArchive& operator=(const TestArchive&) = delete;

    // The archive's address as the importer (and for SQLite the file).
    QString location() const { return m_location; }
    // The same database as the role that may only read (PostgreSQL).
    QString readerLocation() const { return m_reader; }
    std::unique_ptr<archive::Archive> open(bool write = true) const;

private:
    QString m_engine;
    QTemporaryDir m_folder;
    QString m_database;
    QString m_location, m_reader;
};

// A test of each engine (its parameter "sqlite" or "postgresql") with a sample card of the twelve
// days from 2024-04-01 in the folder all(): skipped without the PostgreSQL test server, and failed
// where MORAVEL_TEST_PG_REQUIRED says one runs. A fixture of its own calls its SetUp first and
// stops where it skipped or failed.
class ArchiveEngineTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override;
    QString all() const { return tmp.filePath(QStringLiteral("all")); }
    // Copies the settings file and the days from `first` to `last` (1 is 2024-04-01) of all() into
    // `dir`, made where it is missing.
    void copyDays(const QString& dir, int first, int last) const;

    QTemporaryDir tmp;
    std::unique_ptr<TestArchive> archive;
};

// The PostgreSQL address of a role and database on the test server.
QString postgresUri(const QString& role, const QString& database, const QString& more = QString());

} // namespace moravel::test
