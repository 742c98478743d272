#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QPushButton;
class QTableWidget;

namespace moravel::widgets {

// A box that lists rows under column headings and lets the person choose one: a click and 開く, a
// double click or Enter. キャンセル or Esc chooses none.
class RowChooser final : public QDialog {
    Q_OBJECT

public:
    RowChooser(QWidget* owner, const QString& caption, const QStringList& headings,
               const QList<QStringList>& rows);

    QTableWidget* table() const { return m_table; }
    QPushButton* openButton() const { return m_open; }
    // The row chosen, -1 where none.
    int chosen() const;

private:
    QTableWidget* m_table = nullptr;
    QPushButton* m_open = nullptr;
};

} // namespace moravel::widgets
