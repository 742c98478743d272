/*
 * Turns a site's period into the printed construction-period report. periodReport judges the day
 * records twice, once with the chosen methods and once by Lmax over the same window, levels and
 * period, and joins them with the RecordSheet that recordSheet builds from the measurement record.
 * PeriodPages then lays that report out as a flat list of Blocks, each a fixed height plus a
 * closure that draws it at a given top, and splits the list greedily into pages. draw paints one
 * page from that split. The PeriodReport given to PeriodPages must outlive it, because the year
 * blocks read it through m_report only when they are drawn. periodOptions and shownPeriodFiles
 * give the options and shown files that a provenance keeps.
 */
#include "report/PeriodReport.h"

#include "archive/Archive.h"
#include "common/DateText.h"
#include "common/LevelStat.h"
#include "data/YearCalendar.h"
#include "graph/YearPicture.h"
#include "platform/Fonts.h"
#include "report/ReportPage.h"
#include "report/Scene.h"

#include <QDate>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace moravel::report {

namespace {

using Block = PeriodPages::Block;

// Content runs between a margin of Left on each side. Content also runs from Top down to Bottom,
// which stays clear of the page number drawn at PageHeight - 70.
constexpr int Left = 90;
constexpr int Width = PageWidth - 2 * Left;
constexpr int Top = 60;
constexpr int Bottom = PageHeight - 100;
// An opaque light grey fill, used behind heading rows and total rows.
const QColor HeadingShade(0xFFE8E8E8u);

// The rectangle is made very tall so that the measured height of the wrapped text is never cut off
// by it.
int wrappedHeight(const QString& text, int width, int pixels) {
    QFont f = platform::uiFont();
    f.setPixelSize(pixels);
    return QFontMetrics(f).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
}

// The height is taken from the caller and not measured. This suits only text that is known to fit
// on one line.
Block textBlock(const QString& text, int pixels, int height, Qt::Alignment alignment = Qt::AlignLeft) {
    return {height, [=](QPainter& p, int y) {
                Scene s(p);
                s.fontSize(pixels);
                s.text(Left, y, Width, height, text, alignment);
            }};
}

// A paragraph that wraps: as high as its lines.
Block paragraph(const QString& text, int pixels) {
    // The height is the larger of one line plus padding and the measured wrapped height plus 8.
    // For example, at 17 pixels the floor is 29, and text that wraps to 60 gives 68. It is
    // measured at Width - 20 to match the indent it is drawn with.
    const int height = std::max(pixels + 12, wrappedHeight(text, Width - 20, pixels) + 8);
    return {height, [=](QPainter& p, int y) {
                Scene s(p);
                s.fontSize(pixels);
                s.text(Left + 20, y, Width - 20, height, text);
            }};
}

// The height is fixed at 56: 22-pixel text in a 36-high box starting 6 below the top, with a rule
// at 44. newPage forces the heading to the top of a new page.
Block sectionHeading(const QString& text, bool newPage = false) {
    Block b{56, [=](QPainter& p, int y) {
                Scene s(p);
                s.fontSize(22);
                s.text(Left, y + 6, Width, 36, text);
                s.line(Left, y + 44, Left + Width - 1, y + 44);
            }};
    b.newPage = newPage;
    return b;
}

// A row of a table: its cells in columns of the widths, ruled; a heading row shaded. A row is as high
// as its highest cell's text where that wraps.
Block tableRow(const QList<int>& widths, const QStringList& cells, int pixels, int minimum, bool heading,
               const QList<Qt::Alignment>& alignments = {}) {
    // Each cell is measured at its column width less 8, matching the 4-unit inset on each side
    // when drawn. Cells beyond the widths are ignored, and a row missing cells draws them empty
    // through cells.value.
    int height = minimum;
    for (int c = 0; c < cells.size() && c < widths.size(); ++c)
        height = std::max(height, wrappedHeight(cells[c], widths[c] - 8, pixels) + 6);
    return {height, [=](QPainter& p, int y) {
                Scene s(p);
                // right is the table's right edge: Left plus the sum of the column widths.
                int right = Left;
                for (int w : widths)
                    right += w;
                if (heading)
                    s.fillRect(Left, y, right, y + height, HeadingShade);
                s.fontSize(pixels);
                int x = Left;
                for (int c = 0; c < widths.size(); ++c) {
                    // Columns without a given alignment are centred.
                    const Qt::Alignment a = c < alignments.size() ? alignments[c] : Qt::AlignHCenter;
                    s.text(x + 4, y, widths[c] - 8, height, cells.value(c), a);
                    x += widths[c];
                }
                s.line(Left, y, right - 1, y);
                s.line(Left, y + height, right - 1, y + height);
                x = Left;
                // This draws one vertical rule per column boundary, widths.size() + 1 in all. The
                // last rule is clamped to right - 1 so it ends where the horizontal rules end.
                for (int c = 0; c <= widths.size(); ++c) {
                    s.line(std::min(x, right - 1), y, std::min(x, right - 1), y + height);
                    if (c < widths.size())
                        x += widths[c];
                }
            }};
}

QString countText(int n) {
    return QString::number(n);
}

// The ratio is rounded to one decimal: 143 of 144 gives 1000*143/144 = 993.06, which rounds to 993
// and shows as 99.3%. No entries gives a dash instead of dividing by zero.
QString percentText(int valid, int entries) {
    if (entries <= 0)
        return QStringLiteral("－");
    return QString::number(std::round(1000.0 * valid / entries) / 10.0, 'f', 1) + u'%';
}

// The cells of a channel's day in the month table: date, construction day, reference, coverage,
// judged value, Lmax, exceeded entries by the method chosen, by Lmax, by the mean of the maxima and
// (noise) by the 90 % range of the maxima, then the weather.
QStringList dayCells(const data::ChannelDay& d, const data::ChannelDay& lmax, bool vibration,
                     const QString& weather) {
    // Each branch yields 11 cells for noise and 10 for vibration, matching sWidths/vWidths and the
    // headings. An unrecorded day shows only its date, its coverage with 0 valid entries, and its
    // weather.
    const QString none = QStringLiteral("－");
    const QString unknown = QStringLiteral("不明");
    QStringList cells{data::complianceCells(d)[0]};
    if (!d.recorded) {
        cells << none << none << percentText(0, d.entries) << none << none << none << none << none;
        if (!vibration)
            cells << none;
        return cells << weather;
    }
    // When the day's value is not known by the chosen method, the judged value and its exceeded
    // count show "不明" rather than a number. The Lmax counts are still shown.
    const bool known = d.knownByMethod();
    cells << (d.constructionDay ? QStringLiteral("○") : none) << QString::number(d.reference)
          << percentText(d.valid, d.entries)
          << (!known  ? unknown
              : d.max ? data::levelText(*d.max)
                      : none)
          << (lmax.max ? data::levelText(*lmax.max) : none)
          << (known ? countText(d.exceededEntries) : unknown) << countText(d.lmaxExceeded)
          << (d.maximaMeanExceeded   ? countText(*d.maximaMeanExceeded)
              : d.rawError.isEmpty() ? none
                                     : unknown);
    // As with the mean, the 90 % count shows a dash when there is no raw error and "不明" when
    // rawError holds one.
    if (!vibration)
        cells << (d.maxima90Exceeded     ? countText(*d.maxima90Exceeded)
                  : d.rawError.isEmpty() ? none
                                         : unknown);
    return cells << weather;
}

// The month's totals: measured days and construction days, the coverage of all its entries, the
// highest judged value and Lmax, and the sums of the exceeded entries.
QStringList totalCells(const QList<const data::ChannelDay*>& days, const QList<const data::ChannelDay*>& lmax,
                       bool vibration) {
    // entries is summed over every day, recorded or not, so the coverage counts the whole period.
    // The other totals use only recorded days. The exceeded sums, the exceeded-day count and the
    // highest judged value use only days known by the method. `lmax` must run parallel to `days`,
    // index for index.
    int construction = 0, valid = 0, entries = 0, exceeded = 0, byLmax = 0, exceededDays = 0;
    std::optional<int> byMean, by90;
    std::optional<double> highest, highestLmax;
    for (int i = 0; i < days.size(); ++i) {
        const data::ChannelDay& d = *days[i];
        entries += d.entries;
        if (!d.recorded)
            continue;
        construction += d.constructionDay ? 1 : 0;
        valid += d.valid;
        if (d.knownByMethod()) {
            exceeded += d.exceededEntries;
            exceededDays += d.exceededEntries > 0 ? 1 : 0;
            if (d.max && (!highest || *d.max > *highest))
                highest = d.max;
        }
        byLmax += d.lmaxExceeded;
        // byMean and by90 stay empty, shown as a dash, unless at least one day has a value.
        if (d.maximaMeanExceeded)
            byMean = byMean.value_or(0) + *d.maximaMeanExceeded;
        if (d.maxima90Exceeded)
            by90 = by90.value_or(0) + *d.maxima90Exceeded;
        if (lmax[i]->max && (!highestLmax || *lmax[i]->max > *highestLmax))
            highestLmax = lmax[i]->max;
    }
    const QString none = QStringLiteral("－");
    // The reference cell and the weather cell are left blank, since references differ from day to
    // day. The first cell counts the days with any exceeded entry.
    QStringList cells{QStringLiteral("計（超過 %1日）").arg(exceededDays),
                      QStringLiteral("%1日").arg(construction),
                      QString(),
                      percentText(valid, entries),
                      highest ? data::levelText(*highest) : none,
                      highestLmax ? data::levelText(*highestLmax) : none,
                      countText(exceeded),
                      countText(byLmax),
                      byMean ? countText(*byMean) : none};
    if (!vibration)
        cells << (by90 ? countText(*by90) : none);
    return cells << QString();
}

// The title names the channel, the method and level it is judged by, and the unit: dB for
// vibration and dB(A) for noise.
QString channelHeading(bool vibration, const data::Compliance& judged) {
    const data::Method method = vibration ? judged.vMethod : judged.sMethod;
    const int level = vibration ? judged.vLevel : judged.sLevel;
    return (vibration ? QStringLiteral("振動　Ⅴ　") : QStringLiteral("騒音　Ｓ　")) +
           QStringLiteral("判定：") + data::methodTitle(method, level) +
           (vibration ? QStringLiteral("　dB") : QStringLiteral("　dB(A)"));
}

} // namespace

// Statistic at L05 for noise or L10 for vibration gets the legal description of that practice. Any
// other level is called a chosen statistic, with the level the law uses. Lmax, and any value the
// switch does not return for, falls through to the comparison text.
QString methodRule(data::Method method, int level, bool vibration) {
    const QString title = data::methodTitle(method, level);
    switch (method) {
    case data::Method::Statistic:
        if (!vibration && level == L05)
            return title + QStringLiteral("：変動が不規則かつ大幅な騒音（騒音規制法、90%レンジの上端値）");
        if (vibration && level == L10)
            return title + QStringLiteral("：不規則かつ大幅に変動する振動（振動規制法、80%レンジの上端値）");
        return title + (vibration ? QStringLiteral("：選ばれた統計値（振動規制法の判定はL10）")
                                  : QStringLiteral("：選ばれた統計値（騒音規制法の判定はL05）"));
    case data::Method::MaximaMean:
        return title +
               (vibration ? QStringLiteral("：周期的または間欠的な振動（振動規制法、変動ごとの最大値の平均）")
                          : QStringLiteral(
                                "：最大値がおおむね一定の間欠騒音（騒音規制法、変動ごとの最大値の平均）"));
    case data::Method::Maxima90:
        return title + QStringLiteral("：最大値が変動する間欠騒音（騒音規制法、最大値の90%レンジの上端値）");
    case data::Method::Lmax:
        break;
    }
    return title + QStringLiteral("：各区間の最大値（規制の判定方法ではなく、比べるための値）");
}

// measured counts the recorded days of the noise channel. judged.s holds every calendar day of the
// period.
PeriodPages::PeriodPages(const PeriodReport& r) : m_report(r) {
    const data::Compliance& judged = r.judged;
    int measured = 0;
    for (const data::ChannelDay& d : judged.s)
        measured += d.recorded ? 1 : 0;

    // The cover.
    m_blocks.push_back(textBlock(QStringLiteral("騒音・振動　期間報告書"), 34, 90, Qt::AlignHCenter));
    m_blocks.push_back(textBlock(QStringLiteral("現場：") + r.site, 20, 36));
    m_blocks.push_back(textBlock(QStringLiteral("測定期間：%1～%2（%3日、うち測定日 %4日）")
                                     .arg(archive::recordDateText(r.first), archive::recordDateText(r.last))
                                     .arg(judged.s.size())
                                     .arg(measured),
                                 20, 36));
    m_blocks.push_back(textBlock(QStringLiteral("時間帯：") + data::windowText(judged.window), 20, 36));
    m_blocks.push_back(sectionHeading(QStringLiteral("測定記録")));
    // The site items form a two-column table, both columns left aligned. An empty value prints as
    // a dash.
    const QList<int> itemWidths{330, Width - 330};
    const QList<Qt::Alignment> left{Qt::AlignLeft, Qt::AlignLeft};
    for (const auto& [label, value] : r.record.items)
        m_blocks.push_back(tableRow(itemWidths, {label, value.isEmpty() ? QStringLiteral("－") : value}, 17,
                                    32, false, left));
    m_blocks.push_back(sectionHeading(QStringLiteral("校正確認")));
    if (r.record.calibrations.isEmpty()) {
        m_blocks.push_back(paragraph(QStringLiteral("期間内の校正確認はありません。"), 17));
    } else {
        // The date column takes 200 and the other headings split the rest equally. max(1, rest)
        // keeps the division valid when only the date heading exists. Integer division can leave a
        // few units unused: 811 over 3 gives 270 each, with 1 left over.
        QList<int> widths{200};
        const int rest = static_cast<int>(r.record.calibrationHeadings.size()) - 1;
        for (int c = 0; c < rest; ++c)
            widths.append((Width - 200) / std::max(1, rest));
        // The heading's index is taken before it is pushed, so each check row can name it. Paging
        // repeats that heading above a row that starts a new page.
        const int header = static_cast<int>(m_blocks.size());
        m_blocks.push_back(tableRow(widths, r.record.calibrationHeadings, 16, 30, true));
        for (const QStringList& check : r.record.calibrations) {
            m_blocks.push_back(tableRow(widths, check, 16, 30, false));
            m_blocks.back().header = header;
        }
    }
    m_blocks.push_back(sectionHeading(QStringLiteral("判定方法")));
    m_blocks.push_back(
        paragraph(QStringLiteral("騒音　Ｓ　") + methodRule(judged.sMethod, judged.sLevel, false), 17));
    m_blocks.push_back(
        paragraph(QStringLiteral("振動　Ⅴ　") + methodRule(judged.vMethod, judged.vLevel, true), 17));
    m_blocks.push_back(
        paragraph(QStringLiteral("時間帯の10分間ごとの判定値がその日の日ファイルの基準値を超えた区間を"
                                 "超過として数えます。"),
                  17));
    m_blocks.push_back(sectionHeading(QStringLiteral("測定記録の警告")));
    if (r.record.warnings.isEmpty())
        m_blocks.push_back(paragraph(QStringLiteral("警告はありません。"), 17));
    for (const QString& w : r.record.warnings)
        m_blocks.push_back(paragraph(QStringLiteral("※") + w, 17));

    // Per month, a table of each channel's days.
    const QList<int> sWidths{160, 60, 60, 85, 75, 75, 85, 85, 85, 85, Width - 855};
    const QList<int> vWidths{160, 60, 60, 85, 75, 75, 85, 85, 85, Width - 770};
    QStringList sHeadings{
        QStringLiteral("日付"),       QStringLiteral("施工日"),     QStringLiteral("基準値"),
        QStringLiteral("有効率"),     QStringLiteral("判定値"),     QStringLiteral("Lmax"),
        QStringLiteral("超過(判定)"), QStringLiteral("超過(Lmax)"), QStringLiteral("超過(平均)"),
        QStringLiteral("超過(90%)"),  QStringLiteral("天気")};
    QStringList vHeadings = sHeadings;
    // This removes the "超過(90%)" heading, because vibration rows have no 90 % cell.
    vHeadings.removeAt(9);
    // Days are grouped into runs of the same yyyymm stem prefix, so this relies on judged.s being
    // in date order. For example, "202403" gives the heading "2024年3月", since toInt drops the
    // leading zero. Each month starts a new page.
    for (int i = 0; i < judged.s.size();) {
        const QString month = judged.s[i].stem.left(6);
        int end = i;
        while (end < judged.s.size() && judged.s[end].stem.left(6) == month)
            ++end;
        m_blocks.push_back(
            sectionHeading(QStringLiteral("%1年%2月").arg(month.left(4)).arg(month.mid(4).toInt()), true));
        for (const bool vibration : {false, true}) {
            // judged.v and both Lmax lists are indexed with the same k as judged.s, so all four
            // must hold the same days in the same order.
            const QList<data::ChannelDay>& days = vibration ? judged.v : judged.s;
            const QList<data::ChannelDay>& lmax = vibration ? r.lmax.v : r.lmax.s;
            const QList<int>& widths = vibration ? vWidths : sWidths;
            m_blocks.push_back(textBlock(channelHeading(vibration, judged), 17, 36));
            const int header = static_cast<int>(m_blocks.size());
            m_blocks.push_back(tableRow(widths, vibration ? vHeadings : sHeadings, 13, 24, true));
            QList<const data::ChannelDay*> of, ofLmax;
            for (int k = i; k < end; ++k) {
                of.append(&days[k]);
                ofLmax.append(&lmax[k]);
                m_blocks.push_back(tableRow(
                    widths, dayCells(days[k], lmax[k], vibration, r.record.weather.value(days[k].stem)), 13,
                    21, false));
                m_blocks.back().header = header;
            }
            // The totals row is shaded like a heading and also carries the header index, so it
            // repeats the heading if it lands at the top of a page.
            m_blocks.push_back(tableRow(widths, totalCells(of, ofLmax, vibration), 13, 24, true));
            m_blocks.back().header = header;
            // This is an empty 12-high spacer between the noise and vibration tables.
            m_blocks.push_back({12, [](QPainter&, int) {}});
        }
        i = end;
    }
    m_blocks.push_back(
        paragraph(QStringLiteral("判定値はその日の判定値の最大、Lmaxはその日の最大値。超過の数は10分間の"
                                 "区間の数：判定は選んだ判定方法、平均は変動ごとの最大値の平均、90%は"
                                 "最大値の90%レンジの上端値による（生データのない日は「－」）。"),
                  14));

    // Each day's record.
    m_blocks.push_back(sectionHeading(QStringLiteral("日々の測定記録"), true));
    bool anyDay = false;
    {
        // The seven fixed columns take 615, and the rest is split 60/40 between the last two
        // columns, both left aligned. For example, 396 left over gives 396*6/10 = 237 and 159, so
        // the split always sums exactly.
        QList<int> widths{150, 90, 70, 75, 75, 70, 85};
        int used = 0;
        for (int w : widths)
            used += w;
        widths << (Width - used) * 6 / 10 << (Width - used) - (Width - used) * 6 / 10;
        const int header = static_cast<int>(m_blocks.size());
        m_blocks.push_back(
            tableRow(widths, QStringList{QStringLiteral("日付")} + r.record.dayHeadings, 14, 26, true));
        QList<Qt::Alignment> alignments(widths.size(), Qt::AlignHCenter);
        alignments[7] = alignments[8] = Qt::AlignLeft;
        // Walking judged.s keeps the rows in calendar order and limits them to days of the period
        // that have a record.
        for (const data::ChannelDay& d : judged.s) {
            if (!r.record.days.contains(d.stem))
                continue;
            anyDay = true;
            m_blocks.push_back(tableRow(widths,
                                        QStringList{data::complianceCells(d)[0]} + r.record.days[d.stem], 14,
                                        24, false, alignments));
            m_blocks.back().header = header;
        }
        // Without any day row, the heading row is the last block pushed, so pop_back removes
        // exactly it. The note replaces it under the section heading.
        if (!anyDay) {
            m_blocks.pop_back();
            m_blocks.push_back(paragraph(QStringLiteral("期間内の日々の記録はありません。"), 17));
        }
    }

    // The year at a glance, a page for each year.
    for (const int year : data::complianceYears(judged)) {
        m_blocks.push_back(sectionHeading(QStringLiteral("年間の判定　%1年").arg(year), true));
        // The picture is 1000 x 720, centred across the page inside a 740-high block. save/restore
        // undoes the translate, so the blocks drawn after it are not shifted. It captures `this`
        // and reads m_report.judged when drawn.
        m_blocks.push_back({740, [this, year](QPainter& p, int y) {
                                const QSize size(1000, 720);
                                p.save();
                                p.translate((PageWidth - size.width()) / 2, y);
                                graph::drawYear(p, size, data::yearCalendar(year, m_report.judged));
                                p.restore();
                            }});
    }

    // The runs and events that exceeded.
    m_blocks.push_back(sectionHeading(QStringLiteral("基準値を超えた区間とイベント"), true));
    // Only an exceeded day's events: they are what caused it.
    data::Compliance exceeded = judged;
    // Changing the copy leaves `judged` as the tables showed it. Days with no exceeded entries
    // lose their events, so the run lines list only the events of exceeded days.
    for (QList<data::ChannelDay>* days : {&exceeded.s, &exceeded.v})
        for (data::ChannelDay& d : *days)
            if (d.exceededEntries == 0)
                d.events.clear();
    const QStringList runs = complianceRunLines(exceeded);
    if (runs.isEmpty())
        m_blocks.push_back(paragraph(QStringLiteral("基準値を超えた区間はありません。"), 17));
    for (const QString& line : runs)
        m_blocks.push_back(textBlock(line, 15, 24));

    // Paged: a block that does not fit begins the next page, with its table's heading above it.
    Page page;
    // This is greedy paging: y tracks where the next block would start. A block breaks the page
    // when it is marked newPage or would pass Bottom. It never breaks when it is already the
    // page's first block, so an oversized block is still placed and no page is left empty.
    int y = Top;
    for (int i = 0; i < static_cast<int>(m_blocks.size()); ++i) {
        const Block& b = m_blocks[static_cast<size_t>(i)];
        const bool full = y + b.height > Bottom;
        if (i > page.first && (b.newPage || full)) {
            page.end = i;
            m_pages.push_back(page);
            page = Page{};
            page.first = i;
            y = Top;
            // The table heading is repeated only when the break comes from overflow, and its
            // height is reserved. With Top 60 and a 24-high heading, the first row on the new page
            // starts at 84.
            if (!b.newPage && b.header >= 0) {
                page.header = b.header;
                y += m_blocks[static_cast<size_t>(b.header)].height;
            }
        }
        y += b.height;
    }
    // The last page is always closed, so count() is at least 1 even with no blocks.
    page.end = static_cast<int>(m_blocks.size());
    m_pages.push_back(page);
}

void PeriodPages::draw(QPainter& p, int index) const {
    // at() throws std::out_of_range for an index outside 0..count()-1.
    const Page& page = m_pages.at(static_cast<size_t>(index));
    {
        Scene s(p);
        s.fillRect(0, 0, PageWidth, PageHeight, QColor(0xFFFFFFFFu));
        s.fontSize(16);
        s.text(0, PageHeight - 70, PageWidth, 30, QStringLiteral("%1 / %2").arg(index + 1).arg(count()),
               Qt::AlignHCenter);
    }
    int y = Top;
    // The repeated heading is drawn at Top, taking the height the paging reserved for it.
    if (page.header >= 0) {
        const Block& h = m_blocks[static_cast<size_t>(page.header)];
        h.draw(p, y);
        y += h.height;
    }
    for (int i = page.first; i < page.end; ++i) {
        const Block& b = m_blocks[static_cast<size_t>(i)];
        b.draw(p, y);
        y += b.height;
    }
}

} // namespace moravel::report

namespace moravel::report {

namespace {

// The label gets its unit in parentheses, as in "label(unit)". An item without a unit gets no
// parentheses.
QString labelWithUnit(const archive::RecordItem& item) {
    const QString unit = QString::fromUtf8(item.unit);
    return QString::fromUtf8(item.label) + (unit.isEmpty() ? QString() : u'(' + unit + u')');
}

// An empty value stays empty, so the caller can show a dash. Date items are formatted with
// recordDateText. Other values get a space and their unit, as in "1.2 m".
QString valueWithUnit(const archive::RecordItem& item, const QString& value) {
    if (value.isEmpty())
        return value;
    if (item.kind == archive::RecordKind::Date)
        return archive::recordDateText(value);
    const QString unit = QString::fromUtf8(item.unit);
    return unit.isEmpty() ? value : value + u' ' + unit;
}

// Comparing the fixed-width yyyymmdd strings as text orders them as dates. The range is inclusive:
// "20240315" lies within "20240301" to "20240331".
bool within(const QString& day, const QString& first, const QString& last) {
    return day >= first && day <= last;
}

} // namespace

RecordSheet recordSheet(const archive::MeasurementRecord& record, const QString& first, const QString& last,
                        const QStringList& measured) {
    using archive::RecordPart;
    RecordSheet sheet;
    // Every site item is listed, even without a value, so the cover table always has the same
    // rows.
    for (const archive::RecordItem& item : archive::recordItems(RecordPart::Site))
        sheet.items.append({QString::fromUtf8(item.label),
                            valueWithUnit(item, record.site.value(QString::fromLatin1(item.key)))});
    const QList<archive::RecordItem> checkItems = archive::recordItems(RecordPart::Calibration);
    sheet.calibrationHeadings.append(QStringLiteral("日付"));
    for (const archive::RecordItem& item : checkItems)
        sheet.calibrationHeadings.append(labelWithUnit(item));
    for (auto it = record.calibrations.cbegin(); it != record.calibrations.cend(); ++it) {
        if (!within(it.key(), first, last))
            continue;
        QStringList row{archive::recordDateText(it.key())};
        for (const archive::RecordItem& item : checkItems) {
            const QString value = it.value().value(QString::fromLatin1(item.key));
            row.append(value.isEmpty() ? QStringLiteral("－") : value);
        }
        sheet.calibrations.append(row);
    }
    const QList<archive::RecordItem> dayItems = archive::recordItems(RecordPart::Day);
    for (const archive::RecordItem& item : dayItems)
        sheet.dayHeadings.append(labelWithUnit(item));
    // Days outside the period, or with no values at all, get neither a row nor weather.
    for (auto it = record.days.cbegin(); it != record.days.cend(); ++it) {
        if (!within(it.key(), first, last) || it.value().isEmpty())
            continue;
        QStringList row;
        for (const archive::RecordItem& item : dayItems)
            row.append(it.value().value(QString::fromLatin1(item.key)));
        sheet.days.insert(it.key(), row);
        const QString weather = it.value().value(QStringLiteral("weather"));
        const QString temperature = it.value().value(QStringLiteral("temperature"));
        // The result is trimmed so that a missing part leaves no stray space. Weather alone gives
        // "晴れ", a temperature alone gives "12.5℃", and neither gives an empty text.
        sheet.weather.insert(
            it.key(),
            (weather + u' ' + (temperature.isEmpty() ? QString() : temperature + QStringLiteral("℃")))
                .trimmed());
    }
    // An empty record yields no warnings at all.
    if (!record.isEmpty())
        sheet.warnings =
            archive::recordWarningTexts(archive::recordWarnings(record, first, last, measured), first, last);
    return sheet;
}

// Only keys present in the record are written. Site lines leave the day field empty, which is why
// they have a double tab. Calibration lines come before day lines.
QStringList recordProvenance(const archive::MeasurementRecord& record, const QString& first,
                             const QString& last) {
    using archive::RecordPart;
    QStringList lines;
    for (const archive::RecordItem& item : archive::recordItems(RecordPart::Site)) {
        const QString key = QString::fromLatin1(item.key);
        if (record.site.contains(key))
            lines.append(QStringLiteral("site\t\t") + key + u'\t' + record.site[key]);
    }
    for (const auto& [part, days] :
         {std::pair{RecordPart::Calibration, &record.calibrations}, std::pair{RecordPart::Day, &record.days}})
        for (auto it = days->cbegin(); it != days->cend(); ++it) {
            if (!within(it.key(), first, last))
                continue;
            for (const archive::RecordItem& item : archive::recordItems(part)) {
                const QString key = QString::fromLatin1(item.key);
                if (it.value().contains(key))
                    lines.append((part == RecordPart::Day ? QStringLiteral("day\t")
                                                          : QStringLiteral("calibration\t")) +
                                 it.key() + u'\t' + key + u'\t' + it.value()[key]);
            }
        }
    return lines;
}

PeriodReport periodReport(const QString& site, const QString& first, const QString& last,
                          const QList<data::DayRecord>& records, const data::Compliance& judging,
                          const archive::MeasurementRecord& record) {
    PeriodReport r;
    r.site = site;
    r.first = first;
    r.last = last;
    // Both judgements use the same records, window, levels and period, so their day lists line up
    // index for index, as dayCells and totalCells rely on.
    r.judged = data::complianceOf(records, judging.window, judging.sLevel, judging.vLevel, first, last,
                                  judging.sMethod, judging.vMethod);
    r.lmax = data::complianceOf(records, judging.window, judging.sLevel, judging.vLevel, first, last,
                                data::Method::Lmax, data::Method::Lmax);
    // The stems of the records given are passed as the measured days for the record warnings.
    QStringList measured;
    for (const data::DayRecord& day : records)
        measured.append(day.stem);
    r.record = recordSheet(record, first, last, measured);
    return r;
}

QList<QStringList> periodOptions(const QString& first, const QString& last, const data::Compliance& judging) {
    QList<QStringList> options{{QStringLiteral("--record")}, {QStringLiteral("--period"), first, last}};
    // --from/--to are written only when the window's start and stop differ.
    if (judging.window.start != judging.window.stop)
        options << QStringList{QStringLiteral("--from"), minuteOfDayText(judging.window.start)}
                << QStringList{QStringLiteral("--to"), minuteOfDayText(judging.window.stop)};
    options << QStringList{QStringLiteral("--noise-level"), levelStatName(judging.sLevel)}
            << QStringList{QStringLiteral("--vibration-level"), levelStatName(judging.vLevel)}
            << QStringList{QStringLiteral("--noise-method"), data::methodName(judging.sMethod)}
            << QStringList{QStringLiteral("--vibration-method"), data::methodName(judging.vMethod)};
    return options;
}

QList<Provenance::File> shownPeriodFiles(archive::Archive& archive, const QString& site, const QString& first,
                                         const QString& last) {
    QList<Provenance::File> files;
    for (const archive::Archive::ShownFile& f : archive.shownFiles(site, first, last))
        files.append({f.name, f.sha256});
    return files;
}

} // namespace moravel::report
