/*
 * Loads one day, or a period of days, of a card's .LAC/.LVC file pairs into a LoadResult. loadDay
 * and loadPeriod each drive a local Run: read fetches a pair through dataRead, init checks the
 * header through initDataView, and gather lays the pair onto the day's intervals and appends a
 * DayRecord. Run's errorFlag carries the outcome of one step to the next. Any failure appends its
 * message and returns the result with ok false, with the messages gathered so far. loadPeriod also
 * gathers daily and hourly maxima into growing lists and then copies at most a month of them into
 * the fixed tables.
 */
#include "data/Loading.h"

#include "common/Checked.h"
#include "common/DateText.h"
#include "common/Text.h"
#include "data/Catalogue.h"
#include "data/DayHeader.h"
#include "platform/Files.h"
#include "platform/TextFile.h"
#include <algorithm>

namespace moravel::data {

QString corruptDataMessage() {
    return QStringLiteral("データは破損しています。");
}

// Out of range, including -1 for a day that is not set, gives an empty text instead of an error.
QString Selection::text(int i) const {
    return i >= 0 && i < catalogue.size() ? dateNumToString(catalogue[i]) : QString();
}

namespace {

// The messages and the error state of one load as it goes.
struct Run {
    LoadResult result;
    bool errorFlag = false;

    void message(const QString& text) { result.messages.append(text); }
    // A step failed with its message: the full reset follows and the load ends.
    LoadResult fail(const QString& text) {
        message(text);
        return failed();
    }
    LoadResult failed() {
        result.ok = false;
        return std::move(result);
    }
    // The names are noted before reading, so a failed read still lists its files. errorFlag always
    // reflects this read alone.
    void read(const CardSource& card, const QString& stem) {
        CardData& d = result.data;
        noteRead(stem);
        if (const auto failure = dataRead(card, stem, d.LAC_Data, d.LVC_Data)) {
            message(*failure);
            errorFlag = true;
        } else {
            errorFlag = false;
        }
    }
    // Each name is listed once, in the order first read, so reading a period's first day again
    // adds nothing.
    void noteRead(const QString& stem) {
        for (const char* ext : {".LAC", ".LVC"}) {
            const QString name = stem + QString::fromLatin1(ext);
            if (!result.filesRead.contains(name))
                result.filesRead.append(name);
        }
    }
    void init(const Selection& selection) {
        // A period shows its first day's header, read again for it.
        if (!errorFlag && selection.monthMode && selection.first >= 0 &&
            selection.first < selection.catalogue.size())
            noteRead(selection.catalogue[selection.first]);
        CardData& d = result.data;
        HeaderResult header = initDataView(errorFlag, selection, d.LAC_Data, d.LVC_Data);
        result.messages += header.messages;
        result.silentlyRejected = header.silentlyRejected;
        result.settingsCopied = header.settingsCopied;
        if (header.header)
            result.header = std::move(header.header);
        // A reset sets the flag and a header clears it; with neither, the flag keeps its value
        // from the read.
        if (header.reset)
            errorFlag = true;
        else if (result.header)
            errorFlag = false;
    }
    // Lays the loaded pair of the day `stem` onto the day's intervals. False when it failed (its
    // message is given).
    bool gather(const TimeWindow& window, const QString& stem) {
        CardData& d = result.data;
        // Any std::exception from gatherDay or dayRecord becomes the corrupt-data message. A day's
        // record is appended only when both succeed.
        try {
            DayValues s, v;
            QList<BrokenLevel> sBroken, vBroken;
            gatherDay(d.LAC_Data, d.LVC_Data, window, d.LA_List, d.LV_List, &s, &v, &sBroken, &vBroken,
                      &d.LA_Entries, &d.LV_Entries);
            DayRecord record = dayRecord(stem, d.LAC_Data, d.LVC_Data, s, v);
            record.s.broken = std::move(sBroken);
            record.v.broken = std::move(vBroken);
            result.days.append(std::move(record));
            return true;
        } catch (const std::exception&) {
            message(corruptDataMessage());
            return false;
        }
    }
};

} // namespace

// On failure the message names the .LVC path even when it was the .LAC that could not be read. lac
// may already be replaced when the .LVC read throws.
std::optional<QString> dataRead(const CardSource& card, const QString& stem, QStringList& lac,
                                QStringList& lvc) {
    const QString lvcName = stem + QStringLiteral(".LVC");
    try {
        lac = card.lines(stem + QStringLiteral(".LAC"));
        lvc = card.lines(lvcName);
        return std::nullopt;
    } catch (const std::exception&) {
        return card.path(lvcName) + QStringLiteral("\r\n") + QStringLiteral("データが存在していません");
    }
}

// Keeps a period at most 31 days long, both ends included. With firstSet, at = 10 and other = 50
// gives clamp(50, 10, 40) = 40. With at = 40 and other = 5 and firstSet false, it gives 10. An end
// on the wrong side becomes at itself.
int periodOtherEnd(int at, int other, bool firstSet) {
    const int longest = MaxPeriodDays - 1;
    return firstSet ? std::clamp(other, at, at + longest) : std::clamp(other, at - longest, at);
}

HeaderResult initDataView(bool errorFlag, const Selection& selection, QStringList& lac, QStringList& lvc) {
    HeaderResult result;
    try {
        // errorFlag is a local copy here: a failed reread stops this function but tells the caller
        // only through reset.
        if (!errorFlag && selection.monthMode && selection.first >= 0) {
            // The header shown for a period is that of its first day.
            const QString stem = entryAt(selection.catalogue, selection.first, "日付一覧");
            if (const auto failure = dataRead(selection.card, stem, lac, lvc)) {
                result.messages.append(*failure);
                result.reset = true;
                errorFlag = true;
            }
        }
        if (errorFlag)
            return result;
        // The day's stem is looked up only if checkHeader calls the lambda.
        const HeaderCheck check =
            checkHeader(lac, lvc, [&] { return entryAt(selection.catalogue, selection.day, "日付一覧"); });
        result.messages = check.messages;
        if (check.outcome == HeaderCheck::Outcome::HeaderEndMissing) {
            result.reset = true;
            return result;
        }
        // Unlike HeaderEndMissing, a corrupt header also passes on silentlyRejected and clears
        // settingsCopied.
        if (check.outcome == HeaderCheck::Outcome::Corrupt) {
            result.reset = true;
            result.settingsCopied = false;
            result.silentlyRejected = check.silentlyRejected;
            return result;
        }
        HeaderView view;
        view.items = check.items;
        view.week = check.week;
        view.start = check.start;
        view.stop = check.stop;
        if (selection.monthMode) {
            if (selection.first >= 0 && selection.last >= 0) {
                view.date =
                    selection.text(selection.first) + QStringLiteral("~") + selection.text(selection.last);
            } else {
                // With either end unset, the whole catalogue's first and last dates are used. An
                // empty catalogue ends in the catch below.
                QStringList texts;
                for (int i = 0; i < selection.catalogue.size(); ++i)
                    texts.append(selection.text(i));
                view.date = entryAt(texts, 0, "日付一覧") + QStringLiteral("~") +
                            entryAt(texts, texts.size() - 1, "日付一覧");
            }
        } else {
            // The date is the first data row up to and including its first space. With no space,
            // indexOf gives -1, so left(0) is empty.
            const QString& first = lineAt(lac, FirstDataLine);
            view.date = first.left(first.indexOf(u' ') + 1);
        }
        // A day's title uses its date text; a period's uses its two ends joined by "-", whereas
        // its date uses "~". With neither set, the title stays as default-constructed.
        if (selection.day >= 0) {
            view.dayText = selection.text(selection.day);
            view.title = appName() + QStringLiteral(" - ") + view.dayText;
        } else if (selection.first >= 0 && selection.last >= 0) {
            view.title = appName() + QStringLiteral(" - ") + selection.text(selection.first) +
                         QStringLiteral("-") + selection.text(selection.last);
        }
        result.header = std::move(view);
    } catch (const std::exception&) {
        result.messages.append(corruptDataMessage());
        result.header.reset();
        result.reset = true;
        result.settingsCopied = false;
    }
    return result;
}

// The steps run in order: name the day, read the pair, check the header, gather the intervals.
// Each failure returns at once, and the passed-in data comes back inside the result either way.
LoadResult loadDay(const Selection& selection, CardData data) {
    Run run;
    run.result.data = std::move(data);
    QString stem;
    try {
        stem = entryAt(selection.catalogue, selection.day, "日付一覧");
    } catch (const std::exception&) {
        return run.fail(corruptDataMessage());
    }
    run.read(selection.card, stem);
    if (run.errorFlag)
        return run.failed();
    run.init(selection);
    if (run.errorFlag || !run.gather(selection.window, stem))
        return run.failed();
    run.result.ok = true;
    return std::move(run.result);
}

void clearPeriodLists(CardData& data) {
    for (auto* lists :
         {&data.LA_ListMaxListG, &data.LV_ListMaxListG, &data.LA_ListMaxList, &data.LV_ListMaxList})
        for (auto& l : *lists)
            l.clear();
    for (auto* table : {&data.LA_ListMaxG, &data.LV_ListMaxG})
        for (auto& row : *table)
            for (auto& entry : row)
                entry.clear();
}

LoadResult loadPeriod(const Selection& selection, CardData data) {
    Run run;
    run.result.data = std::move(data);
    CardData& d = run.result.data;
    // Without this, a previous period's maxima would remain at the front of the lists and shift
    // every day's entry.
    clearPeriodLists(d);
    QStringList pairs;
    try {
        // The pairs as the directory holds them now, in catalogue order.
        pairs = catalogueFromNames(selection.card.names());
        // The first pair the directory holds is read here, not the period's first day, and only to
        // set errorFlag before init reads that day.
        run.read(selection.card, entryAt(pairs, 0, "日付一覧"));
    } catch (const std::exception&) {
        return run.fail(corruptDataMessage());
    }
    run.init(selection);

    // Once errorFlag is set, the loop returns on its first pass; otherwise errorFlag reflects the
    // read of day k.
    for (int k = selection.first; k <= selection.last; ++k) {
        if (!run.errorFlag) {
            // The directory as it is now must still hold the period's days at their places: a day
            // removed or added since the catalogue was made would pair the rows with other days.
            if (k < 0 || k >= pairs.size() || pairs[k] != selection.catalogue.value(k))
                return run.fail(corruptDataMessage());
            run.read(selection.card, pairs[k]);
        }
        if (run.errorFlag || !run.gather(selection.window, pairs[k]))
            return run.failed();
        int weekday = 0;
        try {
            // The weekday comes from the current day's first data row; a row that cannot be read
            // fails the whole load.
            weekday = firstRowWeekday(d.LAC_Data);
        } catch (const std::exception&) {
            return run.fail(corruptDataMessage());
        }
        // Every day of a period is judged by the weekday flags of the period's first day.
        const bool construction = run.result.header && run.result.header->week[static_cast<size_t>(weekday)];
        try {
            appendDayMaxima(d.LA_List, construction, d.LA_ListMaxListG, d.LA_ListMaxList);
            appendDayMaxima(d.LV_List, construction, d.LV_ListMaxListG, d.LV_ListMaxList);
        } catch (const std::exception&) {
            return run.fail(corruptDataMessage());
        }
    }

    try {
        for (int i = 0; i < LevelStatCount; ++i) {
            const auto si = static_cast<size_t>(i);
            // The window's tables hold a month: the days of a longer period stay in the lists only.
            for (int day = 0; day <= std::min(selection.last - selection.first, MaxPeriodDays - 1); ++day) {
                const auto sd = static_cast<size_t>(day);
                d.LA_ListMax.at(si).at(sd) = entryAt(d.LA_ListMaxList[si], day, "日最大値");
                d.LV_ListMax.at(si).at(sd) = entryAt(d.LV_ListMaxList[si], day, "日最大値");
                for (int h = 0; h < 24; ++h) {
                    const int n = 24 * day + h;
                    d.LA_ListMaxG[si][static_cast<size_t>(n)] =
                        entryAt(d.LA_ListMaxListG[si], n, "時間最大値");
                    d.LV_ListMaxG[si][static_cast<size_t>(n)] =
                        entryAt(d.LV_ListMaxListG[si], n, "時間最大値");
                }
            }
        }
    } catch (const std::exception&) {
        return run.fail(corruptDataMessage());
    }
    run.result.ok = true;
    return std::move(run.result);
}

// It overrides the same eight items as ItemsPage::ShowSettingsTexts, so the report's items match
// what the page shows.
ItemPage itemPage(const HeaderView& header, const ItemTexts& settings) {
    ItemPage page;
    page.items = header.items;
    for (int i :
         {MeasTarget, MeasSpot, MeasPositionS, RegulationS, RegulationV, Notices, MeasInstitution, MeasName})
        page.items[static_cast<size_t>(i)] = settings[static_cast<size_t>(i)];
    page.date = header.date;
    page.ledStart = header.start;
    page.ledStop = header.stop;
    page.week = header.week;
    return page;
}

} // namespace moravel::data
