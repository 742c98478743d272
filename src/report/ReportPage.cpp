/*
 * Draws the report pages in fixed page pixels through Scene, a helper over QPainter for text,
 * lines and fills. composePage always paints the header of site data, then, by print mode, the
 * graph and the table sections, only the graph, or a table-only layout. The lookups into the
 * measured data throw DataError when no data, no selected text or an out-of-range statistic is
 * found, so a page can be left partly drawn. The compliance report is a document of its own: a
 * page of tables, then the pages that runLines fills at RunsPerPage lines each, then a page for
 * each year; compliancePageCount and compliancePrintOut share that order.
 */
#include "report/ReportPage.h"
#include "report/Scene.h"

#include "graph/TimeHistory.h"

#include "common/Checked.h"
#include "common/DateText.h"
#include "common/Errors.h"
#include "common/LevelStat.h"
#include "data/Tables.h"
#include "data/YearCalendar.h"
#include "graph/GraphDrawing.h"
#include "graph/YearPicture.h"
#include "platform/Fonts.h"

#include <algorithm>

namespace moravel::report {

using data::wholeLevel;

namespace {

const QColor Black(0xFF000000u);
const QColor White(0xFFFFFFFFu);

// No selected text means no level was chosen, and the page cannot be finished.
QString selected(const std::optional<QString>& text) {
    if (!text)
        throw DataError(QStringLiteral("レベルが選択されていません。"));
    return *text;
}

// A statistic index must lie in 0 to LevelStatCount - 1 and the lists must exist, otherwise the
// same error is thrown.
const QStringList& levelList(const data::LevelLists* lists, int stat) {
    if (!lists || stat < 0 || stat >= LevelStatCount)
        throw DataError(QStringLiteral("レベルが選択されていません。"));
    return (*lists)[static_cast<size_t>(stat)];
}

// ---- graph section ----

constexpr int TopS = 470;
// The noise and vibration plots sit 300 pixels apart and share every other value of pagePlot.
constexpr int TopV = 770;

graph::Plot pagePlot(int top) {
    return {125, top, 950, 265};
}

// Month mode draws the month frame along the axis from the choices, otherwise the day frame; both
// get the reference level.
void drawPlotFrame(QPainter& p, const ReportInputs& in, int top, int reference) {
    const graph::GraphStyle style = graph::GraphStyle::page();
    if (in.choices.monthMode())
        graph::drawMonthFrame(p, pagePlot(top), style, reference, graph::monthAxis(in.choices));
    else
        graph::drawDayFrame(p, pagePlot(top), style, reference);
}

// ---- table sections ----

// The ruling of a table of equal cells: rows + 1 lines across, columns + 1 lines down.
void ruling(Scene& s, int left, int top, int right, int rowStep, int rows, int columnStep, int columns) {
    // For a day table, ruling(100, top, 1075, 24, 7, 39, 25) gives 8 lines across and 26 lines
    // down, from x = 100 to 100 + 39 * 25 = 1075 and down to top + 168.
    s.stroke(Black);
    for (int k = 0; k <= rows; ++k)
        s.line(left, top + rowStep * k, right, top + rowStep * k);
    for (int j = 0; j <= columns; ++j)
        s.line(left + columnStep * j, top, left + columnStep * j, top + rowStep * rows);
}

// Value n goes in column n / 6 + 1 and row n % 6 + 1: n = 13 lands in column 3 (hour 2), row 2
// (the second minute block). Values past SlotsPerDay are shown as Entry::Text.
void drawDayTable(Scene& s, int top, const QStringList& values,
                  const std::array<data::Entry, data::SlotsPerDay>& entries, int count) {
    s.fontSize(12);
    ruling(s, 100, top, 1075, 24, 7, 39, 25);
    s.text(100, top, 39, 23, QStringLiteral("分＼時"), Qt::AlignHCenter);
    for (int k = 1; k <= 6; ++k)
        s.text(100, top + 24 * k, 39, 23, minuteBlockLabel(k), Qt::AlignHCenter);
    for (int j = 1; j <= 24; ++j)
        s.text(100 + 39 * j, top, 39, 23, QString::number(j - 1), Qt::AlignHCenter);
    for (int n = 0; n < count; ++n)
        s.text(100 + 39 * (n / 6 + 1), top + 24 * (n % 6 + 1), 39, 23,
               data::dayCell(entryAt(values, n, "レベル"),
                             n < data::SlotsPerDay ? entries[static_cast<size_t>(n)] : data::Entry::Text),
               Qt::AlignHCenter);
}

// Days 1 to 16 fill the second row and days 17 to 31 the fourth: n = 20 gives x = 157 + 57 * 4 =
// 385 in the row at top + 108.
void drawFullMonthTable(Scene& s, int top, const std::array<QString, data::MaxPeriodDays>& values, int days) {
    s.fontSize(16);
    ruling(s, 100, top, 1069, 36, 4, 57, 17);
    s.text(100, top, 58, 36, QStringLiteral("日付"), Qt::AlignHCenter);
    s.text(100, top + 72, 58, 36, QStringLiteral("日付"), Qt::AlignHCenter);
    s.text(100, top + 36, 58, 36, QStringLiteral("MAX"), Qt::AlignHCenter);
    s.text(100, top + 108, 58, 36, QStringLiteral("MAX"), Qt::AlignHCenter);
    for (int j = 1; j <= 16; ++j)
        s.text(100 + 57 * j, top, 58, 36, QString::number(j), Qt::AlignHCenter);
    for (int j = 1; j <= 15; ++j)
        s.text(100 + 57 * j, top + 72, 58, 36, QString::number(j + 16), Qt::AlignHCenter);
    // The days of the period; the cells after it stay empty rather than show what an earlier,
    // longer period left in the array.
    for (int n = 0; n < data::MaxPeriodDays && n < days; ++n)
        s.text(157 + 57 * (n % 16), top + (n < 16 ? 36 : 108), 56, 36,
               wholeLevel(values[static_cast<size_t>(n)]), Qt::AlignHCenter);
}

const std::array<QString, data::MaxPeriodDays>& dailyRow(const data::DailyMaxima* table, int stat) {
    if (!table || stat < 0 || stat >= LevelStatCount)
        throw DataError(QStringLiteral("レベルが選択されていません。"));
    return (*table)[static_cast<size_t>(stat)];
}

// Channel 0 is the LA lists and any other channel the LV lists; without data the null result makes
// levelList throw.
const data::LevelLists* dayLists(const ReportInputs& in, int channel) {
    if (!in.data)
        return nullptr;
    return channel == 0 ? &in.data->LA_List : &in.data->LV_List;
}

const std::array<data::Entry, data::SlotsPerDay>& dayEntries(const ReportInputs& in, int channel, int stat) {
    if (!in.data || stat < 0 || stat >= LevelStatCount)
        throw DataError(QStringLiteral("レベルが選択されていません。"));
    return (channel == 0 ? in.data->LA_Entries : in.data->LV_Entries)[static_cast<size_t>(stat)];
}

const data::DailyMaxima* dailyMaxima(const ReportInputs& in, int channel) {
    if (!in.data)
        return nullptr;
    return channel == 0 ? &*in.data->LA_ListMax : &*in.data->LV_ListMax;
}

// The series to plot comes from the choices and the data of the channel; without data it throws.
graph::SeriesDrawing channelDrawing(const ReportInputs& in, int channel) {
    if (!in.data)
        throw DataError(QStringLiteral("レベルが選択されていません。"));
    return graph::seriesDrawing(in.choices, *in.data, channel);
}

} // namespace

// With a device pixel ratio of 1, one image pixel is one page unit, and the page starts opaque
// white.
QImage newPage(int width, int height) {
    QImage page(width, height, QImage::Format_ARGB32);
    page.setDevicePixelRatio(1.0);
    page.fill(0xFFFFFFFF);
    return page;
}

// The notices are split into rows of 16, 16 and 8 characters; a 50-character text shows characters
// 0 to 39, and the rest is not printed.
std::array<QString, 3> noticeRows(const QString& notices) {
    return {notices.mid(0, 16), notices.mid(16, 16), notices.mid(32, 8)};
}

void initDataPrintOut(QPainter& p, const ReportInputs& in, int pageWidth, int pageHeight) {
    Scene s(p);
    s.fillRect(0, 0, pageWidth, pageHeight, White);
    s.fill(Black);
    s.fontSize(30);
    s.text(pageWidth / 2 - 300, 20, 600, 45, QStringLiteral("―騒音 ・ 振動自動測定結果報告書―"),
           Qt::AlignHCenter);
    s.fontSize(18);
    // Row r starts at 90 + 27 * (r - 1): row 1 at 90 and row 8 at 279, shared by the left column
    // and the right one at x = 700.
    auto row = [](int r) { return 90 + 27 * (r - 1); };
    auto label = [&](int r, const char* text, int x = 100, int w = 220) {
        s.text(x, row(r), w, 25, QString::fromUtf8(text));
    };
    label(1, "１．現場名　　　　　：");
    s.text(320, row(1), 500, 25, in.page.items[MeasTarget]);
    label(2, "２．測定場所　　　　：");
    s.text(320, row(2), 500, 25, in.page.items[MeasSpot]);
    label(3, "３．測定位置　　　　：");
    s.text(320, row(3), 245, 25, in.page.items[MeasPositionS]);
    label(4, "４．規制基準 ・ 騒音Ｓ：");
    s.text(320, row(4), 245, 25, in.page.items[RegulationS]);
    s.text(520, row(4), 170, 25,
           QStringLiteral("基準値(") + in.page.items[ReferenceS] + QStringLiteral(")dB(A)"));
    label(5, "　　　　　　 ・ 振動Ｖ：");
    s.text(320, row(5), 245, 25, in.page.items[RegulationV]);
    s.text(520, row(5), 170, 25,
           QStringLiteral("基準値(") + in.page.items[ReferenceV] + QStringLiteral(")dB"));
    label(6, "５．特記事項　　　　：");
    const auto notices = noticeRows(in.page.items[Notices]);
    for (int i = 0; i < 3; ++i)
        s.text(320, row(6 + i), 500, 25, notices[static_cast<size_t>(i)]);

    label(1, "６．測定期間：", 700, 145);
    s.text(850, row(1), 300, 25, in.page.date);
    label(2, "７．測定機関：", 700, 145);
    s.text(850, row(2), 245, 25, in.page.items[MeasInstitution]);
    label(3, "８．測定者　：", 700, 145);
    s.text(850, row(3), 245, 25, in.page.items[MeasName]);
    label(4, "９．施工曜日：", 700, 145);
    label(6, "１０．LED起動時間：", 700, 200);
    s.text(905, row(6), 245, 25, in.page.ledStart);
    label(7, "１１．LED停止時間：", 700, 200);
    s.text(905, row(7), 245, 25, in.page.ledStop);
    // Each weekday's letter sits in row 4 and its box in row 5, filled when the day is set and
    // outlined otherwise.
    for (int i = 0; i < 7; ++i) {
        s.text(850 + 25 * i, row(4), 25, 25, weekdayLetter(i));
        const int x = 852 + 25 * i;
        if (in.page.week[static_cast<size_t>(i)])
            s.fillRect(x, row(5), x + 15, row(5) + 15, Black);
        else
            s.outline(x, row(5), x + 15, row(5) + 15);
    }
}

void graphPrintOut(QPainter& p, const ReportInputs& in, DayJoins& joins) {
    Scene s(p);
    s.fill(Black);
    s.fontSize(25);
    s.text(100, 370, 600, 25, QStringLiteral("＜＜測定結果グラフ＞＞"));
    // The legend shows every statistic's colour in two rows of five: i = 7 goes to x = 840, y =
    // 430. Without the legend, the headings name the one selected statistic and throw when there
    // is none.
    const bool legend = in.choices.monthMode() || in.choices.lines;
    if (legend) {
        s.fontSize(10);
        for (int i = 0; i < LevelStatCount; ++i) {
            const int x = 700 + 70 * (i % 5);
            const int y = i < 5 ? 390 : 430;
            const QColor colour = QColor::fromRgba(levelStatColour(i));
            s.fillRect(x, y, x + 40, y + 10, colour);
            s.fill(colour);
            s.text(x, y + 10, 50, 25, QStringLiteral("＜") + levelStatName(i) + QStringLiteral("＞"));
        }
        s.fill(Black);
        s.fontSize(18);
        s.text(140, 440, 600, 25, QStringLiteral("騒音レベル　"));
        s.text(140, 740, 600, 25, QStringLiteral("振動レベル　"));
    } else {
        s.fontSize(18);
        s.text(140, 440, 600, 25,
               QStringLiteral("騒音レベル　") + selected(in.choices.sStatText) + QStringLiteral("　dB(A)"));
        s.text(140, 740, 600, 25,
               QStringLiteral("振動レベル　") + selected(in.choices.vStatText) + QStringLiteral("　dB"));
    }
    // The reference levels are taken from the page's items as text converted with toInt.
    drawPlotFrame(p, in, TopS, toInt(in.page.items[ReferenceS]));
    drawPlotFrame(p, in, TopV, toInt(in.page.items[ReferenceV]));
    const graph::GraphStyle style = graph::GraphStyle::page();
    // drawLevels gets a pointer to the channel's joins, which FormShow stores back after the page
    // is composed.
    graph::drawLevels(p, pagePlot(TopS), style, channelDrawing(in, 0), &joins.s);
    graph::drawLevels(p, pagePlot(TopV), style, channelDrawing(in, 1), &joins.v);
}

void gridPrintOut(QPainter& p, const ReportInputs& in) {
    Scene s(p);
    s.fill(Black);
    s.fontSize(25);
    s.text(100, 1070, 600, 25, QStringLiteral("＜＜測定結果表＞＞"));
    s.fontSize(18);
    s.text(140, 1140, 600, 25, QStringLiteral("騒音　Ｓ") + selected(in.choices.sStatText));
    s.text(140, 1340, 600, 25, QStringLiteral("振動　Ⅴ") + selected(in.choices.vStatText));
    // Month mode tables show the daily maxima for the selected statistics; day mode shows the
    // day's values.
    if (in.choices.monthMode()) {
        const int days = in.choices.periodDays();
        drawFullMonthTable(s, 1170, dailyRow(dailyMaxima(in, 0), in.choices.sStat), days);
        drawFullMonthTable(s, 1370, dailyRow(dailyMaxima(in, 1), in.choices.vStat), days);
    } else {
        // The number of cells comes from the size of statistic 0's list, not of the selected one.
        drawDayTable(s, 1170, levelList(dayLists(in, 0), in.choices.sStat),
                     dayEntries(in, 0, in.choices.sStat),
                     static_cast<int>(levelList(dayLists(in, 0), 0).size()));
        drawDayTable(s, 1370, levelList(dayLists(in, 1), in.choices.vStat),
                     dayEntries(in, 1, in.choices.vStat),
                     static_cast<int>(levelList(dayLists(in, 1), 0).size()));
    }
}

void onlyGridPrintOut(QPainter& p, const ReportInputs& in) {
    Scene s(p);
    s.fill(Black);
    s.fontSize(25);
    s.text(100, 370, 600, 25, QStringLiteral("＜＜測定結果表＞＞"));
    s.fontSize(18);
    if (in.choices.monthMode()) {
        s.text(460, 420, 600, 25, QStringLiteral("騒音　Ｓ"));
        s.text(910, 420, 600, 25, QStringLiteral("振動　Ⅴ"));
        // The first selected day is clamped to 0 for indexing, and its dates are only drawn when a
        // selection exists.
        const int first = std::max(0, in.choices.selection.first);
        const int days = in.choices.periodDays();
        // One row per day plus the heading row: 30 days give 31 rows, 32 lines across, and a
        // bottom at 450 + 36 * 31 = 1566.
        const int rows = days + 1;
        for (int w = 0; w <= rows; ++w)
            s.line(80, 450 + 36 * w, 1130, 450 + 36 * w);
        const int bottom = 450 + 36 * rows;
        s.line(80, 450, 80, bottom);
        // Lines down go every 50 pixels from 280 to 1130; the one at 730 is replaced by the pair
        // at 728 and 732 that divides noise from vibration.
        for (int i = 1; i <= 18; ++i)
            if (i != 10)
                s.line(230 + 50 * i, 450, 230 + 50 * i, bottom);
        s.line(728, 450, 728, bottom);
        s.line(732, 450, 732, bottom);
        auto column = [&](int channel, int k) { return (channel == 0 ? 280 : 730) + 50 * k; };
        for (int k = 0; k < in.choices.sColumns.size(); ++k)
            s.text(column(0, k), 450, 50, 36, levelStatName(in.choices.sColumns[k]), Qt::AlignHCenter);
        for (int k = 0; k < in.choices.vColumns.size(); ++k)
            s.text(column(1, k), 450, 50, 36, levelStatName(in.choices.vColumns[k]), Qt::AlignHCenter);
        for (int d = 0; d < days; ++d) {
            const int y = 486 + 36 * d;
            if (in.choices.selection.first != -1)
                s.text(100, y, 150, 36, entryAt(in.choices.dateTexts, first + d, "日付一覧"),
                       Qt::AlignHCenter);
            for (int k = 0; k < in.choices.sColumns.size(); ++k)
                s.text(column(0, k), y, 50, 36,
                       wholeLevel(
                           dailyRow(dailyMaxima(in, 0), in.choices.sColumns[k]).at(static_cast<size_t>(d))),
                       Qt::AlignHCenter);
            for (int k = 0; k < in.choices.vColumns.size(); ++k)
                s.text(column(1, k), y, 50, 36,
                       wholeLevel(
                           dailyRow(dailyMaxima(in, 1), in.choices.vColumns[k]).at(static_cast<size_t>(d))),
                       Qt::AlignHCenter);
        }
        return;
    }
    if (!in.choices.monthMode()) {
        // Day layout: the headings at 420 and 740 name the selected statistics, above the tables
        // at 450 and 770.
        s.text(120, 420, 600, 25, QStringLiteral("騒音　Ｓ　") + selected(in.choices.sStatText));
        s.text(120, 740, 600, 25, QStringLiteral("振動　Ⅴ　") + selected(in.choices.vStatText));
    }
    drawDayTable(s, 450, levelList(dayLists(in, 0), in.choices.sStat), dayEntries(in, 0, in.choices.sStat),
                 static_cast<int>(levelList(dayLists(in, 0), 0).size()));
    drawDayTable(s, 770, levelList(dayLists(in, 1), in.choices.vStat), dayEntries(in, 1, in.choices.vStat),
                 static_cast<int>(levelList(dayLists(in, 1), 0).size()));
}

namespace {

// The runs above the reference of every day of both channels, a line each; under a day, its
// warning and the events of its raw seconds whose peak is above the reference.
QStringList runLines(const data::Compliance& compliance) {
    QStringList lines;
    auto channel = [&](const QString& name, const QList<data::ChannelDay>& days) {
        for (const data::ChannelDay& d : days) {
            // Each line starts with the channel name and the first cell of the day's compliance
            // row.
            const QString day = name + data::complianceCells(d)[0] + QStringLiteral("　");
            for (const data::Exceedance& r : d.exceedances)
                lines.append(day + minuteOfDayText(r.start) + u'-' + minuteOfDayText(r.end) +
                             QStringLiteral("　%1区間　最大 ").arg(r.entries) + data::levelText(r.peak));
            if (!d.warning.isEmpty())
                lines.append(day + QStringLiteral("※") + d.warning);
            if (!d.rawError.isEmpty())
                lines.append(day + QStringLiteral("※生データを読み込めません（%1）：最大値とイベントは不明")
                                       .arg(d.rawError));
            for (const data::Event& e : d.events)
                if (e.peak > 10 * d.reference)
                    lines.append(day + QStringLiteral("イベント ") + secondOfDayText(e.start) + u'-' +
                                 secondOfDayText(e.end) + QStringLiteral("　最大 ") + data::deciText(e.peak) +
                                 (e.coinciding ? QStringLiteral("　騒音・振動同時") : QString()));
        }
    };
    channel(QStringLiteral("騒音　"), compliance.s);
    channel(QStringLiteral("振動　"), compliance.v);
    return lines;
}

constexpr int RunLineHeight = 24;
constexpr int RunTop = 130;
// The run lines that fit between RunTop and 80 pixels above the page's bottom, at 24 pixels each.
constexpr int RunsPerPage = (PageHeight - RunTop - 80) / RunLineHeight;

} // namespace

namespace {

int runPageCount(const data::Compliance& compliance) {
    const int runs = static_cast<int>(runLines(compliance).size());
    // Rounded up with at least one page: at 40 lines a page, 85 lines need 3 pages, and no lines
    // still give 1 page for the notice that there are none.
    return std::max(1, (runs + RunsPerPage - 1) / RunsPerPage);
}

// A year of the summary at a glance, below the title and the period: the window's picture of it,
// drawn on the page at its own size and centred.
void yearPrintOut(QPainter& p, const data::Compliance& compliance, int year, int pageWidth) {
    const QSize size(1000, 720);
    // save and restore keep the translation from reaching anything drawn after the year.
    p.save();
    p.translate((pageWidth - size.width()) / 2, 130);
    graph::drawYear(p, size, data::yearCalendar(year, compliance));
    p.restore();
}

} // namespace

QStringList complianceRunLines(const data::Compliance& compliance) {
    return runLines(compliance);
}

int compliancePageCount(const data::Compliance& compliance) {
    // One page of tables, the run pages, and one page per year.
    return 1 + runPageCount(compliance) + static_cast<int>(data::complianceYears(compliance).size());
}

void compliancePrintOut(QPainter& p, const data::Compliance& compliance, const QString& periodText, int page,
                        int pageWidth, int pageHeight) {
    Scene s(p);
    s.fillRect(0, 0, pageWidth, pageHeight, White);
    s.fill(Black);
    s.fontSize(30);
    // The tables, the runs' pages, then a page for each year the days fall in.
    const int yearPage = page - 1 - runPageCount(compliance);
    const QList<int> years = data::complianceYears(compliance);
    s.text(pageWidth / 2 - 300, 20, 600, 45,
           page == 0       ? QStringLiteral("―騒音 ・ 振動 集計―")
           : yearPage >= 0 ? QStringLiteral("―年間の判定―")
                           : QStringLiteral("―基準値を超えた区間―"),
           Qt::AlignHCenter);
    s.fontSize(18);
    s.text(100, 80, 900, 25,
           QStringLiteral("測定期間：") + periodText + QStringLiteral("　　時間帯：") +
               data::windowText(compliance.window));
    if (yearPage >= 0) {
        // A page past the last year gets only its title and period.
        if (yearPage < years.size())
            yearPrintOut(p, compliance, years[yearPage], pageWidth);
        return;
    }
    if (page > 0) {
        const QStringList lines = runLines(compliance);
        if (lines.isEmpty()) {
            s.text(100, RunTop, 900, RunLineHeight, QStringLiteral("基準値を超えた区間はありません。"));
            return;
        }
        const int first = (page - 1) * RunsPerPage;
        for (int i = first; i < lines.size() && i < first + RunsPerPage; ++i)
            s.text(100, RunTop + RunLineHeight * (i - first), 1000, RunLineHeight, lines[i]);
        return;
    }
    // The tables' columns, and the warning of each day: the intervals that a maxima method finds
    // above the reference and the method chosen does not.
    static const int widths[] = {180, 70, 70, 120, 90, 90, 90, 90, 100, 90};
    const QStringList headings = data::complianceHeadings() << QStringLiteral("警告");
    auto table = [&](int top, const QString& heading, const QList<data::ChannelDay>& days) {
        s.fontSize(18);
        s.text(100, top, 600, 25, heading);
        const int first = top + 30;
        const int rows = static_cast<int>(days.size()) + 1;
        s.fontSize(14);
        QList<QStringList> cells;
        for (const data::ChannelDay& d : days)
            cells.append(data::complianceCells(d) << data::warningCell(d, QStringLiteral("区間")));
        int x = 100;
        for (int c = 0; c < headings.size(); ++c) {
            s.text(x, first, widths[c], 22, headings[c], Qt::AlignHCenter);
            for (int r = 1; r < rows; ++r)
                s.text(x, first + 22 * r, widths[c], 22, cells[r - 1][c], Qt::AlignHCenter);
            x += widths[c];
        }
        for (int r = 0; r <= rows; ++r)
            s.line(100, first + 22 * r, x, first + 22 * r);
        int at = 100;
        for (int c = 0; c <= headings.size(); ++c) {
            s.line(at, first, at, first + 22 * rows);
            if (c < headings.size())
                at += widths[c];
        }
        // The table returns its bottom, so the vibration table starts 20 pixels below the noise
        // table.
        return first + 22 * rows;
    };
    // The heading names the method where it is not the level itself.
    auto judged = [](data::Method method, int level) {
        // A statistic is named by itself; any other method is named after "判定：".
        return method == data::Method::Statistic
                   ? levelStatName(level)
                   : QStringLiteral("判定：") + data::methodTitle(method, level);
    };
    const int end = table(120,
                          QStringLiteral("騒音　Ｓ　") + judged(compliance.sMethod, compliance.sLevel) +
                              QStringLiteral("　dB(A)"),
                          compliance.s);
    table(end + 20,
          QStringLiteral("振動　Ⅴ　") + judged(compliance.vMethod, compliance.vLevel) +
              QStringLiteral("　dB"),
          compliance.v);
}

void composePage(QPainter& p, const ReportInputs& in, int printMode, DayJoins& joins, int pageWidth,
                 int pageHeight) {
    initDataPrintOut(p, in, pageWidth, pageHeight);
    // FullReport draws the graph and table sections, GraphReport only the graph, TableReport the
    // table-only layout; any other mode leaves just the header.
    if (printMode == FullReport || printMode == GraphReport)
        graphPrintOut(p, in, joins);
    if (printMode == FullReport)
        gridPrintOut(p, in);
    if (printMode == TableReport)
        onlyGridPrintOut(p, in);
}

void composePage(QImage& page, const ReportInputs& in, int printMode, DayJoins& joins) {
    // The painter covers the whole image and ends when it goes out of scope after composing.
    QPainter p(&page);
    composePage(p, in, printMode, joins, page.width(), page.height());
}

} // namespace moravel::report
