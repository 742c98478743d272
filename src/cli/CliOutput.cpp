// The commands that write files: csv, report, graph.
#include "cli/Cli.h"
#include "common/Checked.h"
#include "common/Errors.h"
#include "common/LevelStat.h"
#include "data/Catalogue.h"
#include "data/Compliance.h"
#include "data/Raw.h"
#include "export/Conversion.h"
#include "graph/GraphDrawing.h"
#include "platform/Files.h"
#include "platform/TextFile.h"
#include "report/ImageFile.h"
#include "report/ReportPage.h"
#include "report/ReportPdf.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <optional>

namespace moravel::cli {

namespace {

// Runs a conversion into directories and files the outputs were told of.
void convert(const csv::ConversionRequest& request, bool overwrite) {
    // Both lists are filled by the callbacks, which capture them by reference; the callbacks are
    // used only while runConversion runs.
    QStringList messages;
    QStringList failures;
    csv::ConversionCallbacks callbacks;
    // Every file was checked before the run: one that is there now was made meanwhile by another
    // run, and is not this run's to replace.
    callbacks.mayReplace = [&, overwrite](const QString& path) {
        // When replacing is refused, the path's text is recorded once, however many times the
        // conversion asks about it.
        if (!overwrite) {
            const QString text =
                Cli::tr("%1: the file exists (--overwrite replaces it)").arg(QDir::toNativeSeparators(path));
            if (!failures.contains(text))
                failures.append(text);
        }
        return overwrite;
    };
    callbacks.message = [&](const QString& text) { messages.append(oneLine(text)); };
    // Identical failure texts are kept once, so a file failing repeatedly is reported a single
    // time.
    callbacks.failure = [&](const std::exception& e) {
        const QString text = fileErrorText(e);
        if (!failures.contains(text))
            failures.append(text);
    };
    const csv::ConversionResult result = csv::runConversion(request, callbacks);
    // Success needs the result's flag and no message or failure at all; a message alone, even with
    // the flag set, makes the run fail with status 1.
    if (result.flag && messages.isEmpty() && failures.isEmpty())
        return;
    // Failures take precedence over messages. If neither was recorded but the flag is unset, a
    // fixed text stands in as the reason.
    QStringList texts = failures.isEmpty() ? messages : failures;
    if (texts.isEmpty())
        texts.append(QStringLiteral("変換が失敗しました。"));
    throw Failure{texts.join(u'\n')};
}

// The choices of the options on the loaded selection.
data::DisplayChoices choicesOf(const Loaded& l, const data::DisplayChoices& options) {
    // Starts from the selection's own choices, so fields not copied below keep the selection's
    // values. Only the display fields are taken from the options.
    data::DisplayChoices d = data::choicesOf(l.selection);
    d.lines = options.lines;
    d.sStat = options.sStat;
    d.vStat = options.vStat;
    d.sStatText = options.sStatText;
    d.vStatText = options.vStatText;
    d.sSeries = options.sSeries;
    d.vSeries = options.vSeries;
    d.sColumns = options.sColumns;
    d.vColumns = options.vColumns;
    return d;
}

report::ReportInputs reportInputs(const Loaded& l, const data::DisplayChoices& options) {
    // The inputs keep a pointer to l.result.data, so l must outlive them.
    return {l.page, choicesOf(l, options), &l.result.data};
}

} // namespace

static int commandCsv(const Arguments& a) {
    if (a.positional.size() != 2)
        throw UsageError{Cli::tr("csv takes a card directory and an output directory")};
    // The three booleans are summed as integers, so exactly one must be given. --day together with
    // --all sums to 2 and is a usage error.
    if (a.has("--day") + a.has("--period") + a.has("--all") != 1)
        throw UsageError{Cli::tr("give one of --day, --period, --all")};
    const bool period = a.has("--period");
    // --from and --to are accepted only with --period.
    for (const char* option : {"--from", "--to"})
        refuseIneffective(a, QString::fromLatin1(option), period,
                          Cli::tr("the CSV files of --day and --all hold whole days"));
    // Runs before the card is opened; the window it returns is not used by this function.
    timeWindow(a, period);
    if (a.has("--day"))
        dayStem(QStringLiteral("--day"), a.value("--day"));
    Outputs outputs(a.has("--overwrite"), a.has("--quiet"));
    // Settings are read before the request is built from the card.
    Card card = cardOf(a.positional[0], a);
    card.readSettings();
    // Absolute and cleaned, so the file names below can be joined with '/'.
    const QString outDir = QDir::cleanPath(QDir(a.positional[1]).absolutePath());
    csv::ConversionRequest request;
    request.card = card.source;
    request.saveDirectory = outDir;
    QStringList files;
    std::optional<Loaded> loaded;
    if (a.has("--all")) {
        // A card with no measured day ends with status 1 before anything is written.
        if (card.catalogue.isEmpty())
            throw Failure{Cli::tr("%1: the card holds no measured day").arg(a.positional[0])};
        request.bulk = true;
        // What is named like a file of the card but is none is said, as check says it.
        for (const QString& name : card.source.specialNames()) {
            QString stem, ext;
            data::splitExtension(name, stem, ext);
            if (ext == u".LA" || ext == u".LV" || ext == u".LAC" || ext == u".LVC")
                err(QStringLiteral("moravel-cli: ") + name + u' ' +
                    Cli::tr("is not a regular file: skipped"));
        }
        // Example: 20240105.LA is expected as OUTDIR/20240105_LA.csv. The comparison is
        // case-sensitive, so a lower-case .la is not listed.
        for (const QString& name : card.source.names()) {
            QString stem, ext;
            data::splitExtension(name, stem, ext);
            if (ext == u".LA" || ext == u".LV" || ext == u".LAC" || ext == u".LVC")
                files.append(outDir + u'/' + stem + u'_' + ext.mid(1) + QStringLiteral(".csv"));
        }
    } else {
        // The period file has a row a day: an archived site's period may be as long as its archive.
        loaded = loadSelection(card, a, !card.site.isEmpty());
        const Loaded& l = *loaded;
        // The request is replaced as a whole, so the save directory has to be set again on the
        // next line.
        request = csv::conversionRequest(data::choicesOf(l.selection), l.page, l.result.data);
        request.saveDirectory = outDir;
        // A period gives one file named FIRST_LAST.CSV with an upper-case extension, for example
        // 20240101_20240131.CSV. A missing first or last text leaves that part empty.
        if (l.selection.monthMode) {
            files.append(outDir + u'/' + request.firstText.value_or(QString()) + u'_' +
                         request.lastText.value_or(QString()) + QStringLiteral(".CSV"));
        } else {
            // A day gives the combined file and the two day files; the raw-file CSVs are expected
            // only for the .LA and .LV files the card holds.
            const QString stem = a.value("--day");
            files.append(outDir + u'/' + stem + QStringLiteral(".csv"));
            for (const char* ext : {"LA", "LV"})
                if (card.source.holds(stem + u'.' + QString::fromLatin1(ext)))
                    files.append(outDir + u'/' + stem + u'_' + QString::fromLatin1(ext) +
                                 QStringLiteral(".csv"));
            files.append(outDir + u'/' + stem + QStringLiteral("_LAC.csv"));
            files.append(outDir + u'/' + stem + QStringLiteral("_LVC.csv"));
        }
    }
    // The directory and every expected file are handed to outputs before the conversion runs.
    // convert() throws on any problem, so done() is reached only on success.
    outputs.directory(a.positional[1]);
    for (const QString& f : std::as_const(files))
        outputs.file(f);
    convert(request, a.has("--overwrite"));
    outputs.done();
    return 0;
}

Command csvCommand() {
    // The number beside each option is 0 for the options used here as flags and 1 for those read
    // with value().
    return {
        "csv", selectionOptions() + QList<Option>{{"--all", 0}, {"--overwrite", 0}, {"--quiet", 0}},
        commandCsv, [] {
            return Cli::tr(
                       "usage: moravel-cli csv CARD OUTDIR (--day YYYYMMDD | --period FIRST LAST | --all)\n"
                       "                      [--from HH:MM --to HH:MM] [--overwrite] [--quiet]\n\n"
                       "Writes the CSV files of the export window into OUTDIR, which is made if it is\n"
                       "missing: --day the combined day file and the raw and day files of the day,\n"
                       "--period the period file, --all every raw and day file of the card. Prints the\n"
                       "files written.\n\n"
                       "  --from HH:MM --to HH:MM  the time window of the period file (whole hours)\n") +
                   writingHelp();
        }};
}

namespace {

// Both raw files of a day, each read once: what could be read is kept in `read` with its hash.
data::RawDay readRawDayOnce(const data::CardSource& card, const QString& stem,
                            QList<report::Provenance::File>& read) {
    data::RawDay day;
    day.stem = stem;
    // A stem that is not a date gives an invalid QDate, which is passed on as it is.
    const QDate date = QDate::fromString(stem, QStringLiteral("yyyyMMdd"));
    for (const auto& [channel, extension] :
         {std::pair{&day.s, QStringLiteral(".LA")}, std::pair{&day.v, QStringLiteral(".LV")}}) {
        QByteArray bytes;
        *channel = data::loadRawChannel(card, stem + extension, date, &bytes);
        // A channel that came back empty leaves no entry. Only files actually loaded are listed,
        // each with the SHA-256 hex digest of the bytes read.
        if (!channel->empty())
            read.append(
                {stem + extension,
                 QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())});
    }
    return day;
}

} // namespace

namespace {

// What report was asked for, its options read and checked against one another.
struct ReportAsked {
    // Made absolute from the second positional argument, so the output directory is taken from it
    // later.
    QString file; // absolute
    QString ext;  // png, bmp, jpg or pdf
    int mode = report::FullReport;
    bool eachDay = false;
    bool withSummary = false;
    // Both methods and the rise are used only by the --summary page; without it, giving any of
    // their options is refused.
    data::Method sMethod = data::Method::Statistic, vMethod = data::Method::Statistic;
    int rise = data::DefaultMaximaRise;
    data::DisplayChoices choices;
    // A day window when day pages are drawn, a period window otherwise; the second argument of
    // timeWindow() decides which.
    data::TimeWindow window;
};

ReportAsked reportAsked(const Arguments& a) {
    if (a.positional.size() != 2)
        throw UsageError{Cli::tr("report takes a card directory and an output file")};
    ReportAsked r;
    r.file = QFileInfo(a.positional[1]).absoluteFilePath();
    r.ext = extensionOf(r.file);
    if (r.ext != u"png" && r.ext != u"bmp" && r.ext != u"jpg" && r.ext != u"pdf")
        throw UsageError{
            Cli::tr("%1: the report file ends in .png, .bmp, .jpg or .pdf").arg(a.positional[1])};
    // Without --kind the full page is used.
    const QString kind = a.has("--kind") ? a.value("--kind") : QStringLiteral("full");
    if (kind == u"full")
        r.mode = report::FullReport;
    else if (kind == u"graph")
        r.mode = report::GraphReport;
    else if (kind == u"table")
        r.mode = report::TableReport;
    else
        throw UsageError{Cli::tr("--kind %1: the kinds are full, graph and table").arg(kind)};
    r.eachDay = a.has("--each-day");
    // --each-day needs both --period and a .pdf, since a single image holds only one page.
    if (r.eachDay && (!a.has("--period") || r.ext != u"pdf"))
        throw UsageError{Cli::tr("--each-day goes with --period and a .pdf file")};
    r.withSummary = a.has("--summary");
    if (r.withSummary && r.ext != u"pdf")
        throw UsageError{Cli::tr("--summary goes with a .pdf file")};
    // refuseIneffective turns an option given where it changes nothing into a usage error carrying
    // the reason text.
    for (const char* option : {"--noise-method", "--vibration-method", "--maxima-rise"})
        refuseIneffective(a, QString::fromLatin1(option), r.withSummary,
                          Cli::tr("only the summary of --summary judges the entries"));
    // Read even when the options are absent, so their defaults are filled in.
    r.sMethod = methodOption(a, QStringLiteral("--noise-method"));
    r.vMethod = methodOption(a, QStringLiteral("--vibration-method"));
    r.rise = maximaRiseOption(a);
    // What each choice changes on the page: the graphs of a day are bars of one level, or lines of the
    // series with --lines; those of a period are always lines; the tables show the chosen level, the
    // period table of --kind table its columns.
    const bool dayPages = !a.has("--period") || r.eachDay;
    const bool graphs = r.mode != report::TableReport;
    const bool lines = a.has("--lines");
    // Example: --kind table --lines is refused with the "no graphs" reason, and --period --lines
    // without --each-day with the "always lines" reason.
    refuseIneffective(a, QStringLiteral("--lines"), graphs && dayPages,
                      graphs ? Cli::tr("the graphs of a period are always lines")
                             : Cli::tr("--kind table has no graphs"));
    refuseIneffective(a, QStringLiteral("--series"), graphs && (!dayPages || lines),
                      graphs ? Cli::tr("the graphs of a day are bars of one level without --lines")
                             : Cli::tr("--kind table has no graphs"));
    // Example: --kind graph --period without --each-day or --summary makes every term false, so
    // --noise-level is refused.
    const bool levels = (graphs && dayPages && !lines) || r.mode == report::FullReport ||
                        (r.mode == report::TableReport && dayPages) || r.withSummary;
    for (const char* option : {"--noise-level", "--vibration-level"})
        refuseIneffective(a, QString::fromLatin1(option), levels,
                          Cli::tr("this page shows neither a bar graph nor a table of one level"));
    // --columns is accepted only for the period table of --kind table.
    refuseIneffective(a, QStringLiteral("--columns"), r.mode == report::TableReport && !dayPages,
                      Cli::tr("only the period table of --kind table has columns to choose"));
    r.choices = display(a);
    r.window = timeWindow(a, !dayPages);
    return r;
}

// The first and last day of --period, or the day of --day twice.
QStringList reportRange(const Arguments& a) {
    // Gives two entries either way: --day 20240105 gives 20240105 and 20240105.
    return a.has("--period") ? a.options.value(QStringLiteral("--period"))
                             : QStringList{a.value("--day"), a.value("--day")};
}

// The loads of the report's pages: one per day with --each-day, else the selection's one; and the
// selection as the record names it.
std::vector<Loaded> reportLoads(const Card& card, const Arguments& a, const ReportAsked& r,
                                QString& selection) {
    std::vector<Loaded> loads;
    if (r.eachDay) {
        // One load per day selected from the card, each cut to the report's window.
        for (const QString& stem : selectedStems(card, a))
            loads.push_back(loadDay(card, stem, r.window));
        const QStringList period = a.options.value(QStringLiteral("--period"));
        // For example "days 20240101 20240131"; this is the selection text written into the PDF's
        // record.
        selection = QStringLiteral("days %1 %2").arg(period[0], period[1]);
    } else {
        loads.push_back(loadSelection(card, a));
        selection =
            a.has("--period")
                ? QStringLiteral("period %1 %2").arg(a.options["--period"][0], a.options["--period"][1])
                : QStringLiteral("day %1").arg(a.value("--day"));
    }
    // A day the compliance check refuses (a reference that is not a whole number, a level that is no
    // number) is refused here too, naming its file: the report and the summary agree.
    for (const Loaded& l : loads)
        for (const data::DayRecord& day : l.result.days)
            // A stem that is not a calendar date (20210230) has no compliance to judge; its pages stand.
            if (QDate::fromString(day.stem, QStringLiteral("yyyyMMdd")).isValid())
                try {
                    // The result is thrown away: the call only makes a day that compliance would
                    // refuse fail here, with status 1.
                    data::complianceOf({day}, l.selection.window, r.choices.sStat, r.choices.vStat);
                } catch (const DataError& e) {
                    throw Failure{oneLine(e.text())};
                }
    return loads;
}

// The compliance page after the report's pages, over the days of every page; the raw files it read,
// each read once, go to `rawFiles`: what it made of them and what the record keeps.
data::Compliance reportSummary(const Card& card, const Arguments& a, const ReportAsked& r,
                               const std::vector<Loaded>& loads, QList<report::Provenance::File>& rawFiles) {
    // The days of every page are judged together. Each record gets the events of its raw seconds
    // before compliance is computed.
    QList<data::DayRecord> records;
    for (const Loaded& l : loads)
        records += l.result.days;
    for (data::DayRecord& record : records) {
        const data::RawDay raw = readRawDayOnce(card.source, record.stem, rawFiles);
        data::addEvents(record, raw, r.rise);
        // A channel that failed to load is reported on standard error but does not stop the
        // summary.
        for (const data::RawChannel* c : {&raw.s, &raw.v})
            if (c->failed())
                err(QStringLiteral("moravel-cli: ") + c->reason);
    }
    try {
        const QStringList range = reportRange(a);
        // The window of the first load is used for every day.
        return data::complianceOf(records, loads.front().selection.window, r.choices.sStat, r.choices.vStat,
                                  range.value(0), range.value(1), r.sMethod, r.vMethod);
    } catch (const DataError& e) {
        throw Failure{oneLine(e.text())};
    }
}

// What a PDF report records of how it was made: the program, the selection, the options, and the
// card's files as they were read.
report::Provenance reportProvenance(const Card& card, const Arguments& a, const std::vector<Loaded>& loads,
                                    const QString& selection,
                                    const QList<report::Provenance::File>& rawFiles) {
    report::Provenance provenance;
    provenance.program = report::programName();
    provenance.selection = selection;
    provenance.timeWindow = timeWindowText(loads.front().selection.window);
    // --overwrite and --quiet are left out of the record, since they do not change the report's
    // content.
    for (auto it = a.options.cbegin(); it != a.options.cend(); ++it)
        if (it.key() != u"--overwrite" && it.key() != u"--quiet")
            provenance.options.append(QStringList{it.key()} + it.value());
    const QStringList range = reportRange(a);
    provenance.listing = dayFileListing(card.source, range.value(0), range.value(1));
    provenance.settingsFile = card.settingsState;
    provenance.site = card.site;
    QStringList read;
    for (const Loaded& l : loads)
        read += l.result.filesRead;
    // MORVEL.TXT is listed among the files read only when the settings were actually read from the
    // card.
    if (card.settingsState == u"read")
        read.append(QStringLiteral("MORVEL.TXT"));
    // Files named by the loads come from cardFiles(); the raw files come with the digests computed
    // while they were read.
    provenance.files = report::cardFiles(card.source, read) + rawFiles;
    return provenance;
}

// The report's pages, then the summary's, as one PDF of lines and text.
void writeReportPdf(const ReportAsked& r, const std::vector<Loaded>& loads,
                    const std::optional<data::Compliance>& compliance, const report::Provenance& provenance) {
    // The same DayJoins object is passed to every report page's composition.
    report::DayJoins joins;
    const int reportPages = static_cast<int>(loads.size());
    const Loaded& firstLoad = loads.front();
    // With --each-day the summary period runs from the first page's day to the last, joined by
    // "~". A period uses its page date, and a single day its day text.
    const QString summaryPeriod =
        r.eachDay ? firstLoad.selection.text(firstLoad.selection.day) + QStringLiteral("~") +
                        loads.back().selection.text(loads.back().selection.day)
        : firstLoad.selection.monthMode ? firstLoad.page.date
                                        : firstLoad.selection.text(firstLoad.selection.day);
    // Example: 3 day pages and a summary of 2 pages make 5 pages; index 4 draws summary page 4 - 3
    // = 1.
    report::writeReportPdf(
        r.file, reportPages + (compliance ? report::compliancePageCount(*compliance) : 0),
        [&](QPainter& p, int i) {
            if (i >= reportPages) {
                report::compliancePrintOut(p, *compliance, summaryPeriod, i - reportPages);
                return;
            }
            report::composePage(p, reportInputs(loads[static_cast<size_t>(i)], r.choices), r.mode, joins);
        },
        provenance);
}

} // namespace

int commandReport(const Arguments& a) {
    // --record skips all the checks of reportAsked and hands the arguments to commandPeriodReport
    // after checking only the positional count.
    if (a.has("--record")) {
        if (a.positional.size() != 2)
            throw UsageError{Cli::tr("report takes a card directory and an output file")};
        return commandPeriodReport(a);
    }
    const ReportAsked r = reportAsked(a);
    Outputs outputs(a.has("--overwrite"), a.has("--quiet"));
    // The seconds only for the summary's maxima and events.
    Card card = cardOf(a.positional[0], a, r.withSummary);
    card.readSettings();
    QString selection;
    const std::vector<Loaded> loads = reportLoads(card, a, r, selection);
    QList<report::Provenance::File> rawFiles;
    std::optional<data::Compliance> compliance;
    if (r.withSummary)
        compliance = reportSummary(card, a, r, loads, rawFiles);
    // The output is announced only after the pages are loaded and the summary is judged, so a
    // refused day stops the run before that.
    outputs.directory(QFileInfo(a.positional[1]).path());
    outputs.file(r.file);
    try {
        if (r.ext == u"pdf") {
            writeReportPdf(r, loads, compliance, reportProvenance(card, a, loads, selection, rawFiles));
        } else {
            // An image holds only the first load's page; --each-day never reaches this branch,
            // because it requires a .pdf.
            QImage page = report::newPage();
            report::DayJoins joins;
            report::composePage(page, reportInputs(loads.front(), r.choices), r.mode, joins);
            report::saveImage(page, r.file);
        }
    } catch (const DataError& e) {
        // A data error while writing becomes a failure with status 1, named by fileErrorText().
        throw Failure{fileErrorText(e)};
    }
    outputs.done();
    return 0;
}

Command reportCommand() {
    return {
        "report",
        selectionOptions() + QList<Option>{{"--kind", 1},
                                           {"--lines", 0},
                                           {"--noise-level", 1},
                                           {"--vibration-level", 1},
                                           {"--series", 1},
                                           {"--columns", 1},
                                           {"--each-day", 0},
                                           {"--summary", 0},
                                           {"--noise-method", 1},
                                           {"--vibration-method", 1},
                                           {"--maxima-rise", 1},
                                           {"--record", 0},
                                           {"--overwrite", 0},
                                           {"--quiet", 0}},
        commandReport, [] {
            return Cli::tr(
                       "usage: moravel-cli report CARD FILE (--day YYYYMMDD | --period FIRST LAST) "
                       "[OPTIONS]\n\n"
                       "Writes the report page of the print window: an A4 page as a .png, .bmp or .jpg\n"
                       "image at 144 dots to the inch, or a .pdf of lines and text that records the card\n"
                       "files it was made from (see verify). The directory of FILE is made if it is\n"
                       "missing.\n\n"
                       "  --kind full|graph|table  graphs and tables (full, the default), graphs, tables\n"
                       "  --lines                  the graphs of a day as lines of the series, not bars\n"
                       "  --noise-level NAME       the level of the noise bars and table (default L05)\n"
                       "  --vibration-level NAME   the level of the vibration bars and table (default L10)\n"
                       "  --series NAME,...        the levels drawn as lines (Le for noise only)\n"
                       "  --columns NAME,...       the columns of the period table of --kind table\n"
                       "                           (Le for noise only)\n"
                       "  --each-day               with --period and a .pdf: one day page per day\n"
                       "  --summary                with a .pdf: the compliance summary's pages after\n"
                       "                           the report's pages, then the year at a glance of\n"
                       "                           each year its days fall in\n"
                       "  --noise-method M, --vibration-method M, --maxima-rise DB\n"
                       "                           with --summary: how its entries are judged, as for\n"
                       "                           summary\n"
                       "  --record                 with archive:SITE, --period and a .pdf: the report of\n"
                       "                           the period for an authority: a cover with the site's\n"
                       "                           measurement record and how each channel is judged,\n"
                       "                           per month a table of the days, the days' record, the\n"
                       "                           year at a glance, the runs above the reference and\n"
                       "                           what the record lacks; pages numbered n / N\n") +
                   timeWindowHelp() + writingHelp() +
                   Cli::tr("\nLevel names: Leq Le L05 L10 L50 L90 L95 Lmin Lmax. An option that changes "
                           "nothing\n"
                           "on the page asked for is a usage error.\n");
        }};
}

static int commandGraph(const Arguments& a) {
    // --raw is checked before --year, so if both are given the raw graph is drawn.
    if (a.has("--raw"))
        return commandRawGraph(a);
    if (a.has("--year"))
        return commandYearGraph(a);
    // Passing false means these four options are always refused for the graph of a day or a
    // period.
    for (const char* option : {"--noise-level", "--vibration-level", "--noise-method", "--vibration-method"})
        refuseIneffective(a, QLatin1String(option), false,
                          Cli::tr("only the picture of a year (--year) is judged"));
    if (a.positional.size() != 2)
        throw UsageError{Cli::tr("graph takes a card directory and an output file")};
    if (!a.has("--channel"))
        throw UsageError{Cli::tr("give --channel S or --channel V")};
    const QString channel = a.value("--channel");
    if (channel != u"S" && channel != u"V")
        throw UsageError{Cli::tr("--channel %1: the channels are S (noise) and V (vibration)").arg(channel)};
    const bool noise = channel == u"S";
    const QString file = QFileInfo(a.positional[1]).absoluteFilePath();
    const QString ext = extensionOf(file);
    if (ext != u"png" && ext != u"bmp" && ext != u"jpg")
        throw UsageError{Cli::tr("%1: the graph file ends in .png, .bmp or .jpg").arg(a.positional[1])};
    // The smallest size accepted is 40x20. Without --size the size stays invalid until the kind of
    // selection is known below.
    QSize size = sizeOption(a, QSize(40, 20), QSize());
    const bool dayGraph = !a.has("--period");
    const bool lines = a.has("--lines");
    refuseIneffective(a, QStringLiteral("--lines"), dayGraph,
                      Cli::tr("the graph of a period is always lines"));
    refuseIneffective(a, QStringLiteral("--series"), !dayGraph || lines,
                      Cli::tr("the graph of a day is bars of one level without --lines"));
    refuseIneffective(a, QStringLiteral("--level"), dayGraph && !lines,
                      Cli::tr("only the bar graph of a day shows one level"));
    data::DisplayChoices d;
    d.lines = lines;
    // The level goes to the field of the chosen channel only; the other channel keeps its default.
    if (a.has("--level"))
        (noise ? d.sStat : d.vStat) = comboLevel(QStringLiteral("--level"), a.value("--level"), noise);
    if (a.has("--series")) {
        const QList<int> series = levelList(QStringLiteral("--series"), a.value("--series"));
        if (!noise && series.contains(Le))
            throw UsageError{Cli::tr("--series: Le is not a level of the vibration channel")};
        (noise ? d.sSeries : d.vSeries) = series;
    }
    Outputs outputs(a.has("--overwrite"), a.has("--quiet"));
    // The graphs of the day files need no seconds.
    Card card = cardOf(a.positional[0], a, false);
    card.readSettings();
    const Loaded l = loadSelection(card, a);
    const bool period = l.selection.monthMode;
    // Default sizes: 945x249 for a period graph, 930x239 for a day graph.
    if (!size.isValid())
        size = period ? QSize(945, 249) : QSize(930, 239);
    const data::DisplayChoices choices = choicesOf(l, d);
    // Channel index 0 is noise (S), 1 is vibration (V).
    const graph::SeriesDrawing drawing = graph::seriesDrawing(choices, l.result.data, noise ? 0 : 1);
    QImage image = graph::newBitmap(size.width(), size.height());
    // Any exception while drawing, including a reference level that toInt() cannot read, is
    // reported as corrupt data with status 1.
    try {
        const int reference = toInt(l.page.items[noise ? ReferenceS : ReferenceV]);
        QPainter p;
        graph::beginGraphPainter(p, image);
        const graph::Plot plot = graph::Plot::ofBitmap(size.width(), size.height());
        const graph::GraphStyle style = graph::GraphStyle::screen();
        if (period) {
            graph::drawMonthFrame(p, plot, style, reference, graph::monthAxis(choices));
        } else {
            graph::drawDayFrame(p, plot, style, reference);
        }
        graph::drawLevels(p, plot, style, drawing);
    } catch (const std::exception&) {
        throw Failure{data::corruptDataMessage()};
    }
    // The directory and file are announced only after the image has been drawn successfully.
    outputs.directory(QFileInfo(a.positional[1]).path());
    outputs.file(file);
    try {
        report::saveImage(image, file);
    } catch (const DataError& e) {
        throw Failure{fileErrorText(e)};
    }
    outputs.done();
    return 0;
}

Command graphCommand() {
    // The --raw and --year forms share this option list. Which of the options is effective depends
    // on the form, and commandGraph refuses the rest.
    return {
        "graph",
        selectionOptions() + QList<Option>{{"--channel", 1},
                                           {"--size", 1},
                                           {"--lines", 0},
                                           {"--level", 1},
                                           {"--series", 1},
                                           {"--raw", 0},
                                           {"--year", 1},
                                           {"--noise-level", 1},
                                           {"--vibration-level", 1},
                                           {"--noise-method", 1},
                                           {"--vibration-method", 1},
                                           {"--overwrite", 0},
                                           {"--quiet", 0}},
        commandGraph, [] {
            return Cli::tr(
                       "usage: moravel-cli graph CARD FILE (--day YYYYMMDD | --period FIRST LAST)\n"
                       "                        --channel S|V [OPTIONS]\n\n"
                       "Writes one graph of the main window as a .png, .bmp or .jpg image.\n\n"
                       "  --channel S|V            noise (S) or vibration (V)\n"
                       "  --size WxH               the size in pixels (default 930x239, a period 945x249)\n"
                       "  --lines                  a day as lines of the series, not bars\n"
                       "  --level NAME             the level of the bars of a day\n"
                       "  --series NAME,...        the levels drawn as lines\n"
                       "\n"
                       "usage: moravel-cli graph CARD FILE --raw --day YYYYMMDD\n"
                       "                        [--from HH:MM[:SS] --to HH:MM[:SS]] [--size WxH]\n\n"
                       "With --raw, the time history of the day's seconds, noise above vibration, as\n"
                       "the page 時間変化 shows it, as an image or a .pdf; --from and --to give any\n"
                       "second (default the whole day), --size the picture (default 1044x404).\n"
                       "\n"
                       "usage: moravel-cli graph CARD FILE --year YYYY [--size WxH] [--from HH:00\n"
                       "                        --to HH:00] [--noise-level NAME] [--vibration-level NAME]\n"
                       "                        [--noise-method M] [--vibration-method M]\n\n"
                       "With --year, the year at a glance as the page 年間 shows it, as an image or a\n"
                       "one-page .pdf (default 980x490): every day's noise and vibration judged as\n"
                       "summary judges them (within, exceeded, warned of by the maxima, not recorded, or\n"
                       "a day that cannot be read) with its highest judged level.\n") +
                   timeWindowHelp() + writingHelp();
        }};
}

} // namespace moravel::cli
