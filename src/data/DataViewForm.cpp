/*
 * Builds the fixed-size table window and switches its fixed cells between a day layout and a month
 * layout. The window's GridModel lies over the grid passed in, so a cell this window wrote later
 * than the base shows over the base, and every other cell shows the base's. Each radio button
 * emits radioGroupChange when it is turned on and leaves the refresh to whoever listens.
 * StringGridInit sets InitFlag, and StringGridInitDay does nothing until it is set.
 */
#include "data/DataViewForm.h"

#include "data/GridModel.h"
#include "widgets/Application.h"
#include "widgets/Widgets.h"

#include <QLabel>
#include <QRadioButton>
#include <QTableView>

using moravel::widgets::make;
using moravel::widgets::makeLabel;
using moravel::widgets::makePanel;

TFmDataView::TFmDataView(const moravel::data::GridModel* noiseDayGrid, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FmDataView"));
    setWindowTitle(QStringLiteral("測定結果テーブル"));
    setFixedSize(860, 216);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("TFmDataView { background: #2f4254; }") +
                  moravel::widgets::darkStyle({QStringLiteral("#PnTitle"), QStringLiteral("#PnBody")}));
    QWidget* title =
        makePanel(this, "PnTitle", QRect(4, 10, 852, 30), QStringLiteral("background: #3d5a73;"));
    LbDate = makeLabel(title, "LbDate", QString(), QRect(0, 0, 852, 30), 20, Qt::AlignCenter);
    QWidget* body = makePanel(this, "PnBody", QRect(4, 45, 853, 160));
    makeLabel(body, "LbResult", QStringLiteral("測定結果"), QRect(4, 4, 60, 20), 13);
    RbS = make<QRadioButton>(body, "RbS", QRect(10, 32, 54, 20));
    RbS->setText(QStringLiteral("騒音"));
    RbV = make<QRadioButton>(body, "RbV", QRect(10, 56, 54, 20));
    RbV->setText(QStringLiteral("振動"));
    SgDataView = make<QTableView>(body, "SgDataView", QRect(64, 0, 787, 160));
    // 25 columns, the label column and 24 hours, by 7 rows, the header row and six labelled rows,
    // the shape writeDayFixedCells fills.
    Grid = new moravel::data::GridModel(25, 7, this, noiseDayGrid);
    SgDataView->setModel(Grid);
    // Only the button turned on reacts, so one switch emits one radioGroupChange, not two.
    connect(RbS, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            moravel::widgets::guarded([&] { RbSChange(); });
    });
    connect(RbV, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            moravel::widgets::guarded([&] { RbVChange(); });
    });
    FormCreate();
}

void TFmDataView::FormCreate() {
    InitFlag = false;
    // Checking RbS emits radioGroupChange while the constructor still runs, before any outside
    // receiver can be connected.
    RbS->setChecked(true);
    StringGridInit();
}

void TFmDataView::StringGridInit() {
    moravel::data::initGridView(SgDataView, 50, 28, 22);
    moravel::data::writeDayFixedCells(*Grid);
    InitFlag = true;
}

void TFmDataView::StringGridInitDay() {
    // Until StringGridInit has run, the view's widths and cells are left for it to set.
    if (!InitFlag)
        return;
    SgDataView->setColumnWidth(0, 50);
    moravel::data::writeDayFixedCells(*Grid);
}

void TFmDataView::StringGridInitMonth() {
    for (int c = 0; c <= 24; ++c)
        Grid->setCell(c, 0, QString());
    for (int r = 0; r <= 6; ++r)
        Grid->setCell(0, r, QString());
    // Row 0 then carries days 1 to 16 and row 2 carries days 17 to 31, and two-digit days get a
    // leading space; rows 1 and 3 are only labelled here.
    for (int c = 1; c <= 16; ++c)
        Grid->setCell(c, 0, c <= 9 ? QString::number(c) : QStringLiteral(" ") + QString::number(c));
    for (int c = 1; c <= 15; ++c)
        Grid->setCell(c, 2, QString::number(c + 16));
    Grid->setCell(0, 0, QStringLiteral("日付"));
    Grid->setCell(0, 2, QStringLiteral("日付"));
    Grid->setCell(0, 1, QStringLiteral("Max"));
    Grid->setCell(0, 3, QStringLiteral("Max"));
}

bool TFmDataView::showsNoise() const {
    return RbS->isChecked();
}

void TFmDataView::showDate(const QString& text) {
    LbDate->setText(text);
}

void TFmDataView::RbSChange() {
    emit radioGroupChange();
}

void TFmDataView::RbVChange() {
    emit radioGroupChange();
}
