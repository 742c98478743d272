// The commands that read a card and write nothing: days, check, capacity, verify.
#include "cli/Cli.h"
#include "common/DateText.h"
#include "common/Errors.h"
#include "common/Fields.h"
#include "common/LevelStat.h"
#include "data/Capacity.h"
#include "data/Catalogue.h"
#include "data/Compliance.h"
#include "data/Raw.h"
#include "export/Csv.h"
#include "platform/FileSystem.h"
#include "platform/Files.h"
#include "platform/TextFile.h"
#include "platform/Volume.h"
#include "report/PdfReading.h"
#include "report/PdfStructure.h"
#include "report/PeriodReport.h"
#include "report/ReportPdf.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace moravel::cli {

static int commandDays(const Arguments& a) {
    if (a.positional.size() != 1)
        throw UsageError{Cli::tr("days takes one card directory")};
    // The names are all it needs: an archived site's raw files stay where they are.
    for (const QString& stem : Card(a.positional[0], QString(), QString(), false).catalogue)
        out(stem);
    return 0;
}

Command daysCommand() {
    return {"days", {}, commandDays, [] {
                return Cli::tr(
                    "usage: moravel-cli days CARD\n\n"
                    "Prints the measured days of the card, the days whose .LAC and .LVC files are both\n"
                    "there, one yyyymmdd a line.\n");
            }};
}

// The card as the application and the monitor take it: every day loaded as choosing it loads it,
// the settings file, the file system.
namespace {

// The ten-minute entries of a day file that the raw seconds of the day do not make (a raw file that
// belongs to another day file): per day and channel, how many differ by more than 1 dB in a level
// the day file holds, and the first of them. Samples of a raw file that are no level, or that lie
// past the minute of their line, go to `damaged`.
QStringList rawMismatches(const Card& card, QStringList& damaged) {
    QStringList lines;
    // The columns of a day file row after its date and time; Le is the exposure, not a level of
    // the seconds, and is left out.
    const int columns[] = {0, 2, 3, 4, 5, 6, 7, 8};
    for (const QString& stem : card.catalogue) {
        const data::RawDay day = data::loadRawDay(card.source, stem);
        for (const auto& [raw, extension, name] :
             {std::tuple{&day.s, ".LAC", "S"}, std::tuple{&day.v, ".LVC", "V"}}) {
            if (raw->empty())
                continue;
            const QString rawName =
                stem + (QLatin1String(name) == u"S" ? QStringLiteral(".LA") : QStringLiteral(".LV"));
            if (raw->unreadable > 0)
                damaged.append(
                    stem + u' ' +
                    Cli::tr("%1: samples of %2 that are no level (not a number, 1000 dB or more, or "
                            "a blank inside a value): %3")
                        .arg(QLatin1String(name), rawName)
                        .arg(raw->unreadable));
            if (raw->pastSixty > 0)
                damaged.append(stem + u' ' +
                               Cli::tr("%1: samples of %2 past the 60th of their line, which holds one "
                                       "minute: %3")
                                   .arg(QLatin1String(name), rawName)
                                   .arg(raw->pastSixty));
            if (raw->otherDate > 0 && raw->validSeconds() == 0) {
                lines.append(stem + u' ' +
                             Cli::tr("%1: %2 holds no second of its day (%3 lines of another date)")
                                 .arg(QLatin1String(name), rawName)
                                 .arg(raw->otherDate));
                continue;
            }
            QStringList rows;
            try {
                rows = card.source.lines(stem + QLatin1String(extension));
            } catch (const DataError&) {
                continue; // said above with the day
            }
            int differing = 0;
            QString first;
            for (const QString& row : std::as_const(rows)) {
                const QStringList f = splitFields(row);
                if (f.size() < 11 || !holdsData(QStringView(row)))
                    continue;
                const std::optional<int> minute = minuteOfTime(f[1]);
                if (!minute || *minute % 10 != 0)
                    continue;
                const int start = *minute * 60;
                const data::IntervalStats st = data::intervalStats(*raw, start, start + data::SecondsPerSlot);
                if (st.valid == 0)
                    continue;
                const int fromSeconds[] = {st.leq, st.l05, st.l10, st.l50, st.l90, st.l95, st.lmin, st.lmax};
                bool differs = false;
                for (int i = 0; i < 8; ++i) {
                    bool ok = false;
                    const double v = f[2 + columns[i]].toDouble(&ok);
                    differs = differs || (ok && std::abs(v * 10 - fromSeconds[i]) > 10.5);
                }
                if (differs && differing++ == 0)
                    first = f[1];
            }
            if (differing > 0)
                lines.append(
                    stem + u' ' +
                    Cli::tr("%1: %2 ten-minute entries of %3 differ by more than 1 dB from the seconds "
                            "of %4 (the first at %5)")
                        .arg(QLatin1String(name))
                        .arg(differing)
                        .arg(stem + QLatin1String(extension),
                             stem +
                                 (name == QLatin1String("S") ? QStringLiteral(".LA") : QStringLiteral(".LV")),
                             first));
        }
    }
    return lines;
}

// Each day of the catalogue as the window loads it: what the application would reject.
QStringList dayProblems(const Card& card) {
    QStringList problems;
    for (int k = 0; k < card.catalogue.size(); ++k) {
        data::Selection s = baseSelection(card);
        s.day = k;
        const data::LoadResult r = data::loadDay(s, {});
        const QString stem = card.catalogue[k];
        if (r.ok) {
            // What the compliance check and the reports refuse of a day the window loads.
            try {
                data::complianceOf(r.days, s.window, L05, L10);
            } catch (const DataError& e) {
                problems.append(stem + u' ' + oneLine(e.text()));
            }
            // The monitor writes both day files' rows at the same times.
            if (const auto when = csv::firstUnpairedTime(r.data.LAC_Data, r.data.LVC_Data))
                problems.append(
                    stem + u' ' +
                    Cli::tr("%1 and %2 do not hold the same times: %3 is not in both")
                        .arg(stem + QStringLiteral(".LAC"), stem + QStringLiteral(".LVC"), *when));
            continue;
        }
        if (r.silentlyRejected)
            problems.append(stem + u' ' +
                            Cli::tr("rejected without a message: the STOP line of %1.LAC has no colon as its "
                                    "8th character")
                                .arg(stem));
        else
            problems.append(
                stem + u' ' +
                oneLine(r.messages.isEmpty() ? data::corruptDataMessage() : r.messages.join(u' ')));
    }
    return problems;
}

bool isCardFile(const QString& name) {
    QString stem, ext;
    data::splitExtension(name, stem, ext);
    return ext == u".LAC" || ext == u".LVC" || ext == u".LA" || ext == u".LV" || name == u"MORVEL.TXT";
}

// The card's files that are not what they are named, and the day files without a partner (such a
// day is not in the catalogue at all). A folder without any file of a card is none. `names` gets
// the card's regular files.
QStringList fileProblems(const Card& card, const QString& cardArgument, QStringList& names) {
    QStringList special;
    try {
        names = card.source.names();
        special = card.source.specialNames();
    } catch (const DataError&) {
        throw invalidDrive(cardArgument);
    }
    // An empty mount point is not a card.
    if (std::none_of(names.begin(), names.end(), isCardFile))
        throw Failure{
            Cli::tr("%1: no day file and no MORVEL.TXT: not a memory card of the monitor").arg(cardArgument)};
    QStringList problems;
    for (const QString& name : std::as_const(special))
        if (isCardFile(name))
            problems.append(name + u' ' + Cli::tr("is not a regular file: skipped"));
    for (const QString& name : std::as_const(names)) {
        QString stem, ext;
        data::splitExtension(name, stem, ext);
        const QString partner = ext == u".LAC"   ? QStringLiteral(".LVC")
                                : ext == u".LVC" ? QStringLiteral(".LAC")
                                                 : QString();
        // A partner that is there but no file was said above.
        if (!partner.isEmpty() && !names.contains(stem + partner) && !special.contains(stem + partner))
            problems.append(
                stem + u' ' +
                Cli::tr("%1 has no %2 beside it: the day is not shown").arg(name, stem + partner));
    }
    return problems;
}

// A settings file that cannot be read or is damaged.
QStringList settingsProblems(const Card& card) {
    try {
        if (settings::parseSettingsFile(card.source.lines(QStringLiteral("MORVEL.TXT"))).corrupt)
            return {QStringLiteral("MORVEL.TXT MORVEL.TXTは破損しています")};
    } catch (const DataError& e) {
        return {QStringLiteral("MORVEL.TXT ") + fileErrorText(e)};
    }
    return {};
}

// The card's file system as the monitor sees it: the line that says it, and whether the monitor
// refuses the card. Where the file system cannot be told, the card is judged by its files alone.
QString fileSystemLine(const Card& card, bool& refused) {
    refused = false;
    if (!card.site.isEmpty())
        return Cli::tr("kept in the archive");
    const QString fileSystem = platform::fileSystemName(card.source.folder());
    refused = !fileSystem.isEmpty() && fileSystem != u"FAT32";
    return fileSystem.isEmpty()
               ? Cli::tr("file system not known (not the root of a volume, or its type cannot be told): the "
                         "monitor takes FAT32 cards only")
           : fileSystem == u"FAT32"
               ? Cli::tr("file system FAT32: the monitor takes this card")
               : Cli::tr("file system %1: the monitor takes FAT32 cards only").arg(fileSystem);
}

} // namespace

static int commandCheck(const Arguments& a) {
    if (a.positional.size() != 1)
        throw UsageError{Cli::tr("check takes one card directory")};
    const Card card(a.positional[0]);
    QStringList problems = dayProblems(card);
    QStringList names;
    problems += fileProblems(card, a.positional[0], names);
    const bool hasSettings = names.contains(QStringLiteral("MORVEL.TXT"));
    if (hasSettings)
        problems += settingsProblems(card);
    // A card the monitor will not take is not sound.
    bool refused = false;
    const QString fileSystem = fileSystemLine(card, refused);
    // Information, not a fault of the card: the application shows the day files as they are.
    QStringList rawDamage;
    const QStringList raw = a.has("--raw") ? rawMismatches(card, rawDamage) : QStringList();
    problems += rawDamage;
    if (problems.isEmpty() && !refused) {
        out(Cli::tr("the card is sound: %1 measured days, %2, %3")
                .arg(card.catalogue.size())
                .arg(hasSettings ? Cli::tr("MORVEL.TXT readable") : Cli::tr("no MORVEL.TXT"), fileSystem));
        for (const QString& line : raw)
            out(line);
        return 0;
    }
    for (const QString& line : problems)
        out(line);
    out(fileSystem);
    for (const QString& line : raw)
        out(line);
    return 1;
}

Command checkCommand() {
    return {"check", {{"--raw", 0}}, commandCheck, [] {
                return Cli::tr(
                    "usage: moravel-cli check CARD [--raw]\n\n"
                    "Loads every day as the main window loads it and prints each day the application\n"
                    "would reject with its message, a day whose .LAC and .LVC do not hold the same\n"
                    "times, a broken MORVEL.TXT, and the card's file system. Exit status 1 when\n"
                    "anything is wrong.\n\n"
                    "  --raw                    also the samples of a raw file that are no level or lie\n"
                    "                           past the 60th of their line (wrong: exit status 1), and\n"
                    "                           as information the days whose ten-minute entries differ\n"
                    "                           by more than 1 dB from the statistics of the raw\n"
                    "                           seconds (a raw file of another day file)\n");
            }};
}

static int commandCapacity(const Arguments& a) {
    if (a.positional.size() != 1)
        throw UsageError{Cli::tr("capacity takes one card directory")};
    const QString path = a.positional[0];
    if (path.startsWith(QLatin1String(ArchivePrefix)))
        throw Failure{
            Cli::tr("%1: an archived site is on no card: capacity tells the room left on a card in its "
                    "reader")
                .arg(path)};
    requireCardDirectory(path);
    const qint64 free = platform::freeBytes(path);
    if (free < 0)
        throw invalidDrive(path);
    for (const QString& line : data::capacityMessage(free).split(QStringLiteral("\r\n")))
        out(line);
    return 0;
}

Command capacityCommand() {
    return {"capacity", {}, commandCapacity, [] {
                return Cli::tr("usage: moravel-cli capacity CARD\n\n"
                               "Prints the free space of the card and the recording days it leaves.\n");
            }};
}

namespace {

// The first and last day (yyyymmdd) of a report's selection: "day X", "period A B", "days A B".
QStringList selectionRange(const QString& selection) {
    const QStringList words = selection.split(u' ');
    for (int i = 1; i < words.size(); ++i)
        if (!data::isDayStem(words[i]))
            return {};
    if (words.size() == 2 && words[0] == u"day")
        return {words[1], words[1]};
    if (words.size() == 3 && (words[0] == u"period" || words[0] == u"days"))
        return {words[1], words[2]};
    return {};
}

} // namespace

namespace {

// What verify says of a PDF it cannot read.
QString pdfErrorText(const QString& pdf, const report::PdfError& e) {
    switch (e.kind()) {
    case report::PdfError::Kind::NotPdf:
        return Cli::tr("%1: not a PDF file").arg(pdf);
    case report::PdfError::Kind::TooLarge:
        return Cli::tr("%1: larger than any report of Moravel (64 MB)").arg(pdf);
    case report::PdfError::Kind::StreamXref:
        return Cli::tr("%1: not a report of Moravel: its cross-reference is a stream, which no report holds")
            .arg(pdf);
    case report::PdfError::Kind::TooMuchDecoded:
        return Cli::tr("%1: its streams decode to more than any report holds (16 MB): not read further")
            .arg(pdf);
    case report::PdfError::Kind::NoLibrary:
        return Cli::tr("%1: this build reads no PDF files (it is made without a PDF library)").arg(pdf);
    case report::PdfError::Kind::Damaged:
        break;
    }
    // How it is damaged in the user's language; the PDF library's own words as it gave them.
    return Cli::tr("%1: cannot be read as a PDF: %2")
        .arg(pdf, QCoreApplication::translate("PdfDamage", e.detail().toUtf8().constData()));
}

// What differs, as a person says it: "an annotation on page 1".
QString differenceText(const report::ShownDifference& d) {
    using Part = report::ShownDifference::Part;
    switch (d.part) {
    case Part::Pages:
        return Cli::tr("the number of pages");
    case Part::Drawing:
        return Cli::tr("the drawing of page %1").arg(d.page);
    case Part::Annotation:
        return Cli::tr("an annotation on page %1").arg(d.page);
    case Part::Font:
        return Cli::tr("a font of page %1").arg(d.page);
    case Part::GraphicsState:
        return Cli::tr("a graphics state of page %1").arg(d.page);
    case Part::Image:
        return Cli::tr("an image or form of page %1").arg(d.page);
    case Part::Resources:
        return Cli::tr("the resources of page %1").arg(d.page);
    case Part::Box:
        return Cli::tr("the box %2 of page %1").arg(d.page).arg(d.key);
    case Part::Entry:
        break;
    }
    return d.page > 0 ? Cli::tr("the entry %2 of page %1").arg(d.page).arg(d.key)
                      : Cli::tr("the document's entry %1").arg(d.key);
}

// A report's PDF as verify reads it: its bytes, its structure, and its record of what it was made
// from, every name in the record a plain name of the card.
struct ReportRead {
    QByteArray bytes;
    report::PdfDocument document;
    report::Provenance provenance;
    QStringList range; // the first and last day of its selection
    QStringList names; // the listing of its period, then the files it read
    QString made;      // "the report (…, …)"
};

ReportRead readReport(const QString& pdf) {
    const platform::sys::FileBytes file = platform::sys::readRegularFile(pdf, report::MaxPdfBytes);
    if (file.tooLarge)
        throw Failure{Cli::tr("%1: %2 MB, larger than any report of Moravel (64 MB)")
                          .arg(pdf, QString::number(double(file.size) / (1024 * 1024), 'f', 1))};
    if (!file.reason.isEmpty())
        throw Failure{Cli::tr("%1: %2").arg(pdf, file.reason)};
    ReportRead r;
    r.bytes = file.bytes;
    try {
        r.document = report::readPdf(r.bytes);
    } catch (const report::PdfError& e) {
        throw Failure{pdfErrorText(pdf, e)};
    }
    if (!r.document.metadata)
        throw Failure{Cli::tr("%1: holds no record of what it was made from (not a report of Moravel, or "
                              "its metadata was removed)")
                          .arg(pdf)};
    const std::optional<report::Provenance> provenance = report::readProvenance(*r.document.metadata);
    r.range = provenance ? selectionRange(provenance->selection) : QStringList();
    if (!provenance || provenance->files.isEmpty() || provenance->options.isEmpty() || r.range.isEmpty())
        throw Failure{Cli::tr("%1: not a report of Moravel, or its record of what it was made from is "
                              "incomplete (a report of an earlier version)")
                          .arg(pdf)};
    r.provenance = *provenance;
    r.names = r.provenance.listing;
    for (const report::Provenance::File& f : r.provenance.files)
        r.names.append(f.name);
    for (const QString& name : std::as_const(r.names))
        if (!report::isPlainCardName(name))
            throw Failure{Cli::tr("%1: its record names a file outside the card (%2); nothing was read")
                              .arg(pdf, name)};
    r.made = r.provenance.site.isEmpty()
                 ? Cli::tr("the report (%1, %2)").arg(r.provenance.selection, r.provenance.program)
                 : Cli::tr("the report (%1, %2, archive:%3)")
                       .arg(r.provenance.selection, r.provenance.program, r.provenance.site);
    return r;
}

// Each file the report records, read once and compared with its hash; those as it read them are
// copied into `copy`. Then the day files of its period, and the settings file as a report made now
// would find it. Every line goes to `say`, with whether it is a difference.
void compareCardFiles(const Card& card, const QString& cardArgument, const ReportRead& r, const QString& copy,
                      const std::function<void(const QString&, bool)>& say) {
    for (const report::Provenance::File& f : r.provenance.files) {
        if (!card.source.holdsFile(f.name)) {
            say(Cli::tr("%1: missing from the card").arg(f.name), true);
            continue;
        }
        QByteArray content;
        try {
            content = card.source.bytes(f.name);
        } catch (const DataError& e) {
            say(fileErrorText(e), true);
            continue;
        }
        const QString now =
            QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
        if (now != f.sha256) {
            say(Cli::tr("%1: changed since the report was made").arg(f.name), true);
            continue;
        }
        say(Cli::tr("%1: as the report read it").arg(f.name), false);
        try {
            platform::writeFileAtomically(copy + f.name, content);
        } catch (const DataError& e) {
            throw Failure{fileErrorText(e)};
        }
    }
    QStringList listing;
    try {
        listing = dayFileListing(card.source, r.range[0], r.range[1]);
    } catch (const DataError&) {
        throw invalidDrive(cardArgument);
    }
    for (const QString& name : std::as_const(listing))
        if (!r.provenance.listing.contains(name))
            say(Cli::tr("%1: added to the card since the report was made").arg(name), true);
    for (const QString& name : r.provenance.listing)
        if (!listing.contains(name) && !r.names.mid(r.provenance.listing.size()).contains(name))
            say(Cli::tr("%1: missing from the card").arg(name), true);
    // The settings file as a report made now would find it: the bytes read above where the report
    // read it, the card's file otherwise.
    QString settingsNow = QStringLiteral("absent");
    const data::CardSource settingsFrom =
        QFileInfo::exists(copy + QStringLiteral("MORVEL.TXT")) ? data::CardSource(copy) : card.source;
    if (settingsFrom.holdsFile(QStringLiteral("MORVEL.TXT"))) {
        try {
            settingsFrom.lines(QStringLiteral("MORVEL.TXT"));
            settingsNow = QStringLiteral("read");
        } catch (const DataError&) {
            settingsNow = QStringLiteral("unreadable");
        }
    }
    if (settingsNow != r.provenance.settingsFile)
        say(Cli::tr("MORVEL.TXT: %1 when the report was made, %2 now")
                .arg(r.provenance.settingsFile, settingsNow),
            true);
}

// The measurement record of the report's site as it stands now, against the values the report
// shows: each item that differs, or that it is as the report shows it.
void compareRecord(const ReportRead& r, const std::function<void(const QString&, bool)>& say) {
    const QStringList now =
        report::recordProvenance(siteRecord(r.provenance.site), r.range.value(0), r.range.value(1));
    QMap<QString, QString> then, current;
    for (const auto& [lines, values] : {std::pair{&r.provenance.record, &then}, std::pair{&now, &current}})
        for (const QString& line : *lines)
            values->insert(line.section(u'\t', 0, 2), line.section(u'\t', 3));
    QStringList keys = then.keys() + current.keys();
    keys.removeDuplicates();
    std::sort(keys.begin(), keys.end());
    bool same = true;
    for (const QString& key : std::as_const(keys)) {
        if (then.contains(key) == current.contains(key) && then.value(key) == current.value(key))
            continue;
        same = false;
        say(Cli::tr("measurement record, %1: \"%2\" in the report, \"%3\" now")
                .arg(key.split(u'\t', Qt::SkipEmptyParts).join(u' '), then.value(key), current.value(key)),
            true);
    }
    if (same)
        say(Cli::tr("measurement record: as the report shows it"), false);
}

// The report made again from the copied files with the same choices, and compared with the PDF:
// what it shows differently, if anything.
std::optional<report::ShownDifference> remadeDifference(const QString& pdf, const ReportRead& r,
                                                        const QTemporaryDir& tmp, const QString& copy) {
    Arguments again;
    again.positional = {copy, tmp.filePath(QStringLiteral("report.pdf"))};
    for (const QStringList& option : r.provenance.options)
        again.options.insert(option.value(0), option.mid(1));
    again.options.insert(QStringLiteral("--quiet"), {});
    again.site = r.provenance.site;
    try {
        commandReport(again);
        return report::shownDifference(r.bytes,
                                       platform::readBytes(again.positional[1], report::MaxPdfBytes));
    } catch (const Failure& e) {
        throw Failure{Cli::tr("the card no longer gives %1: %2").arg(r.made, e.text)};
    } catch (const UsageError& e) {
        throw Failure{Cli::tr("the card no longer gives %1: %2").arg(r.made, e.text)};
    } catch (const report::PdfError& e) {
        throw Failure{pdfErrorText(pdf, e)};
    } catch (const DataError& e) {
        throw Failure{Cli::tr("the card no longer gives %1: %2").arg(r.made, e.text())};
    }
}

} // namespace

// Whether the card makes the report: the files it read unchanged, no day file of its period added
// or taken away, and everything the PDF shows as the card's data draws it with the choices the report
// records. Each file the report records is read once: its hash and the report made again come from
// the same bytes, copied aside.
static int commandVerify(const Arguments& a) {
    if (a.positional.size() != 2)
        throw UsageError{Cli::tr("verify takes a PDF report and a card directory")};
    const QString pdf = a.positional[0];
    const bool quiet = a.has("--quiet");
    const ReportRead r = readReport(pdf);
    // Of an archived site, the days of the report's period and of every file it records (a period's
    // report reads the card's first day too).
    QString first = r.range.value(0), last = r.range.value(1);
    for (const QString& name : r.names) {
        QString stem, extension;
        data::splitExtension(name, stem, extension);
        if (data::isDayStem(stem)) {
            first = std::min(first, stem);
            last = std::max(last, stem);
        }
    }
    const Card card(a.positional[1], first, last);
    QTemporaryDir tmp;
    if (!tmp.isValid())
        throw Failure{Cli::tr("no temporary directory to make the report again in")};
    const QString copy = tmp.filePath(QStringLiteral("card")) + u'/';
    QDir().mkpath(copy);
    QStringList differences;
    compareCardFiles(card, a.positional[1], r, copy, [&](const QString& line, bool differs) {
        if (!quiet)
            out(line);
        if (differs)
            differences.append(line);
    });
    bool withRecord = false;
    for (const QStringList& option : r.provenance.options)
        withRecord = withRecord || option.value(0) == u"--record";
    if (withRecord && !r.provenance.site.isEmpty())
        compareRecord(r, [&](const QString& line, bool differs) {
            if (!quiet)
                out(line);
            if (differs)
                differences.append(line);
        });
    if (!differences.isEmpty())
        throw Failure{
            Cli::tr("the card does not hold what %1 was made from: %2").arg(r.made, differences.first())};
    const std::optional<report::ShownDifference> difference = remadeDifference(pdf, r, tmp, copy);
    // A report is written whole, in one revision: anything added to its end came after.
    if (r.document.revisions > 1)
        throw Failure{Cli::tr("%1 was changed after it was made: %2")
                          .arg(pdf, difference ? differenceText(*difference)
                                               : Cli::tr("an update was added to its end"))};
    if (difference) {
        if (difference->part == report::ShownDifference::Part::Drawing)
            throw Failure{
                Cli::tr("page %1 differs from what the card gives: it draws other lines or text than "
                        "the card's data with the report's choices")
                    .arg(difference->page)};
        throw Failure{
            Cli::tr("%1 differs from what the card gives: %2").arg(pdf, differenceText(*difference))};
    }
    if (!quiet)
        out(Cli::tr("the card gives %1: every file as it read it, every page as it shows").arg(r.made));
    return 0;
}

Command verifyCommand() {
    return {"verify", {{"--quiet", 0}}, commandVerify, [] {
                return Cli::tr(
                    "usage: moravel-cli verify REPORT.pdf CARD [--quiet]\n\n"
                    "Whether the card makes the PDF report: every card file the report records as\n"
                    "it read it, no day file of its period added or missing, MORVEL.TXT as it was,\n"
                    "and every page as the card's data draws it with the choices the report\n"
                    "records. Exit status 1 with the reason otherwise, also for a file that is not\n"
                    "a PDF, is damaged or was not made by moravel-cli report. A report of --record\n"
                    "is also proven against the site's measurement record as it stands.\n\n"
                    "  --quiet                  print nothing but a failure\n");
            }};
}

} // namespace moravel::cli
