// The device settings file of a card: shown, or changed with the checks of the settings page and
// written as it writes it.
#include "cli/Cli.h"
#include "common/Errors.h"
#include "common/Text.h"
#include "platform/Files.h"
#include "platform/TextFile.h"
#include "platform/Volume.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QRegularExpression>

namespace moravel::cli {

namespace {

// The names of the items on the command line, in the order of the file. The file's fourth line
// repeats the position.
struct Name {
    const char* name;
    int item; // -1 for the weekday flags and the LED times
};

const Name Names[] = {
    {"site", MeasTarget},
    {"place", MeasSpot},
    {"position", MeasPositionS},
    {"noise-regulation", RegulationS},
    {"vibration-regulation", RegulationV},
    {"notices", Notices},
    {"institution", MeasInstitution},
    {"person", MeasName},
    {"noise-reference", ReferenceS},
    {"vibration-reference", ReferenceV},
    {"week", -1},
    {"start", -1},
    {"stop", -1},
};

const QStringList& names() {
    static const QStringList list = [] {
        QStringList l;
        for (const Name& n : Names)
            l.append(QString::fromLatin1(n.name));
        return l;
    }();
    return list;
}

// An LED time "HH:MM" as the settings page's combos offer it: the hours 00 to 23, the minutes 00
// or 30.
bool ledTime(const QString& text) {
    static const QRegularExpression time(QStringLiteral("^([01][0-9]|2[0-3]):(00|30)$"));
    return time.match(text).hasMatch();
}

// The LED time of a settings file's START or STOP line: the hour as the settings page reads it,
// the minutes kept where they are one of the page's ("00" or "30"), otherwise "00" as the page sets.
QString fileTime(const QStringList& lines, int line, const QString& key, int hour) {
    QString text = lines.value(line);
    text.remove(key);
    const QString minute = text.mid(3, 2);
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute == u"30" ? minute : "00");
}

// The changes of --set, checked as a command line before the card is touched.
QMap<QString, QString> changesAsked(const Arguments& a) {
    QMap<QString, QString> changes;
    for (const QString& change : a.options.value(QStringLiteral("--set"))) {
        const qsizetype equals = change.indexOf(u'=');
        const QString name = change.left(equals);
        if (equals < 0 || !names().contains(name))
            throw UsageError{Cli::tr("--set %1: give NAME=VALUE, the names being %2")
                                 .arg(change, names().join(QStringLiteral(", ")))};
        if (changes.contains(name))
            throw UsageError{Cli::tr("--set %1: %2 is set twice").arg(change, name)};
        changes.insert(name, change.mid(equals + 1));
    }
    return changes;
}

// What the settings page shows of the file: its items, weekday flags and LED times, and the bytes read.
struct FileShown {
    settings::SettingsEntries entries;
    QString start = QStringLiteral("00:00"), stop = QStringLiteral("00:00");
    bool exists = false;
    QByteArray original;
};

FileShown readSettingsFile(const data::CardSource& card, bool setting) {
    const QString name = QStringLiteral("MORVEL.TXT");
    const QString path = card.path(name);
    FileShown f;
    f.entries.weekFlags = QStringLiteral("0000000");
    f.exists = card.holdsFile(name);
    if (!f.exists) {
        if (!setting)
            throw Failure{
                Cli::tr("%1: there is no settings file on the card").arg(QDir::toNativeSeparators(path))};
        return f;
    }
    QStringList lines;
    try {
        f.original = card.bytes(name);
        lines = inFile(path, [&] { return platform::decodeLines(f.original); });
    } catch (const DataError& e) {
        throw Failure{fileErrorText(e)};
    }
    const settings::SettingsContent content = settings::parseSettingsFile(lines);
    if (content.corrupt)
        throw Failure{QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                      QStringLiteral("MORVEL.TXTは破損しています")};
    f.entries.items = content.items;
    f.entries.weekFlags.clear();
    for (bool day : content.week)
        f.entries.weekFlags += day ? u'1' : u'0';
    f.start = fileTime(lines, 14, QStringLiteral("START,"), *content.startHour);
    f.stop = fileTime(lines, 15, QStringLiteral("STOP,"), *content.stopHour);
    return f;
}

void printSettings(const FileShown& f) {
    for (const Name& n : Names) {
        const QString name = QString::fromLatin1(n.name);
        const QString value = n.item >= 0                       ? f.entries.items[static_cast<size_t>(n.item)]
                              : name == QStringLiteral("week")  ? f.entries.weekFlags
                              : name == QStringLiteral("start") ? f.start
                                                                : f.stop;
        // What a damaged file holds is shown, control characters and all, as escapes.
        out(name + u'=' + escapedControls(value));
    }
}

// Puts the changes into what the file shows; what cannot stand goes to `problems`.
void applyChanges(const QMap<QString, QString>& changes, FileShown& f, QStringList& problems) {
    for (const Name& n : Names) {
        const QString name = QString::fromLatin1(n.name);
        if (!changes.contains(name))
            continue;
        const QString value = changes.value(name);
        if (n.item >= 0) {
            // As on the settings page, the vibration meter's position keeps what the file said: the file
            // gets the position twice.
            f.entries.items[static_cast<size_t>(n.item)] = value;
        } else if (name == u"week") {
            static const QRegularExpression flags(QStringLiteral("^[01]{7}$"));
            if (flags.match(value).hasMatch())
                f.entries.weekFlags = value;
            else
                problems.append(Cli::tr("week=%1: seven flags of 0 and 1, Monday first").arg(value));
        } else if (ledTime(value)) {
            (name == u"start" ? f.start : f.stop) = value;
        } else {
            problems.append(Cli::tr("%1=%2: a time is HH:MM, the minutes 00 or 30").arg(name, value));
        }
    }
    f.entries.startHour = f.start.left(2);
    f.entries.startMinute = f.start.mid(3);
    f.entries.stopHour = f.stop.left(2);
    f.entries.stopMinute = f.stop.mid(3);
}

// The settings page's complaints about what is set, each after the argument that set the item.
// An item of the file's own that is not changed is written back byte for byte and is not the
// person's to answer for; one that cannot be (its line changes, or the file is UTF-8 or UTF-16)
// is said after the file and its line.
void checkEntries(const QString& path, const QMap<QString, QString>& changes, const FileShown& f,
                  QStringList& problems) {
    const std::vector<bool> kept = platform::keptLines(settings::settingsFileLines(f.entries), f.original);
    for (const QString& m : settings::inputCheck(f.entries.items)) {
        QString about = path;
        int longest = 0;
        bool written = false;
        for (const Name& n : Names) {
            if (n.item < 0)
                continue;
            const QString& label = settings::itemLabels()[static_cast<size_t>(n.item)];
            const QString name = QString::fromLatin1(n.name);
            if (m.startsWith(label) && label.size() > longest) {
                longest = static_cast<int>(label.size());
                const int line = settings::itemLine(n.item);
                written = !changes.contains(name) && kept[static_cast<size_t>(line)];
                about = changes.contains(name)
                            ? QStringLiteral("--set ") + name + u'=' + excerpt(changes.value(name))
                            : Cli::tr("%1, line %2")
                                  .arg(QDir::toNativeSeparators(path), QString::number(line + 1));
            }
        }
        if (!written)
            problems.append(about + QStringLiteral(": ") + m);
    }
}

// Registered as the settings page registers it, every question answered: the file system and the
// entries were checked before. Written only where the file is still the one read.
void writeSettings(const Card& card, const QString& path, const FileShown& f, const QString& fileSystem) {
    settings::RegisterCallbacks callbacks;
    callbacks.fileSystemName = [&] { return fileSystem; };
    callbacks.ask = [](const QString&) { return true; };
    QStringList warnings;
    // The settings editor's complaint, after the file it is about.
    callbacks.warning = [&](const QString& text) {
        warnings.append(QDir::toNativeSeparators(path) + QStringLiteral(": ") + oneLine(text));
    };
    callbacks.information = [](const QString&) {};
    callbacks.inputCheck = [](const ItemTexts&) { return QStringList(); }; // checked before
    try {
        const settings::RegisterOutcome outcome = settings::registerSettings(
            card.source.folder(), f.entries, callbacks, settings::SettingsBase{f.exists, f.original});
        if (outcome == settings::RegisterOutcome::Changed)
            throw Failure{Cli::tr("%1 changed while it was being edited; nothing was written")
                              .arg(QDir::toNativeSeparators(path))};
        if (outcome != settings::RegisterOutcome::Written)
            throw Failure{
                warnings.isEmpty()
                    ? Cli::tr("%1: the settings were not written").arg(QDir::toNativeSeparators(path))
                    : warnings.join(u'\n')};
    } catch (const DataError& e) {
        throw Failure{fileErrorText(e)};
    }
}

} // namespace

static int commandSettings(const Arguments& a) {
    if (a.positional.size() != 1)
        throw UsageError{Cli::tr("settings takes one card directory")};
    const bool setting = a.has("--set");
    for (const char* option : {"--not-fat32-ok", "--quiet"})
        refuseIneffective(a, QString::fromLatin1(option), setting, Cli::tr("it goes with --set"));
    const QMap<QString, QString> changes = changesAsked(a);
    if (setting && a.positional[0].startsWith(QLatin1String(ArchivePrefix)))
        throw Failure{
            Cli::tr("%1: an archived site keeps its settings file as the card held it: change the card's "
                    "and import the card again")
                .arg(a.positional[0])};
    const Card card(a.positional[0]);
    const QString path = card.source.path(QStringLiteral("MORVEL.TXT"));
    FileShown file = readSettingsFile(card.source, setting);
    if (!setting) {
        printSettings(file);
        return 0;
    }
    // Every problem is told before anything is written: the file system, then the entries in the
    // order the settings page checks them.
    QStringList problems;
    const QString fileSystem = platform::fileSystemName(card.source.folder());
    const bool notFat32Ok = a.has("--not-fat32-ok");
    if (fileSystem != u"FAT32" && !notFat32Ok)
        problems.append(Cli::tr("%1: the file system is %2, and the monitor takes FAT32 cards only "
                                "(--not-fat32-ok writes the file all the same)")
                            .arg(a.positional[0], fileSystem.isEmpty() ? Cli::tr("not known") : fileSystem));
    applyChanges(changes, file, problems);
    checkEntries(path, changes, file, problems);
    if (!problems.isEmpty())
        throw Failure{problems.join(u'\n')};
    Outputs outputs(true, a.has("--quiet"));
    outputs.file(path);
    writeSettings(card, path, file, notFat32Ok ? QStringLiteral("FAT32") : fileSystem);
    outputs.done();
    return 0;
}

Command settingsCommand() {
    return {"settings", {{"--set", 1, true}, {"--not-fat32-ok", 0}, {"--quiet", 0}}, commandSettings, [] {
                return Cli::tr(
                    "usage: moravel-cli settings CARD [--set NAME=VALUE]... [--not-fat32-ok] [--quiet]\n\n"
                    "Prints the items of the card's MORVEL.TXT, one NAME=VALUE a line. With --set,\n"
                    "changes them with the checks of the settings page and writes the file as it\n"
                    "does; nothing is written when a check fails.\n\n"
                    "  --set NAME=VALUE         site, place, position, noise-regulation,\n"
                    "                           vibration-regulation, notices, institution, person,\n"
                    "                           noise-reference, vibration-reference (0 to 99),\n"
                    "                           week (seven 0 or 1, Monday first), start, stop (HH:MM)\n"
                    "  --not-fat32-ok           write to a card that is not FAT32\n"
                    "  --quiet                  do not print the file written\n");
            }};
}

} // namespace moravel::cli
