/*
 * Builds the graph page's widgets, lays them out to the page's size and draws into four image
 * views: a day pair and a month pair, each with one noise (S) and one vibration (V) graph. Draw
 * and GraphReset call LayoutGraphPage first, then FramedBitmap, which draws or reuses an empty
 * frame for a size, reference and period. DrawPair paints the series onto that frame and hands the
 * result to present. The check boxes, combos and radio buttons only emit signals; their choices
 * are read back through addChoices, SeriesList and statIndex when the graphs are next drawn.
 * drawAlsoOn registers a second pair of views that drawCard repaints with the page while its
 * window is visible.
 */
#include "graph/GraphPage.h"

#include "common/Checked.h"
#include "common/LevelStat.h"
#include "data/Tables.h"
#include "graph/GraphDrawing.h"
#include "graph/ImageView.h"
#include "widgets/Application.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QStackedWidget>
#include <QThreadPool>
#include <cstring>
#include <exception>

using moravel::widgets::guarded;
using moravel::widgets::make;
using moravel::widgets::makeButton;
using moravel::widgets::makeLabel;
using moravel::widgets::makePanel;
using moravel::widgets::setPixelFont;

namespace moravel::graph {

namespace {

// Makes one 80 x 20 series box at (x, y) on the panel, checked from the start; callers place two
// columns, at x 15 and 87, with rows 28 apart.
QCheckBox* seriesBox(QWidget* panel, const char* name, int stat, int x, int y) {
    auto* box = make<QCheckBox>(panel, name, QRect(x, y, 80, 20));
    box->setText(levelStatName(stat));
    setPixelFont(box, 18);
    // The caption in dark text beside a swatch of the series' colour in the graphs: light series
    // colours do not read as text on the light panel.
    QPixmap swatch(12, 12);
    // The whole 12 x 12 swatch is filled dark first, then the 10 x 10 square at (1, 1) takes the
    // series colour, which leaves a one-pixel dark edge on every side.
    swatch.fill(QColor(0x1f, 0x2c, 0x38));
    {
        // The painter has its own block so it ends, and finishes writing to the pixmap, before the
        // pixmap becomes the icon.
        QPainter p(&swatch);
        p.fillRect(1, 1, 10, 10, QColor::fromRgba(levelStatColour(stat)));
    }
    box->setIcon(QIcon(swatch));
    box->setIconSize(QSize(12, 12));
    box->setStyleSheet(QStringLiteral("QCheckBox { color: #1f2c38; spacing: 3px; }"));
    box->setChecked(true);
    return box;
}

// The top of the graph layouts, below the bar/line choice.
constexpr int GraphTop = 32;

// Draws levels onto a framed bitmap of the screen.
// The frame to draw on, in the memory of the image's bitmap where that is of the frame's size and
// held by nothing else: a fresh copy of the frame would take new memory at every draw.
QImage frameInPlace(ImageView* image, const QImage& frame) {
    // takeBitmap moves the view's bitmap out, so from here the view holds none until present gives
    // it one again.
    QImage bitmap = image->takeBitmap();
    // A mismatch in size, format or row stride, or a bitmap whose data another QImage shares,
    // falls back to the cached frame itself; Qt's implicit sharing makes the first paint on it
    // detach a private copy, so the cache keeps its empty frame.
    if (bitmap.size() != frame.size() || bitmap.format() != frame.format() || !bitmap.isDetached() ||
        bitmap.bytesPerLine() != frame.bytesPerLine())
        return frame;
    // With equal size and stride the two buffers have the same layout, so one copy of sizeInBytes
    // replaces every pixel of the old drawing with the empty frame.
    std::memcpy(bitmap.bits(), frame.constBits(), static_cast<size_t>(frame.sizeInBytes()));
    return bitmap;
}

// Paints one channel's series over a frame already in the bitmap, with the plot taken from the
// bitmap's own size; DrawPair runs two of these side by side, each on its own bitmap and drawing.
void drawOnBitmap(QImage& bitmap, const SeriesDrawing& drawing) {
    QPainter p;
    beginGraphPainter(p, bitmap);
    drawLevels(p, Plot::ofBitmap(bitmap.width(), bitmap.height()), GraphStyle::screen(), drawing);
}

} // namespace

// Every child is built at its geometry for the starting page size, and LayoutGraphPage later fits
// them to the real page. The day and month layouts overlap at one rectangle and ShowMode picks one
// of them.
GraphPage::GraphPage(QWidget* parent) : QWidget(parent) {
    QWidget* page = this;
    page->setAttribute(Qt::WA_StyledBackground, true);
    RbSB = make<QRadioButton>(page, "RbSB", QRect(5, 1, 100, 30));
    RbSB->setText(QStringLiteral("棒グラフ"));
    setPixelFont(RbSB, 20);
    RbSS = make<QRadioButton>(page, "RbSS", QRect(120, 1, 100, 30));
    RbSS->setText(QStringLiteral("線グラフ"));
    setPixelFont(RbSS, 20);

    const QString white = QStringLiteral("background: white;");
    LoGraphD = make<QWidget>(page, "LoGraphD", QRect(0, GraphTop, 996, 504));
    // Builds one half of the day layout: an area panel holding the mode panel (caption, unit,
    // combo) and the item panel (項目 button and caption) at the same spot, plus the image. The item
    // panel starts hidden, and ShowForm shows one of the two. Both halves are made at y 0;
    // LayoutGraphPage moves the vibration half down.
    auto dayHalf = [&](const char* area, const char* modePanel, const char* level, const char* unit,
                       const char* combo, const char* itemPanel, const char* itemButton,
                       const char* itemLabel, const char* image, QWidget*& areaOut, QWidget*& modeOut,
                       QComboBox*& comboOut, QWidget*& itemOut, QPushButton*& buttonOut,
                       ImageView*& imageOut) {
        areaOut = makePanel(LoGraphD, area, QRect(0, 0, 996, 252));
        modeOut = makePanel(areaOut, modePanel, QRect(0, 0, 65, 252));
        makeLabel(modeOut, "", QString::fromUtf8(level), QRect(2, 8, 63, 18), 12);
        makeLabel(modeOut, "", QString::fromUtf8(unit), QRect(2, 26, 63, 18), 12);
        comboOut = make<QComboBox>(modeOut, combo, QRect(4, 50, 58, 21));
        setPixelFont(comboOut, 12);
        itemOut = makePanel(areaOut, itemPanel, QRect(0, 0, 65, 252));
        buttonOut = makeButton(itemOut, itemButton, QStringLiteral("項目"), QRect(15, 40, 35, 41), 12);
        auto* l =
            makeLabel(itemOut, "", QString::fromUtf8(itemLabel), QRect(2, 90, 63, 40), 13, Qt::AlignCenter);
        l->setWordWrap(true);
        itemOut->hide();
        imageOut = make<ImageView>(areaOut, image, QRect(65, 6, 930, 239));
        imageOut->setStyleSheet(white);
    };
    dayHalf("PnSGraphArea", "PnSMode", "騒音レベル", "dB(A)", "CbSMode", "Panel8", "Button7", "騒音　db(A)",
            "ImSGraph", PnSGraphArea, PnSMode, CbSMode, Panel8, Button7, ImSGraph);
    dayHalf("PnVGraphArea", "PnVMode", "振動レベル", "dB", "CbVMode", "Panel18", "Button8", "振動　dB",
            "ImVGraph", PnVGraphArea, PnVMode, CbVMode, Panel18, Button8, ImVGraph);

    // The month layout gives each channel a panel with a button that brings out its series panel,
    // a caption and a wider image. Both panels start at y 0 until LayoutGraphPage splits them.
    LoGraphM = make<QWidget>(page, "LoGraphM", QRect(0, GraphTop, 996, 504));
    auto monthHalf = [&](const char* panel, const char* button, const char* label, const char* image,
                         QWidget*& panelOut, QPushButton*& buttonOut, ImageView*& imageOut) {
        panelOut = makePanel(LoGraphM, panel, QRect(0, 0, 996, 252));
        buttonOut = makeButton(panelOut, button, QStringLiteral("項目"), QRect(6, 40, 35, 41), 12);
        auto* l =
            makeLabel(panelOut, "", QString::fromUtf8(label), QRect(0, 90, 48, 40), 13, Qt::AlignCenter);
        l->setWordWrap(true);
        imageOut = make<ImageView>(panelOut, image, QRect(48, 1, 945, 249));
    };
    monthHalf("Panel9", "BtMModeS", "騒音　dB(A)", "ImGraphMS", Panel9, BtMModeS, ImGraphMS);
    monthHalf("Panel10", "BtMModeV", "振動　dB", "ImGraphMV", Panel10, BtMModeV, ImGraphMV);

    // %1 takes the panel's object name, so each rule styles that panel alone and not the boxes and
    // buttons inside it.
    const QString panelStyle = QStringLiteral("#%1 { background: #e9eef2; border: 1px solid #5d7185; }");
    // The series panels start at x -500, left of the page, out of sight until a mode button brings
    // them out.
    PnMModeS = makePanel(page, "PnMModeS", QRect(-500, GraphTop, 180, 189),
                         panelStyle.arg(QStringLiteral("PnMModeS")));
    CbLeqS = seriesBox(PnMModeS, "CbLeqS", Leq, 15, 7);
    CbLeS = seriesBox(PnMModeS, "CbLeS", Le, 15, 35);
    CbL05S = seriesBox(PnMModeS, "CbL05S", L05, 15, 63);
    CbL10S = seriesBox(PnMModeS, "CbL10S", L10, 15, 91);
    CbL50S = seriesBox(PnMModeS, "CbL50S", L50, 15, 119);
    CbL90S = seriesBox(PnMModeS, "CbL90S", L90, 15, 147);
    CbL95S = seriesBox(PnMModeS, "CbL95S", L95, 87, 7);
    CbLminS = seriesBox(PnMModeS, "CbLminS", Lmin, 87, 35);
    CbLmaxS = seriesBox(PnMModeS, "CbLmaxS", Lmax, 87, 63);
    Button1 = makeButton(PnMModeS, "Button1", QStringLiteral("全チェック"), QRect(88, 128, 70, 22), 15);
    Button2 = makeButton(PnMModeS, "Button2", QStringLiteral("全外す"), QRect(88, 152, 70, 22), 15);
    Button5 = makeButton(PnMModeS, "Button5", QStringLiteral("×"), QRect(152, 5, 25, 22), 20);
    PnMModeS->hide();

    PnMModeV = makePanel(page, "PnMModeV", QRect(-500, GraphTop + 252, 180, 181),
                         panelStyle.arg(QStringLiteral("PnMModeV")));
    CbLeqV = seriesBox(PnMModeV, "CbLeqV", Leq, 15, 7);
    CbL05V = seriesBox(PnMModeV, "CbL05V", L05, 15, 35);
    CbL10V = seriesBox(PnMModeV, "CbL10V", L10, 15, 63);
    CbL50V = seriesBox(PnMModeV, "CbL50V", L50, 15, 91);
    CbL90V = seriesBox(PnMModeV, "CbL90V", L90, 15, 119);
    CbL95V = seriesBox(PnMModeV, "CbL95V", L95, 15, 147);
    CbLminV = seriesBox(PnMModeV, "CbLminV", Lmin, 87, 7);
    CbLmaxV = seriesBox(PnMModeV, "CbLmaxV", Lmax, 87, 35);
    // The vibration Le box is a plain hidden box that starts unchecked and is not made by
    // seriesBox. It is still in VSeriesBoxes, so Button3 and Button4 set it with the others, and
    // SeriesList(1) includes Le whenever it is checked.
    CbLeV = make<QCheckBox>(PnMModeV, "CbLeV", QRect(87, 63, 80, 20));
    CbLeV->setText(QStringLiteral("Le"));
    setPixelFont(CbLeV, 18);
    CbLeV->hide();
    Button3 = makeButton(PnMModeV, "Button3", QStringLiteral("全チェック"), QRect(88, 128, 70, 22), 15);
    Button4 = makeButton(PnMModeV, "Button4", QStringLiteral("全外す"), QRect(88, 152, 70, 22), 15);
    Button6 = makeButton(PnMModeV, "Button6", QStringLiteral("×"), QRect(152, 5, 25, 22), 20);
    PnMModeV->hide();

    // At each switch, toggled fires on both radio buttons, once turning off and once turning on;
    // emitting only for on gives one formChosen per change.
    connect(RbSB, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guarded([&] { emit formChosen(); });
    });
    connect(RbSS, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guarded([&] { emit formChosen(); });
    });
    connect(CbSMode, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { emit sModeChosen(); }); });
    connect(CbVMode, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { emit vModeChosen(); }); });
    // Every box of a channel emits that channel's signal, so a loop such as Button1Click emits it
    // once for each box whose state actually changes.
    for (QCheckBox* box : SSeriesBoxes())
        connect(box, &QCheckBox::toggled, this, [this] { guarded([&] { emit sSeriesChanged(); }); });
    for (QCheckBox* box : VSeriesBoxes())
        connect(box, &QCheckBox::toggled, this, [this] { guarded([&] { emit vSeriesChanged(); }); });
    // Connects a button to a GraphPage method through a member pointer, so each handler runs
    // inside guarded like the signals above.
    auto onClick = [this](QPushButton* b, void (GraphPage::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    onClick(Button1, &GraphPage::Button1Click);
    onClick(Button2, &GraphPage::Button2Click);
    onClick(Button3, &GraphPage::Button3Click);
    onClick(Button4, &GraphPage::Button4Click);
    onClick(Button5, &GraphPage::Button5Click);
    onClick(Button6, &GraphPage::Button6Click);
    // A channel's month button and its day item button open the same series panel.
    onClick(BtMModeS, &GraphPage::BtMModeSClick);
    onClick(Button7, &GraphPage::BtMModeSClick);
    onClick(BtMModeV, &GraphPage::BtMModeVClick);
    onClick(Button8, &GraphPage::BtMModeVClick);
}

// This order is what SeriesList passes to data::checkedStats; the V list keeps the S list's stat
// order, although CbLeV sits elsewhere on its panel.
std::array<QCheckBox*, 9> GraphPage::SSeriesBoxes() const {
    return {CbLeqS, CbLeS, CbL05S, CbL10S, CbL50S, CbL90S, CbL95S, CbLminS, CbLmaxS};
}

std::array<QCheckBox*, 9> GraphPage::VSeriesBoxes() const {
    return {CbLeqV, CbLeV, CbL05V, CbL10V, CbL50V, CbL90V, CbL95V, CbLminV, CbLmaxV};
}

// Any channel other than 0 reads the vibration boxes.
QList<int> GraphPage::SeriesList(int channel) const {
    return data::checkedStats(widgets::checkedStates(channel == 0 ? SSeriesBoxes() : VSeriesBoxes()));
}

// Through the constructor's connections, an index change here emits sModeChosen or vModeChosen.
void GraphPage::ModeComboInit() {
    widgets::fillCombo(CbSMode, noiseLevelItems());
    CbSMode->setCurrentIndex(2);
    widgets::fillCombo(CbVMode, vibrationLevelItems());
    CbVMode->setCurrentIndex(2);
}

// Only switches visibility; nothing is drawn here, and Draw skips whichever layout is hidden.
void GraphPage::ShowMode(bool monthMode) {
    LoGraphD->setVisible(!monthMode);
    LoGraphM->setVisible(monthMode);
}

// Follows RbSB alone: while RbSS is checked, or neither is, the item panels show instead of the
// level combos.
void GraphPage::ShowForm() {
    const bool bars = RbSB->isChecked();
    PnSMode->setVisible(bars);
    PnVMode->setVisible(bars);
    Panel8->setVisible(!bars);
    Panel18->setVisible(!bars);
}

// Lays out after the base handler, so the children follow every change in the page's size.
void GraphPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutGraphPage();
}

void GraphPage::LayoutGraphPage() {
    // Every page of a tab control has the same rectangle; the visible one is laid out already, this
    // page may not be while another page is shown.
    const auto* stack = qobject_cast<const QStackedWidget*>(parentWidget());
    const QWidget* shown = stack ? stack->currentWidget() : nullptr;
    const QSize page = shown ? shown->size() : size();
    const int w = page.width();
    // h is kept at least 2 so each half is at least 1 pixel high. Example: a 540-high page gives h
    // = 508 and half = 254. An odd h such as 509 still gives half = 254, and because rest equals
    // half, the last row stays below the vibration half.
    const int h = std::max(2, page.height() - GraphTop);
    const int half = h / 2;
    const int rest = half;
    LoGraphD->setGeometry(0, GraphTop, w, h);
    LoGraphM->setGeometry(0, GraphTop, w, h);
    PnSGraphArea->setGeometry(0, 0, w, half);
    PnVGraphArea->setGeometry(0, half, w, rest);
    for (QWidget* left : {PnSMode, Panel8})
        left->setGeometry(0, 0, 65, half);
    for (QWidget* left : {PnVMode, Panel18})
        left->setGeometry(0, 0, 65, rest);
    // At the starting window size the page is 998 x 540: day images of 930 x 239, month images of
    // 945 x 249.
    ImSGraph->setGeometry(65, 7, std::max(1, w - 68), std::max(1, half - 15));
    ImVGraph->setGeometry(65, 7, std::max(1, w - 68), std::max(1, rest - 15));
    Panel9->setGeometry(0, 0, w, half);
    Panel10->setGeometry(0, half, w, rest);
    // As with the day images, each size is kept at least 1, so a page smaller than the margins
    // never passes an empty size to FramedBitmap.
    ImGraphMS->setGeometry(48, 1, std::max(1, w - 53), std::max(1, half - 5));
    ImGraphMV->setGeometry(48, 1, std::max(1, w - 53), std::max(1, rest - 5));
    // Only the y of the series panels follows the halves; x stays where the park and unpark
    // handlers put it, -500 or 50.
    PnMModeS->move(PnMModeS->x(), GraphTop);
    PnMModeV->move(PnMModeV->x(), GraphTop + half);
}

// The key holds everything the frame depends on: size, reference and mode, plus, in month mode,
// the selection's first and last index and their date texts. Example: a 930 x 239 day frame at
// reference 0 has a key starting "930x239 0", then the mode flag.
QImage GraphPage::FramedBitmap(QSize size, int reference, const data::DisplayChoices& choices) {
    const bool month = choices.monthMode();
    QString key =
        QStringLiteral("%1x%2 %3 %4").arg(size.width()).arg(size.height()).arg(reference).arg(month);
    if (month) {
        // The month frame's labels come from the period's entries.
        const int start = choices.selection.first;
        const int stop = choices.selection.last;
        key += QStringLiteral(" %1 %2").arg(start).arg(stop);
        // The loop stays inside dateTexts: a selection starting below 0 starts at 0, and one whose
        // first index is past its last adds no texts.
        for (int i = std::max(0, start); i <= stop && i < choices.dateTexts.size(); ++i)
            key += u' ' + choices.dateTexts[i];
    }
    const auto cached = m_frames.constFind(key);
    if (cached != m_frames.constEnd())
        return *cached;
    // Drawn only on a cache miss. The painter's block ends before the bitmap is stored, so the
    // cache never holds a half-painted frame.
    QImage bitmap = newBitmap(size.width(), size.height());
    {
        QPainter p;
        beginGraphPainter(p, bitmap);
        const Plot plot = Plot::ofBitmap(bitmap.width(), bitmap.height());
        if (month)
            drawMonthFrame(p, plot, GraphStyle::screen(), reference, monthAxis(choices));
        else
            drawDayFrame(p, plot, GraphStyle::screen(), reference);
    }
    // At 16 entries the whole cache is emptied rather than one entry dropped, so it never exceeds
    // 16 and the new frame is its first entry.
    if (m_frames.size() >= 16)
        m_frames.clear();
    m_frames.insert(key, bitmap);
    return bitmap;
}

// Puts empty frames at reference 0 into all four images, hidden layout included. It lays the page
// out first so each image's current size is used. A std::exception stops the remaining images and
// goes no further.
void GraphPage::GraphReset(const data::DisplayChoices& choices) {
    try {
        LayoutGraphPage();
        for (ImageView* image : {ImSGraph, ImVGraph, ImGraphMS, ImGraphMV})
            present(image, FramedBitmap(QSize(std::max(1, image->width()), std::max(1, image->height())), 0,
                                        choices));
    } catch (const std::exception&) {
    }
}

// A view whose first LA_List entry is empty draws nothing and leaves the graphs as they were.
void GraphPage::showCard(const data::CardView& view) {
    if (!view.data.LA_List[0].isEmpty())
        drawCard(view);
}

void GraphPage::clearCard(const data::DisplayChoices& choices) {
    GraphReset(choices);
}

// The references become whole numbers before the page's graphs, and the graph window's pair, are
// drawn. m_draws counts this call once even when two pairs were drawn.
void GraphPage::drawCard(const data::CardView& view) {
    const int sReference = toInt(view.sReference);
    const int vReference = toInt(view.vReference);
    Draw(view.data, view.choices, sReference, vReference);
    if (m_pairWindow && m_pairWindow->isVisible())
        DrawPair(m_pairS, m_pairV, view.data, view.choices, sReference, vReference);
    ++m_draws;
}

void GraphPage::drawAlsoOn(QWidget* window, ImageView* s, ImageView* v) {
    m_pairWindow = window;
    m_pairS = s;
    m_pairV = v;
}

// Channel 0 goes to s and channel 1 to v. Each frame comes from FramedBitmap with that channel's
// own reference and is moved into the view's old memory where it fits. The series are painted over
// it, and only then is it presented.
void GraphPage::DrawPair(ImageView* s, ImageView* v, const data::CardData& data,
                         const data::DisplayChoices& choices, int sReference, int vReference) {
    const SeriesDrawing sDrawing = seriesDrawing(choices, data, 0);
    const SeriesDrawing vDrawing = seriesDrawing(choices, data, 1);
    QImage sBitmap = frameInPlace(s, FramedBitmap(s->size(), sReference, choices));
    QImage vBitmap = frameInPlace(v, FramedBitmap(v->size(), vReference, choices));
    // Bar graphs are drawn on the calling thread; only the line form goes to the thread pool.
    if (sDrawing.form == SeriesDrawing::DayBars) {
        drawOnBitmap(sBitmap, sDrawing);
        drawOnBitmap(vBitmap, vDrawing);
    } else {
        // Thousands of line segments each: the two graphs are drawn side by side in the thread pool.
        // There the raster engine draws each line itself; from any other thread it hands the long
        // segments' rows to the pool piece by piece, which on two cores costs more than the drawing.
        // Both read only plain data; a failure is reported as if they had been drawn one after the
        // other.
        std::exception_ptr sFailure, vFailure;
        QSemaphore drawn;
        // The tasks hold references to this call's locals; that holds only because acquire(2)
        // below blocks until both tasks have released.
        auto draw = [&drawn](QImage& bitmap, const SeriesDrawing& drawing, std::exception_ptr& failure) {
            return [&drawn, &bitmap, &drawing, &failure] {
                try {
                    drawOnBitmap(bitmap, drawing);
                } catch (...) {
                    failure = std::current_exception();
                }
                // release comes after the catch, so a task that throws still counts, and acquire
                // does not wait forever on a failed drawing.
                drawn.release();
            };
        };
        QThreadPool* pool = QThreadPool::globalInstance();
        pool->start(draw(vBitmap, vDrawing, vFailure));
        pool->start(draw(sBitmap, sDrawing, sFailure));
        // After both releases, the noise failure is rethrown first, so when both fail the
        // vibration one is not reported.
        drawn.acquire(2);
        if (sFailure)
            std::rethrow_exception(sFailure);
        if (vFailure)
            std::rethrow_exception(vFailure);
    }
    // Reached only when both drawings succeeded; after a rethrow, both views stay without the
    // bitmaps that frameInPlace took.
    present(s, sBitmap);
    present(v, vBitmap);
}

void GraphPage::Draw(const data::CardData& data, const data::DisplayChoices& choices, int sReference,
                     int vReference) {
    LayoutGraphPage();
    // The pair of the layout the mode keeps out of sight is not drawn: every way back into sight
    // loads and draws again, or follows the full reset, which draws all four.
    if (!LoGraphD->isHidden())
        DrawPair(ImSGraph, ImVGraph, data, choices, sReference, vReference);
    if (!LoGraphM->isHidden())
        DrawPair(ImGraphMS, ImGraphMV, data, choices, sReference, vReference);
}

// Both texts are reset first, so a combo with no current item (index -1) leaves its text unset
// instead of keeping an older one.
void GraphPage::addChoices(data::DisplayChoices& choices) const {
    choices.lines = RbSS->isChecked();
    choices.sStatText.reset();
    choices.vStatText.reset();
    if (CbSMode->currentIndex() >= 0)
        choices.sStatText = CbSMode->currentText();
    if (CbVMode->currentIndex() >= 0)
        choices.vStatText = CbVMode->currentText();
    choices.sSeries = SeriesList(0);
    choices.vSeries = SeriesList(1);
}

int GraphPage::statIndex(int channel) const {
    return (channel == 0 ? CbSMode : CbVMode)->currentIndex();
}

QString GraphPage::statText(int channel) const {
    return (channel == 0 ? CbSMode : CbVMode)->currentText();
}

// Checking RbSB emits formChosen through the constructor's connection when it was not already
// checked.
void GraphPage::FormCreate() {
    RbSB->setChecked(true);
    CbSMode->setMaxVisibleItems(9);
    CbVMode->setMaxVisibleItems(9);
}

void GraphPage::showFormChoice(bool shown) {
    RbSB->setVisible(shown);
    RbSS->setVisible(shown);
}

void GraphPage::Button1Click() {
    for (QCheckBox* box : SSeriesBoxes())
        box->setChecked(true);
}

void GraphPage::Button2Click() {
    for (QCheckBox* box : SSeriesBoxes())
        box->setChecked(false);
}

void GraphPage::Button3Click() {
    for (QCheckBox* box : VSeriesBoxes())
        box->setChecked(true);
}

void GraphPage::Button4Click() {
    for (QCheckBox* box : VSeriesBoxes())
        box->setChecked(false);
}

// Brings the noise series panel out to x 50, keeping the y that LayoutGraphPage gives it.
void GraphPage::BtMModeSClick() {
    widgets::unpark(PnMModeS, {50, PnMModeS->y()});
}

void GraphPage::BtMModeVClick() {
    widgets::unpark(PnMModeV, {50, PnMModeV->y()});
}

// Sends the panel back to x -500, left of the page and out of sight.
void GraphPage::Button5Click() {
    widgets::park(PnMModeS, {-500, PnMModeS->y()});
}

void GraphPage::Button6Click() {
    widgets::park(PnMModeV, {-500, PnMModeV->y()});
}

} // namespace moravel::graph
