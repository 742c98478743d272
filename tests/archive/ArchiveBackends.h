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

// The PostgreSQL address of a role and database on the test server.
QString postgresUri(const QString& role, const QString& database, const QString& more = QString());

} // namespace moravel::test
