// Every character the window and the report draw is in the fonts that come with the program (the
// Japanese font, and DejaVu Sans for what it lacks): no text shows a box where no other font is
// installed, as under Wine or on a bare Windows.
#include "WindowTest.h"

#include "data/DataViewForm.h"
#include "data/Raw.h"
#include "export/CSVConvert.h"
#include "graph/GraphArea.h"
#include "graph/TimeHistory.h"
#include "platform/Fonts.h"
#include "report/PrintForm.h"
#include "report/ReportPage.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTabWidget>
#include <QTextItem>

namespace {

// A paint device that keeps the texts drawn on it.
class TextRecorder : public QPaintDevice {
public:
    QStringList texts;

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 1191;
        case PdmHeight:
            return 1684;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 144;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return 1 * int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 1000;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(QStringList& texts) : m_texts(texts) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { m_texts.append(item.text()); }
        Type type() const override { return User; }

    private:
        QStringList& m_texts;
    };
    mutable Engine m_engine{texts};
};

// Every text a window holds: labels, buttons, fields, combo items, tabs, table cells and headings.
void textsOf(QWidget* root, QStringList& texts) {
    texts.append(root->windowTitle());
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<QLabel*>(w))
            texts.append(l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts.append(b->text());
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            texts.append(e->text());
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            texts.append(p->toPlainText());
        else if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                texts.append(c->itemText(i));
        else if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                texts.append(t->tabText(i));
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int c = 0; c < m->columnCount(); ++c)
                texts.append(m->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    texts.append(m->index(r, c).data().toString());
        }
    }
}

// The font files the program draws with: those beside it (the Windows build), or the system's.
QList<QRawFont> bundledFonts() {
    QStringList files;
    const QDir beside(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& f : beside.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        files.append(beside.filePath(f));
    if (files.isEmpty())
        files = {QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"),
                 QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")};
    QList<QRawFont> fonts;
    for (const QString& f : files)
        fonts.append(QRawFont(f, 12));
    return fonts;
}

} // namespace

using Glyphs = moravel::test::MainWindowTest;

TEST_F(Glyphs, EveryCharacterTheWindowAndTheReportDrawIsInTheBundledFonts) {
    // The families the program asks for: the Japanese one, then the one for what it lacks.
    EXPECT_EQ(moravel::platform::uiFontFamilies().value(1), QStringLiteral("DejaVu Sans"));
    moravel::tools::SampleCardOptions options = moravel::test::cardOptions(3, true);
    const QString cardDir = makeCard(options);
    chooseDirectory(cardDir);
    QStringList texts;
    // Day mode and month mode, every tab, and the windows of their own.
    for (const bool month : {false, true}) {
        if (month)
            choosePeriod(0, 2);
        for (int i = 0; i < main->TabControl1->count(); ++i) {
            main->TabControl1->setCurrentIndex(i);
            QCoreApplication::processEvents();
        }
        textsOf(main, texts);
        for (QWidget* w : std::initializer_list<QWidget*>{main->FmPrint, main->FmCSVConvert, main->FmDataView,
                                                          main->FmGraphArea})
            if (w)
                textsOf(w, texts);
        // The report's pages of each kind, and the summary's.
        for (const int mode :
             {moravel::report::FullReport, moravel::report::GraphReport, moravel::report::TableReport}) {
            TextRecorder page;
            QPainter p(&page);
            moravel::report::DayJoins joins;
            moravel::report::composePage(p, main->ReportInputsNow(), mode, joins);
            p.end();
            EXPECT_FALSE(page.texts.isEmpty()) << mode;
            texts += page.texts;
        }
        // The time history's titles, labels and legend, as the page and graph --raw draw them.
        {
            TextRecorder page;
            QPainter p(&page);
            moravel::graph::drawTimeHistoryPair(
                p, QRect(0, 0, 1000, 600), moravel::data::loadRawDay(cardDir, QStringLiteral("20210301")),
                moravel::graph::TimeView(), 85, 70);
            moravel::graph::drawTimeHistoryMessage(
                p, QRect(0, 0, 1000, 600),
                QStringLiteral("データを読み込めなかったため、生データを表示しません。"));
            p.end();
            EXPECT_FALSE(page.texts.isEmpty());
            texts += page.texts;
        }
        const moravel::data::Compliance c = main->ComplianceNow();
        for (int i = 0; i < moravel::report::compliancePageCount(c); ++i) {
            TextRecorder page;
            QPainter p(&page);
            moravel::report::compliancePrintOut(p, c, QStringLiteral("2021/03/01～2021/03/03"), i);
            p.end();
            texts += page.texts;
        }
    }
    ASSERT_GT(texts.join(QString()).size(), 2000);
    const QList<QRawFont> fonts = bundledFonts();
    for (const QRawFont& f : fonts)
        ASSERT_TRUE(f.isValid());
    QString missing;
    for (const QString& text : std::as_const(texts))
        for (const QChar c : text) {
            if (c.isSpace() || c.category() == QChar::Other_Control || missing.contains(c))
                continue;
            if (std::none_of(fonts.begin(), fonts.end(),
                             [&](const QRawFont& f) { return f.supportsCharacter(c); }))
                missing += c;
        }
    EXPECT_EQ(missing, QString()) << missing.toStdString();
    // The character the Japanese font lacks, drawn from the other.
    EXPECT_TRUE(texts.join(QString()).contains(QStringLiteral("⊛")));
}
