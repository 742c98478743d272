// The archive in one SQLite file, on SQLite's own C library.
#include "archive/Database.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace moravel::archive {

namespace {

// Every call goes to the one sqlite3 handle opened in the constructor and closed in the
// destructor. A statement is prepared, bound, stepped and finalized within a single eachRow call,
// and each failure becomes an ArchiveError naming the file's path.
class SqliteDatabase final : public Database {
public:
    SqliteDatabase(const QString& path, bool create, bool readOnly) : m_path(path) {
        // A read-only open never creates the file; a read-write open creates it only where
        // `create`. FULLMUTEX lets SQLite serialize use of the handle across threads.
        const int flags =
            readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        const int rc =
            sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // sqlite3_open_v2 may leave a handle even when it fails: its message is taken from
            // that handle, else from the code alone, and the handle is closed before the throw.
            const QString reason =
                m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close(m_db);
            m_db = nullptr;
            throw ArchiveError{QStringLiteral("%1: %2").arg(path, reason)};
        }
        sqlite3_extended_result_codes(m_db, 1);
        // Another import holds the file: wait for it rather than fail.
        sqlite3_busy_timeout(m_db, 120000);
        // A file that is no database fails here, before the object exists: its handle is closed
        // here, since no destructor will.
        try {
            // Reading the first page tells a file that is no database before anything is written.
            query(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
            // WAL and synchronous=FULL are set only when writing is allowed. foreign_keys holds
            // for this connection only, so every writing open sets it again.
            if (!readOnly)
                script(QStringLiteral(
                    "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON"));
        } catch (...) {
            sqlite3_close(m_db);
            m_db = nullptr;
            throw;
        }
    }
    ~SqliteDatabase() override { sqlite3_close(m_db); }

    QString engine() const override { return QStringLiteral("sqlite"); }
    QString name() const override { return m_path; }

    QList<Row> query(const QString& sql, const QList<Value>& parameters) override {
        QList<Row> rows;
        // eachRow hands each row to its callback as it is stepped; query only gathers them, moving
        // each row into the list.
        eachRow(sql, parameters, [&rows](Row& row) { rows.append(std::move(row)); });
        return rows;
    }

    void eachRow(const QString& sql, const QList<Value>& parameters,
                 const std::function<void(Row&)>& take) override {
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = sql.toUtf8();
        check(sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &statement, nullptr));
        // Runs on every way out, including a throw from check or from `take`, so no prepared
        // statement outlives the call.
        struct Finalize {
            sqlite3_stmt* s;
            ~Finalize() { sqlite3_finalize(s); }
        } finalize{statement};
        // The bytes bound must live until the statement has run.
        QList<QByteArray> kept;
        kept.reserve(parameters.size());
        // Parameters bind 1-based in list order: null as NULL, byte arrays as blobs, strings as
        // UTF-8 text, and every other type through toLongLong as an integer.
        for (int i = 0; i < parameters.size(); ++i) {
            const Value& v = parameters[i];
            int rc = SQLITE_OK;
            if (v.isNull()) {
                rc = sqlite3_bind_null(statement, i + 1);
            } else if (v.typeId() == QMetaType::QByteArray) {
                kept.append(v.toByteArray());
                rc = sqlite3_bind_blob64(statement, i + 1, kept.last().constData(),
                                         static_cast<sqlite3_uint64>(kept.last().size()), SQLITE_STATIC);
            } else if (v.typeId() == QMetaType::QString) {
                kept.append(v.toString().toUtf8());
                rc = sqlite3_bind_text64(statement, i + 1, kept.last().constData(),
                                         static_cast<sqlite3_uint64>(kept.last().size()), SQLITE_STATIC,
                                         SQLITE_UTF8);
            } else {
                rc = sqlite3_bind_int64(statement, i + 1, v.toLongLong());
            }
            check(rc);
        }
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE)
                break;
            // check throws for any code other than OK, ROW and DONE, so a busy or constraint error
            // ends the loop with an ArchiveError.
            if (rc != SQLITE_ROW)
                check(rc);
            Row row;
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                // The type is read per row and column, so one column may come back as different
                // types in different rows. Floating values fall to the default and come back as
                // text, e.g. 1.5 as "1.5".
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_NULL:
                    row.append(Value());
                    break;
                case SQLITE_INTEGER:
                    row.append(Value(static_cast<qlonglong>(sqlite3_column_int64(statement, c))));
                    break;
                case SQLITE_BLOB: {
                    const void* data = sqlite3_column_blob(statement, c);
                    row.append(Value(
                        QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement, c))));
                    break;
                }
                default: {
                    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.append(Value(QString::fromUtf8(data, sqlite3_column_bytes(statement, c))));
                }
                }
            }
            // `take` may move from the row, as query does, since a fresh one is built each step.
            take(row);
        }
    }

    void script(const QString& sql) override {
        char* message = nullptr;
        const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            // sqlite3_exec runs the statements of the text in turn and stops at the first failure;
            // its message is copied before being freed.
            const QString reason = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
            sqlite3_free(message);
            throw ArchiveError{QStringLiteral("%1: %2").arg(m_path, reason)};
        }
    }

    void begin(bool write) override {
        // IMMEDIATE takes the write lock at the start, so a second writer waits under the busy
        // timeout there instead of failing partway through.
        script(write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    }
    void commit() override { script(QStringLiteral("COMMIT")); }
    // Rolls back only where a transaction is open (autocommit off) and throws nothing, so it can
    // run while an exception unwinds.
    void rollback() noexcept override {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    QString serialKey() const override { return QStringLiteral("INTEGER PRIMARY KEY"); }
    QString bytesType() const override { return QStringLiteral("BLOB"); }
    QString keyedTable() const override { return QStringLiteral(" WITHOUT ROWID"); }

    // A sound file gives a single "ok" row; every other line is a problem, so an empty list means
    // the check found none.
    QStringList integrityProblems() override {
        QStringList problems;
        for (const Row& row : query(QStringLiteral("PRAGMA integrity_check"), {})) {
            const QString line = row.value(0).toString();
            if (line != u"ok")
                problems.append(line);
        }
        return problems;
    }

private:
    void check(int rc) {
        if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
            return;
        // The text comes from the handle's last error, not from `rc`.
        throw ArchiveError{QStringLiteral("%1: %2").arg(m_path, QString::fromUtf8(sqlite3_errmsg(m_db)))};
    }

    QString m_path;
    sqlite3* m_db = nullptr;
};

} // namespace

// Throws ArchiveError where the file cannot be opened or is no database.
std::unique_ptr<Database> openSqlite(const QString& path, bool create, bool readOnly) {
    return std::make_unique<SqliteDatabase>(path, create, readOnly);
}

} // namespace moravel::archive
