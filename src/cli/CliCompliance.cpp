// The compliance of a day or a period with the reference values on standard output: text, CSV or JSON.
#include "cli/Cli.h"
#include "common/DateText.h"
#include "common/Errors.h"
#include "common/LevelStat.h"
#include "data/Compliance.h"
#include "data/Raw.h"
#include "export/Csv.h"
#include "platform/Console.h"

#include <cmath>
#include <cstdio>

namespace moravel::cli {

namespace {

// Renders an optional level for JSON. A value becomes the text data::levelText gives for it. No
// value becomes the bare literal null, so a missing figure is a JSON null and not a string.
QString jsonNumber(const std::optional<double>& v) {
    return v ? data::levelText(*v) : QStringLiteral("null");
}

// Does the same for counts: the decimal number, or null where the count is not known, as for the
// maxima counts of a day without its raw seconds.
QString count(const std::optional<int>& n) {
    return n ? QString::number(*n) : QStringLiteral("null");
}

// The entries above the reference by the maxima methods of the channel's practice: noise the mean
// and the upper end of the 90 % range, vibration the mean.
QString maximaCounts(const data::ChannelDay& d, bool vibration) {
    // Returns a bare key-value fragment without braces, which is spliced into the day object as
    // its %15; the mean count is always in it.
    const QString mean = QStringLiteral("\"maxima_mean_exceeded_entries\": ") + count(d.maximaMeanExceeded);
    // Vibration has no 90 % range of maxima, so its day objects carry no maxima90_exceeded_entries
    // key at all, rather than a null one.
    if (vibration)
        return mean;
    return mean + QStringLiteral(", \"maxima90_exceeded_entries\": ") + count(d.maxima90Exceeded);
}

} // namespace

// Builds the JSON by string formatting. Every text value passes through jsonString, while numbers,
// true, false and null are inserted bare. The result is one object holding from and to of the time
// window and a channels object keyed S then V, ended by a newline.
QByteArray complianceJson(const data::Compliance& s) {
    QStringList channels;
    // Formats one channel's days and appends its "name": {...} member to channels. It captures by
    // reference, so both calls append to the same list.
    auto channel = [&](const char* name, int level, data::Method method,
                       const QList<data::ChannelDay>& days) {
        // Only the name tells the channels apart here; the flag decides which maxima counts the
        // days show.
        const bool vibration = QLatin1String(name) == QLatin1String("V");
        QStringList items;
        for (const data::ChannelDay& d : days) {
            QStringList runs;
            // The runs are formatted for every day but written only when the day is known by its
            // method; otherwise exceedances is null.
            for (const data::Exceedance& r : d.exceedances)
                runs.append(QStringLiteral("{\"start\": %1, \"end\": %2, \"entries\": %3, \"peak\": %4}")
                                .arg(jsonString(minuteOfDayText(r.start)), jsonString(minuteOfDayText(r.end)))
                                .arg(r.entries)
                                .arg(data::levelText(r.peak)));
            // Under a maxima method the judged figures need the raw seconds: not known without them.
            const bool known = d.knownByMethod();
            const QString none = QStringLiteral("null");
            // QString::arg fills the lowest remaining placeholder numbers first, whatever their
            // place in the text. The first call fills %1 date and %2 construction_day, and later
            // calls go on in number order, so recorded, though second in the object, is %12 and
            // filled by the sixth call. A day not recorded has construction_day, reference and
            // lmax_exceeded_entries null, while leq is written whenever the day has one; max_time
            // is also null when a known day has no maximum.
            items.append(
                QStringLiteral("{\"date\": %1, \"recorded\": %12, \"construction_day\": %2, \"reference\": "
                               "%3, \"level\": %4, "
                               "\"entries\": %5, \"valid\": %6, \"leq\": %7, \"max\": %8, \"max_time\": %9, "
                               "\"exceeded_entries\": %10, \"exceedances\": %11, \"unjudged_entries\": %13, "
                               "\"lmax_exceeded_entries\": %14, %15, \"warning\": %16, \"raw_error\": %17}")
                    .arg(jsonString(data::isoDate(d.stem)), !d.recorded         ? "null"
                                                            : d.constructionDay ? "true"
                                                                                : "false")
                    .arg(d.recorded ? QString::number(d.reference) : none)
                    .arg(jsonString(levelStatName(level)))
                    .arg(d.entries)
                    .arg(d.valid)
                    .arg(jsonNumber(d.leq), known ? jsonNumber(d.max) : none,
                         known && d.max ? jsonString(minuteOfDayText(d.maxTime)) : none,
                         known ? QString::number(d.exceededEntries) : none,
                         known ? u'[' + runs.join(QStringLiteral(", ")) + u']' : none)
                    .arg(d.recorded ? "true" : "false")
                    .arg(known ? QString::number(d.unjudged) : none)
                    .arg(d.recorded ? QString::number(d.lmaxExceeded) : none, maximaCounts(d, vibration),
                         d.warning.isEmpty() ? none : jsonString(d.warning),
                         d.rawError.isEmpty() ? none : jsonString(d.rawError)));
        }
        // Placeholders are again filled in number order, not text order: name %1, level %2, the
        // days %3 and the method %4, so the days array stands last in the object.
        channels.append(QStringLiteral("\"%1\": {\"level\": %2, \"method\": %4, \"days\": [%3]}")
                            .arg(QString::fromLatin1(name), jsonString(levelStatName(level)),
                                 items.join(QStringLiteral(", ")), jsonString(data::methodName(method))));
    };
    // Noise goes before vibration, which fixes the order of the members in channels.
    channel("S", s.sLevel, s.sMethod, s.s);
    channel("V", s.vLevel, s.vMethod, s.v);
    // The window text is split by position. Its first five characters become from and everything
    // after the sixth becomes to, so a text of 08:00-18:00 gives 08:00 and 18:00.
    return (QStringLiteral("{\"from\": %1, \"to\": %2, \"channels\": {%3}}\n")
                .arg(jsonString(data::windowText(s.window).left(5)),
                     jsonString(data::windowText(s.window).mid(6)), channels.join(QStringLiteral(", "))))
        .toUtf8();
}

namespace {

// Writes a plain table per channel: a heading line, a column line, one row per day, and indented
// lines under a row for its runs, warning and raw error. The two channels are parted by an empty
// line.
QString complianceText(const data::Compliance& s) {
    QString out;
    auto channel = [&](const QString& title, int level, data::Method method,
                       const QList<data::ChannelDay>& days) {
        // Under the statistic method the heading names the level examined; under the other methods
        // it names the method, since then the level is not what is judged.
        out += method == data::Method::Statistic
                   ? Cli::tr("%1, level %2, time window %3\n")
                         .arg(title, levelStatName(level), data::windowText(s.window))
                   : Cli::tr("%1, method %2, time window %3\n")
                         .arg(title, data::methodName(method), data::windowText(s.window));
        out += Cli::tr(
            "date        construction  reference  valid/entries  coverage  Leq    max    at     exceeded\n");
        for (const data::ChannelDay& d : days) {
            const QString none = QStringLiteral("-");
            // A negative field width pads on the right, left-aligning each cell under the header.
            // Two markers are kept apart: ? where the method's figures are not known without the
            // raw seconds, and - where there is nothing to show. Exceeded time counts ten minutes
            // per entry, so 3 entries print as 30 min; coverage is shown only for a day with
            // entries.
            out += QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  %9\n")
                       .arg(data::isoDate(d.stem), -10)
                       .arg(!d.recorded         ? none
                            : d.constructionDay ? Cli::tr("yes")
                                                : Cli::tr("no"),
                            -12)
                       .arg(d.recorded ? QString::number(d.reference) : none, -9)
                       .arg(QStringLiteral("%1/%2").arg(d.valid).arg(d.entries), -13)
                       .arg(d.entries ? data::coverageText(d) + u'%' : none, -8)
                       .arg(d.leq ? data::levelText(*d.leq) : none, -5)
                       .arg(!d.knownByMethod() ? QStringLiteral("?")
                            : d.max            ? data::levelText(*d.max)
                                               : none,
                            -5)
                       .arg(!d.knownByMethod() ? QStringLiteral("?")
                            : d.max            ? minuteOfDayText(d.maxTime)
                                               : none,
                            -5)
                       .arg(d.knownByMethod() ? Cli::tr("%1 min").arg(10 * d.exceededEntries)
                                              : Cli::tr("not known"));
            // Prints one line per run above the reference, using entry in the singular for a run
            // of one.
            for (const data::Exceedance& r : d.exceedances)
                out += Cli::tr("            above the reference %1-%2, %3, peak %4\n")
                           .arg(minuteOfDayText(r.start), minuteOfDayText(r.end),
                                r.entries == 1 ? Cli::tr("1 entry") : Cli::tr("%1 entries").arg(r.entries))
                           .arg(data::levelText(r.peak));
            // The day's warning is printed as it stands, indented under the row.
            if (!d.warning.isEmpty())
                out += QStringLiteral("            ") + d.warning + u'\n';
            // A raw file that could not be read makes the maxima, events and warning unknown, so
            // the line says so after the error text.
            if (!d.rawError.isEmpty())
                out += QStringLiteral("            ") +
                       Cli::tr("%1: the maxima, the events and the warning of this day are not known")
                           .arg(d.rawError) +
                       u'\n';
        }
    };
    channel(Cli::tr("noise S"), s.sLevel, s.sMethod, s.s);
    // Puts an empty line between the noise and the vibration blocks.
    out += u'\n';
    channel(Cli::tr("vibration V"), s.vLevel, s.vMethod, s.v);
    return out;
}

// Levels of events are held as whole tenths of a decibel, so --threshold 72.5 is kept as 725;
// data::deciText turns them into text.
QString tenths(int deci) {
    return data::deciText(deci);
}

} // namespace

// Builds the events JSON per day. Each day object holds its date and one member per channel, only
// the channel named by only when that is not empty. The tuples hold pointers to the day's members,
// so both channels run through one loop body without copying their lists.
QByteArray eventsJson(const QList<data::DayEvents>& days, const QString& thresholdName, int gap,
                      const QString& only) {
    QStringList items;
    for (const data::DayEvents& d : days) {
        QStringList channels;
        for (const auto& [events, threshold, reason, name] :
             {std::tuple{&d.s, &d.sThreshold, &d.sReason, "S"},
              std::tuple{&d.v, &d.vThreshold, &d.vReason, "V"}}) {
            // A channel left out has no member at all in the day object, not an empty one.
            if (!only.isEmpty() && only != QLatin1String(name))
                continue;
            QStringList list;
            // Times are written as seconds of the day in text form, the duration as a whole
            // number, and peak, leq and sel through tenths, bare.
            for (const data::Event& e : *events)
                list.append(QStringLiteral("{\"start\": %1, \"end\": %2, \"duration\": %3, \"peak\": %4, "
                                           "\"peak_time\": %5, \"leq\": %6, \"sel\": %7, \"coinciding\": %8}")
                                .arg(jsonString(secondOfDayText(e.start)), jsonString(secondOfDayText(e.end)))
                                .arg(e.duration())
                                .arg(tenths(e.peak), jsonString(secondOfDayText(e.peakAt)), tenths(e.leq),
                                     tenths(e.sel),
                                     e.coinciding ? QStringLiteral("true") : QStringLiteral("false")));
            // threshold is null on a day with neither a fixed threshold nor a reference for the
            // channel; reason is null when empty.
            channels.append(QStringLiteral("\"%1\": {\"threshold\": %2, \"reason\": %3, \"events\": [%4]}")
                                .arg(QLatin1String(name),
                                     threshold->has_value() ? tenths(**threshold) : QStringLiteral("null"),
                                     reason->isEmpty() ? QStringLiteral("null") : jsonString(*reason),
                                     list.join(QStringLiteral(", "))));
        }
        // The channels fragment is spliced in after the date, so each day object is flat: the
        // date, then S and/or V.
        items.append(QStringLiteral("{\"date\": %1, %2}")
                         .arg(jsonString(data::isoDate(d.stem)), channels.join(QStringLiteral(", "))));
    }
    // One arg() for every text: a "%2" in one of them is not filled in as another's place.
    return QStringLiteral("{\"threshold\": %1, \"gap\": %2, \"days\": [%3]}\n")
        .arg(jsonString(thresholdName), QString::number(gap), items.join(QStringLiteral(", ")))
        .toUtf8();
}

namespace {

// Writes one block per day and selected channel: a title line, then either why there are no
// events, or their count and, when there are some, a table. Blocks are parted by an empty line,
// with none before the first.
QString eventsText(const QList<data::DayEvents>& days, const QString& only) {
    QString out;
    for (const data::DayEvents& d : days) {
        for (const auto& [events, threshold, reason, title] :
             {std::tuple{&d.s, &d.sThreshold, &d.sReason, QStringLiteral("S")},
              std::tuple{&d.v, &d.vThreshold, &d.vReason, QStringLiteral("V")}}) {
            if (!only.isEmpty() && only != title)
                continue;
            if (!out.isEmpty())
                out += u'\n';
            out +=
                data::isoDate(d.stem) + u' ' + (title == u"S" ? Cli::tr("noise S") : Cli::tr("vibration V"));
            // Without a threshold there are no events to look for, so the block ends with this
            // line.
            if (!threshold->has_value()) {
                out += Cli::tr(": no reference value\n");
                continue;
            }
            // A non-empty reason replaces the count and the table, so a day whose events could not
            // be sought shows no zero count.
            if (!reason->isEmpty()) {
                out += u' ' + *reason + u'\n';
                continue;
            }
            // %n takes the count for the plural form, then arg fills %1 with the threshold, giving
            // for example 1 event or 4 events.
            out += Cli::tr(", above %1 dB: %n event(s)\n", nullptr, static_cast<int>(events->size()))
                       .arg(tenths(**threshold));
            // A day without events gets no table header.
            if (events->isEmpty())
                continue;
            out += Cli::tr("start     end       seconds   peak  at        Leq    SEL  coinciding\n");
            // The coinciding column is left empty, rather than showing no.
            for (const data::Event& e : *events)
                out += QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8\n")
                           .arg(secondOfDayText(e.start), secondOfDayText(e.end))
                           .arg(e.duration(), 7)
                           .arg(tenths(e.peak), 5)
                           .arg(secondOfDayText(e.peakAt))
                           .arg(tenths(e.leq), 5)
                           .arg(tenths(e.sel), 5)
                           .arg(e.coinciding ? Cli::tr("yes") : QString());
        }
    }
    return out;
}

} // namespace

// Reads a method option. An absent option means Statistic. Vibration takes no Maxima90, and any
// option name other than --vibration-method is treated as noise.
data::Method methodOption(const Arguments& a, const QString& option) {
    if (!a.has(option))
        return data::Method::Statistic;
    const bool vibration = option == u"--vibration-method";
    const std::optional<data::Method> m = data::methodOf(a.value(option));
    // This runs before the general test, so an unknown vibration method also gets the message
    // listing vibration's own methods.
    if (vibration && (!m || *m == data::Method::Maxima90))
        throw UsageError{Cli::tr("%1 %2: vibration is judged by statistic or maxima-mean (or lmax by "
                                 "name); it has no 90 % range of maxima")
                             .arg(option, a.value(option))};
    if (!m)
        throw UsageError{
            Cli::tr("%1 %2: noise is judged by statistic, maxima-mean or maxima-90 (or lmax by name)")
                .arg(option, a.value(option))};
    return *m;
}

// Returns the rise in tenths of a decibel, from 1 to 300, or data::DefaultMaximaRise when the
// option is absent.
int maximaRiseOption(const Arguments& a) {
    if (!a.has("--maxima-rise"))
        return data::DefaultMaximaRise;
    bool ok = false;
    const QString text = a.value("--maxima-rise");
    const double db = text.toDouble(&ok);
    // The value must be a whole number of tenths. 7.5 gives 75 and passes; 7.25 gives 72.5,
    // rounded to 73, and is refused since the difference is 0.5. The 1e-6 margin only absorbs the
    // binary rounding of the product, and a text that is not a number leaves ok false and is
    // refused.
    const long tenths = std::lround(db * 10);
    if (!ok || db < 0.1 || db > 30 || std::abs(db * 10 - static_cast<double>(tenths)) > 1e-6)
        throw UsageError{
            Cli::tr("--maxima-rise %1: give a level in dB from 0.1 to 30, to a tenth, as 5 or 7.5")
                .arg(text)};
    return static_cast<int>(tenths);
}

// Checks every option before touching the card. Then, for each selected day, it loads the record,
// for its references, and the raw seconds, seeks the events, and prints all days at the end in the
// chosen format.
static int commandEvents(const Arguments& a) {
    if (a.positional.size() != 1)
        throw UsageError{Cli::tr("events takes one card directory")};
    const QString format = formatOption(a);
    const QString only = a.value("--channel");
    // Only S and V are channels; the check applies only when the option is given.
    if (a.has("--channel") && only != u"S" && only != u"V")
        throw UsageError{Cli::tr("--channel %1: the channels are S and V").arg(only)};
    // --threshold: a level in dB for both channels, or each day's reference less 10 dB.
    const QString thresholdName = a.has("--threshold") ? a.value("--threshold") : QStringLiteral("ref-10");
    std::optional<int> fixed;
    // A level is kept in tenths, rounded to the nearest, so 72.5 becomes 725; ref-10 leaves fixed
    // empty so each day's reference is used. Unlike --maxima-rise, finer values are rounded here,
    // not refused.
    if (thresholdName != u"ref-10") {
        bool ok = false;
        const double db = thresholdName.toDouble(&ok);
        if (!ok || db < 0 || db > 200)
            throw UsageError{
                Cli::tr("--threshold %1: give a level in dB, as 75 or 72.5, or ref-10").arg(thresholdName)};
        fixed = static_cast<int>(std::lround(db * 10));
    }
    // The gap is in whole seconds, from 1 to 3600.
    int gap = data::DefaultEventGap;
    if (a.has("--gap")) {
        bool ok = false;
        gap = a.value("--gap").toInt(&ok);
        if (!ok || gap < 1 || gap > 3600)
            throw UsageError{Cli::tr("--gap %1: give whole seconds from 1 to 3600").arg(a.value("--gap"))};
    }
    const Card card = cardOf(a.positional[0], a);
    QList<data::DayEvents> days;
    bool any = false;
    bool failed = false; // a raw file that is there could not be read
    // Any day that fails to load, or loads without a record, ends the whole command with its stem
    // and messages on one line. data::corruptDataMessage is used where the loader gave no
    // messages.
    for (const QString& stem : selectedStems(card, a)) {
        const Loaded l = loadDay(card, stem, data::TimeWindow());
        if (!l.result.ok || l.result.days.isEmpty())
            throw Failure{stem + u' ' +
                          oneLine(l.result.messages.isEmpty() ? data::corruptDataMessage()
                                                              : l.result.messages.join(u' '))};
        // Only the first record of the day is used, and only for its references.
        const data::DayRecord& record = l.result.days.first();
        // A fixed level wins for both channels. Otherwise each channel's own reference gives
        // data::defaultThreshold, and a channel without a reference gets no threshold.
        auto threshold = [&](const std::optional<int>& reference) -> std::optional<int> {
            if (fixed)
                return fixed;
            return reference ? std::optional<int>(data::defaultThreshold(*reference)) : std::nullopt;
        };
        // The raw seconds are read from the card's source, separately from the day record.
        const data::RawDay raw = data::loadRawDay(card.source, stem);
        data::DayEvents d =
            data::dayEvents(raw, threshold(record.s.reference), threshold(record.v.reference), gap);
        // The events of the channel not asked for are dropped here, so outputs that are not given
        // only, such as the CSV, show none of them.
        if (only == u"V")
            d.s.clear();
        if (only == u"S")
            d.v.clear();
        // Applies to the selected channels only. A channel without raw seconds is named on
        // standard error with its reason; any records whether one of them had some, and failed
        // whether a file could not be read.
        for (const auto& [r, name] : {std::pair{&raw.s, "S"}, std::pair{&raw.v, "V"}}) {
            if (!only.isEmpty() && only != QLatin1String(name))
                continue;
            if (r->empty())
                err(QStringLiteral("moravel-cli: ") + r->reason);
            any = any || !r->empty();
            failed = failed || r->failed();
        }
        days.append(d);
    }
    // If no selected channel of any day has raw seconds, nothing is printed and the status is 1.
    if (!any)
        return 1;
    QByteArray bytes;
    if (format == u"json")
        bytes = eventsJson(days, thresholdName, gap, only);
    else if (format == u"csv")
        bytes = csv::eventsCsv(days);
    else
        bytes = eventsText(days, only).toUtf8();
    // CSV goes out in code page 932; text and JSON go out in UTF-8.
    platform::writeStream(stdout, bytes,
                          format == u"csv" ? platform::StreamText::Cp932 : platform::StreamText::Utf8);
    // The output stands even when a raw file failed, but the status is then 1.
    return failed ? 1 : 0;
}

// The number after each option is how many values it takes, two for --period FIRST LAST; the last
// lambda gives the help text.
Command eventsCommand() {
    return {"events",
            QList<Option>{{"--day", 1},
                          {"--period", 2},
                          {"--channel", 1},
                          {"--threshold", 1},
                          {"--gap", 1},
                          {"--format", 1}},
            commandEvents, [] {
                return Cli::tr(
                    "usage: moravel-cli events CARD (--day YYYYMMDD | --period FIRST LAST)\n"
                    "                         [--channel S|V] [--threshold DB|ref-10] [--gap SECONDS]\n"
                    "                         [--format text|csv|json]\n\n"
                    "Prints the events of the raw seconds of each day: runs of seconds above the\n"
                    "threshold, joined where fewer than the gap's seconds lie between them, with\n"
                    "their start, end, duration, peak and its time, Leq and SEL, and whether an\n"
                    "event of the other channel overlaps them.\n\n"
                    "  --channel S|V            noise (S) or vibration (V) only\n"
                    "  --threshold DB|ref-10    a level in dB, or each day's reference value less\n"
                    "                           10 dB (the default)\n"
                    "  --gap SECONDS            runs closer than this are one event (default 5)\n"
                    "  --format text|csv|json   a table (default), CSV in code page 932, or JSON\n");
            }};
}

// Loads each stem through loadDay and stops at the first that is not ok. Only after all are loaded
// does it add the raw-second maxima found with rise to every record. A day that loads ok with no
// record simply adds none, whereas the events command refuses it.
QList<data::DayRecord> loadedRecords(const Card& card, const QStringList& stems,
                                     const data::TimeWindow& window, int rise) {
    QList<data::DayRecord> records;
    // Each day loaded as choosing it loads it; a day the application refuses is refused here too.
    for (const QString& stem : stems) {
        const Loaded l = loadDay(card, stem, window);
        if (!l.result.ok)
            throw Failure{stem + u' ' +
                          oneLine(l.result.messages.isEmpty() ? data::corruptDataMessage()
                                                              : l.result.messages.join(u' '))};
        records += l.result.days;
    }
    // The maxima of the raw seconds, whatever the method: every day tells what they find.
    data::addEvents(records, card.source, rise);
    return records;
}

// Parses every option first. It takes the days kept by an archive, or else loads them from the
// card, and judges them with data::complianceOf over the whole requested range. It reports raw
// errors and record lacks on standard error and prints the result in the chosen format.
static int commandSummary(const Arguments& a) {
    if (a.positional.size() != 1)
        throw UsageError{Cli::tr("summary takes one card directory")};
    const QString format = formatOption(a);
    const data::DisplayChoices d = display(a);
    const data::Method sMethod = methodOption(a, QStringLiteral("--noise-method"));
    const data::Method vMethod = methodOption(a, QStringLiteral("--vibration-method"));
    const data::TimeWindow window = timeWindow(a, a.has("--period"));
    const int rise = maximaRiseOption(a);
    // An archived site's days as the archive keeps them judged, where it does.
    archive::MeasurementRecord record;
    // keptRecords fills record through the pointer; what the record lacks is checked only when it
    // ends up not empty.
    std::optional<QList<data::DayRecord>> kept = keptRecords(a.positional[0], a, rise, &record);
    QList<data::DayRecord> records;
    if (kept) {
        records = std::move(*kept);
    } else {
        const Card card = cardOf(a.positional[0], a);
        records = loadedRecords(card, selectedStems(card, a), window, rise);
    }
    // Every calendar day of the period, those without both day files as not recorded.
    const QStringList range = a.has("--period") ? a.options.value(QStringLiteral("--period"))
                                                : QStringList{a.value("--day"), a.value("--day")};
    // With --day both ends of the range are that day. value() gives an empty text for a missing
    // end rather than failing.
    data::Compliance compliance;
    // A DataError from judging becomes a Failure with its text on one line.
    try {
        compliance = data::complianceOf(records, window, d.sStat, d.vStat, range.value(0), range.value(1),
                                        sMethod, vMethod);
    } catch (const DataError& e) {
        throw Failure{oneLine(e.text())};
    }
    // A raw file that is there but could not be read is named, whatever the format.
    for (const QList<data::ChannelDay>* days : {&compliance.s, &compliance.v})
        for (const data::ChannelDay& day : *days)
            if (!day.rawError.isEmpty())
                err(QStringLiteral("moravel-cli: ") + day.rawError);
    // So is what an archived site's measurement record lacks for the period.
    if (!record.isEmpty()) {
        // Collects the stems that were measured; recordWarningLines compares them with the record
        // between the period's first and last day, both turned into stems.
        QStringList measured;
        for (const data::DayRecord& r : records)
            measured.append(r.stem);
        for (const QString& line :
             recordWarningLines(record, dayStem(QStringLiteral("--period"), range.value(0)),
                                dayStem(QStringLiteral("--period"), range.value(1)), measured))
            err(QStringLiteral("moravel-cli: ") + line);
    }
    QByteArray bytes;
    if (format == u"json")
        bytes = complianceJson(compliance);
    else if (format == u"csv")
        bytes = csv::complianceCsv(compliance);
    else
        bytes = complianceText(compliance).toUtf8();
    platform::writeStream(stdout, bytes,
                          format == u"csv" ? platform::StreamText::Cp932 : platform::StreamText::Utf8);
    // The status is 0 whenever output is written, unlike the events command; raw read errors and
    // record lacks show only on standard error.
    return 0;
}

// Takes the shared selection options plus its own; the help text ends with timeWindowHelp.
Command summaryCommand() {
    return {
        "summary",
        selectionOptions() + QList<Option>{{"--noise-level", 1},
                                           {"--vibration-level", 1},
                                           {"--noise-method", 1},
                                           {"--vibration-method", 1},
                                           {"--maxima-rise", 1},
                                           {"--format", 1}},
        commandSummary, [] {
            return Cli::tr(
                       "usage: moravel-cli summary CARD (--day YYYYMMDD | --period FIRST LAST)\n"
                       "                          [--from HH:MM --to HH:MM] [--noise-level NAME]\n"
                       "                          [--vibration-level NAME] [--format text|csv|json]\n\n"
                       "Prints per day and channel the entries of the time window, those measured, the\n"
                       "energy average of Leq, the maximum of the level and its time, and the runs of\n"
                       "entries above the day's reference value.\n\n"
                       "  --noise-level NAME       the noise level examined (default L05)\n"
                       "  --vibration-level NAME   the vibration level examined (default L10)\n"
                       "  --noise-method M         how a ten-minute entry of noise is judged (see below)\n"
                       "  --vibration-method M     how one of vibration is judged\n"
                       "  --maxima-rise DB         a fluctuation rises more than this above its entry's\n"
                       "                           L90 (default 10)\n"
                       "  --format text|csv|json   a table (default), CSV in code page 932, or JSON\n\n"
                       "The methods (the maxima are those of the fluctuations of each entry's raw\n"
                       "seconds: runs of seconds more than --maxima-rise above the entry's L90, each\n"
                       "its highest second):\n"
                       "  statistic     noise and vibration: the level examined, L05 of noise (the upper\n"
                       "                end of the 90 % range) and L10 of vibration (of the 80 % range),\n"
                       "                for irregular, strongly fluctuating work (the default)\n"
                       "  maxima-mean   noise and vibration: the mean of the maxima, for noise whose\n"
                       "                maxima are about constant and vibration that is periodic or\n"
                       "                intermittent\n"
                       "  maxima-90     noise only: the upper end of the 90 % range of the maxima, for\n"
                       "                intermittent noise whose maxima vary; with 20 maxima or fewer it\n"
                       "                is the highest of them\n"
                       "  lmax          the entry's Lmax: no rule of the practice, a figure to compare\n"
                       "An entry without a fluctuation has no value by the maxima and is counted apart.\n"
                       "Whatever the method, each day also tells how many entries exceed by Lmax and\n"
                       "(with the raw files) by the maxima methods of its channel, and warns where\n"
                       "those methods exceed and the method chosen does not.\n") +
                   timeWindowHelp();
        }};
}

} // namespace moravel::cli
