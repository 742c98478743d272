/*
 * Keeps memory-card files of sites in an SQLite file or a PostgreSQL database. Each content is
 * stored once, compressed and keyed by its SHA-256, and each file version carries a state (shown,
 * older, conflict, set aside) and the import that brought it. Each day also gets its parsed rows,
 * a damage text and a record for the compliance check. importCard reads days ahead on worker
 * threads, writes each day's new versions in one transaction, and rebuilds a day's facts when its
 * files change. keptRecords reads the stored records back, on a TaskQueue thread for long ranges.
 */
#include "archive/Archive.h"

#include "archive/Packing.h"
#include "archive/Records.h"

#include "common/Errors.h"
#include "data/CardSource.h"
#include "data/Catalogue.h"
#include "data/Loading.h"
#include "data/Raw.h"
#include "platform/Files.h"
#include "platform/Places.h"
#include "platform/TextFile.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

namespace moravel::archive {

namespace {

const QString SettingsName = QStringLiteral("MORVEL.TXT");
// dayOfName takes only these exact upper-case extensions; dayFile tells the first two apart from
// the raw ones.
const char* const DayExtensions[] = {".LAC", ".LVC", ".LA", ".LV"};

// The schema, in the words both engines share; %1 is the self-numbering key, %2 the bytes type, %3
// what ends a table of many small rows that is only ever found by its key.
const char* const Schema = R"(
CREATE TABLE moravel_archive (version BIGINT NOT NULL);
CREATE TABLE sites (id %1, name TEXT NOT NULL UNIQUE, created TEXT NOT NULL);
CREATE TABLE contents (sha256 TEXT PRIMARY KEY, size BIGINT NOT NULL, packed %2 NOT NULL);
CREATE TABLE imports (id %1, site_id BIGINT NOT NULL REFERENCES sites(id), at TEXT NOT NULL,
  by_user TEXT NOT NULL, version TEXT NOT NULL, source TEXT NOT NULL);
CREATE TABLE import_files (import_id BIGINT NOT NULL REFERENCES imports(id), name TEXT NOT NULL,
  sha256 TEXT NOT NULL, outcome TEXT NOT NULL, PRIMARY KEY (import_id, name));
CREATE TABLE files (id %1, site_id BIGINT NOT NULL REFERENCES sites(id), name TEXT NOT NULL,
  day TEXT NOT NULL, sha256 TEXT NOT NULL REFERENCES contents(sha256),
  import_id BIGINT NOT NULL REFERENCES imports(id), state TEXT NOT NULL, UNIQUE (site_id, name, sha256));
CREATE INDEX files_by_day ON files (site_id, day);
CREATE TABLE days (site_id BIGINT NOT NULL REFERENCES sites(id), day TEXT NOT NULL,
  damaged TEXT NOT NULL, s_reference TEXT NOT NULL, v_reference TEXT NOT NULL, week TEXT NOT NULL,
  PRIMARY KEY (site_id, day));
CREATE TABLE entries (site_id BIGINT NOT NULL REFERENCES sites(id), day TEXT NOT NULL,
  channel TEXT NOT NULL, seq BIGINT NOT NULL, row_text TEXT NOT NULL,
  PRIMARY KEY (site_id, day, channel, seq))%3;
)";

// What the second form added: each sound day's record as the compliance check takes it, the maxima
// found with the rise `rise`; %1 is the bytes type.
const char* const Form2 = R"(
CREATE TABLE day_records (site_id BIGINT NOT NULL REFERENCES sites(id), day TEXT NOT NULL,
  rise BIGINT NOT NULL, record %1 NOT NULL, PRIMARY KEY (site_id, day));
)";

// What the third form added: the measurement record, every value it was given with who and when;
// the newest value of an item stands. %1 is the self-numbering key.
const char* const Form3 = R"(
CREATE TABLE record_values (id %1, site_id BIGINT NOT NULL REFERENCES sites(id), scope TEXT NOT NULL,
  item TEXT NOT NULL, value TEXT NOT NULL, at TEXT NOT NULL, by_user TEXT NOT NULL);
CREATE INDEX record_values_of_site ON record_values (site_id, id);
)";

// Tasks taken in the order they come by a thread beside the caller's, and once the caller has no more
// to give, by the caller's as well, the two at once; without the thread beside, each is done as it is
// given. The first exception a task throws goes to the caller of finish().
class TaskQueue {
public:
    // Without a thread, add runs each task at once on the caller's thread, an exception comes
    // straight out of add, and finish has nothing to do.
    explicit TaskQueue(bool beside) {
        if (beside)
            m_thread = std::thread([this] { work(); });
    }
    ~TaskQueue() { stop(); }
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    void add(std::function<void()> task) {
        if (!m_thread.joinable()) {
            task();
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        // The worker is woken after the lock is released, so it does not wake only to wait for the
        // mutex.
        m_wake.notify_one();
    }

    // Every task given done.
    void finish() {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // Setting m_done lets the worker return once the queue is empty instead of waiting for
            // more. The caller then drains the queue too through work().
            m_done = true;
        }
        m_wake.notify_all();
        work();
        m_thread.join();
        // Only the first failure is rethrown, after the join; later ones are dropped. Tasks given
        // after a failure still run.
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    // Where the caller leaves early: what is still waiting is left, the thread beside ends.
    void stop() noexcept {
        // Reached from the destructor. After finish, the thread is joined already, so nothing is
        // done. Otherwise waiting tasks are dropped, and a task already running ends before the
        // join.
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
            m_tasks.clear();
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // The wait returns when a task waits or m_done is set. An empty queue at that
                // point means m_done, and the loop ends.
                m_wake.wait(lock, [this] { return !m_tasks.empty() || m_done; });
                if (m_tasks.empty())
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            // The exception is caught so that the loop goes on with the tasks after it. The lock
            // guards m_failure against the caller's thread running work() at the same time.
            try {
                task();
            } catch (...) {
                const std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_failure)
                    m_failure = std::current_exception();
            }
        }
    }

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_done = false;
    std::exception_ptr m_failure;
};

QString sha256Hex(const QByteArray& bytes) {
    // toHex gives lower-case hexadecimal; the contents table, shownShas and unpackContent compare
    // these texts.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The day a card file belongs to: its stem for a day file, empty for the settings file; nothing for
// any other file.
std::optional<QString> dayOfName(const QString& name) {
    // The settings file maps to the empty day, which is kept apart from nullopt, the value for a
    // file that belongs to no card.
    if (name == SettingsName)
        return QString();
    QString stem, extension;
    data::splitExtension(name, stem, extension);
    // The stem must be a day stem and the extension one of DayExtensions, e.g. 20240102.LAC gives
    // 20240102, while 20240102.TXT and NOTES.LAC give nothing.
    if (!data::isDayStem(stem))
        return std::nullopt;
    for (const char* e : DayExtensions)
        if (extension == QLatin1String(e))
            return stem;
    return std::nullopt;
}

bool dayFile(const QString& name) {
    // True only for the .LAC and .LVC day files, not for the raw .LA and .LV files.
    return name.endsWith(QLatin1String(".LAC")) || name.endsWith(QLatin1String(".LVC"));
}

QString nowText() {
    // Import times are written in UTC in ISO form, so their texts sort in time order.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// The data rows of a day file: lines that begin with a date.
QStringList dataRows(const QStringList& lines) {
    QStringList rows;
    // A data row has at least 10 characters, with '/' at indices 4 and 7, as in "2024/01/02";
    // header lines are skipped.
    for (const QString& line : lines)
        if (line.size() >= 10 && line[4] == u'/' && line[7] == u'/')
            rows.append(line);
    return rows;
}

// The first date of a row that is not the day's own, "" where every row is of the day.
QString otherDate(const QString& stem, const QStringList& lines) {
    // The stem 20240102 gives "2024/01/02". The result is the first 10 characters of the first row
    // that does not start with it.
    const QString own = stem.left(4) + u'/' + stem.mid(4, 2) + u'/' + stem.mid(6, 2);
    for (const QString& row : dataRows(lines))
        if (!row.startsWith(own))
            return row.left(10);
    return {};
}

QString lineAt(const QStringList& lines, int i) {
    // A file shorter than i lines gives an empty line, so a missing header field reads as empty
    // rather than failing.
    return i < lines.size() ? lines[i] : QString();
}

} // namespace

QString outcomeName(Outcome outcome) {
    // These are the texts written into import_files.outcome.
    switch (outcome) {
    case Outcome::New:
        return QStringLiteral("new");
    case Outcome::Unchanged:
        return QStringLiteral("unchanged");
    case Outcome::Grew:
        return QStringLiteral("grew");
    case Outcome::Older:
        return QStringLiteral("older");
    case Outcome::Conflict:
        return QStringLiteral("conflict");
    }
    return {};
}

QString defaultArchiveFile() {
    return QDir(platform::userDataFolder()).filePath(QStringLiteral("archive.sqlite"));
}

void translateMessages() {
    // The static pointer makes only the first call do anything. The translator's parent is the
    // application object, which deletes it. A file that fails to load is not installed and is not
    // tried again.
    static QTranslator* translator = nullptr;
    if (translator)
        return;
    translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral(":/i18n/moravel-archive_ja.qm")))
        QCoreApplication::installTranslator(translator);
}

DayFileFigures dayFileFigures(const QByteArray& dayFile) {
    DayFileFigures f;
    // highest starts at -1, so a day with no Lmax at 0 or above leaves highestLmax at its default.
    double highest = -1;
    // The rows are ASCII whatever the header's encoding: "yyyy/MM/dd HH:mm,Leq,…,Lmax".
    for (const QByteArray& raw : dayFile.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        // A row needs 16 characters for "yyyy/MM/dd HH:mm", so lastEntry, mid(11, 5), is the time
        // of the last dated row, e.g. "10:30".
        if (line.size() < 16 || line[4] != u'/' || line[7] != u'/')
            continue;
        ++f.entries;
        f.lastEntry = line.mid(11, 5);
        const QStringList fields = line.split(u',');
        bool ok = false;
        // Lmax is the tenth field. entries counts every dated row; measured counts only rows whose
        // tenth field parses as a number.
        const double lmax = fields.size() >= 10 ? fields[9].toDouble(&ok) : 0;
        if (!ok)
            continue;
        ++f.measured;
        highest = std::max(highest, lmax);
    }
    if (highest >= 0)
        f.highestLmax = QString::number(highest, 'f', 1);
    return f;
}

// The text given wins; then MORAVEL_ARCHIVE; then the default SQLite file. The password is not set
// here, and a server address that holds one is refused.
Location locate(const QString& given) {
    Location l;
    l.text = given;
    if (l.text.isEmpty())
        l.text = qEnvironmentVariable("MORAVEL_ARCHIVE");
    if (l.text.isEmpty())
        l.text = defaultArchiveFile();
    l.server =
        l.text.startsWith(QLatin1String("postgresql://")) || l.text.startsWith(QLatin1String("postgres://"));
    if (l.server && uriHoldsPassword(l.text))
        throw ArchiveError{QCoreApplication::translate(
            "Archive",
            "the archive's address holds a password, which every user of this computer could read in the "
            "list of processes: keep it in ~/.pgpass, in the file PGPASSFILE names, or in a service file")};
    return l;
}

// The name joins the trimmed target, spot and position items of the settings file with spaces. A
// corrupt or unreadable settings file counts as empty, so the name falls back to the first day's
// .LAC header.
QString siteNameOfCard(const QString& directory) {
    ItemTexts items{};
    const QString settingsPath = QDir(directory).filePath(SettingsName);
    try {
        if (platform::fileExists(settingsPath)) {
            const auto content = settings::parseSettingsFile(platform::readLines(settingsPath));
            if (!content.corrupt)
                items = content.items;
        }
    } catch (const DataError&) {
    }
    QStringList parts;
    for (int i : {int(MeasTarget), int(MeasSpot), int(MeasPositionS)})
        if (!items[static_cast<size_t>(i)].trimmed().isEmpty())
            parts.append(items[static_cast<size_t>(i)].trimmed());
    if (parts.isEmpty()) {
        // The first day file's header holds the items in the same order.
        try {
            // The header lines at the same indices give everything after their first comma, e.g.
            // "X,site" gives "site". An empty result makes importCard refuse the card.
            const QStringList days = data::catalogueFromNames(platform::listFiles(directory));
            if (!days.isEmpty()) {
                const QStringList lac = platform::readLines(QDir(directory).filePath(days.first() + ".LAC"));
                for (int i : {int(MeasTarget), int(MeasSpot), int(MeasPositionS)}) {
                    const QString line = lineAt(lac, i);
                    const QString text = line.section(u',', 1).trimmed();
                    if (!text.isEmpty())
                        parts.append(text);
                }
            }
        } catch (const DataError&) {
        }
    }
    return parts.join(u' ');
}

std::unique_ptr<Archive> Archive::open(const Location& where, bool write, bool create) {
    // A server is opened straight away, with the password set on the Location. The file checks
    // below apply only to SQLite.
    if (where.server)
        return std::unique_ptr<Archive>(new Archive(openPostgres(where.text, where.password), QString()));
    const QFileInfo file(where.text);
    // Reading never creates a file: a missing archive is an error unless creating was asked.
    if (!file.exists() && !create)
        throw ArchiveError{
            QCoreApplication::translate("Archive", "%1: there is no archive here yet: import a card first "
                                                   "(moravel-cli archive import CARD)")
                .arg(QDir::toNativeSeparators(where.text))};
    bool readOnly = !write;
    // Writing is refused on a network file system. The archive's folder is made for a new file.
    if (write) {
        const QString network = platform::networkFileSystem(file.absolutePath());
        if (!network.isEmpty())
            throw ArchiveError{
                QCoreApplication::translate(
                    "Archive",
                    "%1: the archive is on a file system where SQLite cannot lock it safely (%2): it is only "
                    "read there. For an archive shared by several computers use a PostgreSQL server "
                    "(--archive postgresql://HOST/DATABASE)")
                    .arg(QDir::toNativeSeparators(where.text), network)};
        if (!file.exists())
            QDir().mkpath(file.absolutePath());
    }
    // A file is created only when both create and write are true; the absolute path is kept in
    // m_file for the copy that upgrade makes.
    return std::unique_ptr<Archive>(
        new Archive(openSqlite(QDir::toNativeSeparators(where.text), create && write, readOnly),
                    file.absoluteFilePath()));
}

void Archive::init() {
    // The check and the creation share one transaction. A new database gets all three forms at
    // once and is stamped SchemaVersion, so it never goes through upgrade.
    Transaction tx(*m_db, true);
    const bool hasSchema =
        m_db->engine() == u"sqlite"
            ? !m_db->query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'moravel_archive'"))
                   .isEmpty()
            : !m_db->query(QStringLiteral("SELECT 1 FROM pg_tables WHERE tablename = 'moravel_archive' AND "
                                          "schemaname = current_schema()"))
                   .isEmpty();
    if (!hasSchema) {
        m_db->script(
            QString::fromLatin1(Schema).arg(m_db->serialKey(), m_db->bytesType(), m_db->keyedTable()));
        m_db->script(QString::fromLatin1(Form2).arg(m_db->bytesType()));
        m_db->script(QString::fromLatin1(Form3).arg(m_db->serialKey()));
        // The stored files are compressed already, and a day's record is read often: the server is
        // not to compress either.
        if (m_db->engine() == u"postgresql")
            m_db->script(QStringLiteral("ALTER TABLE contents ALTER COLUMN packed SET STORAGE EXTERNAL; "
                                        "ALTER TABLE day_records ALTER COLUMN record SET STORAGE EXTERNAL"));
        m_db->exec(QStringLiteral("INSERT INTO moravel_archive (version) VALUES (?)"), {SchemaVersion});
        tx.commit();
        return;
    }
    // An existing schema is checked after the commit: requireSchema refuses a newer or foreign
    // one, and an older one is upgraded.
    tx.commit();
    if (requireSchema() < SchemaVersion)
        upgrade();
}

void Archive::upgrade() {
    const int form = requireSchema();
    // Only a file archive is copied, since m_file is empty for a server. Existing names are
    // skipped: form 2 of a.sqlite gives a.sqlite.form2, then a.sqlite.form2-2 and so on.
    if (!m_file.isEmpty()) {
        // A copy of the archive as it was, beside it: the engine's own copy, whole also where
        // the last imports are still in its journal.
        // A name no file has: another run bringing it up at the same time takes another.
        for (int n = 1;; ++n) {
            const QString copy = m_file + QStringLiteral(".form%1").arg(form) +
                                 (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
            if (QFileInfo::exists(copy))
                continue;
            try {
                m_db->exec(QStringLiteral("VACUUM INTO ?"), {QDir::toNativeSeparators(copy)});
                break;
            } catch (const ArchiveError&) {
                // A failure that left a file at the name is retried under the next name, up to 20
                // names. Any other failure is thrown.
                if (!QFileInfo::exists(copy) || n >= 20)
                    throw;
            }
        }
    }
    Transaction tx(*m_db, true);
    // Another run may have brought it up meanwhile.
    const int now = requireSchema();
    if (now >= SchemaVersion)
        return;
    if (now < 3)
        m_db->script(QString::fromLatin1(Form3).arg(m_db->serialKey()));
    // Form 2 and up have day_records already, so only the stamp changes. Form 1 also gets Form2,
    // and records are filled in below.
    if (now >= 2) {
        m_db->exec(QStringLiteral("UPDATE moravel_archive SET version = ?"), {SchemaVersion});
        tx.commit();
        return;
    }
    m_db->script(QString::fromLatin1(Form2).arg(m_db->bytesType()));
    if (m_db->engine() == u"postgresql")
        m_db->script(QStringLiteral("ALTER TABLE day_records ALTER COLUMN record SET STORAGE EXTERNAL"));
    // Each sound day is written to a temporary folder from its shown files and worked out again at
    // DefaultMaximaRise. A day found damaged, or one that gives no record, gets no record row.
    for (const Row& r : m_db->query(
             QStringLiteral("SELECT site_id, day FROM days WHERE damaged = '' ORDER BY site_id, day"))) {
        const qint64 site = r[0].toLongLong();
        const QString day = r[1].toString();
        const auto folder = shownDay(site, day);
        const DayFacts facts = dayFacts(folder->path(), day);
        if (facts.damaged.isEmpty() && facts.record)
            m_db->exec(
                QStringLiteral("INSERT INTO day_records (site_id, day, rise, record) VALUES (?, ?, ?, ?)"),
                {site, day, data::DefaultMaximaRise, *facts.record});
    }
    m_db->exec(QStringLiteral("UPDATE moravel_archive SET version = ?"), {SchemaVersion});
    tx.commit();
}

int Archive::requireSchema() {
    QList<Row> rows;
    try {
        // A query that fails, such as one on a database without the table, is reported as no
        // archive of this program, with the engine's own text.
        rows = m_db->query(QStringLiteral("SELECT version FROM moravel_archive"));
    } catch (const ArchiveError& e) {
        throw ArchiveError{QCoreApplication::translate("Archive", "%1: this is no archive of Moravel (%2)")
                               .arg(name(), e.text)};
    }
    // An empty table reads as 0, which falls under the check below for versions under 1.
    const qlonglong version = rows.value(0).value(0).toLongLong();
    if (version > SchemaVersion)
        throw ArchiveError{QCoreApplication::translate(
                               "Archive", "%1: the archive was made by a newer Moravel (its form %2, "
                                          "this one knows %3): use that version or a newer one")
                               .arg(name())
                               .arg(version)
                               .arg(SchemaVersion)};
    if (version < 1)
        throw ArchiveError{
            QCoreApplication::translate("Archive", "%1: this is no archive of Moravel").arg(name())};
    return static_cast<int>(version);
}

QByteArray Archive::content(const QString& sha256) {
    // Fetches the packed bytes, unpacks them and checks their hash, so every caller of content
    // gets verified bytes or an ArchiveError.
    return unpackContent(sha256, packedContent(sha256));
}

Archive::Packed Archive::packedContent(const QString& sha256) {
    const QList<Row> rows =
        m_db->query(QStringLiteral("SELECT size, packed FROM contents WHERE sha256 = ?"), {sha256});
    if (rows.isEmpty())
        throw ArchiveError{
            QCoreApplication::translate("Archive", "%1: the stored file %2 is missing").arg(name(), sha256)};
    return {rows[0][0].toLongLong(), rows[0][1].toByteArray()};
}

QByteArray Archive::unpackContent(const QString& sha256, const Packed& packed) const {
    const std::optional<QByteArray> bytes = unpack(packed.bytes, packed.size);
    // Damaged covers both bytes that fail to unpack and unpacked bytes whose SHA-256 is not the
    // key they are stored under.
    if (!bytes || sha256Hex(*bytes) != sha256)
        throw ArchiveError{
            QCoreApplication::translate("Archive", "%1: the stored file %2 is damaged").arg(name(), sha256)};
    return *bytes;
}

qint64 Archive::siteId(const QString& site) {
    // The schema is checked first, so a foreign or newer archive fails with that message rather
    // than an unknown site.
    requireSchema();
    const QList<Row> rows = m_db->query(QStringLiteral("SELECT id FROM sites WHERE name = ?"), {site});
    if (rows.isEmpty())
        throw ArchiveError{
            QCoreApplication::translate("Archive", "%1: the archive holds no site named \"%2\"")
                .arg(name(), site)};
    return rows[0][0].toLongLong();
}

namespace {

// A card folder whose files of one day were read already: the day's facts are worked out from those
// bytes without reading them again, and any other file is the folder's. Messages name the files as
// the folder's own would.
class ReadDayFiles final : public data::CardStore {
public:
    ReadDayFiles(const QString& folder, QHash<QString, QByteArray> read)
        : m_folder(folder), m_read(std::move(read)) {}
    // The listing is the folder's own, while the bytes of the names held in m_read come from
    // memory.
    QStringList names() const override { return m_folder.names(); }
    bool holds(const QString& name) const override { return m_read.contains(name) || m_folder.holds(name); }
    void read(const QString& name, QByteArray& bytes) const override {
        const auto found = m_read.constFind(name);
        if (found != m_read.cend())
            bytes = *found;
        else
            m_folder.read(name, bytes);
    }
    QString shown(const QString& name) const override { return m_folder.shown(name); }
    QString path(const QString& name) const override { return m_folder.path(name); }

private:
    data::CardSource m_folder;
    QHash<QString, QByteArray> m_read;
};

} // namespace

Archive::DayFacts Archive::dayFacts(const QString& directory, const QString& day) {
    return dayFacts(data::CardSource(directory), day);
}

Archive::DayFacts Archive::dayFacts(const data::CardSource& card, const QString& day) {
    // The lines are read first, so a file that cannot be read throws and the day becomes damaged.
    // lac and lvc may then be partly filled.
    DayFacts facts;
    try {
        facts.lac = card.lines(day + QStringLiteral(".LAC"));
        facts.lvc = card.lines(day + QStringLiteral(".LVC"));
        data::Selection selection;
        selection.card = card;
        selection.catalogue = {day};
        selection.day = 0;
        // A one-day selection: a load that fails or gives anything but one day is damaged, with
        // its messages joined (or the generic corrupt-data text) and simplified to one line.
        data::LoadResult result = data::loadDay(selection, {});
        if (!result.ok || result.days.size() != 1) {
            facts.damaged =
                (result.messages.isEmpty() ? data::corruptDataMessage() : result.messages.join(u' '))
                    .simplified();
        } else {
            data::DayRecord& record = result.days.first();
            // Only a sound day gets the raw events, at DefaultMaximaRise, and is turned into
            // record bytes.
            data::addEvents(record, data::loadRawDay(selection.card, day), data::DefaultMaximaRise);
            facts.record = recordBytes(record);
        }
    } catch (const DataError& e) {
        facts.damaged = e.text();
    }
    return facts;
}

QString Archive::storeDayFacts(qint64 site, const QString& day, const DayFacts& facts, bool replace) {
    const QStringList& lac = facts.lac;
    const QStringList& lvc = facts.lvc;
    const QString& damaged = facts.damaged;
    // Replacing first deletes the day's entries, days row and record, so the inserts below do not
    // collide with their keys on (site_id, day).
    if (replace) {
        m_db->exec(QStringLiteral("DELETE FROM entries WHERE site_id = ? AND day = ?"), {site, day});
        m_db->exec(QStringLiteral("DELETE FROM days WHERE site_id = ? AND day = ?"), {site, day});
        m_db->exec(QStringLiteral("DELETE FROM day_records WHERE site_id = ? AND day = ?"), {site, day});
    }
    if (damaged.isEmpty() && facts.record)
        m_db->exec(QStringLiteral("INSERT INTO day_records (site_id, day, rise, record) VALUES (?, ?, ?, ?)"),
                   {site, day, data::DefaultMaximaRise, *facts.record});
    // The reference is what follows the first comma of line ReferenceS of each file, and the week
    // is what follows "WEEK," on the last line of the .LAC that starts with it.
    auto reference = [](const QStringList& lines) { return lineAt(lines, ReferenceS).section(u',', 1); };
    QString week;
    for (const QString& line : lac)
        if (line.startsWith(QLatin1String("WEEK,")))
            week = line.mid(5);
    m_db->exec(QStringLiteral("INSERT INTO days (site_id, day, damaged, s_reference, v_reference, week) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {site, day, damaged, reference(lac), reference(lvc), week});
    // A day's entries of a channel in one statement: one round trip to a server, not 144.
    for (const auto& [channel, lines] :
         {std::pair{QStringLiteral("S"), &lac}, std::pair{QStringLiteral("V"), &lvc}}) {
        const QStringList rows = dataRows(*lines);
        // At most 500 rows a statement: a damaged file may hold many more than a day's.
        for (int first = 0; first < rows.size(); first += 500) {
            QString sql =
                QStringLiteral("INSERT INTO entries (site_id, day, channel, seq, row_text) VALUES ");
            QList<Value> values;
            for (int i = first; i < std::min(static_cast<int>(rows.size()), first + 500); ++i) {
                sql += i > first ? QStringLiteral(", (?, ?, ?, ?, ?)") : QStringLiteral("(?, ?, ?, ?, ?)");
                values << site << day << channel << i << rows[i];
            }
            m_db->exec(sql, values);
        }
    }
    // An empty text means a sound day.
    return damaged;
}

namespace {

struct CardFile {
    QString name, day;
};

} // namespace

namespace {

// The names of the files in a card folder, in name order: a day's files together.
QStringList cardNames(const QString& directory) {
    // A listing error becomes an ArchiveError. Sorting puts a day's files together, e.g.
    // 20240102.LA, .LAC, .LV, .LVC.
    QStringList names;
    try {
        names = platform::listFiles(directory);
    } catch (const DataError& e) {
        throw ArchiveError{e.text()};
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

bool nothingNew(const ImportReport& r) {
    // True when no day is new, grown or in conflict and every file is unchanged or older.
    return r.newDays.isEmpty() && r.grownDays.isEmpty() && r.conflictDays.isEmpty() &&
           std::all_of(r.files.begin(), r.files.end(), [](const ImportedFile& f) {
               return f.outcome == Outcome::Unchanged || f.outcome == Outcome::Older;
           });
}

QList<DayRun> dayRunList(const QStringList& days) {
    // Consecutive calendar days form one run, e.g. 20240101, 20240102, 20240104 gives
    // 20240101-20240102 and 20240104. The days are taken in the given order, so a run only joins
    // neighbours of the list.
    QList<DayRun> runs;
    for (int i = 0; i < days.size();) {
        int j = i;
        while (j + 1 < days.size() && QDate::fromString(days[j], QStringLiteral("yyyyMMdd")).addDays(1) ==
                                          QDate::fromString(days[j + 1], QStringLiteral("yyyyMMdd")))
            ++j;
        runs.append({days[i], days[j]});
        i = j + 1;
    }
    return runs;
}

QString dayRuns(const QStringList& days) {
    QStringList runs;
    for (const DayRun& run : dayRunList(days))
        runs.append(run.first == run.last ? run.first : run.first + u'-' + run.last);
    return runs.join(u' ');
}

ImportReport Archive::importCard(const QString& directory, const QString& siteGiven, const QString& version,
                                 const std::function<void(int, int)>& progress) {
    // The schema is made or brought up first, since everything below writes to it.
    init();
    const QStringList names = cardNames(directory);
    QMap<QString, QStringList> byDay; // "" for the settings file
    for (const QString& n : names)
        if (const auto day = dayOfName(n))
            byDay[*day].append(n);
    // The QMap keys come out sorted, with the settings file's empty day first when present; days
    // leaves that one out.
    const QStringList allDays = byDay.keys();
    QStringList days = allDays;
    days.removeAll(QString());
    // A folder with neither a day file nor the settings file is refused before anything is
    // written.
    if (days.isEmpty() && !byDay.contains(QString()))
        throw ArchiveError{QCoreApplication::translate("Archive", "%1: the folder holds no file of a card")
                               .arg(QDir::toNativeSeparators(directory))};

    ImportReport report;
    report.site = siteGiven.isEmpty() ? siteNameOfCard(directory) : siteGiven;
    if (report.site.isEmpty())
        throw ArchiveError{QCoreApplication::translate(
                               "Archive", "%1: the card names no site (MORVEL.TXT and the day files have "
                                          "no 現場名, 測定場所 or 測定位置): name one with --site NAME")
                               .arg(QDir::toNativeSeparators(directory))};

    // Every write of the import shares this transaction; it is committed only at the end, and only
    // when something is new.
    Transaction tx(*m_db, true);
    QList<Row> found = m_db->query(QStringLiteral("SELECT id FROM sites WHERE name = ?"), {report.site});
    if (found.isEmpty()) {
        m_db->exec(QStringLiteral("INSERT INTO sites (name, created) VALUES (?, ?)"),
                   {report.site, nowText()});
        found = m_db->query(QStringLiteral("SELECT id FROM sites WHERE name = ?"), {report.site});
        report.siteCreated = true;
    }
    const qint64 site = found[0][0].toLongLong();
    if (!days.isEmpty()) {
        // Days missing between the site's last stored day before the card and the card's first
        // day, e.g. 20240101 stored and a card from 20240105 lists 20240102 to 20240104.
        const QList<Row> last = m_db->query(
            QStringLiteral("SELECT max(day) FROM files WHERE site_id = ? AND day <> '' AND day < ?"),
            {site, days.first()});
        const QString lastDay = last.value(0).value(0).toString();
        if (!lastDay.isEmpty()) {
            const QDate from = QDate::fromString(lastDay, QStringLiteral("yyyyMMdd")).addDays(1);
            const QDate to = QDate::fromString(days.first(), QStringLiteral("yyyyMMdd")).addDays(-1);
            for (QDate d = from; d <= to; d = d.addDays(1))
                report.missingDays.append(d.toString(QStringLiteral("yyyyMMdd")));
        }
    }
    // The import row is written first, so each file row and each outcome can carry its id.
    const QList<Row> importRow = m_db->query(
        QStringLiteral("INSERT INTO imports (site_id, at, by_user, version, source) VALUES (?, ?, ?, ?, ?) "
                       "RETURNING id"),
        {site, nowText(), systemUserName(), version,
         QDir::toNativeSeparators(QDir(directory).absolutePath())});
    const qint64 importId = importRow[0][0].toLongLong();

    int done = 0;
    bool anythingNew = false;
    // The files of the next day are read and hashed beside the work on this one: at most two days in
    // memory.
    struct ReadFile {
        QString name;
        QByteArray bytes;
        QString sha;
        // Compressed beside the reading, where the archive does not show these bytes already.
        QByteArray packed;
    };
    struct ReadDay {
        QList<ReadFile> files;
        // What the card's files of the day give, where one of them is not the one the archive shows:
        // worked out beside the reading of the next day.
        std::future<DayFacts> facts;
    };
    // The shown version of every file of the site, to tell beside the reading which days are new.
    QHash<QString, QString> shownShas;
    for (const Row& r : m_db->query(
             QStringLiteral("SELECT name, sha256 FROM files WHERE site_id = ? AND state = 'shown'"), {site}))
        shownShas.insert(r[0].toString(), r[1].toString());
    // Runs on its own thread: each file is read, hashed, and packed only when it is not the shown
    // version. A read error becomes an ArchiveError that get() rethrows in the loop below.
    auto readDay = [&](const QString& day) {
        ReadDay read;
        bool changed = false;
        for (const QString& name : byDay.value(day)) {
            try {
                QByteArray bytes = platform::readBytes(QDir(directory).filePath(name));
                QString sha = sha256Hex(bytes);
                const bool shown = shownShas.value(name) == sha;
                changed = changed || !shown;
                QByteArray packed = shown ? QByteArray() : pack(bytes);
                read.files.append({name, std::move(bytes), std::move(sha), std::move(packed)});
            } catch (const DataError& e) {
                throw ArchiveError{e.text()};
            }
        }
        // When a file changed and both day files are present, the day's facts are worked out in
        // the background from the bytes in memory through ReadDayFiles.
        if (changed && !day.isEmpty() && byDay.value(day).contains(day + QStringLiteral(".LAC")) &&
            byDay.value(day).contains(day + QStringLiteral(".LVC"))) {
            QHash<QString, QByteArray> bytes;
            for (const ReadFile& file : read.files)
                bytes.insert(file.name, file.bytes);
            const data::CardSource card(std::make_shared<ReadDayFiles>(directory, std::move(bytes)));
            read.facts = std::async(std::launch::async, [card, day] { return dayFacts(card, day); });
        }
        return read;
    };
    // A few days are read ahead of the one being stored, so that both cores stay busy while the
    // database works; memory stays that of a few days whatever the card holds.
    constexpr size_t ReadAhead = 4;
    std::deque<std::future<ReadDay>> ahead;
    int launched = 0;
    auto readAhead = [&] {
        // Keeps up to ReadAhead days being read at once, each with its own facts thread where
        // launched.
        while (launched < allDays.size() && ahead.size() < ReadAhead)
            ahead.push_back(std::async(std::launch::async, readDay, allDays[launched++]));
    };
    readAhead();
    for (int dayIndex = 0; dayIndex < allDays.size(); ++dayIndex) {
        const QString& day = allDays[dayIndex];
        // get() waits for the oldest day and rethrows its read error. The next day is launched
        // right after, so the read-ahead stays full.
        ReadDay read = ahead.front().get();
        ahead.pop_front();
        readAhead();
        const QList<ReadFile>& dayFiles = read.files;
        QList<Outcome> outcomes;
        bool dayFileChanged = false, rawChanged = false;
        bool cardIsShown = true; // the card's day files are the ones that stand
        // What the archive holds of the day already, in one question.
        QMap<QString, QList<Row>> stored;
        // The day's stored versions by name, each as its SHA-256 and state.
        for (const Row& r : m_db->query(
                 QStringLiteral("SELECT name, sha256, state FROM files WHERE site_id = ? AND day = ?"),
                 {site, day}))
            stored[r[0].toString()].append(Row{r[1], r[2]});
        // A day's new contents, its files and what became of each go in one statement each.
        QString contentsSql, filesSql, importedSql;
        QList<Value> contents, files, imported;
        // A content found twice in one day is added once. ON CONFLICT skips any content the
        // archive holds already under another day or site.
        QSet<QString> contentsHere;
        for (const ReadFile& file : dayFiles) {
            const QString& name = file.name;
            const QByteArray& bytes = file.bytes;
            const QString& sha = file.sha;
            const QList<Row> versions = stored.value(name);
            Outcome outcome = Outcome::New;
            QString shownSha;
            // Any stored version with the same hash makes the file Unchanged, whatever that
            // version's state; shownSha is the hash of the version that stands.
            for (const Row& v : versions) {
                if (v[0].toString() == sha)
                    outcome = Outcome::Unchanged;
                if (v[1].toString() == u"shown")
                    shownSha = v[0].toString();
            }
            // An unchanged file writes no contents or files row, but still an outcome row.
            if (outcome != Outcome::Unchanged) {
                if (!contentsHere.contains(sha)) {
                    contentsHere.insert(sha);
                    contentsSql +=
                        contentsSql.isEmpty() ? QStringLiteral("(?, ?, ?)") : QStringLiteral(", (?, ?, ?)");
                    contents << sha << static_cast<qlonglong>(bytes.size())
                             << (file.packed.isEmpty() ? pack(bytes) : file.packed);
                }
                QString state = QStringLiteral("shown");
                // With a shown version: new bytes that begin with the shown ones (or any settings
                // change) grew and stand; bytes the shown ones begin with are older; anything else
                // is a conflict, and the shown version keeps standing.
                if (!shownSha.isEmpty()) {
                    const QByteArray shown = content(shownSha);
                    if (day.isEmpty() || bytes.startsWith(shown)) {
                        // The settings file changes with the settings; the newest stands.
                        outcome = Outcome::Grew;
                    } else if (shown.startsWith(bytes)) {
                        outcome = Outcome::Older;
                        state = QStringLiteral("older");
                    } else {
                        outcome = Outcome::Conflict;
                        state = QStringLiteral("conflict");
                    }
                    // The update runs before the day's batch insert, so it turns only the earlier
                    // shown row into older.
                    if (outcome == Outcome::Grew)
                        m_db->exec(QStringLiteral(
                                       "UPDATE files SET state = 'older' WHERE site_id = ? AND name = ? AND "
                                       "state = 'shown'"),
                                   {site, name});
                }
                filesSql += filesSql.isEmpty() ? QStringLiteral("(?, ?, ?, ?, ?, ?)")
                                               : QStringLiteral(", (?, ?, ?, ?, ?, ?)");
                files << site << name << day << sha << importId << state;
                anythingNew = true;
                // New or grown .LAC/.LVC files mark the day files changed; any other new or grown
                // file marks the raw files changed.
                if (outcome == Outcome::New || outcome == Outcome::Grew)
                    (dayFile(name) ? dayFileChanged : rawChanged) = true;
            }
            // The card stops being the day as shown when one of its files ends older, in conflict,
            // or equal to a version that does not stand.
            if (!(outcome == Outcome::New || outcome == Outcome::Grew ||
                  (outcome == Outcome::Unchanged && sha == shownSha)))
                cardIsShown = false;
            importedSql +=
                importedSql.isEmpty() ? QStringLiteral("(?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?)");
            imported << importId << name << sha << outcomeName(outcome);
            report.files.append({name, sha, outcome});
            outcomes.append(outcome);
            // Day files with rows of another date are reported as misnamed; a file that cannot be
            // decoded is passed over.
            if (!day.isEmpty() &&
                (name.endsWith(QLatin1String(".LAC")) || name.endsWith(QLatin1String(".LVC")))) {
                try {
                    const QString other = otherDate(day, platform::decodeLines(bytes));
                    if (!other.isEmpty())
                        report.misnamed.append(QStringLiteral("%1: %2").arg(name, other));
                } catch (const DataError&) {
                }
            }
        }
        // The contents go in before the files that refer to them.
        if (!contents.isEmpty())
            m_db->exec(QStringLiteral("INSERT INTO contents (sha256, size, packed) VALUES ") + contentsSql +
                           QStringLiteral(" ON CONFLICT (sha256) DO NOTHING"),
                       contents);
        if (!files.isEmpty())
            m_db->exec(
                QStringLiteral("INSERT INTO files (site_id, name, day, sha256, import_id, state) VALUES ") +
                    filesSql,
                files);
        if (!imported.isEmpty())
            m_db->exec(QStringLiteral("INSERT INTO import_files (import_id, name, sha256, outcome) VALUES ") +
                           importedSql,
                       imported);
        if (!day.isEmpty()) {
            std::optional<QString> damaged;
            // The raw seconds too make the record of a day that has day files.
            const QStringList cardNames = byDay.value(day);
            // A raw change rebuilds the day only when the card or the archive has a day file for
            // it.
            const bool hasDayFiles = std::any_of(cardNames.cbegin(), cardNames.cend(), dayFile) ||
                                     std::any_of(stored.keyBegin(), stored.keyEnd(), dayFile);
            if (dayFileChanged || (rawChanged && hasDayFiles)) {
                // The card's files are the day's as shown where each stands and the archive shows no
                // file of the day the card lacks.
                const bool bothHere = byDay.value(day).contains(day + QStringLiteral(".LAC")) &&
                                      byDay.value(day).contains(day + QStringLiteral(".LVC"));
                // A shown file of the day that the card lacks means the card alone is not the day
                // as shown.
                for (auto f = stored.cbegin(); f != stored.cend(); ++f)
                    if (!byDay.value(day).contains(f.key()) &&
                        std::any_of(f->begin(), f->end(),
                                    [](const Row& v) { return v[1].toString() == u"shown"; }))
                        cardIsShown = false;
                const bool fromCard = cardIsShown && bothHere;
                std::optional<DayFacts> facts;
                if (fromCard && read.facts.valid())
                    facts = read.facts.get();
                damaged = refreshDay(site, day, fromCard ? directory : QString(), !stored.isEmpty(),
                                     facts ? &*facts : nullptr);
            }
            // Any conflict makes a conflict day; all new makes a new day; all unchanged or older
            // makes an unchanged day; any other mix, e.g. Unchanged with Grew, makes a grown day.
            if (outcomes.contains(Outcome::Conflict))
                report.conflictDays.append(day);
            else if (std::all_of(outcomes.begin(), outcomes.end(),
                                 [](Outcome o) { return o == Outcome::New; }))
                report.newDays.append(day);
            else if (std::all_of(outcomes.begin(), outcomes.end(),
                                 [](Outcome o) { return o == Outcome::Unchanged || o == Outcome::Older; }))
                report.unchangedDays.append(day);
            else
                report.grownDays.append(day);
            // A day that was not rebuilt takes its damage from its stored row; a day without one
            // reads as empty and is not listed.
            if (!damaged)
                damaged =
                    m_db->query(QStringLiteral("SELECT damaged FROM days WHERE site_id = ? AND day = ?"),
                                {site, day})
                        .value(0)
                        .value(0)
                        .toString();
            if (!damaged->isEmpty())
                report.damagedDays.append(day + QStringLiteral(": ") + *damaged);
            // Progress counts only real days, against a total that leaves the settings file out.
            ++done;
            if (progress)
                progress(done, static_cast<int>(days.size()));
        }
    }
    if (!anythingNew) {
        // Nothing new: no trace of this import either.
        return report;
    }
    tx.commit();
    return report;
}

std::unique_ptr<QTemporaryDir> Archive::shownDay(qint64 site, const QString& day) {
    // The day's shown files are written into a temporary folder under their own names; it is
    // removed when the returned pointer is destroyed.
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        throw ArchiveError{QStringLiteral("%1: %2").arg(QDir::tempPath(), folder->errorString())};
    for (const Row& r :
         m_db->query(QStringLiteral("SELECT name, sha256 FROM files WHERE site_id = ? AND day = ? AND "
                                    "state = 'shown'"),
                     {site, day})) {
        try {
            // content checks each hash, so a damaged stored file throws here.
            platform::writeFileAtomically(folder->filePath(r[0].toString()), content(r[1].toString()));
        } catch (const DataError& e) {
            throw ArchiveError{e.text()};
        }
    }
    return folder;
}

QString Archive::refreshDay(qint64 site, const QString& day, const QString& cardFolder, bool replace,
                            const DayFacts* facts) {
    // With a card folder, the facts given are stored, or the folder's own are worked out; without
    // one, they come from a temporary folder of the shown files, which lives until storeDayFacts
    // returns.
    if (!cardFolder.isEmpty())
        return storeDayFacts(site, day, facts ? *facts : dayFacts(cardFolder, day), replace);
    const auto folder = shownDay(site, day);
    return storeDayFacts(site, day, dayFacts(folder->path(), day), replace);
}

Archive::CardState Archive::cardState(const QString& directory) {
    requireSchema();
    const QStringList names = cardNames(directory);
    QSet<QString> kept;
    // Files are matched by name and size, not by hash, so any size change marks the day not kept.
    // A site not found leaves every day not kept.
    const QList<Row> site =
        m_db->query(QStringLiteral("SELECT id FROM sites WHERE name = ?"), {siteNameOfCard(directory)});
    if (!site.isEmpty())
        for (const Row& r :
             m_db->query(QStringLiteral("SELECT f.name, c.size FROM files f JOIN contents c ON "
                                        "c.sha256 = f.sha256 WHERE f.site_id = ?"),
                         {site[0][0]}))
            kept.insert(r[0].toString() + u'\t' + QString::number(r[1].toLongLong()));
    CardState state;
    for (const QString& name : names) {
        const auto day = dayOfName(name);
        // The settings file and files that belong to no card are skipped.
        if (!day || day->isEmpty())
            continue;
        // In name order a day's files come together.
        if (state.days.isEmpty() || state.days.last() != *day)
            state.days.append(*day);
        const qint64 size = QFileInfo(QDir(directory).filePath(name)).size();
        if (!kept.contains(name + u'\t' + QString::number(size)) &&
            (state.notKept.isEmpty() || state.notKept.last() != *day))
            state.notKept.append(*day);
    }
    return state;
}

QList<SiteSummary> Archive::sites() {
    requireSchema();
    QList<SiteSummary> list;
    // Each site's first and last day, its number of days and its imports; the settings file, day
    // '', is left out of the day figures. Sites come in name order.
    const QList<Row> rows = m_db->query(QStringLiteral(
        "SELECT s.name, (SELECT min(day) FROM files f WHERE f.site_id = s.id AND f.day <> ''), "
        "(SELECT max(day) FROM files f WHERE f.site_id = s.id AND f.day <> ''), "
        "(SELECT count(DISTINCT day) FROM files f WHERE f.site_id = s.id AND f.day <> ''), "
        "(SELECT count(*) FROM imports i WHERE i.site_id = s.id), "
        "(SELECT max(at) FROM imports i WHERE i.site_id = s.id) FROM sites s ORDER BY s.name"));
    for (const Row& r : rows)
        list.append({r[0].toString(), r[1].toString(), r[2].toString(), static_cast<int>(r[3].toLongLong()),
                     static_cast<int>(r[4].toLongLong()), r[5].toString()});
    return list;
}

QList<DayState> Archive::days(const QString& site, const QString& from, const QString& to) {
    const qint64 id = siteId(site);
    // Empty bounds become "0" and "99999999", which sort below and above any yyyyMMdd text.
    const QString first = from.isEmpty() ? QStringLiteral("0") : from;
    const QString last = to.isEmpty() ? QStringLiteral("99999999") : to;
    QMap<QString, DayState> states;
    for (const Row& r :
         m_db->query(QStringLiteral("SELECT day, name, state FROM files WHERE site_id = ? AND day <> '' "
                                    "AND day >= ? AND day <= ? ORDER BY day, name"),
                     {id, first, last})) {
        DayState& d = states[r[0].toString()];
        d.day = r[0].toString();
        const QString name = r[1].toString();
        const QString state = r[2].toString();
        // Any conflict version marks the day, while only shown files give its channels, S and V,
        // from the day files and raw files.
        if (state == u"conflict")
            d.conflict = true;
        if (state != u"shown")
            continue;
        if (name.endsWith(QLatin1String(".LAC")))
            d.channels.append(QStringLiteral("S"));
        else if (name.endsWith(QLatin1String(".LVC")))
            d.channels.append(QStringLiteral("V"));
        else if (name.endsWith(QLatin1String(".LA")))
            d.raw.append(QStringLiteral("S"));
        else if (name.endsWith(QLatin1String(".LV")))
            d.raw.append(QStringLiteral("V"));
    }
    for (const Row& r :
         m_db->query(QStringLiteral("SELECT d.day, d.damaged, (SELECT count(*) FROM entries e WHERE "
                                    "e.site_id = d.site_id AND e.day = d.day) FROM days d WHERE "
                                    "d.site_id = ? AND d.day >= ? AND d.day <= ?"),
                     {id, first, last})) {
        // Damage and entry counts are taken only for days that have files in range; the result
        // comes in day order.
        if (!states.contains(r[0].toString()))
            continue;
        DayState& d = states[r[0].toString()];
        d.damaged = r[1].toString();
        d.entries = static_cast<int>(r[2].toLongLong());
    }
    return states.values();
}

QList<Archive::ShownFile> Archive::shownFiles(const QString& site, const QString& from, const QString& to,
                                              bool raw) {
    const qint64 id = siteId(site);
    const QString first = from.isEmpty() ? QStringLiteral("0") : from;
    const QString last = to.isEmpty() ? QStringLiteral("99999999") : to;
    // The settings file, day '', is given whatever the range.
    const QList<Row> rows = m_db->query(
        QStringLiteral(
            "SELECT name, sha256 FROM files WHERE site_id = ? AND state = 'shown' AND (day = '' OR "
            "(day >= ? AND day <= ?)) ORDER BY name"),
        {id, first, last});
    QList<ShownFile> shown;
    for (const Row& r : rows) {
        const QString name = r[0].toString();
        // Without raw, the .LA and .LV files are left out, in either case of letters.
        if (!raw && (name.endsWith(QLatin1String(".LA"), Qt::CaseInsensitive) ||
                     name.endsWith(QLatin1String(".LV"), Qt::CaseInsensitive)))
            continue;
        shown.append({name, r[1].toString()});
    }
    return shown;
}

void Archive::files(const QString& site, const QString& from, const QString& to,
                    const std::function<void(const QString&, const QByteArray&)>& sink, bool raw) {
    // Each content is verified before the sink gets it, so the first damaged file stops the export
    // with an ArchiveError.
    for (const ShownFile& f : shownFiles(site, from, to, raw))
        sink(f.name, content(f.sha256));
}

QList<Conflict> Archive::conflicts(const QString& site) {
    const qint64 id = siteId(site);
    QMap<QString, Conflict> byDay;
    // For each day with a conflict, the shown and conflicting versions of each file in conflict,
    // in order of import time within day and name.
    const QList<Row> rows = m_db->query(
        QStringLiteral(
            "SELECT f.day, f.name, f.sha256, f.state, c.size, i.at, i.source FROM files f JOIN contents c ON "
            "c.sha256 = f.sha256 JOIN imports i ON i.id = f.import_id WHERE f.site_id = ? AND f.day IN "
            "(SELECT day FROM files WHERE site_id = ? AND state = 'conflict') AND f.state IN ('shown', "
            "'conflict') AND f.name IN (SELECT name FROM files WHERE site_id = ? AND state = 'conflict') "
            "ORDER BY f.day, f.name, i.at"),
        {id, id, id});
    for (const Row& r : rows) {
        Conflict& c = byDay[r[0].toString()];
        c.day = r[0].toString();
        ConflictVersion v{r[1].toString(), r[2].toString(), r[3].toString(), r[4].toLongLong(),
                          r[5].toString(), r[6].toString(), std::nullopt};
        // Figures are worked out only for .LAC and .LVC versions.
        if (v.name.endsWith(QLatin1String(".LAC"), Qt::CaseInsensitive) ||
            v.name.endsWith(QLatin1String(".LVC"), Qt::CaseInsensitive))
            v.figures = dayFileFigures(content(v.sha256));
        c.versions.append(v);
    }
    return byDay.values();
}

void Archive::resolve(const QString& site, const QString& day, bool keepNewer) {
    const qint64 id = siteId(site);
    Transaction tx(*m_db, true);
    // The lookup and the changes share one transaction, and a day without a conflict is refused.
    const QList<Row> conflicting = m_db->query(
        QStringLiteral("SELECT name FROM files WHERE site_id = ? AND day = ? AND state = 'conflict'"),
        {id, day});
    if (conflicting.isEmpty())
        throw ArchiveError{
            QCoreApplication::translate("Archive", "%1: the day %2 of \"%3\" holds no conflict")
                .arg(name(), day, site)};
    for (const Row& r : conflicting) {
        const QString file = r[0].toString();
        // Keeping the newer version sets the shown version aside and makes the conflicting one
        // shown. Otherwise the conflicting version is set aside and the shown one stays.
        if (keepNewer) {
            m_db->exec(QStringLiteral(
                           "UPDATE files SET state = 'set aside' WHERE site_id = ? AND name = ? AND state = "
                           "'shown'"),
                       {id, file});
            m_db->exec(
                QStringLiteral("UPDATE files SET state = 'shown' WHERE site_id = ? AND name = ? AND state = "
                               "'conflict'"),
                {id, file});
        } else {
            m_db->exec(QStringLiteral(
                           "UPDATE files SET state = 'set aside' WHERE site_id = ? AND name = ? AND state = "
                           "'conflict'"),
                       {id, file});
        }
    }
    // Only a change of the shown version rebuilds the day's facts, from the archive's files.
    if (keepNewer)
        refreshDay(id, day, QString(), true);
    tx.commit();
}

void Archive::rename(const QString& site, const QString& newName) {
    const qint64 id = siteId(site);
    Transaction tx(*m_db, true);
    // The new name is checked inside the transaction, and an existing one is refused; siteId has
    // already refused an unknown old name.
    if (!m_db->query(QStringLiteral("SELECT 1 FROM sites WHERE name = ?"), {newName}).isEmpty())
        throw ArchiveError{QCoreApplication::translate("Archive", "%1: a site named \"%2\" is there already")
                               .arg(name(), newName)};
    m_db->exec(QStringLiteral("UPDATE sites SET name = ? WHERE id = ?"), {newName, id});
    tx.commit();
}

QStringList Archive::check(const std::function<void(int, int)>& progress) {
    requireSchema();
    // After the engine's own check, every stored content is unpacked and hashed, and each failure
    // is one problem. Progress counts contents.
    QStringList problems = m_db->integrityProblems();
    const QList<Row> hashes = m_db->query(QStringLiteral("SELECT sha256 FROM contents ORDER BY sha256"));
    int done = 0;
    for (const Row& r : hashes) {
        try {
            content(r[0].toString());
        } catch (const ArchiveError& e) {
            problems.append(e.text);
        }
        if (progress)
            progress(++done, static_cast<int>(hashes.size()));
    }
    // A file that refers to a content the archive lacks is also reported, with its site.
    for (const Row& r :
         m_db->query(QStringLiteral("SELECT s.name, f.name FROM files f JOIN sites s ON s.id = f.site_id "
                                    "WHERE f.sha256 NOT IN (SELECT sha256 FROM contents)")))
        problems.append(QStringLiteral("%1: %2 has no stored content").arg(r[0].toString(), r[1].toString()));
    return problems;
}

std::optional<QList<data::DayRecord>> Archive::dayRecords(const QString& site, const QString& first,
                                                          const QString& last, int rise) {
    KeptRecords kept = keptRecords(site, first, last, rise);
    // All or nothing: records come back only when no day in range is damaged or unkept and they
    // start on first and end on last; otherwise nullopt.
    if (!kept.damaged.isEmpty() || !kept.unkept.isEmpty() || kept.records.isEmpty() ||
        kept.records.first().stem != first || kept.records.last().stem != last)
        return std::nullopt;
    return std::move(kept.records);
}

Archive::KeptRecords Archive::keptRecords(const QString& site, const QString& first, const QString& last,
                                          int rise) {
    const qint64 id = siteId(site);
    KeptRecords kept;
    // Archives of form 1 have no day_records, so every sound day of theirs comes out unkept.
    const bool recordsKept = requireSchema() >= 2;
    // Two ranges of a key each, merged here: a join planned without the server's statistics of a
    // site just imported went through every record of the site for every day. The days first: a
    // day an import adds in between has no record of theirs, and a record is the newest of its day.
    // A record is kept only for a sound day whose two day files are shown.
    QStringList days;
    for (const Row& r : m_db->query(
             QStringLiteral(
                 "SELECT day, damaged FROM days WHERE site_id = ? AND day >= ? AND day <= ? ORDER BY day"),
             {id, first, last})) {
        if (r[1].toString().isEmpty())
            days.append(r[0].toString());
        else
            kept.damaged.append(r[0].toString());
    }
    // Each read into its place as it comes (a record is too big to move about), a long period's on a
    // thread beside the one that receives them.
    const qsizetype n = days.size();
    // Each slot is filled in place by its task. read is a vector of char rather than of bool, so
    // threads write separate bytes.
    kept.records.resize(n);
    std::vector<char> read(static_cast<size_t>(n), 0);
    data::DayRecord* into = kept.records.data();
    if (recordsKept) {
        // A thread of its own only from 32 days on; shorter ranges read each record as its row
        // arrives.
        TaskQueue reading(n >= 32);
        qsizetype next = 0;
        m_db->eachRow(QStringLiteral("SELECT day, record FROM day_records WHERE site_id = ? AND "
                                     "day >= ? AND day <= ? AND rise = ? ORDER BY day"),
                      {id, first, last, rise}, [&](Row& r) {
                          const QString day = r[0].toString();
                          // Both lists are in day order, so one index walks days; a record of a
                          // day not listed as sound is skipped.
                          while (next < n && days.at(next) < day)
                              ++next;
                          if (next == n || days.at(next) != day)
                              return;
                          reading.add([&days = std::as_const(days), &read, into, at = next,
                                       bytes = r[1].toByteArray()] {
                              read[static_cast<size_t>(at)] =
                                  readRecord(days.at(at), bytes, into[at]) ? 1 : 0;
                          });
                          ++next;
                      });
        // The references the tasks hold stay valid until finish returns, which also rethrows the
        // first failure.
        reading.finish();
    }
    // A day without a record, or with one this form cannot read (none that an import wrote), is taken
    // out and named: the records after it close up in one pass, each moved once.
    qsizetype placed = 0;
    // Compacts in one pass, e.g. read 1, 0, 1 moves record 2 into slot 1, names day 1 unkept, and
    // leaves 2 records.
    for (qsizetype i = 0; i < n; ++i) {
        if (!read[static_cast<size_t>(i)]) {
            kept.unkept.append(days.at(i));
            continue;
        }
        if (placed != i)
            kept.records[placed] = std::move(kept.records[i]);
        ++placed;
    }
    kept.records.resize(placed);
    return kept;
}

QString systemUserName() {
    // The first of USER, USERNAME and LOGNAME that is set and not empty gives the name.
    for (const char* variable : {"USER", "USERNAME", "LOGNAME"}) {
        const QString user = qEnvironmentVariable(variable);
        if (!user.isEmpty())
            return user;
    }
    // Started without them (a service, a desktop's launcher, a container): the account's own name.
    return platform::accountName();
}

} // namespace moravel::archive
