#pragma once
// The archive of every card of every site: each file of a card kept byte for byte (compressed, with
// its SHA-256), the ten-minute entries of every day, the sites, and every import with what became
// of each file. One interface over an SQLite file and a PostgreSQL server.

#include "archive/Database.h"
#include "data/CardSource.h"
#include "data/Compliance.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

namespace moravel::archive {

constexpr int SchemaVersion = 3;

// The user an import or a change of a record is kept as: the system's name of the user.
QString systemUserName();

// Puts the archive's messages into Japanese from now on: the window's always, the command line's
// under a Japanese locale. Once an application object is there.
void translateMessages();

// Where the archive is: `--archive` as given, else MORAVEL_ARCHIVE, else the user's data folder.
struct Location {
    QString text;        // a file path or a postgresql:// URI
    bool server = false; // a PostgreSQL URI
    // A server's password that a person typed, kept in memory only; empty for libpq's own means.
    QString password;
};
// Throws ArchiveError for an address that would show a password in the list of processes.
Location locate(const QString& given);
// The default file: the user's data folder, moravel/archive.sqlite (Moravel\archive.sqlite on Windows).
QString defaultArchiveFile();

// What became of a card file at an import.
enum class Outcome { New, Unchanged, Grew, Older, Conflict };
QString outcomeName(Outcome outcome);

struct ImportedFile {
    QString name;
    QString sha256;
    Outcome outcome = Outcome::New;
};

struct ImportReport {
    QString site;
    bool siteCreated = false;
    QList<ImportedFile> files;
    QStringList newDays, grownDays, unchangedDays, conflictDays;
    // Day files the application cannot read: "yyyymmdd: message".
    QStringList damagedDays;
    // The site's days missing between its last archived day before this card and the card's first.
    QStringList missingDays;
    // Day files whose rows name another date than the file's name: "yyyymmdd.LAC: 2024/04/03".
    QStringList misnamed;
};

// Whether an import found nothing the archive did not hold already.
bool nothingNew(const ImportReport& report);
// A run of consecutive days, its first and last (the same for a day alone).
struct DayRun {
    QString first, last;
};
// Days (yyyymmdd, in order) as runs of consecutive days.
QList<DayRun> dayRunList(const QStringList& days);
// The same as a text: "20240401-20240403 20240405".
QString dayRuns(const QStringList& days);

struct SiteSummary {
    QString name;
    QString firstDay, lastDay;
    int days = 0;
    int cards = 0;      // imports
    QString lastImport; // ISO date and time, UTC
};

struct DayState {
    QString day;
    QStringList channels; // "S", "V" where the day file is there
    int entries = 0;      // ten-minute entries of both channels
    QString damaged;      // the application's message, empty where sound
    bool conflict = false;
    QStringList raw; // "S", "V" where the raw file is there
};

// What a version of a day file holds, to tell two versions apart: its ten-minute entries, those
// with a level, the time of the last entry, and the highest Lmax (as "46.3"; empty where none).
struct DayFileFigures {
    int entries = 0;
    int measured = 0;
    QString lastEntry;
    QString highestLmax;
};
DayFileFigures dayFileFigures(const QByteArray& dayFile);

struct ConflictVersion {
    QString name;
    QString sha256;
    QString state; // "shown" or "conflict"
    qint64 size = 0;
    QString imported; // ISO date and time of its import
    QString source;   // the card path it came from
    // For a day file (.LAC, .LVC).
    std::optional<DayFileFigures> figures;
};

struct Conflict {
    QString day;
    QList<ConflictVersion> versions;
};

class Archive {
public:
    // Opens the archive at a location. `write` asks for the right to import (an SQLite file on a
    // network file system is refused then); `create` makes a missing SQLite file.
    static std::unique_ptr<Archive> open(const Location& where, bool write, bool create);

    QString name() const { return m_db->name(); }
    Database& database() { return *m_db; }

    // Makes the schema where there is none; refuses an archive of a newer schema.
    void init();

    // Imports a card folder into a site, all or nothing: `progress(done, total)` after each day. An
    // import that finds nothing new leaves no trace.
    ImportReport importCard(const QString& directory, const QString& site, const QString& version,
                            const std::function<void(int, int)>& progress = {});

    // What the archive holds of a card folder: its days (yyyymmdd), and those of them that the card's
    // site (as an import would name it) does not hold as the card does: a file of the day with no
    // stored version of its name and size. Told from the names and sizes alone, without reading the
    // card's files: a day an import would find new, grown or in conflict, but for a file changed
    // in place to the same size.
    struct CardState {
        QStringList days;
        QStringList notKept;
    };
    CardState cardState(const QString& directory);

    QList<SiteSummary> sites();
    // The site's name as stored; throws with a message that lists nothing where there is no such site.
    qint64 siteId(const QString& site);
    QList<DayState> days(const QString& site, const QString& from = {}, const QString& to = {});
    // The shown version of every file of the site (the days from `from` to `to` and MORVEL.TXT) as
    // name and bytes, in name order, to `sink`; without the raw files (.LA, .LV) where `raw` is false.
    void files(const QString& site, const QString& from, const QString& to,
               const std::function<void(const QString& name, const QByteArray& bytes)>& sink,
               bool raw = true);
    // The same files' names and hashes, nothing read.
    struct ShownFile {
        QString name, sha256;
    };
    QList<ShownFile> shownFiles(const QString& site, const QString& from, const QString& to, bool raw = true);
    // A stored file's bytes, checked against their SHA-256; throws where it is missing or damaged.
    QByteArray content(const QString& sha256);
    // The same in two steps: the stored form, read from the archive (throws where it is missing),
    // and its bytes made from it, which asks nothing of the archive (throws where it is damaged).
    struct Packed {
        qint64 size = 0;
        QByteArray bytes;
    };
    Packed packedContent(const QString& sha256);
    QByteArray unpackContent(const QString& sha256, const Packed& packed) const;
    QList<Conflict> conflicts(const QString& site);
    // Which version of a conflicting day stands: "older" keeps the shown one, "newer" shows the one
    // that conflicted; the other is set aside, never deleted.
    void resolve(const QString& site, const QString& day, bool keepNewer);
    void rename(const QString& site, const QString& newName);
    // The engine's own check and every stored file re-hashed: the problems, empty when sound.
    QStringList check(const std::function<void(int, int)>& progress = {});

    // The records of the measured days (both day files there) from `first` to `last` (yyyymmdd) of
    // a site, as loading their files and raw seconds gives them (the maxima with the rise `rise`),
    // without giving back a file. Nothing where the period does not begin and end on measured days
    // or a day of it has no record kept: a damaged day, a raw file that cannot be read, another
    // rise, an archive of the first form only read.
    std::optional<QList<data::DayRecord>> dayRecords(const QString& site, const QString& first,
                                                     const QString& last, int rise);

    // The records kept of the days from `first` to `last` (yyyymmdd) of a site, for the maxima with
    // the rise `rise`, and the days that have none: those the application cannot read (damaged),
    // and the others (one day file only, a raw file that cannot be read, another rise, an archive
    // of the first form). Nothing is given back.
    struct KeptRecords {
        QList<data::DayRecord> records;
        QStringList damaged, unkept;
    };
    KeptRecords keptRecords(const QString& site, const QString& first, const QString& last, int rise);

    // What a day's files give, worked out from a folder that holds them: the day files' lines, the
    // application's message where the day cannot be read (else empty), and its record's bytes.
    struct DayFacts {
        QStringList lac, lvc;
        QString damaged;
        std::optional<QByteArray> record;
    };
    static DayFacts dayFacts(const QString& directory, const QString& day);
    static DayFacts dayFacts(const data::CardSource& card, const QString& day);

private:
    Archive(std::unique_ptr<Database> db, const QString& file) : m_db(std::move(db)), m_file(file) {}
    // The form of the archive's schema; throws where it is none of Moravel's or a newer one.
    int requireSchema();
    // Brings an archive of an older form to this one, in one transaction, after a copy of an
    // SQLite file beside it.
    void upgrade();
    // A folder holding the shown files of a day, given back from the archive.
    std::unique_ptr<QTemporaryDir> shownDay(qint64 site, const QString& day);
    // The day facts, entries and record of a day from its shown files (those of `cardFolder` where
    // the card's are the ones that stand, with `facts` worked out from them already where given), in
    // place of those stored where `replace`: the application's message where the day cannot be
    // read, else empty.
    QString refreshDay(qint64 site, const QString& day, const QString& cardFolder, bool replace,
                       const DayFacts* facts = nullptr);
    QString storeDayFacts(qint64 site, const QString& day, const DayFacts& facts, bool replace);

    std::unique_ptr<Database> m_db;
    QString m_file; // the SQLite file, empty for a server
};

// The site a card would be filed under: MORVEL.TXT's 現場名, 測定場所 and 測定位置 (or the first day
// file's header's), one space between; empty where the card names none.
QString siteNameOfCard(const QString& directory);

} // namespace moravel::archive
