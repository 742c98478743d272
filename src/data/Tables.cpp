/*
 * Turns level texts and per-statistic arrays into table content. dayCells makes one cell text for
 * each ten-minute level of a day, chosen by its entry kind. monthTable builds the headings and one
 * row per day of a period. Both clear a complete flag on a conversion failure and keep what was
 * built before it instead of passing the exception on.
 */
#include "data/Tables.h"

#include "common/Checked.h"
#include "common/DateText.h"
#include "common/LevelStat.h"

namespace moravel::data {

QString wholeLevel(QStringView level) {
    return QString::number(levelTruncated(level));
}

// An undetermined entry shows the given placeholder and a missing row shows empty; any other entry
// shows the whole-decibel text.
QString dayCell(const QString& level, Entry entry, const QString& undetermined) {
    if (entry == Entry::Undetermined)
        return undetermined;
    if (entry == Entry::NoRow)
        return QString();
    return wholeLevel(level);
}

// Levels past SlotsPerDay are treated as Entry::Text. The first std::exception stops filling,
// keeps the cells made so far and clears complete.
DayCells dayCells(const QStringList& levels, const std::array<Entry, SlotsPerDay>& entries) {
    DayCells cells;
    cells.texts.reserve(levels.size());
    try {
        for (qsizetype k = 0; k < levels.size(); ++k)
            cells.texts.append(dayCell(levels[k],
                                       k < SlotsPerDay ? entries[static_cast<size_t>(k)] : Entry::Text,
                                       QStringLiteral("--")));
    } catch (const std::exception&) {
        cells.complete = false;
    }
    return cells;
}

// Dates are shown only when first is at least 0. The days run from offset 0 to last − first
// inclusive, so first 3 and last 9 give seven rows. A date that fails to convert returns the rows
// built so far with complete cleared.
MonthTable monthTable(const MonthTableRequest& in) {
    MonthTable table;
    for (int stat : in.sColumns)
        table.sHeadings.append(levelStatName(stat));
    for (int stat : in.vColumns)
        table.vHeadings.append(levelStatName(stat));
    table.withDates = in.first >= 0;
    const int days = in.last - in.first;
    for (int d = 0; d <= days; ++d) {
        const auto sd = static_cast<size_t>(d);
        MonthTable::Row row;
        if (table.withDates) {
            try {
                row.date = dateWithWeekday(in.dateTexts.value(in.first + d));
            } catch (const std::exception&) {
                table.complete = false;
                return table;
            }
        }
        // The overview columns come from sStat and vStat; the chosen columns follow in the order
        // given.
        row.sOverview = in.la->at(static_cast<size_t>(in.sStat)).at(sd);
        row.vOverview = in.lv->at(static_cast<size_t>(in.vStat)).at(sd);
        for (int stat : in.sColumns)
            row.sValues.append((*in.la)[static_cast<size_t>(stat)].at(sd));
        for (int stat : in.vColumns)
            row.vValues.append((*in.lv)[static_cast<size_t>(stat)].at(sd));
        table.rows.append(row);
    }
    return table;
}

} // namespace moravel::data
