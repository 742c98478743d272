// moravel-cli archive: every card of every site kept byte for byte, and read back.
#include "cli/Cli.h"

#include "archive/Archive.h"
#include "common/Errors.h"
#include "platform/Console.h"
#include "platform/Files.h"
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

int archiveImport(const Arguments& a) {
    requireCount(a, 1, Cli::tr("archive import takes one card directory"));
    const QString card = a.positional[1];
    requireCardDirectory(card);
    auto archive = openArchive(true, true);
    const bool progress = !a.has("--quiet") && isatty(fileno(stderr));
    const archive::ImportReport r =
        archive->importCard(card, a.value("--site"), platform::versionText(), [&](int done, int total) {
            if (progress)
                platform::writeStream(stderr, Cli::tr("\r%1 of %2 days").arg(done).arg(total).toUtf8());
        });
    if (progress)
        platform::writeStream(stderr, "\r\033[K");
    out(Cli::tr("archive: %1").arg(archive->name()));
    out(Cli::tr("site: %1%2").arg(r.site, r.siteCreated ? Cli::tr(" (new)") : QString()));
    if (archive::nothingNew(r)) {
        out(Cli::tr("nothing new: every file of the card is in the archive already"));
        return 0;
    }
    auto line = [](const QString& label, const QStringList& days) {
        if (!days.isEmpty())
            out(QStringLiteral("%1 (%2): %3").arg(label).arg(days.size()).arg(dayRuns(days)));
    };
    line(Cli::tr("new days"), r.newDays);
    line(Cli::tr("grown days"), r.grownDays);
    line(Cli::tr("unchanged days"), r.unchangedDays);
    line(Cli::tr("days missing before this card"), r.missingDays);
    for (const QString& d : r.damagedDays)
        out(Cli::tr("damaged, kept as it is: %1").arg(d));
    for (const QString& m : r.misnamed)
        out(Cli::tr("rows of another date: %1").arg(m));
    if (!r.conflictDays.isEmpty()) {
        line(Cli::tr("conflicting days"), r.conflictDays);
        err(QStringLiteral("moravel-cli: ") +
            Cli::tr("the conflicting days differ from the archived ones: both versions are kept and the "
                    "older one stands (archive conflicts shows them, archive resolve chooses)"));
        return 1;
    }
    return 0;
}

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
    Outputs outputs(false, a.has("--quiet"));
    const QString directory = a.positional[2];
    outputs.directory(directory);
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

int archiveResolve(const Arguments& a) {
    requireCount(a, 2, Cli::tr("archive resolve takes a site and a day"));
    const QString keep = a.value("--keep");
    if (keep != u"older" && keep != u"newer")
        throw UsageError{Cli::tr("archive resolve: --keep older or --keep newer says which version stands")};
    auto archive = openArchive(true, false);
    archive->resolve(a.positional[1], dayStem(QStringLiteral("DAY"), a.positional[2]), keep == u"newer");
    return 0;
}

int archiveRename(const Arguments& a) {
    requireCount(a, 2, Cli::tr("archive rename takes a site and its new name"));
    if (a.positional[2].trimmed().isEmpty())
        throw UsageError{Cli::tr("archive rename: a site's name may not be empty")};
    auto archive = openArchive(true, false);
    archive->rename(a.positional[1], a.positional[2]);
    return 0;
}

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

int archiveInit(const Arguments& a) {
    requireCount(a, 0, Cli::tr("archive init takes no arguments"));
    auto archive = openArchive(true, true);
    archive->init();
    out(archive->name());
    return 0;
}

int commandArchive(const Arguments& a) {
    if (a.positional.isEmpty())
        throw UsageError{Cli::tr("archive takes what to do: init, import, sites, days, export, conflicts, "
                                 "resolve, rename or check")};
    const QString what = a.positional[0];
    const QList<std::pair<const char*, std::function<int(const Arguments&)>>> actions = {
        {"init", archiveInit},       {"import", archiveImport}, {"sites", archiveSites},
        {"days", archiveDays},       {"export", archiveExport}, {"conflicts", archiveConflicts},
        {"resolve", archiveResolve}, {"rename", archiveRename}, {"check", archiveCheck}};
    for (const auto& [name, action] : actions)
        if (what == QLatin1String(name)) {
            try {
                return action(a);
            } catch (const ArchiveError& e) {
                throw Failure{e.text};
            }
        }
    throw UsageError{
        Cli::tr("archive %1: unknown; init, import, sites, days, export, conflicts, resolve, rename "
                "or check")
            .arg(what)};
}

} // namespace

Command archiveCommand() {
    return {
        "archive",
        {{"--site", 1}, {"--from", 1}, {"--to", 1}, {"--keep", 1}, {"--quiet", 0}},
        commandArchive,
        [] {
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
