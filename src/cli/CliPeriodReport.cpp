// moravel-cli report --record: the report of a period of an archived site, with its measurement
// record, for an authority.
#include "cli/Cli.h"

#include "archive/Archive.h"
#include "common/Errors.h"
#include "data/Catalogue.h"
#include "report/PeriodReport.h"
#include "report/ReportPdf.h"

#include <QFileInfo>

namespace moravel::cli {

// Opens the archive that archiveOption() locates and reads the site's measurement record from it;
// any ArchiveError becomes a Failure carrying the archive's own text.
archive::MeasurementRecord siteRecord(const QString& site) {
    try {
        const auto archive = archive::Archive::open(archive::locate(archiveOption()), false, false);
        return archive::readRecord(*archive, site);
    } catch (const archive::ArchiveError& e) {
        throw Failure{e.text};
    }
}

namespace {

// The files the report of a period stands on: every shown file of its days and the settings file,
// names and hashes as the archive keeps them (nothing read), or as the folder holds them.
QList<report::Provenance::File> periodFiles(const Card& card, bool archived, const QString& first,
                                            const QString& last) {
    // For an archived site, the names and hashes come from the archive's listing of the shown
    // files in the period, so no day file is opened.
    if (archived) {
        try {
            const auto archive = archive::Archive::open(archive::locate(archiveOption()), false, false);
            return report::shownPeriodFiles(*archive, card.site, first, last);
        } catch (const archive::ArchiveError& e) {
            throw Failure{e.text};
        }
    }
    // For a folder, the names are taken from the card itself: day files whose stem lies within
    // first..last, both ends included and compared as text, plus the settings file.
    QStringList names;
    for (const QString& name : card.source.names()) {
        QString stem, extension;
        data::splitExtension(name, stem, extension);
        if ((data::isDayStem(stem) && stem >= first && stem <= last) || name == u"MORVEL.TXT")
            names.append(name);
    }
    // Sorted so that the listing does not depend on the order in which the folder gives its names.
    std::sort(names.begin(), names.end());
    try {
        return report::cardFiles(card.source, names);
    } catch (const DataError& e) {
        throw Failure{fileErrorText(e)};
    }
}

} // namespace

// positional[0] is an archive:SITE path or a card folder, and positional[1] is the PDF to write;
// every argument check comes before anything is loaded or written.
int commandPeriodReport(const Arguments& a) {
    const QString path = a.positional.value(0);
    const bool archived = path.startsWith(QLatin1String(ArchivePrefix));
    if (!archived && a.site.isEmpty())
        throw UsageError{Cli::tr("--record reads the measurement record of an archived site: give "
                                 "archive:SITE")};
    if (!a.has("--period"))
        throw UsageError{Cli::tr("--record makes the report of a period: give --period FIRST LAST")};
    if (extensionOf(a.positional[1]) != u"pdf")
        throw UsageError{Cli::tr("--record makes a .pdf file")};
    // These options shape the other reports' pages, so each one is refused here instead of being
    // ignored.
    for (const char* option : {"--kind", "--lines", "--series", "--columns", "--each-day", "--summary"})
        if (a.has(QLatin1String(option)))
            throw UsageError{Cli::tr("%1 does not go with --record: the period's report has pages of its own")
                                 .arg(QLatin1String(option))};
    const QStringList period = a.options.value(QStringLiteral("--period"));
    const QString first = dayStem(QStringLiteral("--period"), period.value(0));
    const QString last = dayStem(QStringLiteral("--period"), period.value(1));
    // The stems are compared as text; equal stems give a one-day period.
    if (last < first)
        throw UsageError{Cli::tr("--period: %1 is before %2").arg(period.value(1), period.value(0))};
    const QString file = QFileInfo(a.positional[1]).absoluteFilePath();
    const data::DisplayChoices d = display(a);
    const data::Method sMethod = methodOption(a, QStringLiteral("--noise-method"));
    const data::Method vMethod = methodOption(a, QStringLiteral("--vibration-method"));
    const data::TimeWindow window = timeWindow(a, true);
    const int rise = maximaRiseOption(a);
    Outputs outputs(a.has("--overwrite"), a.has("--quiet"));

    // The site's measured days within the period, which may begin and end on any day: a report of
    // April of a site measured from the 3rd.
    Card card = cardOf(path, a);
    // Only the catalogue's days inside the period are kept, so a period wider than the
    // measurement, such as a month measured from its 3rd, narrows to the measured days.
    QStringList stems;
    for (const QString& stem : card.catalogue)
        if (stem >= first && stem <= last)
            stems.append(stem);
    // Fails before any record is read when no measured day falls in the period.
    if (stems.isEmpty())
        throw Failure{
            Cli::tr("--period %1 %2: the site has no measured day in it").arg(period[0], period[1])};
    // The days as the archive keeps them judged, where it does; else loaded from their files.
    archive::MeasurementRecord record;
    std::optional<QList<data::DayRecord>> kept;
    if (archived) {
        // A copy of the arguments, with --period narrowed to the first and last measured days,
        // goes to keptRecords, which also fills `record` through the pointer.
        Arguments measured = a;
        measured.options[QStringLiteral("--period")] = QStringList{stems.first(), stems.last()};
        kept = keptRecords(path, measured, rise, &record);
    }
    // When the archive kept no judged days, or the site is a card folder, the record is read from
    // the archive separately.
    if (!kept || !archived)
        record = siteRecord(card.site);
    // Kept records are moved out; otherwise the days are loaded from their files with the same
    // window and rise.
    QList<data::DayRecord> records = kept ? std::move(*kept) : loadedRecords(card, stems, window, rise);

    data::Compliance judging;
    judging.window = window;
    judging.sLevel = d.sStat;
    judging.vLevel = d.vStat;
    judging.sMethod = sMethod;
    judging.vMethod = vMethod;
    report::PeriodReport r;
    try {
        r = report::periodReport(card.site, first, last, records, judging, record);
    } catch (const DataError& e) {
        throw Failure{oneLine(e.text())};
    }
    // A day whose raw data failed is reported on stderr, and the report still goes on.
    for (const QList<data::ChannelDay>* days : {&r.judged.s, &r.judged.v})
        for (const data::ChannelDay& day : *days)
            if (!day.rawError.isEmpty())
                err(QStringLiteral("moravel-cli: ") + day.rawError);

    report::Provenance provenance;
    provenance.program = report::programName();
    provenance.selection = QStringLiteral("period %1 %2").arg(period[0], period[1]);
    provenance.timeWindow = timeWindowText(window);
    // Every option goes into the provenance except --overwrite and --quiet, which change nothing
    // in the report's content.
    for (auto it = a.options.cbegin(); it != a.options.cend(); ++it)
        if (it.key() != u"--overwrite" && it.key() != u"--quiet")
            provenance.options.append(QStringList{it.key()} + it.value());
    // Must run before settingsState is copied below.
    card.readSettings();
    provenance.listing = dayFileListing(card.source, first, last);
    provenance.settingsFile = card.settingsState;
    provenance.site = card.site;
    provenance.files = periodFiles(card, archived, first, last);
    provenance.record = report::recordProvenance(record, first, last);

    outputs.directory(QFileInfo(a.positional[1]).path());
    outputs.file(file);
    // The pages are laid out once; the PDF writer gets their count and draws each page by its
    // index through the callback.
    const report::PeriodPages pages(r);
    try {
        report::writeReportPdf(
            file, pages.count(), [&](QPainter& p, int i) { pages.draw(p, i); }, provenance,
            QStringLiteral("期間報告書"));
    } catch (const DataError& e) {
        throw Failure{fileErrorText(e)};
    }
    // Reached only when the PDF was written without a DataError.
    outputs.done();
    return 0;
}

} // namespace moravel::cli
