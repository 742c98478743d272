/*
 * Builds a top-level window with a title panel holding the date label, above a graph area split
 * into an S half and a V half. Each half has two caption labels, a mode combo box and an image
 * view. A combo change is passed on as sModeChosen or vModeChosen with the new index. Showing or
 * resizing the window re-splits the halves and emits redrawWanted, so repainting the images is
 * left to whoever listens.
 */
#include "graph/GraphArea.h"

#include "common/LevelStat.h"

#include "graph/ImageView.h"
#include "widgets/Anchors.h"
#include "widgets/Application.h"
#include "widgets/Widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QResizeEvent>

using moravel::widgets::make;
using moravel::widgets::makeLabel;
using moravel::widgets::makePanel;

TFmGraphArea::TFmGraphArea(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FmGraphArea"));
    setWindowTitle(QStringLiteral("測定結果グラフ"));
    resize(870, 480);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("TFmGraphArea { background: #2f4254; }") +
                  moravel::widgets::darkStyle({QStringLiteral("#PnTitle"), QStringLiteral("#PnGraphArea")}));
    QWidget* title =
        makePanel(this, "PnTitle", QRect(4, 10, 862, 30), QStringLiteral("background: #3d5a73;"));
    moravel::widgets::anchor(title, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    LbDate = makeLabel(title, "LbDate", QString(), QRect(0, 0, 862, 30), 20, Qt::AlignCenter);
    moravel::widgets::anchor(LbDate, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    m_area = makePanel(this, "PnGraphArea", QRect(4, 50, 860, 415));
    moravel::widgets::anchor(m_area, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);

    // Builds one half at its design size and hands its combo and view back through the reference
    // arguments, so the members are set when it returns; layoutHalves later gives the panels their
    // real size.
    auto half = [&](const char* name, const char* level, const char* unit, const char* combo,
                    const char* image, QComboBox*& box, moravel::graph::ImageView*& view) {
        QWidget* h = makePanel(m_area, name, QRect(0, 0, 858, 210));
        makeLabel(h, "", QString::fromUtf8(level), QRect(4, 8, 61, 18), 12);
        makeLabel(h, "", QString::fromUtf8(unit), QRect(4, 26, 61, 18), 12);
        box = make<QComboBox>(h, combo, QRect(4, 50, 58, 21));
        view = make<moravel::graph::ImageView>(h, image, QRect(66, 1, 790, 208));
        return h;
    };
    m_halfS = half("PnSHalf", "騒音レベル", "dB(A)", "CbSMode", "ImSGraph", CbSMode, ImSGraph);
    m_halfV = half("PnVHalf", "振動レベル", "dB", "CbVMode", "ImVGraph", CbVMode, ImVGraph);

    moravel::widgets::fillCombo(CbSMode, moravel::noiseLevelItems());
    moravel::widgets::fillCombo(CbVMode, moravel::vibrationLevelItems());
    // Both combos start at their first item; the connections are made after this, so the
    // constructor itself emits no mode signal.
    CbSMode->setCurrentIndex(0);
    CbVMode->setCurrentIndex(0);
    connect(CbSMode, &QComboBox::currentIndexChanged, this,
            [this] { moravel::widgets::guarded([&] { CbSModeChange(); }); });
    connect(CbVMode, &QComboBox::currentIndexChanged, this,
            [this] { moravel::widgets::guarded([&] { CbVModeChange(); }); });
    // Splits the area at once, so the halves take the area's proportions before any resize or show
    // event arrives.
    layoutHalves();
}

void TFmGraphArea::showDate(const QString& text) {
    LbDate->setText(text);
}

void TFmGraphArea::CbSModeChange() {
    emit sModeChosen(CbSMode->currentIndex());
}

void TFmGraphArea::CbVModeChange() {
    emit vModeChosen(CbVMode->currentIndex());
}

void TFmGraphArea::layoutHalves() {
    // The area splits into an S half and a V half that scale with the window; the images fill
    // each half beside the 65-pixel level panel.
    const int w = m_area->width();
    // With the design area of 860 by 415, top is 207. The S half is 858 by 207, and the V half
    // starts at row 207 and is 208 high. Each image is 790 wide, the width the constructor gives
    // it. std::max keeps every size at least 1 on a collapsed window.
    const int top = m_area->height() / 2;
    m_halfS->setGeometry(0, 0, w - 2, top);
    m_halfV->setGeometry(0, top, w - 2, m_area->height() - top);
    ImSGraph->setGeometry(66, 1, std::max(1, w - 2 - 68), std::max(1, top - 2));
    ImVGraph->setGeometry(66, 0, std::max(1, w - 2 - 68), std::max(1, m_area->height() - top - 2));
}

void TFmGraphArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutHalves();
    // A resize while hidden asks for no redraw; showEvent asks for one when the window appears.
    if (isVisible())
        emit redrawWanted();
}

void TFmGraphArea::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    layoutHalves();
    emit redrawWanted();
}
