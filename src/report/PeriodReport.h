#pragma once
// The construction-period report: what an authority asks to see of a period of one site, on A4
// pages numbered "n / N": a cover with the site, the period, the measurement record and how each
// channel is judged; per month a table of the days of each channel; the days' record; the year at a
// glance; the runs and events of every day above the reference; and what the record lacks.

#include "archive/MeasurementRecord.h"
#include "data/Compliance.h"
#include "report/ReportPdf.h"

#include <QList>
#include <QMap>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace moravel::report {

// The measurement record as the report shows it, every text ready to print.
struct RecordSheet {
    // The site's items in the record's order: the label, and the value with its unit ("1.2 m"),
    // empty where the item has none.
    QList<std::pair<QString, QString>> items;
    // The calibration checks of the period: the headings ("日付", then the items with their units),
    // and per check its day and values.
    QStringList calibrationHeadings;
    QList<QStringList> calibrations;
    // Each day's items: the headings (without the date), and by day (yyyymmdd) the values.
    QStringList dayHeadings;
    QMap<QString, QStringList> days;
    // By day, the weather in short for the month tables: "晴れ 12.5℃".
    QMap<QString, QString> weather;
    // What the record lacks for the period, a sentence each.
    QStringList warnings;
};

// The record as the report of the period from `first` to `last` (yyyymmdd) shows it: the site's
// items, the calibration checks and days of the period, and its warnings for the measured days.
RecordSheet recordSheet(const archive::MeasurementRecord& record, const QString& first, const QString& last,
                        const QStringList& measured);
// The values of the record that a report of the period shows, as its provenance keeps them: a line
// each, "site\t\tITEM\tVALUE", "calibration\tDAY\tITEM\tVALUE", "day\tDAY\tITEM\tVALUE".
QStringList recordProvenance(const archive::MeasurementRecord& record, const QString& first,
                             const QString& last);

struct PeriodReport {
    QString site;
    QString first, last; // yyyymmdd
    // Every calendar day of the period judged with the methods chosen, and the same by Lmax (each
    // day's highest Lmax).
    data::Compliance judged;
    data::Compliance lmax;
    RecordSheet record;
};

// The report of the period from `first` to `last` (yyyymmdd) of a site: the records of its measured
// days judged as `judging` says (its time window, levels and methods) and by Lmax, beside the
// record. Throws DataError where a day cannot be judged.
PeriodReport periodReport(const QString& site, const QString& first, const QString& last,
                          const QList<data::DayRecord>& records, const data::Compliance& judging,
                          const archive::MeasurementRecord& record);

// The options of moravel-cli report --record that make the report of the period judged as `judging`
// says: those its record keeps, and verify makes it again with. The time window takes whole hours.
QList<QStringList> periodOptions(const QString& first, const QString& last, const data::Compliance& judging);

// The shown files of the site's days from `first` to `last` and its settings file, names and hashes
// as the archive keeps them, nothing read. Throws ArchiveError.
QList<Provenance::File> shownPeriodFiles(archive::Archive& archive, const QString& site, const QString& first,
                                         const QString& last);

// How a channel's entries are judged, with the rule of the practice it follows: "統計値（L05）：
// 変動が不規則かつ大幅な騒音（騒音規制法、90%レンジの上端値）".
QString methodRule(data::Method method, int level, bool vibration);

// The report laid out on pages: every page is drawn in the page's coordinates (1191 x 1684 units).
class PeriodPages {
public:
    explicit PeriodPages(const PeriodReport& report);
    int count() const { return static_cast<int>(m_pages.size()); }
    // Draws page `page` (0-based) on a white sheet, with its number "n / N" at its foot.
    void draw(QPainter& p, int page) const;

    // A piece of a page: its height, and what draws it at a top.
    struct Block {
        int height = 0;
        std::function<void(QPainter&, int)> draw;
        bool newPage = false; // begins a page
        int header = -1;      // the table heading repeated above it on a page of its own
    };

private:
    const PeriodReport& m_report;
    std::vector<Block> m_blocks;
    struct Page {
        int header = -1;
        int first = 0, end = 0;
    };
    std::vector<Page> m_pages;
};

} // namespace moravel::report
