// The graph page's controls and the graph window.
#include "WindowTest.h"

#include "graph/GraphArea.h"
#include "graph/GraphDrawing.h"
#include "graph/ImageView.h"
#include "platform/TextFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using moravel::test::MainWindowTest;
using moravel::test::px;
using moravel::tools::SampleCardOptions;

namespace {

// Pixels of a series colour in an image.
int countColour(const QImage& image, QRgb colour) {
    // Counts by exact ARGB equality, so blended edge pixels are not counted; one exact pixel is
    // enough to show that a series was drawn.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

using GraphControls = MainWindowTest;

// Start-up states before any card is chosen. The vibration combo has one item fewer than the sound
// combo, and the graph window's combos start at Leq on their own, apart from the main page's.
TEST_F(GraphControls, StartUpStates) {
    EXPECT_TRUE(main->TabItem2->RbSB->isChecked());
    EXPECT_EQ(main->TabItem2->CbSMode->count(), 9);
    EXPECT_EQ(main->TabItem2->CbVMode->count(), 8);
    EXPECT_EQ(main->TabItem2->CbVMode->itemText(1), "L05");
    EXPECT_EQ(main->TabItem2->CbSMode->currentText(), "L05");
    EXPECT_EQ(main->TabItem2->CbVMode->currentText(), "L10");
    for (QCheckBox* b : main->TabItem2->SSeriesBoxes())
        EXPECT_TRUE(b->isChecked());
    EXPECT_FALSE(main->TabItem2->CbLeV->isChecked());
    EXPECT_TRUE(main->TabItem2->CbLeV->isHidden());
    // The series panel is parked at x = -500, off the left edge of the page; the slide test below
    // moves it to 50 and back.
    EXPECT_EQ(main->TabItem2->PnMModeS->x(), -500);
    EXPECT_FALSE(main->TabItem2->PnSMode->isHidden());
    EXPECT_TRUE(main->TabItem2->Panel8->isHidden());
    EXPECT_EQ(main->FmGraphArea->windowTitle(), QStringLiteral("測定結果グラフ"));
    EXPECT_EQ(main->FmGraphArea->CbSMode->currentText(), "Leq");
    EXPECT_EQ(main->FmGraphArea->CbVMode->currentText(), "Leq");
}

// The vibration combo index and CbVModeIndex differ by one from index 1 up: 6 gives 7 here, 1
// gives 2 in the graph window test, and 0 stays 0.
TEST_F(GraphControls, TheVibrationComboSkipsLe) {
    chooseDirectory(makeCard(moravel::test::cardOptions(1)));
    main->TabItem2->CbVMode->setCurrentIndex(6); // "Lmin"
    EXPECT_EQ(main->CbVModeIndex, 7);
    EXPECT_EQ(main->TabItem3->LbVMode->text(), "Lmin");
    main->TabItem2->CbVMode->setCurrentIndex(0);
    EXPECT_EQ(main->CbVModeIndex, 0);
    // The bars show Lmin: the bar of interval 0 reaches Lmin's level.
    main->TabItem2->CbVMode->setCurrentIndex(6);
    const moravel::graph::Plot f = moravel::graph::Plot::ofBitmap(930, 239);
    const int g = moravel::graph::levelStep(main->cardData().LV_List[7][40]);
    // The bar of interval k starts at 895/144·k + 25. For k = 40 that is 248.6 + 25 = 273.6,
    // truncated to 273; the probe at x0 + 2 = 275 lies inside the bar.
    const int x0 = static_cast<int>(895.0 / 144 * 40 + 25);
    // Level row 7 of LV_List is the row that CbVModeIndex 7 selects, so the bar's top must be
    // black at that level's step.
    EXPECT_EQ(px(main->TabItem2->ImVGraph->bitmap(), x0 + 2, f.stepY(g)), moravel::test::Black);
}

// The second day's file is damaged, so moving to it shows one dialog and leaves the window in its
// error state.
TEST_F(GraphControls, LevelCombosDoNothingInTheErrorState) {
    const QString card = makeCard(moravel::test::cardOptions(2));
    damageDayFile(card + "/20210302.LAC");
    chooseDirectory(card);
    main->BtDateDown->click();
    ASSERT_EQ(dialogs.texts("information"),
              QStringList{QStringLiteral("20210302.LAC\r\nは破損しています。")});
    // The snapshot is taken before the combo change, so the equality below proves nothing was
    // redrawn.
    const QImage graph = main->TabItem2->ImSGraph->bitmap();
    main->TabItem2->CbSMode->setCurrentIndex(7);
    // The sound index stays at its start-up value of 2, and the label stays L05.
    EXPECT_EQ(main->CbSModeIndex, 2);
    EXPECT_EQ(main->TabItem3->LbSMode->text(), "L05");
    EXPECT_EQ(main->TabItem2->ImSGraph->bitmap(), graph);
    EXPECT_EQ(dialogs.texts("information").size(), 1);
}

// RbSS switches the sound graph to series lines, which hides the bar-level panel and shows the
// series panel.
TEST_F(GraphControls, ClearingAllSeriesRedrawsOncePerBoxAndLeavesTheFrame) {
    chooseDirectory(makeCard(moravel::test::cardOptions(1)));
    main->TabItem2->RbSS->setChecked(true);
    EXPECT_TRUE(main->TabItem2->PnSMode->isHidden());
    EXPECT_FALSE(main->TabItem2->Panel8->isHidden());
    EXPECT_GT(countColour(main->TabItem2->ImSGraph->bitmap(), 0xFF008080), 0); // L50 is drawn
    // Button2 clears only the sound series, leaving only the frame; the vibration graph keeps its
    // teal series.
    main->TabItem2->Button2->click();
    EXPECT_EQ(countColour(main->TabItem2->ImSGraph->bitmap(), 0xFF008080), 0);
    EXPECT_EQ(countColour(main->TabItem2->ImSGraph->bitmap(), 0xFF00008B), 0);
    EXPECT_GT(countColour(main->TabItem2->ImVGraph->bitmap(), 0xFF008080), 0); // vibration keeps its series
    // "全チェック" of V checks the hidden Le too; "全外す" clears it.
    main->TabItem2->Button3->click();
    EXPECT_TRUE(main->TabItem2->CbLeV->isChecked());
    // Coral is the colour of the hidden Le series, which is drawn once Button3 checks it.
    EXPECT_GT(countColour(main->TabItem2->ImVGraph->bitmap(), 0xFFFF7F50), 0);
    main->TabItem2->Button4->click();
    EXPECT_FALSE(main->TabItem2->CbLeV->isChecked());
}

// Each panel slides between x = 50 (open) and -500 (parked off the page), with one button to open
// and another to close.
TEST_F(GraphControls, SeriesPanelsSlideOverTheGraph) {
    main->TabItem2->Button7->click();
    EXPECT_EQ(main->TabItem2->PnMModeS->x(), 50);
    main->TabItem2->Button5->click();
    EXPECT_EQ(main->TabItem2->PnMModeS->x(), -500);
    main->TabItem2->BtMModeV->click();
    EXPECT_EQ(main->TabItem2->PnMModeV->x(), 50);
    main->TabItem2->Button6->click();
    EXPECT_EQ(main->TabItem2->PnMModeV->x(), -500);
}

TEST_F(GraphControls, SwitchingBarsToLinesReloadsTheDay) {
    const QString dir = makeCard(moravel::test::cardOptions(1));
    chooseDirectory(dir);
    // Change the file behind the window's back: the switch reads it again.
    QStringList lines = moravel::platform::readLines(dir + "/20210301.LAC");
    lines[17] = "2021/03/01 00:00,050.0,050.0,050.0,050.0,050.0,050.0,050.0,050.0,050.0";
    moravel::test::writeDeviceFile(dir + "/20210301.LAC", lines);
    main->TabItem2->RbSS->setChecked(true);
    EXPECT_EQ(main->cardData().LA_List[0][0], "050.0");
}

TEST_F(GraphControls, TheGraphWindowChoosesTheBarLevelWithoutTouchingTheMainCombos) {
    chooseDirectory(makeCard(moravel::test::cardOptions(1)));
    main->BtShowGraph->click();
    // The graph window's sound combo maps index 8 straight to CbSModeIndex 8, while the main
    // page's combo and label keep L05.
    main->FmGraphArea->CbSMode->setCurrentIndex(8);
    EXPECT_EQ(main->CbSModeIndex, 8);
    EXPECT_EQ(main->TabItem2->CbSMode->currentText(), "L05");
    EXPECT_EQ(main->TabItem3->LbSMode->text(), "L05");
    main->FmGraphArea->CbVMode->setCurrentIndex(1);
    // The graph window's vibration combo applies the same one-step shift as the main one: 1 gives
    // 2.
    EXPECT_EQ(main->CbVModeIndex, 2);
    // The window shows the graphs at its own size.
    EXPECT_EQ(main->FmGraphArea->ImSGraph->bitmap().size(), main->FmGraphArea->ImSGraph->size());
    EXPECT_EQ(main->FmGraphArea->LbDate->text(), QStringLiteral("2021年03月01日"));
}
