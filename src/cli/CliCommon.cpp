/*
 * Shared command-line helpers: writing lines to stdout and stderr, quoting JSON strings, splitting
 * argv into options and positionals against a known list, and checking the common options (--size,
 * --format, --day, --period, --from/--to and level lists). A Card opens either a card directory or
 * an archived site, whose path starts with ArchivePrefix, and builds a catalogue of day stems from
 * the names it holds. loadDay and loadSelection turn a Card plus parsed options into a loaded day
 * or period. Outputs records the directories and files a run creates; unless done() is called, its
 * destructor removes what this run made. Bad option use is thrown as UsageError, and problems with
 * data or the file system as Failure.
 */
#include "cli/Cli.h"

#include "archive/Archive.h"
#include "archive/MeasurementRecord.h"
#include "archive/SiteStore.h"

#include "common/Checked.h"
#include "common/DateText.h"
#include "common/Errors.h"
#include "common/LevelStat.h"
#include "data/Catalogue.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/Files.h"
#include "platform/Stop.h"
#include "platform/TextFile.h"
#include "settings/SettingsFile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

namespace moravel::cli {

// Adds the newline and writes the UTF-8 bytes in one call to platform::writeStream; err below does
// the same on stderr.
void out(const QString& text) {
    platform::writeStream(stdout, (text + u'\n').toUtf8());
}

void err(const QString& text) {
    platform::writeStream(stderr, (text + u'\n').toUtf8());
}

QString jsonString(const QString& text) {
    QString out = QStringLiteral("\"");
    // Room for the text and its two quote marks; escapes can still make it grow.
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

// Walks args once. A lone "-" or anything not starting with '-' is positional. Each option must be
// in known, and a second use is an error unless it is repeatable. An option then takes its
// `values` count of following arguments, so with {"--period",2} the args "--period 20210301
// 20210305 x" give options["--period"] = both days and positional ["x"].
Arguments parse(const QStringList& args, const QList<Option>& known) {
    Arguments a;
    bool onlyPositional = false;
    for (int i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        if (onlyPositional || !arg.startsWith(u'-') || arg == u"-") {
            a.positional.append(arg);
            continue;
        }
        // "--" ends the options: what follows is positional, a name starting with "-" too.
        if (arg == u"--") {
            onlyPositional = true;
            continue;
        }
        // "--day=20210305" as "--day 20210305".
        std::optional<QString> inlineValue;
        // Only the first '=' splits, so in "--a=b=c" the value is "b=c".
        const qsizetype equals = arg.indexOf(u'=');
        // equals > 2 needs at least one name character after "--": "--=x" is not split and then
        // fails as an unknown option. Single-dash options are never split.
        if (arg.startsWith(QStringLiteral("--")) && equals > 2) {
            inlineValue = arg.mid(equals + 1);
            arg = arg.left(equals);
        }
        const auto option =
            std::find_if(known.begin(), known.end(), [&](const Option& o) { return o.name == arg; });
        if (option == known.end())
            throw UsageError{Cli::tr("unknown option %1").arg(arg)};
        if (a.options.contains(arg) && !option->repeatable)
            throw UsageError{Cli::tr("%1 is given twice").arg(arg)};
        // operator[] adds the entry even for an option that takes no value, so a flag is recorded
        // with an empty list; a repeatable option keeps adding to the same list.
        QStringList& values = a.options[arg];
        if (inlineValue) {
            // An inline value fits only a one-value option: "--overwrite=yes" and
            // "--period=20210301" are both refused.
            if (option->values != 1)
                throw UsageError{option->values == 0
                                     ? Cli::tr("%1 takes no value").arg(arg)
                                     : Cli::tr("%1 needs %2 values").arg(arg).arg(option->values)};
            values.append(*inlineValue);
            continue;
        }
        for (int k = 0; k < option->values; ++k) {
            // A following argument that starts with "--", "--" itself included, cannot be a value,
            // but one starting with a single '-', as "-5", can.
            if (i + 1 >= args.size() || args[i + 1].startsWith(QStringLiteral("--")))
                throw UsageError{option->values == 1
                                     ? Cli::tr("%1 needs a value").arg(arg)
                                     : Cli::tr("%1 needs %2 values").arg(arg).arg(option->values)};
            values.append(args[++i]);
        }
    }
    return a;
}

// "--size 640x480" splits on 'x' into two integers. With smallest 320x240, "300x480" is refused
// because 300 < 320, and so is any side above 8000.
QSize sizeOption(const Arguments& a, const QSize& smallest, const QSize& fallback) {
    if (!a.has("--size"))
        return fallback;
    const QStringList wh = a.value("--size").split(u'x');
    bool okW = false, okH = false;
    QSize size;
    // Any other number of parts leaves both ok flags false, so the check below refuses it.
    if (wh.size() == 2)
        size = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
    if (!okW || !okH || size.width() < smallest.width() || size.height() < smallest.height() ||
        size.width() > 8000 || size.height() > 8000)
        throw UsageError{Cli::tr("--size %1: the size is WxH, from %2x%3 to 8000x8000")
                             .arg(a.value("--size"), QString::number(smallest.width()),
                                  QString::number(smallest.height()))};
    return size;
}

QString formatOption(const Arguments& a) {
    // Absent means text.
    const QString format = a.has("--format") ? a.value("--format") : QStringLiteral("text");
    if (format != u"text" && format != u"csv" && format != u"json")
        throw UsageError{Cli::tr("--format %1: the formats are text, csv and json").arg(format)};
    return format;
}

QString extensionOf(const QString& path) {
    // The suffix is lower-cased and "jpeg" is mapped to "jpg", so "A.JPEG" and "b.jpg" both give
    // "jpg".
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == u"jpeg" ? QStringLiteral("jpg") : ext;
}

// Turns an option that was given but cannot act in this command into a UsageError that gives the
// reason; an absent option always passes.
void refuseIneffective(const Arguments& a, const QString& option, bool effective, const QString& why) {
    if (a.has(option) && !effective)
        throw UsageError{Cli::tr("%1 has no effect here: %2").arg(option, why)};
}

QString dayStem(const QString& option, const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{8}$"));
    // A stem is a name on the card, not a calendar check: the catalogue lists 20210230 too.
    if (!digits.match(text).hasMatch())
        throw UsageError{Cli::tr("%1 %2: a day is written yyyymmdd, as 20210305").arg(option, text)};
    return text;
}

// --from and --to must come together; with neither, the default window is returned. Each time
// gives minutes since midnight, so "07:30" is 450. For a period the minutes must be 00.
data::TimeWindow timeWindow(const Arguments& a, bool period) {
    if (a.has("--from") != a.has("--to"))
        throw UsageError{Cli::tr("--from and --to go together")};
    if (!a.has("--from"))
        return {};
    auto minutes = [&](const QString& option) {
        const QString text = a.value(option);
        const QStringList parts = text.split(u':');
        int h = -1;
        // parts[0].size() == 2 refuses "7:00" and "007:00"; the hour must parse and be 0 to 23.
        const bool read = parts.size() == 2 && parts[0].size() == 2 && tryToInt(parts[0], h) && h >= 0 &&
                          h <= 23 && (parts[1] == u"00" || parts[1] == u"30");
        if (!read)
            throw UsageError{Cli::tr("%1 %2: a time is HH:MM from 00:00 to 23:30, the minutes 00 or 30")
                                 .arg(option, text)};
        const int m = parts[1] == u"30" ? 30 : 0;
        if (period && m != 0)
            throw UsageError{
                Cli::tr("%1 %2: the time window of a period takes whole hours").arg(option, text)};
        return h * 60 + m;
    };
    // A braced list is evaluated left to right, so --from is checked first and its error is the
    // one reported.
    return {minutes(QStringLiteral("--from")), minutes(QStringLiteral("--to"))};
}

QString timeWindowText(const data::TimeWindow& w) {
    // Start and stop as "start-stop" through minuteOfDayText.
    return minuteOfDayText(w.start) + u'-' + minuteOfDayText(w.stop);
}

namespace {} // namespace

void requireCardDirectory(const QString& path) {
    // An empty problem text means the directory can be read.
    const QString problem = platform::sys::unreadableDirectory(path);
    if (!problem.isEmpty())
        throw Failure{
            Cli::tr("%1: cannot read the card directory: %2").arg(QDir::toNativeSeparators(path), problem)};
}

// Builds the Failure but does not throw it: the path followed by a fixed message. The Card
// constructor throws it when the catalogue cannot be built.
Failure invalidDrive(const QString& path) {
    return Failure{path + QStringLiteral(": ") + QStringLiteral("指定されたドライブが無効になっています。")};
}

// A function-local static shared by the whole run. Callers set it through the returned reference,
// and archivedCard and keptRecords pass it to archive::locate.
QString& archiveOption() {
    static QString given;
    return given;
}

namespace {

// The shown files of an archived site as a card, each read from the archive when it is needed. A
// message names a file of it "archive:SITE/NAME", with the system's separator.
data::CardSource archivedCard(const QString& site, const QString& first, const QString& last, bool raw) {
    try {
        return data::CardSource(std::make_shared<archive::SiteStore>(
            archive::Archive::open(archive::locate(archiveOption()), false, false), site, first, last, raw,
            QLatin1String(ArchivePrefix) + site + QDir::separator()));
    } catch (const archive::ArchiveError& e) {
        // Archive problems reach the caller as a Failure carrying the archive's own text.
        throw Failure{e.text};
    }
}

} // namespace

// A directory path gives a card whose site is copied from the arguments. An archive path limits
// the shown files to --day, to the two days of --period, or to nothing when neither is given
// (empty first and last). Eight-digit stems compare as strings in date order, so --period 20210310
// 20210301 shows 20210301 to 20210310.
Card cardOf(const QString& path, const Arguments& a, bool raw) {
    if (!path.startsWith(QLatin1String(ArchivePrefix))) {
        Card card(path);
        card.site = a.site;
        return card;
    }
    if (a.has("--day")) {
        const QString day = dayStem(QStringLiteral("--day"), a.value("--day"));
        return Card(path, day, day, raw);
    }
    if (a.has("--period") && a.options.value(QStringLiteral("--period")).size() == 2) {
        const QStringList period = a.options.value(QStringLiteral("--period"));
        const QString first = dayStem(QStringLiteral("--period"), period[0]);
        const QString last = dayStem(QStringLiteral("--period"), period[1]);
        // Given either way round: the period's own check says which way it goes.
        return Card(path, std::min(first, last), std::max(first, last), raw);
    }
    return Card(path, QString(), QString(), raw);
}

// Gives nullopt, never a UsageError, when the path is not an archive, when --day and --period are
// both given or both absent, when a stem is malformed, when the period is reversed or when the
// archive fails. A non-null record is filled from the archive before the day records are read.
// rise is passed unchanged to dayRecords.
std::optional<QList<data::DayRecord>> keptRecords(const QString& path, const Arguments& a, int rise,
                                                  archive::MeasurementRecord* record) {
    if (!path.startsWith(QLatin1String(ArchivePrefix)) || a.has("--day") == a.has("--period"))
        return std::nullopt;
    QString first, last;
    try {
        if (a.has("--day")) {
            first = last = dayStem(QStringLiteral("--day"), a.value("--day"));
        } else {
            const QStringList period = a.options.value(QStringLiteral("--period"));
            if (period.size() != 2)
                return std::nullopt;
            first = dayStem(QStringLiteral("--period"), period[0]);
            last = dayStem(QStringLiteral("--period"), period[1]);
        }
    } catch (const UsageError&) {
        return std::nullopt;
    }
    // Unlike cardOf, a reversed period is not swapped here.
    if (last < first)
        return std::nullopt;
    try {
        const auto archive = archive::Archive::open(archive::locate(archiveOption()), false, false);
        // The site is the part of the path after the prefix.
        const QString site = path.mid(static_cast<int>(qstrlen(ArchivePrefix)));
        if (record)
            *record = archive::readRecord(*archive, site);
        return archive->dayRecords(site, first, last, rise);
    } catch (const archive::ArchiveError&) {
        return std::nullopt;
    }
}

// For an archive path, the site is taken from the path and the catalogue is built from the
// archived names. For a directory, the directory must be readable, the source is its absolute path
// with a trailing separator, and a DataError while building the catalogue is thrown as
// invalidDrive. site is not set for a directory here; cardOf copies it from the arguments.
Card::Card(const QString& path, const QString& first, const QString& last, bool raw) {
    if (path.startsWith(QLatin1String(ArchivePrefix))) {
        site = path.mid(static_cast<int>(qstrlen(ArchivePrefix)));
        source = archivedCard(site, first, last, raw);
        catalogue = data::catalogueFromNames(source.names());
        return;
    }
    requireCardDirectory(path);
    source = platform::withSeparator(QDir(path).absolutePath());
    try {
        catalogue = data::catalogueFromNames(source.names());
    } catch (const DataError&) {
        throw invalidDrive(path);
    }
}

// Without the file, nothing changes. If it is read, settingsState becomes "read", and the items
// are kept only when the content is not corrupt. If it cannot be read, the state is "unreadable".
// Either problem is reported on stderr and the run goes on, so no DataError leaves this method.
void Card::readSettings() {
    const QString file = QStringLiteral("MORVEL.TXT");
    if (!source.holdsFile(file))
        return;
    try {
        const settings::SettingsContent content = settings::parseSettingsFile(source.lines(file));
        settingsState = QStringLiteral("read");
        // A complaint about the settings file does not stop the run; it is said as every message is.
        if (content.corrupt)
            err(QStringLiteral("moravel-cli: ") + source.shown(file) +
                QStringLiteral(": MORVEL.TXTは破損しています"));
        else
            settings = content.items;
    } catch (const DataError& e) {
        settingsState = QStringLiteral("unreadable");
        err(QStringLiteral("moravel-cli: ") + oneLine(fileErrorText(e)));
    }
}

// Keeps the names, in the card's order, whose extension is exactly ".LAC" or ".LVC" and whose stem
// is eight characters between first and last inclusive, compared as strings.
QStringList dayFileListing(const data::CardSource& card, const QString& first, const QString& last) {
    QStringList names;
    for (const QString& name : card.names()) {
        QString stem, ext;
        data::splitExtension(name, stem, ext);
        if ((ext == u".LAC" || ext == u".LVC") && stem.size() == 8 && stem >= first && stem <= last)
            names.append(name);
    }
    return names;
}

// The position of stem in the catalogue. A missing day is a Failure that names the option, which
// is how the selection helpers check a day.
int Card::indexOf(const QString& option, const QString& stem) const {
    const int i = static_cast<int>(catalogue.indexOf(stem));
    if (i < 0)
        throw Failure{Cli::tr("%1 %2: the card has no measured day of this date").arg(option, stem)};
    return i;
}

// Only the card's source and catalogue are copied; callers set the day or the range and the
// window.
data::Selection baseSelection(const Card& card) {
    data::Selection s;
    s.card = card.source;
    s.catalogue = card.catalogue;
    return s;
}

namespace {

// monthMode chooses loadPeriod, otherwise loadDay. A failed load becomes a Failure prefixed with
// what, using the loader's messages or, when it gave none, the generic corrupt-data text, all on
// one line. The page is built from the loaded header and the card's settings, so these apply only
// if readSettings ran first.
Loaded load(const Card& card, data::Selection selection, const QString& what) {
    Loaded l;
    l.selection = std::move(selection);
    l.result = l.selection.monthMode ? data::loadPeriod(l.selection, {}) : data::loadDay(l.selection, {});
    if (!l.result.ok)
        throw Failure{what + QStringLiteral(": ") +
                      oneLine(l.result.messages.isEmpty() ? data::corruptDataMessage()
                                                          : l.result.messages.join(u'\n'))};
    // The header is read only after ok has been checked.
    l.page = data::itemPage(*l.result.header, card.settings);
    return l;
}

// The first and the last day of --period, as catalogue indexes.
std::pair<int, int> periodIndexes(const Card& card, const Arguments& a, bool bounded = true) {
    const QStringList period = a.options.value(QStringLiteral("--period"));
    const int first =
        card.indexOf(QStringLiteral("--period"), dayStem(QStringLiteral("--period"), period[0]));
    const int last = card.indexOf(QStringLiteral("--period"), dayStem(QStringLiteral("--period"), period[1]));
    if (last < first)
        throw UsageError{
            Cli::tr("--period %1 %2: the last day is before the first").arg(period[0], period[1])};
    if (bounded && last - first > 30)
        throw Failure{Cli::tr("--period %1 %2: %3 measured days; a period holds at most 31")
                          .arg(period[0], period[1])
                          .arg(last - first + 1)};
    return {first, last};
}

void requireSelection(const Arguments& a) {
    // Exactly one of --day and --period must be given.
    if (a.has("--day") == a.has("--period"))
        throw UsageError{Cli::tr("give --day or --period")};
}

} // namespace

// The stem also labels any load error.
Loaded loadDay(const Card& card, const QString& stem, const data::TimeWindow& window) {
    data::Selection s = baseSelection(card);
    s.day = card.indexOf(QStringLiteral("--day"), stem);
    s.window = window;
    return load(card, std::move(s), stem);
}

// A day goes through loadDay. A period sets monthMode and the range, and its error label is the
// first and last stems joined by '-'. anyLength lifts the 31-day cap, and the window is checked
// for whole hours only on a period.
Loaded loadSelection(const Card& card, const Arguments& a, bool anyLength) {
    requireSelection(a);
    const bool period = a.has("--period");
    const data::TimeWindow window = timeWindow(a, period);
    if (!period)
        return loadDay(card, dayStem(QStringLiteral("--day"), a.value("--day")), window);
    const auto [first, last] = periodIndexes(card, a, !anyLength);
    data::Selection s = baseSelection(card);
    s.monthMode = true;
    s.first = first;
    s.last = last;
    s.window = window;
    return load(card, std::move(s), card.catalogue[first] + u'-' + card.catalogue[last]);
}

QStringList selectedStems(const Card& card, const Arguments& a) {
    requireSelection(a);
    if (a.has("--day")) {
        const QString stem = dayStem(QStringLiteral("--day"), a.value("--day"));
        // Called only for its check: an unknown day throws here.
        card.indexOf(QStringLiteral("--day"), stem);
        return {stem};
    }
    // Day by day, an archived site's period may be as long as its archive.
    const auto [first, last] = periodIndexes(card, a, card.site.isEmpty());
    return card.catalogue.mid(first, last - first + 1);
}

// ---- outputs ----

Outputs::Outputs(bool overwrite, bool quiet) : m_overwrite(overwrite), m_quiet(quiet) {
    // Without --overwrite no file is ever replaced, also one another run made meanwhile.
    platform::setNoReplace(!overwrite);
}

// If done() was not called, files recorded as new are removed only when platform::createdHere
// confirms them. Then the made directories are removed in reverse, deepest first, so each parent
// is empty when its turn comes; a directory that still holds anything stays. Stop marks are
// released in every case.
Outputs::~Outputs() {
    if (!m_done) {
        // Only what this run put in place: a file of the same name another run made stays.
        for (const QString& f : std::as_const(m_newFiles))
            if (platform::createdHere(f))
                QFile::remove(f);
        for (auto d = m_directories.crbegin(); d != m_directories.crend(); ++d)
            QDir().rmdir(*d);
    }
    unmark();
}

// Clearing the list makes a second call, after done(), do nothing.
void Outputs::unmark() {
    for (int ticket : std::as_const(m_stopTickets))
        platform::unmarkForStop(ticket);
    m_stopTickets.clear();
}

// Walks up from the absolute path and collects the missing directories outermost first: with /out
// present, /out/a/b gives [/out/a, /out/a/b]. The deepest existing ancestor must be writable. The
// missing directories are then made in order, each marked for stop before it is made.
void Outputs::directory(const QString& path) {
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    QStringList missing;
    QString at = absolute;
    // A dangling symbolic link counts as present, so the walk stops there and nothing is made in
    // its place.
    while (!QFileInfo::exists(at) && !QFileInfo(at).isSymLink()) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        // The root is its own parent; this ends the walk when no part of the path exists.
        if (parent == at)
            break;
        at = parent;
    }
    // The parent of the outermost missing directory is the deepest one that exists.
    const QString existing = missing.isEmpty() ? absolute : QFileInfo(missing.first()).path();
    const QString problem = platform::sys::unwritableDirectory(existing);
    if (!problem.isEmpty()) {
        if (missing.isEmpty())
            throw Failure{Cli::tr("%1: cannot write into the output directory: %2")
                              .arg(QDir::toNativeSeparators(path), problem)};
        throw Failure{Cli::tr("%1: cannot make the output directory: %2: %3")
                          .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(existing), problem)};
    }
    for (const QString& d : std::as_const(missing)) {
        // Marked before it is made: a run stopped at any moment takes it away.
        const platform::StopGuard guard;
        const int ticket = platform::markForStop(d, true);
        const QString failure = platform::sys::makeDirectory(d);
        // Its mark is released, but directories made earlier in this loop stay recorded for the
        // destructor to remove.
        if (!failure.isEmpty()) {
            platform::unmarkForStop(ticket);
            throw Failure{Cli::tr("%1: cannot make the output directory: %2")
                              .arg(QDir::toNativeSeparators(path), failure)};
        }
        m_directories.append(d);
        m_stopTickets.append(ticket);
    }
}

// Registers a path before it is written. One FolderNames is built per absolute folder and kept for
// later calls. A name the folder cannot hold is recorded as new without further checks. Otherwise
// a directory is refused, and an existing name needs --overwrite. A replaced file is not recorded
// as new, so the destructor never deletes it.
void Outputs::file(const QString& path) {
    // A name its folder's listing does not hold is new, without a look-up of its own.
    const QFileInfo named(path);
    auto folder = m_folders.find(named.absolutePath());
    if (folder == m_folders.end())
        folder = m_folders.emplace(named.absolutePath(), platform::FolderNames(named.absolutePath())).first;
    if (!folder->second.mayHold(named.fileName())) {
        m_files.append(path);
        m_newFiles.append(path);
        return;
    }
    const QFileInfo info(path);
    if (info.isDir())
        throw Failure{Cli::tr("%1: cannot write the file: %2")
                          .arg(QDir::toNativeSeparators(path), platform::systemReason(EISDIR))};
    // A symbolic link is a name that exists, also where it points nowhere.
    const bool exists = info.exists() || info.isSymLink();
    if (exists && !m_overwrite)
        throw Failure{
            Cli::tr("%1: the file exists (--overwrite replaces it)").arg(QDir::toNativeSeparators(path))};
    m_files.append(path);
    if (!exists)
        m_newFiles.append(path);
}

// Keeps every output, releases the stop marks, then, unless quiet, prints each recorded file that
// now exists, in the order the files were registered.
void Outputs::done() {
    m_done = true;
    unmark();
    if (m_quiet)
        return;
    for (const QString& f : std::as_const(m_files))
        if (QFileInfo::exists(f))
            out(QDir::toNativeSeparators(f));
}

// A DataError with both a path and a reason gives "path: reason". Any other DataError gives its
// text on one line, and other exceptions give what() decoded as local 8-bit text.
QString fileErrorText(const std::exception& error) {
    const auto* e = dynamic_cast<const DataError*>(&error);
    if (e && !e->path().isEmpty() && !e->reason().isEmpty())
        return Cli::tr("%1: %2").arg(QDir::toNativeSeparators(e->path()), e->reason());
    return e ? oneLine(e->text()) : QString::fromLocal8Bit(error.what());
}

// ---- levels ----

QList<int> levelList(const QString& option, const QString& list) {
    QList<int> stats;
    for (const QString& name : list.split(u',', Qt::SkipEmptyParts)) {
        const int stat = levelStatOf(name);
        if (stat < 0)
            throw UsageError{Cli::tr("%1: %2 is not a level; the levels are %3")
                                 .arg(option, name, QStringLiteral("Leq Le L05 L10 L50 L90 L95 Lmin Lmax"))};
        if (!stats.contains(stat))
            stats.append(stat);
    }
    if (stats.isEmpty())
        throw UsageError{Cli::tr("%1 needs at least one level").arg(option)};
    std::sort(stats.begin(), stats.end());
    return stats;
}

int comboLevel(const QString& option, const QString& name, bool noise) {
    const int stat = levelStatOf(name);
    // Le is a noise level only; the vibration channel refuses it.
    if (stat < 0 || (!noise && stat == Le))
        throw UsageError{Cli::tr("%1: %2 is not a level of the %3 channel; its levels are %4")
                             .arg(option, name, noise ? Cli::tr("noise") : Cli::tr("vibration"),
                                  noise ? QStringLiteral("Leq Le L05 L10 L50 L90 L95 Lmin Lmax")
                                        : QStringLiteral("Leq L05 L10 L50 L90 L95 Lmin Lmax"))};
    return stat;
}

// The level texts are set from sStat and vStat whether or not the options were given. --series and
// --columns set the same list for both channels, minus Le for vibration, so "--series Le" leaves
// the vibration list empty.
data::DisplayChoices display(const Arguments& a) {
    data::DisplayChoices d;
    d.lines = a.has("--lines");
    if (a.has("--noise-level"))
        d.sStat = comboLevel(QStringLiteral("--noise-level"), a.value("--noise-level"), true);
    if (a.has("--vibration-level"))
        d.vStat = comboLevel(QStringLiteral("--vibration-level"), a.value("--vibration-level"), false);
    d.sStatText = levelStatName(d.sStat);
    d.vStatText = levelStatName(d.vStat);
    // The vibration files hold no Le: a list that names it chooses Le for the noise channel only.
    if (a.has("--series")) {
        d.sSeries = d.vSeries = levelList(QStringLiteral("--series"), a.value("--series"));
        d.vSeries.removeAll(Le);
    }
    if (a.has("--columns")) {
        d.sColumns = d.vColumns = levelList(QStringLiteral("--columns"), a.value("--columns"));
        d.vColumns.removeAll(Le);
    }
    return d;
}

// The selection options with the number of values each takes.
QList<Option> selectionOptions() {
    return {{"--day", 1}, {"--period", 2}, {"--from", 1}, {"--to", 1}};
}

// Help lines for the time window options, in the same column layout as the other help texts.
QString timeWindowHelp() {
    return Cli::tr("  --from HH:MM --to HH:MM  the time window of the graphs and tables (minutes 00 or 30;\n"
                   "                           whole hours for a period); the same start and stop is the\n"
                   "                           whole day\n");
}

// Help lines for the options read by Outputs.
QString writingHelp() {
    return Cli::tr("  --overwrite              replace files that exist\n"
                   "  --quiet                  do not print the files written\n");
}

} // namespace moravel::cli
