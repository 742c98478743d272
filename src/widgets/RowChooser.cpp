/*
 * Builds a read-only, single-row-selection table of given rows under given headings, for choosing
 * one row with 開く or for viewing with 閉じる. The constructor fills the table, selects the first row
 * and wires the buttons. chosen reads the selected row back after the dialog closes.
 */
#include "widgets/RowChooser.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace moravel::widgets {

RowChooser::RowChooser(QWidget* owner, const QString& caption, const QStringList& headings,
                       const QList<QStringList>& rows, bool choosing)
    : QDialog(owner) {
    setObjectName(QStringLiteral("RowChooser"));
    setWindowTitle(caption);
    m_table = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(headings.size()), this);
    m_table->setObjectName(QStringLiteral("Rows"));
    m_table->setHorizontalHeaderLabels(headings);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    // Cells past the last heading are dropped, and a short row leaves its remaining cells without
    // an item: under 3 headings, ["a","b"] fills two cells.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < headings.size() && c < rows[r].size(); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Selecting the first row up front enables 開く and lets Enter choose it at once.
    if (!rows.isEmpty())
        m_table->selectRow(0);

    auto* buttons = new QDialogButtonBox(this);
    if (choosing) {
        m_open = buttons->addButton(QStringLiteral("開く"), QDialogButtonBox::AcceptRole);
        m_open->setObjectName(QStringLiteral("Open"));
        m_open->setDefault(true);
        buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("Cancel"));
        // A double-click first selects the clicked row (whole-row selection), so chosen returns
        // that row after accepting.
        connect(m_table, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
        // 開く is disabled while no row is selected, for instance when rows are empty.
        auto enable = [this] { m_open->setEnabled(chosen() >= 0); };
        connect(m_table, &QTableWidget::itemSelectionChanged, this, enable);
        enable();
    } else {
        QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
        close->setObjectName(QStringLiteral("Close"));
        close->setDefault(true);
    }
    // In a viewing box no button has the accept role, so it always closes as rejected.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    // Wide enough for the columns as they are, within reason.
    int width = 40;
    // Column widths after resizing to contents plus a 40-pixel margin, clamped to 420–1000:
    // columns of 120, 200 and 150 give 510, and one column of 100 gives 420.
    for (int c = 0; c < m_table->columnCount(); ++c)
        width += m_table->columnWidth(c);
    resize(std::clamp(width, 420, 1000), 360);
}

int RowChooser::chosen() const {
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    // With single selection there is at most one range; its top row is the row index, and -1 means
    // nothing is selected.
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

} // namespace moravel::widgets
