// moravel-cli archive: every card of every site kept byte for byte, and read back.
#include "cli/Cli.h"

#include "archive/Archive.h"
#include "archive/MeasurementRecord.h"
#include "common/Errors.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/TextFile.h"
#include "platform/Version.h"

#include <QDate>
#include <QDir>
#include <cstdio>
#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace moravel::cli {

namespace {

using archive::Archive;
using archive::ArchiveError;
using archive::dayRuns;

QString dayOption(const Arguments& a, const char* option) {
    return a.has(QLatin1String(option)) ? dayStem(QLatin1String(option), a.value(QLatin1String(option)))
                                        : QString();
}

std::unique_ptr<Archive> openArchive(bool write, bool create) {
    return Archive::open(archive::locate(archiveOption()), write, create);
}

void requireCount(const Arguments& a, int count, const QString& usage) {
    if (a.positional.size() != count + 1)
        throw UsageError{usage};
}

// Takes a card into the archive, creating the archive if it is missing, and reports each category
// of days on standard output. The exit status is 0 when nothing was new or no day conflicted, and
// 1 only when conflicting days were found, which happens after the import has already been kept.
int archiveImport(const Arguments& a) {
    requireCount(a, 1, Cli::tr("archive import takes one card directory"));
    const QString card = a.positional[1];
    requireCardDirectory(card);
    auto archive = openArchive(true, true);
    // Progress is shown only where standard error is a terminal and --quiet is absent. Each update
    // starts with a carriage return and so overwrites the one before, which a redirected log would
    // otherwise collect line after line.
    const bool progress = !a.has("--quiet") && isatty(fileno(stderr));
    const archive::ImportReport r =
        archive->importCard(card, a.value("--site"), platform::versionText(), [&](int done, int total) {
            if (progress)
                platform::writeStream(stderr, Cli::tr("\r%1 of %2 days").arg(done).arg(total).toUtf8());
        });
    // The carriage return and the erase-to-end-of-line sequence remove the last progress text.
    // Without them the summary lines would follow a leftover "n of m days" on the terminal.
    if (progress)
        platform::writeStream(stderr, "\r\033[K");
    out(Cli::tr("archive: %1").arg(archive->name()));
    out(Cli::tr("site: %1%2").arg(r.site, r.siteCreated ? Cli::tr(" (new)") : QString()));
    // Where the card added nothing, the per-category lines are skipped entirely and the run
    // succeeds.
    if (archive::nothingNew(r)) {
        out(Cli::tr("nothing new: every file of the card is in the archive already"));
        return 0;
    }
    // The helper prints a label, the number of days and the days as dayRuns gives them. An empty
    // list prints nothing, so only the categories that occurred appear; three new days give "new
    // days (3): " followed by their runs.
    auto line = [](const QString& label, const QStringList& days) {
        if (!days.isEmpty())
            out(QStringLiteral("%1 (%2): %3").arg(label).arg(days.size()).arg(dayRuns(days)));
    };
    line(Cli::tr("new days"), r.newDays);
    line(Cli::tr("grown days"), r.grownDays);
    line(Cli::tr("unchanged days"), r.unchangedDays);
    line(Cli::tr("days missing before this card"), r.missingDays);
    // Damaged days and rows of another date are named one a line and leave the exit status at 0.
    for (const QString& d : r.damagedDays)
        out(Cli::tr("damaged, kept as it is: %1").arg(d));
    for (const QString& m : r.misnamed)
        out(Cli::tr("rows of another date: %1").arg(m));
    // Conflicting days are listed like the other categories, but only they also get an explanation
    // on standard error and end the run with exit 1.
    if (!r.conflictDays.isEmpty()) {
        line(Cli::tr("conflicting days"), r.conflictDays);
        err(QStringLiteral("moravel-cli: ") +
            Cli::tr("the conflicting days differ from the archived ones: both versions are kept and the "
                    "older one stands (archive conflicts shows them, archive resolve chooses)"));
        return 1;
    }
    return 0;
}

// Prints one tab-separated line a site: name, first day, last day, days, cards and last import.
// The three-string arg fills %1 to %3 at once, and each following single-value arg fills the
// lowest marker left, so %4, %5 and %6 in turn.
int archiveSites(const Arguments& a) {
    requireCount(a, 0, Cli::tr("archive sites takes no arguments"));
    auto archive = openArchive(false, false);
    for (const auto& s : archive->sites())
        out(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                .arg(s.name, s.firstDay, s.lastDay)
                .arg(s.days)
                .arg(s.cards)
                .arg(s.lastImport));
    return 0;
}

// Prints one line a day with five columns: the day, its channels joined without a separator, its
// entry count, its raw files joined the same way, and its notes joined with "; ". The last column
// is empty for a day that is neither damaged nor conflicting.
int archiveDays(const Arguments& a) {
    requireCount(a, 1, Cli::tr("archive days takes one site"));
    auto archive = openArchive(false, false);
    for (const auto& d : archive->days(a.positional[1], dayOption(a, "--from"), dayOption(a, "--to"))) {
        QStringList notes;
        if (!d.damaged.isEmpty())
            notes.append(Cli::tr("damaged: %1").arg(d.damaged));
        if (d.conflict)
            notes.append(Cli::tr("conflict"));
        out(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                .arg(d.day, d.channels.join(QString()))
                .arg(d.entries)
                .arg(d.raw.join(QString()), notes.join(QStringLiteral("; "))));
    }
    return 0;
}

int archiveExport(const Arguments& a) {
    requireCount(a, 2, Cli::tr("archive export takes a site and an output directory"));
    auto archive = openArchive(false, false);
    const QString site = a.positional[1];
    archive->siteId(site);
    // Outputs is made without overwrite, so an existing file of the same name refuses the export.
    // A failing run removes the directories and new files this run made.
    Outputs outputs(false, a.has("--quiet"));
    const QString directory = a.positional[2];
    outputs.directory(directory);
    // Each file the archive hands over is registered with outputs before it is written, so a later
    // failure can take it away again. A write error ends the export as a Failure carrying the
    // core's text.
    archive->files(site, dayOption(a, "--from"), dayOption(a, "--to"),
                   [&](const QString& name, const QByteArray& bytes) {
                       const QString path = QDir(directory).filePath(name);
                       outputs.file(path);
                       try {
                           platform::writeFileAtomically(path, bytes);
                       } catch (const DataError& e) {
                           throw Failure{e.text()};
                       }
                   });
    outputs.done();
    return 0;
}

// Prints one line for each version of each conflicting day. The version whose state is "shown" is
// called older, and any other state is called newer; the line then gives its size, SHA-256, import
// time and source.
int archiveConflicts(const Arguments& a) {
    requireCount(a, 1, Cli::tr("archive conflicts takes one site"));
    auto archive = openArchive(false, false);
    for (const auto& c : archive->conflicts(a.positional[1]))
        for (const auto& v : c.versions)
            out(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7")
                    .arg(c.day, v.name, v.state == u"shown" ? Cli::tr("older") : Cli::tr("newer"))
                    .arg(v.size)
                    .arg(v.sha256, v.imported, v.source));
    return 0;
}

// --keep must be exactly "older" or "newer", and this is checked before the archive is opened. The
// day is checked with dayStem under the name DAY, and the flag passed to resolve is true only for
// newer.
int archiveResolve(const Arguments& a) {
    requireCount(a, 2, Cli::tr("archive resolve takes a site and a day"));
    const QString keep = a.value("--keep");
    if (keep != u"older" && keep != u"newer")
        throw UsageError{Cli::tr("archive resolve: --keep older or --keep newer says which version stands")};
    auto archive = openArchive(true, false);
    archive->resolve(a.positional[1], dayStem(QStringLiteral("DAY"), a.positional[2]), keep == u"newer");
    return 0;
}

// A new name made only of whitespace is refused, but a name that passes is handed to the archive
// untrimmed.
int archiveRename(const Arguments& a) {
    requireCount(a, 2, Cli::tr("archive rename takes a site and its new name"));
    if (a.positional[2].trimmed().isEmpty())
        throw UsageError{Cli::tr("archive rename: a site's name may not be empty")};
    auto archive = openArchive(true, false);
    archive->rename(a.positional[1], a.positional[2]);
    return 0;
}

// Prints every problem the archive's check returns and exits 1 if there is any. Only a check with
// no problems prints the archive's name as sound.
int archiveCheck(const Arguments& a) {
    requireCount(a, 0, Cli::tr("archive check takes no arguments"));
    auto archive = openArchive(false, false);
    const QStringList problems = archive->check();
    for (const QString& p : problems)
        out(p);
    if (!problems.isEmpty())
        return 1;
    out(Cli::tr("%1: sound").arg(archive->name()));
    return 0;
}

// Site breaks out of the switch to the final return, which therefore also answers for any value
// the switch does not name.
QString partName(archive::RecordPart part) {
    switch (part) {
    case archive::RecordPart::Day:
        return QStringLiteral("day");
    case archive::RecordPart::Calibration:
        return QStringLiteral("calibration");
    case archive::RecordPart::Site:
        break;
    }
    return QStringLiteral("site");
}

// Builds at most three lines, each only where its warning holds, in the order expiry, calibration,
// weather. `from` and `to` appear only in the calibration line.
QStringList warningLines(const archive::RecordWarnings& w, const QString& from, const QString& to) {
    QStringList lines;
    if (!w.afterExpiry.isEmpty())
        lines.append(Cli::tr("measured after the verification expired on %1: %2")
                         .arg(w.verificationExpiry, dayRuns(w.afterExpiry)));
    if (w.noCalibration)
        lines.append(Cli::tr("no calibration check from %1 to %2").arg(from, to));
    if (!w.withoutWeather.isEmpty())
        lines.append(Cli::tr("measured without any weather: %1").arg(dayRuns(w.withoutWeather)));
    return lines;
}

// The measurement record of a site: shown, changed item by item, as CSV of its days, its history and
// its warnings for a period.
int archiveRecord(const Arguments& a) {
    // Chooses one mode of the record action. ITEM=VALUE settings (with --day or --calibration),
    // --import, --export, --history and --check are tried in that order, and with none of them the
    // record is shown.
    if (a.positional.size() < 2)
        throw UsageError{Cli::tr("archive record takes a site")};
    const QString site = a.positional[1];
    const QStringList settings = a.positional.mid(2);
    const bool day = a.has("--day"), calibration = a.has("--calibration");
    // ITEM=VALUE, --day and --calibration count together as one mode. For example, "--day D work=x
    // --history" counts 2 and is refused. --day with --calibration counts only once, so that pair
    // is refused by a test of its own.
    const int modes = int(!settings.isEmpty() || day || calibration) + int(a.has("--history")) +
                      int(a.has("--export")) + int(a.has("--import")) + int(a.has("--check"));
    if (modes > 1 || (day && calibration))
        throw UsageError{Cli::tr("archive record: one of ITEM=VALUE (with --day or --calibration), "
                                 "--history, --export, --import or --check at a time")};
    // --day or --calibration without any ITEM=VALUE is refused, so it cannot fall through to
    // showing the record.
    if ((day || calibration) && settings.isEmpty())
        throw UsageError{Cli::tr("archive record: --day and --calibration take ITEM=VALUE to set")};
    if (!settings.isEmpty()) {
        QList<archive::RecordChange> changes;
        for (const QString& setting : settings) {
            // equals <= 0 rejects both a text without '=' (-1) and an empty item such as "=x" (0).
            // "work=" passes with an empty value, which the help says clears the item. Only the
            // value is trimmed, not the item.
            const qsizetype equals = setting.indexOf(u'=');
            if (equals <= 0)
                throw UsageError{Cli::tr("archive record: \"%1\" is no ITEM=VALUE").arg(setting)};
            archive::RecordChange c;
            c.part = day ? archive::RecordPart::Day
                         : (calibration ? archive::RecordPart::Calibration : archive::RecordPart::Site);
            c.day = day ? dayOption(a, "--day") : (calibration ? dayOption(a, "--calibration") : QString());
            c.item = setting.left(equals);
            c.value = setting.mid(equals + 1).trimmed();
            // Every change is checked by recordChangeProblem before the archive is opened, so any
            // problem in the list stops the run before changeRecord is called.
            const QString problem = archive::recordChangeProblem(c);
            if (!problem.isEmpty())
                throw UsageError{QStringLiteral("archive record: ") + problem};
            changes.append(c);
        }
        auto archive = openArchive(true, false);
        const int kept = archive::changeRecord(*archive, site, changes);
        // The count comes back from changeRecord and is printed through %n, so the translation can
        // choose singular or plural.
        out(Cli::tr("%n value(s) changed", nullptr, kept));
        return 0;
    }
    if (a.has("--import")) {
        const QString path = a.value("--import");
        QList<archive::RecordChange> changes;
        try {
            // A CSV that cannot be read or parsed fails with its native path in front of the
            // core's text. The archive is opened only after the whole file has been turned into
            // changes.
            changes = archive::recordChangesFromCsv(platform::readBytes(path));
        } catch (const DataError& e) {
            throw Failure{QDir::toNativeSeparators(path) + QStringLiteral(": ") + e.text()};
        }
        auto archive = openArchive(true, false);
        const int kept = archive::changeRecord(*archive, site, changes);
        out(Cli::tr("%n value(s) changed", nullptr, kept));
        return 0;
    }
    // The remaining modes only read, so the archive is opened without write access and the record
    // is read once for all of them.
    auto archive = openArchive(false, false);
    const archive::MeasurementRecord record = archive::readRecord(*archive, site);
    // The days' CSV is written atomically and without overwrite. --from and --to are optional here
    // and pass empty strings where they are not given.
    if (a.has("--export")) {
        const QString path = a.value("--export");
        Outputs outputs(false, a.has("--quiet"));
        outputs.file(path);
        try {
            platform::writeFileAtomically(
                path, archive::recordDaysCsv(record, dayOption(a, "--from"), dayOption(a, "--to")));
        } catch (const DataError& e) {
            throw Failure{e.text()};
        }
        outputs.done();
        return 0;
    }
    if (a.has("--history")) {
        for (const archive::RecordValue& v : archive::recordHistory(*archive, site))
            out(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                    .arg(v.at, v.by, partName(v.change.part), v.change.day, v.change.item, v.change.value));
        return 0;
    }
    if (a.has("--check")) {
        // --check needs both ends with from not after to. Comparing the eight-digit stems as
        // strings orders them as dates: "20240401" < "20240430".
        const QString from = dayOption(a, "--from"), to = dayOption(a, "--to");
        if (from.isEmpty() || to.isEmpty() || from > to)
            throw UsageError{Cli::tr("archive record --check takes the period as --from D --to D")};
        QStringList measured;
        // Only days that have at least one channel count as measured for the warnings.
        for (const archive::DayState& d : archive->days(site, from, to))
            if (!d.channels.isEmpty())
                measured.append(d.day);
        for (const QString& line :
             warningLines(archive::recordWarnings(record, from, to, measured), from, to))
            out(line);
        return 0;
    }
    // Site items are printed in the order recordItems gives and only where the record holds them.
    // The empty second column keeps site lines at four columns, like the calibration and day lines
    // below.
    for (const archive::RecordItem& item : archive::recordItems(archive::RecordPart::Site))
        if (record.site.contains(QLatin1String(item.key)))
            out(QStringLiteral("site\t\t%1\t%2")
                    .arg(QLatin1String(item.key), record.site[QLatin1String(item.key)]));
    // Calibration checks are printed first, then days. Each is keyed by its day, with its items in
    // the order recordItems gives for that part.
    for (const auto& [part, days] : {std::pair{archive::RecordPart::Calibration, &record.calibrations},
                                     std::pair{archive::RecordPart::Day, &record.days}})
        for (auto d = days->cbegin(); d != days->cend(); ++d)
            for (const archive::RecordItem& item : archive::recordItems(part))
                if (d->contains(QLatin1String(item.key)))
                    out(QStringLiteral("%1\t%2\t%3\t%4")
                            .arg(partName(part), d.key(), QLatin1String(item.key),
                                 d->value(QLatin1String(item.key))));
    return 0;
}

int archiveInit(const Arguments& a) {
    requireCount(a, 0, Cli::tr("archive init takes no arguments"));
    auto archive = openArchive(true, true);
    archive->init();
    out(archive->name());
    return 0;
}

// Runs the action named by the first positional argument. An ArchiveError from any action becomes
// a Failure with its text, while a UsageError from an action passes through unchanged. An unknown
// action is a usage error that lists the valid names.
int commandArchive(const Arguments& a) {
    if (a.positional.isEmpty())
        throw UsageError{Cli::tr("archive takes what to do: init, import, sites, days, export, conflicts, "
                                 "resolve, rename, check or record")};
    const QString what = a.positional[0];
    // The actions are searched in list order, each name compared as Latin-1 with the given word;
    // the first match runs and returns.
    const QList<std::pair<const char*, std::function<int(const Arguments&)>>> actions = {
        {"init", archiveInit},       {"import", archiveImport}, {"sites", archiveSites},
        {"days", archiveDays},       {"export", archiveExport}, {"conflicts", archiveConflicts},
        {"resolve", archiveResolve}, {"rename", archiveRename}, {"check", archiveCheck},
        {"record", archiveRecord}};
    for (const auto& [name, action] : actions)
        if (what == QLatin1String(name)) {
            try {
                return action(a);
            } catch (const ArchiveError& e) {
                throw Failure{e.text};
            }
        }
    throw UsageError{
        Cli::tr("archive %1: unknown; init, import, sites, days, export, conflicts, resolve, rename, "
                "check or record")
            .arg(what)};
}

} // namespace

// An empty record gives no lines, so a caller with a card, or with a record that could not be
// read, prints nothing. Otherwise the lines are the same as those of "archive record --check".
QStringList recordWarningLines(const archive::MeasurementRecord& record, const QString& first,
                               const QString& last, const QStringList& measured) {
    if (record.isEmpty())
        return {};
    return warningLines(archive::recordWarnings(record, first, last, measured), first, last);
}

Command archiveCommand() {
    return {
        "archive",
        {{"--site", 1},
         {"--from", 1},
         {"--to", 1},
         {"--keep", 1},
         {"--quiet", 0},
         {"--day", 1},
         {"--calibration", 1},
         {"--history", 0},
         {"--export", 1},
         {"--import", 1},
         {"--check", 0}},
        commandArchive,
        [] {
            // No arg is applied to this text, so %LOCALAPPDATA% is printed literally rather than
            // taken as a placeholder.
            return Cli::tr(
                "usage: moravel-cli archive WHAT ... [--archive PATH|postgresql://HOST/DATABASE]\n"
                "\n"
                "Keeps every file of every card of every site byte for byte, to read them when the\n"
                "card has long been overwritten.\n"
                "\n"
                "  init                         makes the archive where there is none\n"
                "  import CARD [--site NAME] [--quiet]\n"
                "                               takes in a card: new days, grown days (the card read\n"
                "                               again later that day) and conflicting days (both kept,\n"
                "                               the older one stands; exit 1); nothing is deleted; a\n"
                "                               progress line on a terminal unless --quiet\n"
                "  sites                        per site: name, first and last day, days, imports, the\n"
                "                               last import\n"
                "  days SITE [--from D --to D]  per day: channels, entries, raw files, damage, conflict\n"
                "  export SITE DIR [--from D --to D] [--quiet]\n"
                "                               the site's files as a card folder, as they were imported\n"
                "                               (--quiet: without the list of files written)\n"
                "  conflicts SITE               both versions of every conflicting file: the older, which\n"
                "                               stands, and the newer\n"
                "  resolve SITE DAY --keep older|newer\n"
                "                               which version of a conflicting day stands\n"
                "  rename SITE NEWNAME          renames a site\n"
                "  check                        the database's own check, every stored file re-hashed\n"
                "  record SITE                  the measurement record: the site's items, the calibration\n"
                "                               checks and the days' weather and work\n"
                "  record SITE [--day D|--calibration D] ITEM=VALUE ...\n"
                "                               sets items (an empty VALUE clears one); every earlier\n"
                "                               value stays in the history\n"
                "  record SITE --history        every value given, with when and by whom\n"
                "  record SITE --export FILE [--from D --to D]\n"
                "                               the days' record as CSV, one row a day\n"
                "  record SITE --import FILE    the days' record from such a CSV file (an empty cell\n"
                "                               clears the item)\n"
                "  record SITE --check --from D --to D\n"
                "                               the record's warnings for the period's measured days\n"
                "\n"
                "The record's items: the site's instrument_kind, instrument_model, instrument_maker,\n"
                "instrument_serial, time_weighting, verification_expiry (yyyymmdd), position, height\n"
                "(m), boundary_distance (m), background_noise (dB), background_vibration (dB),\n"
                "pickup_placement; a day's weather, wind_direction, wind_speed (m/s), temperature,\n"
                "humidity (%), pressure (hPa), work, notes; a calibration check's reference (dB),\n"
                "reading (dB), by.\n"
                "\n"
                "A site is named at its first import from MORVEL.TXT's 現場名, 測定場所 and 測定位置\n"
                "unless --site names it. Every command that reads a card reads an archived site as\n"
                "archive:SITE, for instance: moravel-cli summary archive:SITE --period 20240401 20240430\n"
                "\n"
                "The archive is --archive, else MORAVEL_ARCHIVE, else the user's data folder\n"
                "(~/.local/share/moravel/archive.sqlite; %LOCALAPPDATA%\\Moravel\\archive.sqlite on\n"
                "Windows). A PostgreSQL server is given as a libpq URI; its password comes from\n"
                "~/.pgpass, PGPASSFILE or a service file, never from the URI.\n");
        }};
}

} // namespace moravel::cli
