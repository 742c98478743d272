#pragma once
// One connection to the archive's database engine: SQL with bound parameters, rows of values, and
// transactions. SQL is written once with "?" for each parameter; each engine's connection takes it in
// its own dialect.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace moravel::archive {

// What the archive could not do, said for the user: the archive's name and the engine's reason.
struct ArchiveError {
    QString text;
    // A server that wants a password, where none was given or the one given was refused.
    bool needsPassword = false;
};

// A parameter or a column: null, a 64-bit integer, a text (UTF-8 in the engine) or bytes.
using Value = QVariant;
using Row = QList<Value>;

class Database {
public:
    virtual ~Database() = default;

    // "sqlite" or "postgresql".
    virtual QString engine() const = 0;
    // The archive as a user may be shown it: the file, or the server and database (never a password).
    virtual QString name() const = 0;

    // Runs a statement; its rows, every column as a Value (integers as qlonglong, texts as QString,
    // bytes as QByteArray, null as a null QVariant).
    virtual QList<Row> query(const QString& sql, const QList<Value>& parameters = {}) = 0;
    // Runs a statement and hands each row to `take` as it comes, before the next one is read: a
    // long answer can be worked on while the rest of it is still on its way. An exception `take`
    // throws ends the statement and goes on to the caller.
    virtual void eachRow(const QString& sql, const QList<Value>& parameters,
                         const std::function<void(Row&)>& take) = 0;
    void exec(const QString& sql, const QList<Value>& parameters = {}) { query(sql, parameters); }
    // Runs statements without parameters, separated by ";".
    virtual void script(const QString& sql) = 0;

    // A transaction; one that writes holds the archive's write lock from its start, so that two
    // imports at once take turns instead of failing.
    virtual void begin(bool write) = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;

    // The engine's words for a key that numbers itself and for bytes.
    virtual QString serialKey() const = 0;
    virtual QString bytesType() const = 0;
    // What ends the statement making a table of small rows found only by its key: SQLite keeps
    // such rows in the key's own tree, without a second one beside it.
    virtual QString keyedTable() const = 0;
    // The engine's own check of its storage: empty when sound.
    virtual QStringList integrityProblems() = 0;
};

// A transaction that is rolled back unless it was committed: a failure, an exception or a stop
// leaves the archive as before.
class Transaction {
public:
    Transaction(Database& db, bool write) : m_db(db) { m_db.begin(write); }
    ~Transaction() {
        if (!m_done)
            m_db.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        m_db.commit();
        m_done = true;
    }

private:
    Database& m_db;
    bool m_done = false;
};

// An SQLite file; created where it is missing when `create` is set. `readOnly` opens it without
// ever writing (an archive on a network file system, or one that is only read).
std::unique_ptr<Database> openSqlite(const QString& path, bool create, bool readOnly);
// A PostgreSQL server by a libpq connection URI; passwords only through libpq's own means, or
// `password` where a person typed one (kept in memory only).
std::unique_ptr<Database> openPostgres(const QString& uri, const QString& password = QString());
// The password a libpq connection text would carry, empty where none (also for a text libpq cannot
// read, which connecting then reports).
bool uriHoldsPassword(const QString& uri);

} // namespace moravel::archive
