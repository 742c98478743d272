// The archive on a PostgreSQL server, on libpq. Parameters go as text, bytes in binary; every result
// comes in binary and is read by its column's type.
#include "archive/Database.h"

#include <QtEndian>
#include <exception>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace moravel::archive {

namespace {

// Column types by their fixed object identifiers.
constexpr Oid BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23;

// "?" marks become $1, $2, ...; the archive's SQL has no "?" inside a literal.
QByteArray dollarParameters(const QString& sql) {
    QString text;
    int n = 0;
    for (const QChar c : sql) {
        if (c == u'?')
            text += u'$' + QString::number(++n);
        else
            text += c;
    }
    return text.toUtf8();
}

class PostgresDatabase final : public Database {
public:
    PostgresDatabase(const QString& uri, const QString& password) {
        const QByteArray dbname = uri.toUtf8();
        const QByteArray typed = password.toUtf8();
        // Defaults first: what the address says overrides them; a password typed overrides it.
        const char* keys[] = {"connect_timeout", "application_name", "client_encoding",
                              "dbname",          "password",         nullptr};
        const char* values[] = {"15", "moravel", "UTF8", dbname.constData(), typed.constData(), nullptr};
        if (password.isEmpty())
            keys[4] = values[4] = nullptr;
        m_conn = PQconnectdbParams(keys, values, 1);
        if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
            const QString reason = m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()
                                          : QStringLiteral("out of memory");
            // None was there to give, or the one given (typed or from libpq's own files) was refused.
            const bool needsPassword =
                m_conn && (PQconnectionNeedsPassword(m_conn) != 0 || PQconnectionUsedPassword(m_conn) != 0);
            PQfinish(m_conn);
            m_conn = nullptr;
            throw ArchiveError{QStringLiteral("%1: %2").arg(shown(uri), reason), needsPassword};
        }
        m_name = QStringLiteral("postgresql://%1@%2:%3/%4")
                     .arg(QString::fromUtf8(PQuser(m_conn)), QString::fromUtf8(PQhost(m_conn)),
                          QString::fromUtf8(PQport(m_conn)), QString::fromUtf8(PQdb(m_conn)));
        // A failure here leaves no object whose destructor would close the connection.
        try {
            script(QStringLiteral("SET client_min_messages = warning"));
        } catch (...) {
            PQfinish(m_conn);
            m_conn = nullptr;
            throw;
        }
    }
    ~PostgresDatabase() override { PQfinish(m_conn); }

    QString engine() const override { return QStringLiteral("postgresql"); }
    QString name() const override { return m_name; }

    QList<Row> query(const QString& sql, const QList<Value>& parameters) override {
        const Parameters bound(parameters);
        const QByteArray text = dollarParameters(sql);
        const Result statement =
            checked(PQexecParams(m_conn, text.constData(), bound.count(), bound.types.data(),
                                 bound.values.data(), bound.lengths.data(), bound.formats.data(), 1));
        QList<Row> rows;
        for (int r = 0; r < PQntuples(statement.get()); ++r)
            rows.append(rowAt(statement.get(), r));
        return rows;
    }

    // Each row as the server sends it, in a result of its own.
    void eachRow(const QString& sql, const QList<Value>& parameters,
                 const std::function<void(Row&)>& take) override {
        const Parameters bound(parameters);
        const QByteArray text = dollarParameters(sql);
        if (!PQsendQueryParams(m_conn, text.constData(), bound.count(), bound.types.data(),
                               bound.values.data(), bound.lengths.data(), bound.formats.data(), 1))
            fail(nullptr);
        // Where single rows cannot be had, the rows come in one result at the end, and are handed
        // on from it.
        PQsetSingleRowMode(m_conn);
        // The connection takes no other statement until every result of this one is read: after a
        // failure, the server's or the caller's, the rest is read and left.
        std::exception_ptr stopped;
        Result failure(nullptr, PQclear);
        while (PGresult* r = PQgetResult(m_conn)) {
            Result result(r, PQclear);
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
                for (int at = 0; at < PQntuples(r) && !stopped && !failure; ++at) {
                    Row row = rowAt(r, at);
                    try {
                        take(row);
                    } catch (...) {
                        stopped = std::current_exception();
                    }
                }
            } else if (status != PGRES_COMMAND_OK && !failure) {
                failure = std::move(result);
            }
        }
        if (stopped)
            std::rethrow_exception(stopped);
        if (failure)
            fail(failure.get());
    }

    void script(const QString& sql) override { checked(PQexec(m_conn, sql.toUtf8().constData())); }

    void begin(bool write) override {
        script(QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED"));
        // Imports take turns: the second sees what the first stored.
        if (write)
            script(QStringLiteral("SELECT pg_advisory_xact_lock(7265617)"));
    }
    void commit() override { script(QStringLiteral("COMMIT")); }
    void rollback() noexcept override {
        if (PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            PQclear(PQexec(m_conn, "ROLLBACK"));
    }

    QString serialKey() const override { return QStringLiteral("BIGSERIAL PRIMARY KEY"); }
    QString bytesType() const override { return QStringLiteral("BYTEA"); }
    QString keyedTable() const override { return {}; }
    QStringList integrityProblems() override { return {}; }

private:
    // Parameters as libpq takes them: texts, and bytes in binary.
    struct Parameters {
        explicit Parameters(const QList<Value>& parameters) {
            const auto n = static_cast<size_t>(parameters.size());
            values.assign(n, nullptr);
            lengths.assign(n, 0);
            formats.assign(n, 0);
            types.assign(n, 0);
            kept.reserve(parameters.size());
            for (size_t at = 0; at < n; ++at) {
                const Value& v = parameters[static_cast<qsizetype>(at)];
                if (v.isNull())
                    continue;
                if (v.typeId() == QMetaType::QByteArray) {
                    kept.append(v.toByteArray());
                    formats[at] = 1;
                    types[at] = ByteaOid;
                } else if (v.typeId() == QMetaType::QString) {
                    kept.append(v.toString().toUtf8());
                } else {
                    kept.append(QByteArray::number(v.toLongLong()));
                    types[at] = Int8Oid;
                }
                values[at] = kept.last().constData();
                lengths[at] = static_cast<int>(kept.last().size());
            }
        }
        int count() const { return static_cast<int>(values.size()); }
        QList<QByteArray> kept;
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        std::vector<Oid> types;
    };

    // Row `r` of a result, each column read by its type.
    static Row rowAt(const PGresult* result, int r) {
        Row row;
        const int columns = PQnfields(result);
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result, r, c)) {
                row.append(Value());
                continue;
            }
            const char* data = PQgetvalue(result, r, c);
            const int length = PQgetlength(result, r, c);
            switch (PQftype(result, c)) {
            case Int8Oid:
                row.append(Value(static_cast<qlonglong>(qFromBigEndian<qint64>(data))));
                break;
            case Int4Oid:
                row.append(Value(static_cast<qlonglong>(qFromBigEndian<qint32>(data))));
                break;
            case Int2Oid:
                row.append(Value(static_cast<qlonglong>(qFromBigEndian<qint16>(data))));
                break;
            case BoolOid:
                row.append(Value(static_cast<qlonglong>(data[0] != 0)));
                break;
            case ByteaOid:
                row.append(Value(QByteArray(data, length)));
                break;
            default:
                row.append(Value(QString::fromUtf8(data, length)));
            }
        }
        return row;
    }

    // The address as it may be shown: without what a user wrote after the host (options).
    static QString shown(const QString& uri) {
        const int q = static_cast<int>(uri.indexOf(u'?'));
        return q < 0 ? uri : uri.left(q);
    }
    using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;
    // A statement's result, cleared when it goes; a statement that failed is thrown with the
    // server's reason.
    Result checked(PGresult* r) {
        Result result(r, PQclear);
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            fail(r);
        return result;
    }
    [[noreturn]] void fail(PGresult* result) {
        QString reason =
            QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn)).trimmed();
        if (reason.isEmpty())
            reason = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        throw ArchiveError{QStringLiteral("%1: %2").arg(m_name, reason)};
    }

    PGconn* m_conn = nullptr;
    QString m_name;
};

} // namespace

std::unique_ptr<Database> openPostgres(const QString& uri, const QString& password) {
    return std::make_unique<PostgresDatabase>(uri, password);
}

bool uriHoldsPassword(const QString& uri) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.toUtf8().constData(), &error);
    PQfreemem(error);
    if (!options)
        return false;
    bool found = false;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val)
            found = true;
    PQconninfoFree(options);
    return found;
}

} // namespace moravel::archive
