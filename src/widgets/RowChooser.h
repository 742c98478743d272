#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QPushButton;
class QTableWidget;

namespace moravel::widgets {

// A box that lists rows under column headings and lets the person choose one: a click and 開く, a
// double click or Enter. キャンセル or Esc chooses none. A box that is not `choosing` only shows the
// rows, with 閉じる (or Esc, or Enter).
class RowChooser final : public QDialog {
    Q_OBJECT

public:
    RowChooser(QWidget* owner, const QString& caption, const QStringList& headings,
               const QList<QStringList>& rows, bool choosing = true);

    QTableWidget* table() const { return m_table; }
    // 開く; none where the box is not choosing.
    QPushButton* openButton() const { return m_open; }
    // The row chosen, -1 where none.
    int chosen() const;

private:
    QTableWidget* m_table = nullptr;
    QPushButton* m_open = nullptr;
};

} // namespace moravel::widgets
