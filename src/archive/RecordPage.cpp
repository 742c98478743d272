/*
 * Shows one site's measurement record in a form and turns the user's edits back into record
 * changes. Show fills the site fields, the calibration table and one day's fields from a
 * MeasurementRecord, and writes the warnings for the measured days. It also keeps the site, the
 * day and the record, so Changes can compare every field with the value that stands. Changes
 * returns only the differences, validated by recordChangeProblem, and Dirty is built on it. Clear
 * empties and disables the form until the next Show. The buttons only emit signals, so whoever
 * listens does the saving, history and CSV work.
 */
#include "archive/RecordPage.h"

#include "widgets/Widgets.h"

#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace moravel::archive {

namespace {

using widgets::make;
using widgets::makeButton;
using widgets::makeLabel;

// The unit follows the label in full-width parentheses: a label "X" with unit "hPa" shows as
// "X（hPa）", and an empty unit leaves the label alone.
QString labelOf(const RecordItem& item) {
    const QString unit = QString::fromUtf8(item.unit);
    return QString::fromUtf8(item.label) + (unit.isEmpty() ? QString() : QStringLiteral("（%1）").arg(unit));
}

// A date as typed: yyyy/mm/dd, yyyy-mm-dd or yyyymmdd, as yyyymmdd; empty where it is no date.
QString typedDay(const QString& text) {
    // The formats are tried in order and the first valid date wins. M and d take one or two
    // digits, so "2024/4/3" gives "20240403". An impossible date such as 2024/02/30 fails every
    // format and gives an empty result.
    for (const char* format : {"yyyy/M/d", "yyyy-M-d", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(text, QLatin1String(format));
        if (d.isValid())
            return d.toString(QStringLiteral("yyyyMMdd"));
    }
    return {};
}

// A value as the form shows it: a date as yyyy/mm/dd.
QString shown(const RecordItem& item, const QString& value) {
    // Only dates are reformatted, from the stored yyyymmdd; every other kind is shown exactly as
    // kept.
    return item.kind == RecordKind::Date ? recordDateText(value) : value;
}

// A value as typed, as the record keeps it: a date as yyyymmdd where it is one.
QString kept(const RecordItem& item, const QString& typed) {
    // An empty field stays empty, which clears the value. A date that cannot be read is returned
    // as typed rather than dropped, so the check in Changes reports it.
    if (item.kind != RecordKind::Date || typed.isEmpty())
        return typed;
    const QString day = typedDay(typed);
    return day.isEmpty() ? typed : day;
}

// Counts the date column plus the calibration items. The column count, the widths and new rows use
// it, so it must stay one more than recordItems(RecordPart::Calibration).size().
const int CheckColumns = 4; // the date, then the check's items

} // namespace

RecordPage::RecordPage(QWidget* parent) : QWidget(parent) {
    LbSite = makeLabel(this, "LbSite", QString(), QRect(8, 6, 980, 24), 14);
    makeLabel(this, "LbInstrument", QStringLiteral("測定器・測定位置"), QRect(8, 36, 460, 22), 14);
    // A column of an item's label and its field, a row each.
    auto items = [this](RecordPart part, int x, int labelWidth, int editX, int editWidth, int top,
                        QMap<QString, QLineEdit*>& edits) {
        // Each field is stored in `edits` under its item's key, where Show and Changes look it up.
        // Rows sit 30 px apart from `top`.
        const QList<RecordItem> of = recordItems(part);
        for (int i = 0; i < of.size(); ++i) {
            const QString key = QString::fromLatin1(of[i].key);
            makeLabel(this, part == RecordPart::Site ? "LbSiteItem" : "LbDayItem", labelOf(of[i]),
                      QRect(x, top + 30 * i, labelWidth, 26), 13);
            QLineEdit* edit = make<QLineEdit>(this, "EdItem", QRect(editX, top + 30 * i, editWidth, 26));
            edit->setObjectName(QStringLiteral("Ed_") + key);
            widgets::setPixelFont(edit, 13);
            if (of[i].kind == RecordKind::Date)
                edit->setPlaceholderText(QStringLiteral("yyyy/mm/dd"));
            edits.insert(key, edit);
        }
    };
    items(RecordPart::Site, 8, 190, 200, 270, 62, SiteEdits);
    makeLabel(this, "LbCalibrations", QStringLiteral("校正確認"), QRect(490, 36, 300, 22), 14);
    BtAddCalibration =
        makeButton(this, "BtAddCalibration", QStringLiteral("行を追加"), QRect(880, 33, 100, 26), 13);
    SgCalibrations = make<QTableWidget>(this, "SgCalibrations", QRect(490, 62, 490, 130));
    widgets::setPixelFont(SgCalibrations, 13);
    SgCalibrations->setColumnCount(CheckColumns);
    QStringList headings{QStringLiteral("日付")};
    for (const RecordItem& item : recordItems(RecordPart::Calibration))
        headings.append(labelOf(item));
    SgCalibrations->setHorizontalHeaderLabels(headings);
    SgCalibrations->verticalHeader()->setVisible(false);
    SgCalibrations->verticalHeader()->setDefaultSectionSize(24);
    for (int c = 0; c < CheckColumns; ++c)
        SgCalibrations->setColumnWidth(c, c == 0 ? 112 : 118);
    LbDay = makeLabel(this, "LbDay", QString(), QRect(490, 200, 490, 22), 14);
    items(RecordPart::Day, 490, 110, 600, 380, 226, DayEdits);
    LbWarnings =
        makeLabel(this, "LbWarnings", QString(), QRect(8, 470, 760, 60), 13, Qt::AlignLeft | Qt::AlignTop);
    LbWarnings->setWordWrap(true);
    LbWarnings->setStyleSheet(QStringLiteral("color: #ffb74d;"));
    BtCsvSave = makeButton(this, "BtCsvSave", QStringLiteral("CSV保存"), QRect(570, 498, 95, 30), 14);
    BtCsvRead = makeButton(this, "BtCsvRead", QStringLiteral("CSV読込"), QRect(675, 498, 95, 30), 14);
    BtHistory = makeButton(this, "BtHistory", QStringLiteral("履歴"), QRect(780, 498, 95, 30), 14);
    BtSave = makeButton(this, "BtSave", QStringLiteral("保存"), QRect(885, 498, 95, 30), 14);
    // Every column of the new row gets an item, so editing and reading find one, and editing
    // starts in the date cell.
    connect(BtAddCalibration, &QPushButton::clicked, this, [this] {
        const int row = SgCalibrations->rowCount();
        SgCalibrations->insertRow(row);
        for (int c = 0; c < CheckColumns; ++c)
            SgCalibrations->setItem(row, c, new QTableWidgetItem);
        SgCalibrations->setCurrentCell(row, 0);
        SgCalibrations->editItem(SgCalibrations->item(row, 0));
    });
    connect(BtSave, &QPushButton::clicked, this, [this] { emit saveWanted(); });
    connect(BtHistory, &QPushButton::clicked, this, [this] { emit historyWanted(); });
    connect(BtCsvSave, &QPushButton::clicked, this, [this] { emit csvSaveWanted(); });
    connect(BtCsvRead, &QPushButton::clicked, this, [this] { emit csvReadWanted(); });
    // The page starts cleared and disabled; Show enables it.
    Clear(QString());
}

void RecordPage::setFormEnabled(bool enabled) {
    for (QLineEdit* e : SiteEdits)
        e->setEnabled(enabled);
    // With no day chosen the day's fields stay disabled, because Changes ignores them then.
    for (QLineEdit* e : DayEdits)
        e->setEnabled(enabled && !m_day.isEmpty());
    SgCalibrations->setEnabled(enabled);
    BtAddCalibration->setEnabled(enabled);
    BtSave->setEnabled(enabled);
    BtHistory->setEnabled(enabled);
    BtCsvSave->setEnabled(enabled);
    BtCsvRead->setEnabled(enabled);
}

void RecordPage::Clear(const QString& text) {
    m_site.clear();
    m_day.clear();
    // The kept record is what Changes compares with, so it is reset together with the site and the
    // day.
    m_record = {};
    LbSite->setText(text);
    for (QLineEdit* e : SiteEdits)
        e->clear();
    for (QLineEdit* e : DayEdits)
        e->clear();
    SgCalibrations->setRowCount(0);
    LbDay->setText(QStringLiteral("この日の記録"));
    LbWarnings->clear();
    setFormEnabled(false);
}

void RecordPage::Show(const QString& site, const MeasurementRecord& record, const QString& day,
                      const QStringList& measured) {
    m_site = site;
    m_day = day;
    m_record = record;
    LbSite->setText(QStringLiteral("現場：") + site);
    for (const RecordItem& item : recordItems(RecordPart::Site)) {
        const QString key = QString::fromLatin1(item.key);
        SiteEdits[key]->setText(shown(item, record.site.value(key)));
    }
    const QList<RecordItem> checkItems = recordItems(RecordPart::Calibration);
    SgCalibrations->setRowCount(0);
    for (auto it = record.calibrations.cbegin(); it != record.calibrations.cend(); ++it) {
        const int row = SgCalibrations->rowCount();
        SgCalibrations->insertRow(row);
        // The cell shows yyyy/mm/dd and holds the stored day under Qt::UserRole. Changes reads the
        // shown text back through typedDay, not the role.
        auto* date = new QTableWidgetItem(recordDateText(it.key()));
        date->setData(Qt::UserRole, it.key());
        SgCalibrations->setItem(row, 0, date);
        for (int c = 0; c < checkItems.size(); ++c)
            SgCalibrations->setItem(
                row, c + 1, new QTableWidgetItem(it.value().value(QString::fromLatin1(checkItems[c].key))));
    }
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), which indexes 月…日. For example, 20240403 is a
    // Wednesday and shows 水.
    const QDate date = QDate::fromString(day, QStringLiteral("yyyyMMdd"));
    LbDay->setText(date.isValid() ? QStringLiteral("この日の記録：%1（%2）")
                                        .arg(recordDateText(day),
                                             QStringList{"月", "火", "水", "木", "金", "土", "日"}.value(
                                                 date.dayOfWeek() - 1))
                                  : QStringLiteral("この日の記録"));
    for (const RecordItem& item : recordItems(RecordPart::Day)) {
        const QString key = QString::fromLatin1(item.key);
        // Day values are shown as stored, and Changes compares them the same way, without date
        // conversion.
        DayEdits[key]->setText(record.days.value(day).value(key));
    }
    QStringList warnings;
    // The period runs from the first to the last measured day, so `measured` must be in order. An
    // empty record or no measured days gives no warnings.
    if (!record.isEmpty() && !measured.isEmpty())
        for (const QString& w :
             recordWarningTexts(recordWarnings(record, measured.first(), measured.last(), measured),
                                measured.first(), measured.last()))
            warnings.append(QStringLiteral("※") + w);
    LbWarnings->setText(warnings.join(u'\n'));
    setFormEnabled(true);
}

// On a problem, `problem` receives the reason and the result is empty. With no site shown, the
// result is empty and the problem stays empty.
QList<RecordChange> RecordPage::Changes(QString* problem) const {
    QList<RecordChange> changes;
    if (problem)
        problem->clear();
    if (m_site.isEmpty())
        return changes;
    auto fail = [&](const QString& text) {
        if (problem)
            *problem = text;
        return QList<RecordChange>();
    };
    auto add = [&](const RecordItem& item, const QString& day, const QString& typed,
                   const QString& standing) {
        // A change is made only where the trimmed field differs from the value that stands, so an
        // untouched form gives none. A field emptied by the user gives an empty value, which
        // clears it.
        if (typed != standing)
            changes.append({item.part, day, QString::fromLatin1(item.key), typed});
    };
    for (const RecordItem& item : recordItems(RecordPart::Site)) {
        const QString key = QString::fromLatin1(item.key);
        add(item, QString(), kept(item, SiteEdits[key]->text().trimmed()), m_record.site.value(key));
    }
    const QList<RecordItem> checkItems = recordItems(RecordPart::Calibration);
    QStringList days;
    for (int row = 0; row < SgCalibrations->rowCount(); ++row) {
        auto cell = [&](int c) {
            const QTableWidgetItem* item = SgCalibrations->item(row, c);
            return item ? item->text().trimmed() : QString();
        };
        // A row with every cell blank, such as one added and left unused, is skipped rather than
        // refused.
        bool empty = true;
        for (int c = 0; c < CheckColumns; ++c)
            empty = empty && cell(c).isEmpty();
        if (empty)
            continue;
        if (cell(0).isEmpty())
            return fail(QStringLiteral("校正確認 %1行目に日付がありません。").arg(row + 1));
        const QString day = typedDay(cell(0));
        if (day.isEmpty())
            return fail(QStringLiteral("校正確認 %1行目の日付「%2」を読めません（yyyy/mm/dd）。")
                            .arg(row + 1)
                            .arg(cell(0)));
        // Two rows with the same date would write the same day's values, so the second one is
        // refused.
        if (days.contains(day))
            return fail(QStringLiteral("校正確認の %1 が２行あります。").arg(recordDateText(day)));
        days.append(day);
        for (int c = 0; c < checkItems.size(); ++c)
            add(checkItems[c], day, cell(c + 1),
                m_record.calibrations.value(day).value(QString::fromLatin1(checkItems[c].key)));
    }
    // A check no row holds any more (its date was changed): its values are cleared.
    for (auto it = m_record.calibrations.cbegin(); it != m_record.calibrations.cend(); ++it)
        if (!days.contains(it.key()))
            for (const RecordItem& item : checkItems)
                add(item, it.key(), QString(), it.value().value(QString::fromLatin1(item.key)));
    // The day's fields count only when a day is shown, since m_day is empty otherwise.
    if (!m_day.isEmpty())
        for (const RecordItem& item : recordItems(RecordPart::Day)) {
            const QString key = QString::fromLatin1(item.key);
            add(item, m_day, DayEdits[key]->text().trimmed(), m_record.days.value(m_day).value(key));
        }
    // Validation runs only after every change is collected. The item's label is looked up by key
    // for the message, and a day or calibration problem is prefixed with its date, e.g.
    // "2024/04/03 …".
    for (const RecordChange& c : std::as_const(changes)) {
        QString label;
        for (const RecordItem& item : recordItems(c.part))
            if (QLatin1String(item.key) == c.item)
                label = QString::fromUtf8(item.label);
        const QString why = recordChangeProblem(c, label);
        if (!why.isEmpty())
            return fail(c.part == RecordPart::Site ? why : recordDateText(c.day) + u' ' + why);
    }
    return changes;
}

bool RecordPage::Dirty() const {
    QString problem;
    // A form whose edits cannot be read also counts as changed, even though Changes returns
    // nothing for it.
    return !Changes(&problem).isEmpty() || !problem.isEmpty();
}

} // namespace moravel::archive
