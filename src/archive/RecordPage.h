#pragma once

#include "archive/MeasurementRecord.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace moravel::archive {

// The page 測定記録: the measurement record of the archived site open, as a form. The site's items on
// the left; on the right the calibration checks, a row each, and the items of the day the window
// shows; under them what the record lacks for the site's measured days. 保存 keeps what the form
// changes, 履歴 lists every value given. Without an archived site the form is empty and disabled.
class RecordPage : public QWidget {
    Q_OBJECT

public:
    explicit RecordPage(QWidget* parent = nullptr);

    // Shows the record of `site` as it stands, the items of the day `day` (yyyymmdd), and the
    // warnings for the site's measured days `measured` (in order).
    void Show(const QString& site, const MeasurementRecord& record, const QString& day,
              const QStringList& measured);
    // No record to show: the form is empty and disabled, `text` says why.
    void Clear(const QString& text);
    QString Site() const { return m_site; }
    QString Day() const { return m_day; }

    // What the form changes in the record shown, in the form's order: a value typed, changed or
    // cleared. A calibration check whose date was changed moves: its values at the former date are
    // cleared. Where an entry cannot be kept, `problem` says which and why ("校正確認 2行目の日付
    // 「2024/13/01」を読めません。") and nothing is given.
    QList<RecordChange> Changes(QString* problem = nullptr) const;
    // Whether the form holds anything not yet kept.
    bool Dirty() const;

    QLabel* LbSite = nullptr;
    QMap<QString, QLineEdit*> SiteEdits; // by item key
    QTableWidget* SgCalibrations = nullptr;
    QPushButton* BtAddCalibration = nullptr;
    QLabel* LbDay = nullptr;
    QMap<QString, QLineEdit*> DayEdits; // by item key
    QLabel* LbWarnings = nullptr;
    QPushButton* BtSave = nullptr;
    QPushButton* BtHistory = nullptr;
    QPushButton* BtCsvSave = nullptr; // CSV保存: the days' record out, for a spreadsheet
    QPushButton* BtCsvRead = nullptr; // CSV読込: the days' record from a spreadsheet's file

signals:
    void saveWanted();
    void historyWanted();
    void csvSaveWanted();
    void csvReadWanted();

private:
    void setFormEnabled(bool enabled);
    QString m_site, m_day;
    MeasurementRecord m_record;
};

} // namespace moravel::archive
