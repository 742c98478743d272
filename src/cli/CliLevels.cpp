// The raw seconds of a day on standard output: per step the statistics of an interval, or the
// samples themselves, as text, CSV or JSON.
#include "cli/Cli.h"
#include "common/Checked.h"
#include "common/DateText.h"
#include "data/Compliance.h"
#include "data/Raw.h"
#include "data/YearCalendar.h"
#include "export/Csv.h"
#include "graph/TimeHistory.h"
#include "graph/YearPicture.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/TextFile.h"
#include "report/ImageFile.h"

#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QPdfWriter>
#include <cstdio>
#include <functional>
#include <optional>

namespace moravel::cli {

namespace {

// "HH:MM" or "HH:MM:SS" as a second of the day; 24:00 (the end of the day) only where `end` allows.
int clockSecond(const QString& option, const QString& text, bool end) {
    // The text splits on colons into two or three parts, each exactly two digits; a missing
    // seconds part stays 0, so "07:30" gives 27000 and "07:30:15" gives 27015. A part count other
    // than 2 or 3 stops the loop before any part is read.
    const QStringList parts = text.split(u':');
    bool ok = parts.size() == 2 || parts.size() == 3;
    int values[3] = {0, 0, 0};
    for (int i = 0; ok && i < parts.size(); ++i) {
        ok = parts[i].size() == 2 && parts[i][0].isDigit() && parts[i][1].isDigit();
        values[i] = parts[i].toInt();
    }
    // Minutes and seconds must be below 60 and hours below 24. Only when `end` is set is 24:00 or
    // 24:00:00 accepted, giving SecondsPerDay-style 86400, so an interval can reach the day's end.
    ok = ok && values[1] < 60 && values[2] < 60 &&
         (values[0] < 24 || (end && values[0] == 24 && values[1] == 0 && values[2] == 0));
    if (!ok)
        throw UsageError{Cli::tr("%1 %2: a time of day is HH:MM or HH:MM:SS").arg(option, text)};
    return values[0] * 3600 + values[1] * 60 + values[2];
}

// The names accepted by --step and their lengths in seconds. levelsAsked compares names exactly,
// so "10m" or "1H" are rejected.
const struct {
    const char* name;
    int seconds;
} Steps[] = {{"1s", 1}, {"10s", 10}, {"1min", 60}, {"10min", 600}, {"1h", 3600}};

// One channel of a loaded day. `name` is written into CSV rows, and `title` heads a text block.
// `raw` points into the RawDay of the current day, so a Channel must not outlive that day.
struct Channel {
    const char* name; // "S", "V"
    QString title;
    const data::RawChannel* raw;
};

// Renders a level with data::deciText only when it is valid; otherwise it uses the caller's
// placeholder. JSON uses "null", CSV an empty cell, and text "-".
QString level(int deci, bool valid, const QString& none) {
    return valid ? data::deciText(deci) : none;
}

// The statistics of a step, in the order of the columns.
QStringList statistics(const data::IntervalStats& s, const QString& none) {
    // The count of valid seconds is always printed. Every level and the Lmax time are replaced by
    // the placeholder when no second of the step was valid. Callers index the ten entries
    // v[0]..v[9] in exactly this order.
    const bool v = s.valid > 0;
    return {QString::number(s.valid), level(s.leq, v, none),
            level(s.lmax, v, none),   v ? secondOfDayText(s.lmaxAt) : none,
            level(s.lmin, v, none),   level(s.l05, v, none),
            level(s.l10, v, none),    level(s.l50, v, none),
            level(s.l90, v, none),    level(s.l95, v, none)};
}

} // namespace

// Builds one JSON object for a day. The channels come S then V, skipping the one not asked for. A
// step of 1 lists bare samples; other steps list one object per step. A channel without data still
// gets an entry, with its reason and an empty list.
QByteArray levelsJson(const data::RawDay& day, const QString& only, const QString& stem, int from, int to,
                      int step, const QString& stepName) {
    QStringList items;
    for (const auto& [name, raw] : {std::pair{"S", &day.s}, std::pair{"V", &day.v}}) {
        if (!only.isEmpty() && only != QLatin1String(name))
            continue;
        QStringList rows;
        if (!raw->empty()) {
            // The last step is clipped to `to`. For 00:00 to 00:25 in 10min steps, the starts are
            // 0, 600 and 1200, and the last step covers only 1200 to 1500.
            for (int t = from; t < to; t += step) {
                if (step == 1) {
                    // Because t stays below `to`, which is at most SecondsPerDay, the index never
                    // passes the last second of a day.
                    const std::int16_t v = raw->seconds[static_cast<size_t>(t)];
                    rows.append(level(v, v != data::RawGap, QStringLiteral("null")));
                    continue;
                }
                const data::IntervalStats s = data::intervalStats(*raw, t, std::min(t + step, to));
                const QStringList v = statistics(s, QStringLiteral("null"));
                // The multi-argument arg fills %1..%9 from nine values, and the second arg fills
                // %10 and %11. The Lmax time is quoted as a JSON string only when there were valid
                // seconds; otherwise it stays the bare null placeholder.
                rows.append(QStringLiteral("{\"start\": %1, \"valid\": %2, \"leq\": %3, \"lmax\": %4, "
                                           "\"lmax_time\": %5, \"lmin\": %6, \"l05\": %7, \"l10\": %8, "
                                           "\"l50\": %9, \"l90\": %10, \"l95\": %11}")
                                .arg(jsonString(secondOfDayText(t)), v[0], v[1], v[2],
                                     s.valid ? jsonString(v[3]) : v[3], v[4], v[5], v[6], v[7])
                                .arg(v[8], v[9]));
            }
        }
        // "reason" is null for a channel with data and the channel's reason string otherwise. The
        // list key is "samples" for a step of 1 and "steps" otherwise, matching the shape of the
        // rows.
        items.append(QStringLiteral("\"%1\": {\"reason\": %2, \"%3\": [%4]}")
                         .arg(QLatin1String(name),
                              raw->empty() ? jsonString(raw->reason) : QStringLiteral("null"),
                              step == 1 ? QStringLiteral("samples") : QStringLiteral("steps"),
                              rows.join(QStringLiteral(", "))));
    }
    // The object ends in a newline. For a period, commandLevels chops this newline so that the
    // days can sit inside one list.
    return QStringLiteral("{\"date\": %1, \"from\": %2, \"to\": %3, \"step\": %4, \"channels\": {%5}}\n")
        .arg(jsonString(data::isoDate(stem)), jsonString(secondOfDayText(from)),
             jsonString(secondOfDayText(to)), jsonString(stepName), items.join(QStringLiteral(", ")))
        .toUtf8();
}

namespace {

// What levels was asked for: the day, the seconds [from, to) in steps, the channels, the format.
struct LevelsAsked {
    // Empty for --period: commandLevels sets it to each day of the period in turn.
    QString stem;
    QString format;
    QString stepName;
    // Stays 0 until --step matches a name in Steps, and 0 is what marks an unknown step.
    int step = 0;
    // Defaults to the whole day, [0, SecondsPerDay).
    int from = 0, to = data::SecondsPerDay;
    QString only; // "S", "V" or empty for both
};

// Validates the options before any file is read. Exactly one of --day and --period must be given,
// --step defaults to 10min, and the interval must be non-empty. --to 24:00 is accepted, but --from
// 10:00 --to 10:00 is rejected.
LevelsAsked levelsAsked(const Arguments& a) {
    if (a.positional.size() != 1)
        throw UsageError{Cli::tr("levels takes one card directory")};
    if (a.has("--day") == a.has("--period"))
        throw UsageError{Cli::tr("levels needs --day YYYYMMDD or --period FIRST LAST")};
    LevelsAsked r;
    if (a.has("--day"))
        r.stem = dayStem(QStringLiteral("--day"), a.value("--day"));
    r.format = formatOption(a);
    r.stepName = a.has("--step") ? a.value("--step") : QStringLiteral("10min");
    for (const auto& s : Steps)
        if (r.stepName == QLatin1String(s.name))
            r.step = s.seconds;
    if (r.step == 0)
        throw UsageError{Cli::tr("--step %1: the steps are 1s, 10s, 1min, 10min and 1h").arg(r.stepName)};
    if (a.has("--from"))
        r.from = clockSecond(QStringLiteral("--from"), a.value("--from"), false);
    if (a.has("--to"))
        r.to = clockSecond(QStringLiteral("--to"), a.value("--to"), true);
    if (r.to <= r.from)
        throw UsageError{
            Cli::tr("--to %1 is not after --from %2").arg(secondOfDayText(r.to), secondOfDayText(r.from))};
    // The value is only checked when --channel is given. Comparisons elsewhere treat anything
    // other than "S" or "V" as both channels.
    r.only = a.value("--channel");
    if (a.has("--channel") && r.only != u"S" && r.only != u"V")
        throw UsageError{Cli::tr("--channel %1: the channels are S and V").arg(r.only)};
    return r;
}

// Builds CSV rows that begin with "yyyy/MM/dd HH:MM:SS" and the channel name. The date comes from
// the stem, so 20240315 becomes 2024/03/15. Channels without data add no rows, and unavailable
// values become empty cells.
QByteArray levelsCsv(const LevelsAsked& r, const QList<Channel>& channels) {
    const QString date =
        QDate::fromString(r.stem, QStringLiteral("yyyyMMdd")).toString(QStringLiteral("yyyy/MM/dd"));
    csv::CsvText out;
    // The heading is the first row. commandLevels cuts it by finding the first "\r\n" when a day
    // of a period is not the first one written.
    out.row(r.step == 1
                ? QStringLiteral("日時,チャンネル,レベル")
                : QStringLiteral("日時,チャンネル,有効秒数,Leq,Lmax,Lmax時刻,Lmin,L05,L10,L50,L90,L95"));
    for (const Channel& c : channels) {
        if (c.raw->empty())
            continue;
        for (int t = r.from; t < r.to; t += r.step) {
            const QString head = date + u' ' + secondOfDayText(t) + u',' + QLatin1String(c.name) + u',';
            if (r.step == 1) {
                const std::int16_t v = c.raw->seconds[static_cast<size_t>(t)];
                out.row(head + level(v, v != data::RawGap, QString()));
            } else {
                out.row(head +
                        statistics(data::intervalStats(*c.raw, t, std::min(t + r.step, r.to)), QString())
                            .join(u','));
            }
        }
    }
    return out.bytes();
}

// Builds one block per channel with data: the title, a heading and one line per step, with a blank
// line between blocks. Each value is right-aligned to width 5. The Lmax time is left-aligned to 8
// by the negative width.
QByteArray levelsText(const LevelsAsked& r, const QList<Channel>& channels) {
    QString text;
    for (const Channel& c : channels) {
        if (c.raw->empty())
            continue;
        if (!text.isEmpty())
            text += u'\n';
        text += c.title + u'\n';
        text += r.step == 1
                    ? QStringLiteral("time      level\n")
                    : QStringLiteral(
                          "time      valid   Leq  Lmax  at        Lmin   L05   L10   L50   L90   L95\n");
        for (int t = r.from; t < r.to; t += r.step) {
            if (r.step == 1) {
                const std::int16_t v = c.raw->seconds[static_cast<size_t>(t)];
                text += secondOfDayText(t) +
                        QStringLiteral("  %1\n").arg(level(v, v != data::RawGap, QStringLiteral("-")), 5);
                continue;
            }
            const QStringList v =
                statistics(data::intervalStats(*c.raw, t, std::min(t + r.step, r.to)), QStringLiteral("-"));
            text += secondOfDayText(t) + QStringLiteral("  %1 %2 %3  %4 %5 %6 %7 %8 %9 %10\n")
                                             .arg(v[0], 5)
                                             .arg(v[1], 5)
                                             .arg(v[2], 5)
                                             .arg(v[3], -8)
                                             .arg(v[4], 5)
                                             .arg(v[5], 5)
                                             .arg(v[6], 5)
                                             .arg(v[7], 5)
                                             .arg(v[8], 5)
                                             .arg(v[9], 5);
        }
    }
    return text.toUtf8();
}

} // namespace

// Resolves where the raw files are and which day stems to print, then loads, formats and writes
// each day in turn. An empty channel's reason goes to the error stream, but the day is still
// processed. The result is 1 when a present file could not be read or no day had data for the
// channels asked for.
static int commandLevels(const Arguments& a) {
    LevelsAsked r = levelsAsked(a);
    // A card's folder as given, or the card of the period or of an archived site.
    const QString path = a.positional[0];
    data::CardSource source = path;
    std::optional<Card> card;
    QStringList stems{r.stem};
    // A period, or a path with ArchivePrefix, needs a Card to find the source and the stems. A
    // plain single-day path is only checked to be a card directory.
    if (a.has("--period") || path.startsWith(QLatin1String(ArchivePrefix))) {
        card.emplace(cardOf(path, a));
        source = card->source;
        if (a.has("--period"))
            stems = selectedStems(*card, a);
    } else {
        requireCardDirectory(path);
    }
    const bool period = a.has("--period");
    const platform::StreamText kind =
        r.format == u"csv" ? platform::StreamText::Cp932 : platform::StreamText::Utf8;
    auto writeStream = [kind](const QByteArray& bytes) { platform::writeStream(stdout, bytes, kind); };
    bool anyDay = false; // a day of the period had a raw file of a channel asked for
    bool failed = false; // a raw file that is there could not be read: the output is not complete
    // Day after day, each written as it is read: a long period is never held whole.
    if (period && r.format == u"json")
        writeStream(
            QStringLiteral("{\"first\": %1, \"last\": %2, \"days\": [")
                .arg(jsonString(data::isoDate(stems.first())), jsonString(data::isoDate(stems.last())))
                .toUtf8());
    for (int k = 0; k < stems.size(); ++k) {
        r.stem = stems[k];
        // The day is loaded fresh on each pass. `channels` is rebuilt after it, so its pointers
        // always refer to this day's data.
        const data::RawDay day = data::loadRawDay(source, r.stem);
        QList<Channel> channels;
        if (r.only != u"V")
            channels.append({"S", Cli::tr("noise S"), &day.s});
        if (r.only != u"S")
            channels.append({"V", Cli::tr("vibration V"), &day.v});
        bool any = false;
        for (const Channel& c : channels) {
            if (c.raw->empty())
                err(QStringLiteral("moravel-cli: ") + c.raw->reason);
            any = any || !c.raw->empty();
            failed = failed || c.raw->failed();
        }
        // Whether a day before this one was written (a day without raw files writes nothing).
        const bool written = anyDay;
        anyDay = anyDay || any;
        QByteArray bytes;
        if (r.format == u"json") {
            bytes = levelsJson(day, r.only, r.stem, r.from, r.to, r.step, r.stepName);
            if (period) {
                bytes.chop(1); // each day's object in the list, not a line of its own
                // The separator depends on k, not on `written`, because in a period every day's
                // object enters the list, even one without data, which then shows its reasons.
                if (k > 0)
                    bytes.prepend(", ");
            } else if (!any) {
                continue;
            }
        } else if (any) {
            // For CSV and text, a day without data leaves `bytes` empty, so the write below adds
            // nothing.
            if (r.format == u"csv") {
                bytes = levelsCsv(r, channels);
                // One heading for the whole period: every row names its day.
                if (written)
                    bytes = bytes.mid(bytes.indexOf("\r\n") + 2);
            } else {
                bytes = levelsText(r, channels);
                // A period's days each under its date.
                if (period)
                    bytes.prepend(((written ? QStringLiteral("\n") : QString()) +
                                   QDate::fromString(r.stem, QStringLiteral("yyyyMMdd"))
                                       .toString(QStringLiteral("yyyy/MM/dd")) +
                                   QStringLiteral("\n\n"))
                                      .toUtf8());
            }
        }
        writeStream(bytes);
    }
    if (period && r.format == u"json")
        writeStream("]}\n");
    // Either a failed read or a period (or day) with no data at all makes the result 1.
    return failed || !anyDay ? 1 : 0;
}

Command levelsCommand() {
    // Each option is listed with the number of values it takes. --period is the only one taking
    // two, FIRST and LAST.
    return {"levels",
            {{"--day", 1},
             {"--period", 2},
             {"--from", 1},
             {"--to", 1},
             {"--channel", 1},
             {"--step", 1},
             {"--format", 1}},
            commandLevels,
            [] {
                return Cli::tr(
                    "usage: moravel-cli levels CARD (--day YYYYMMDD | --period FIRST LAST)\n"
                    "                         [--from HH:MM[:SS] --to HH:MM[:SS]]\n"
                    "                         [--channel S|V] [--step 1s|10s|1min|10min|1h]\n"
                    "                         [--format text|csv|json]\n\n"
                    "Prints the raw level files of a day (.LA, .LV, one sample a second) per step: the\n"
                    "valid seconds, Leq (the energy average), Lmax and its time, Lmin and L05, L10, L50,\n"
                    "L90, L95, where L_N is the sample at position ceil(n*N/100) of the n valid samples\n"
                    "sorted from the highest, values to a tenth. A step of 1s prints the samples.\n"
                    "A period prints its measured days one after another, each under its date (CSV: one\n"
                    "heading; JSON: one object with the list of the days).\n\n"
                    "  --day YYYYMMDD           the day\n"
                    "  --period FIRST LAST      the measured days from FIRST to LAST (a card's at most\n"
                    "                           31, an archived site's any number)\n"
                    "  --from, --to HH:MM[:SS]  the interval (default the whole day; --to may be 24:00)\n"
                    "  --channel S|V            one channel (default both)\n"
                    "  --step STEP              1s, 10s, 1min, 10min (default) or 1h\n"
                    "  --format text|csv|json   a table (default), CSV in code page 932, or JSON\n");
            }};
}

// The time history of a day's seconds, both channels on one time axis, as the page 時間変化 draws
// it: an image (.png, .bmp, .jpg) or a PDF of one page of the picture's size.
namespace {

// Writes a picture drawn by `draw` on a ground of `size`: a .pdf of one page of that size (one unit a
// pixel, at 96 to the inch) titled `title`, else an image of the file's kind.
void writePicture(const QString& file, const QString& ext, const QSize& size, const QString& title,
                  const std::function<void(QPainter&)>& draw) {
    // A PDF is drawn into memory first, and the file is written only after drawing succeeded.
    if (ext == u"pdf") {
        QByteArray bytes;
        {
            // The buffer, writer and painter live in this block. The painter is declared last, so
            // it is destroyed first, and the PDF is complete in `bytes` when the block closes.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(96);
            // The page size converts pixels at 96 per inch to points at 72 per inch, so a 1044×404
            // picture becomes a 783×303-point page with no margins.
            writer.setPageLayout(QPageLayout(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point),
                                             QPageLayout::Portrait, QMarginsF()));
            writer.setTitle(title);
            writer.setCreator(QStringLiteral("Moravel"));
            QPainter p;
            if (!p.begin(&writer))
                throw platform::writeError(file, QStringLiteral("the PDF could not be drawn"));
            draw(p);
            p.end();
        }
        platform::writeFileAtomically(file, bytes);
    } else {
        // An image starts white, so any area `draw` leaves untouched is not transparent.
        // report::saveImage then chooses the kind from the file.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        draw(p);
        p.end();
        report::saveImage(image, file);
    }
}

} // namespace

// Draws a day's raw seconds for both channels over an interval into an image or PDF. Options that
// cannot change this picture are refused, and the interval is checked like levels does. Both raw
// files are loaded, and reference values from the day's page are drawn with them.
int commandRawGraph(const Arguments& a) {
    if (a.positional.size() != 2)
        throw UsageError{Cli::tr("graph takes a card directory and an output file")};
    if (!a.has("--day"))
        throw UsageError{Cli::tr("graph --raw needs --day YYYYMMDD")};
    for (const char* option : {"--period", "--channel", "--lines", "--level", "--series", "--year",
                               "--noise-level", "--vibration-level", "--noise-method", "--vibration-method"})
        refuseIneffective(a, QLatin1String(option), false,
                          Cli::tr("the time history of --raw shows both channels' seconds of one day"));
    const QString stem = dayStem(QStringLiteral("--day"), a.value("--day"));
    const int from = a.has("--from") ? clockSecond(QStringLiteral("--from"), a.value("--from"), false) : 0;
    const int to =
        a.has("--to") ? clockSecond(QStringLiteral("--to"), a.value("--to"), true) : data::SecondsPerDay;
    if (to <= from)
        throw UsageError{
            Cli::tr("--to %1 is not after --from %2").arg(secondOfDayText(to), secondOfDayText(from))};
    const QString file = QFileInfo(a.positional[1]).absoluteFilePath();
    const QString ext = extensionOf(file);
    if (ext != u"png" && ext != u"bmp" && ext != u"jpg" && ext != u"pdf")
        throw UsageError{Cli::tr("%1: the graph file ends in .png, .bmp, .jpg or .pdf").arg(a.positional[1])};
    const QSize size = sizeOption(a, QSize(200, 160), QSize(1044, 404));
    Outputs outputs(a.has("--overwrite"), a.has("--quiet"));
    Card card = cardOf(a.positional[0], a);
    card.readSettings();
    // The day is loaded through the card for its date text and its page items. The raw seconds
    // themselves come from loadRawDay below.
    const Loaded l = loadDay(card, stem, data::TimeWindow());
    data::RawDay day = data::loadRawDay(card.source, stem);
    // This is thrown only when the day has no data at all; the message joins both channels'
    // reasons.
    if (day.empty())
        throw Failure{day.s.reason + u' ' + day.v.reason};
    // A picture of one channel where the other's file is there but cannot be read would look whole.
    for (const data::RawChannel* c : {&day.s, &day.v})
        if (c->failed())
            throw Failure{c->reason};
    // The raw day is loaded before its file entries are added, and the failure checks above come
    // before that.
    data::loadDayFileEntries(card.source, day);
    int references[2] = {0, 0};
    // The reference values for S and V come from the page items ReferenceS and ReferenceV. Each
    // starts at 0 before tryToInt is called.
    moravel::tryToInt(l.page.items[ReferenceS], references[0]);
    moravel::tryToInt(l.page.items[ReferenceV], references[1]);
    // The day and the interval on a line above the graph.
    const QString title = l.selection.text(l.selection.day) + QStringLiteral("　") + secondOfDayText(from) +
                          QStringLiteral("～") + secondOfDayText(to) +
                          QStringLiteral("　生データ（毎秒の値）");
    // A 24-pixel strip at the top carries the title. The pair of time histories fills the rest of
    // the width and height over [from, to).
    auto draw = [&](QPainter& p) {
        p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        QFont font = platform::uiFont();
        font.setPixelSize(14);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(8, 0, size.width() - 16, 24), Qt::AlignLeft | Qt::AlignVCenter, title);
        graph::drawTimeHistoryPair(p, QRect(0, 24, size.width(), size.height() - 24), day,
                                   graph::TimeView{from, to}, references[0], references[1]);
    };
    // The output directory and file are registered before drawing, and DataError from writing
    // becomes a Failure with the file's error text.
    outputs.directory(QFileInfo(a.positional[1]).path());
    outputs.file(file);
    try {
        writePicture(file, ext, size, title, draw);
    } catch (const DataError& e) {
        throw Failure{fileErrorText(e)};
    }
    outputs.done();
    return 0;
}

// Draws a calendar of every day of one year, judged with the same window, levels and methods as
// summary. An archived site is read only for that year's days. It fails when the year has neither
// records nor damaged days.
int commandYearGraph(const Arguments& a) {
    if (a.positional.size() != 2)
        throw UsageError{Cli::tr("graph takes a card directory and an output file")};
    for (const char* option : {"--day", "--period", "--channel", "--lines", "--level", "--series"})
        refuseIneffective(a, QLatin1String(option), false,
                          Cli::tr("the picture of --year shows every day of the year, both channels"));
    int year = 0;
    // Any text that is not a number from 1900 to 9999 is rejected, including an absent --year.
    if (!tryToInt(a.value("--year"), year) || year < 1900 || year > 9999)
        throw UsageError{Cli::tr("--year %1: a year is four digits, as 2024").arg(a.value("--year"))};
    const QString file = QFileInfo(a.positional[1]).absoluteFilePath();
    const QString ext = extensionOf(file);
    if (ext != u"png" && ext != u"bmp" && ext != u"jpg" && ext != u"pdf")
        throw UsageError{Cli::tr("%1: the graph file ends in .png, .bmp, .jpg or .pdf").arg(a.positional[1])};
    const QSize size = sizeOption(a, QSize(500, 300), QSize(980, 490));
    // Judged as summary judges: the time window, the levels and the methods given.
    const data::DisplayChoices d = display(a);
    data::Compliance judging;
    // The window, both levels and both methods fill the Compliance used by yearCalendar to judge
    // each day.
    judging.window = timeWindow(a, true);
    judging.sLevel = d.sStat;
    judging.vLevel = d.vStat;
    judging.sMethod = methodOption(a, QStringLiteral("--noise-method"));
    judging.vMethod = methodOption(a, QStringLiteral("--vibration-method"));
    Outputs outputs(a.has("--overwrite"), a.has("--quiet"));
    const QString path = a.positional[0];
    // For 2024, first is "20240101" and last is "20241231"; these bound the Card of an archived
    // site.
    const QString first = QStringLiteral("%1").arg(year) + QStringLiteral("0101");
    const QString last = QStringLiteral("%1").arg(year) + QStringLiteral("1231");
    // Of an archived site the days of the year only.
    const Card card = path.startsWith(QLatin1String(ArchivePrefix)) ? Card(path, first, last) : Card(path);
    const data::YearInputs in = data::loadYear(card.source, card.catalogue, year);
    // A year with only damaged days still gets a picture, because only a year with neither records
    // nor damaged days is refused.
    if (in.records.isEmpty() && in.damaged.isEmpty())
        throw Failure{Cli::tr("%1: no day of %2 is there").arg(QDir::toNativeSeparators(path)).arg(year)};
    const data::YearCalendar calendar = data::yearCalendar(year, in.records, in.damaged, judging);
    outputs.directory(QFileInfo(a.positional[1]).path());
    outputs.file(file);
    try {
        // The PDF title, or the ignored title of an image, is the year followed by 年 年間. The
        // picture fills the whole size.
        writePicture(file, ext, size, QStringLiteral("%1年 年間").arg(year),
                     [&](QPainter& p) { graph::drawYear(p, size, calendar); });
    } catch (const DataError& e) {
        throw Failure{fileErrorText(e)};
    }
    outputs.done();
    return 0;
}

} // namespace moravel::cli
