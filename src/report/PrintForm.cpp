/*
 * Composes one report page into an image, previews it at full size in a scroll area, and prints
 * it, writes it to a PDF file or saves it as a BMP, PNG or JPG file. The constructor builds the
 * panels and buttons, routes every click through guarded, and ends in FormCreate, which resets the
 * print mode and the eighteen day joins. Each non-spontaneous show runs FormShow, which composes a
 * fresh page from Inputs and the stored joins, stores the joins the composition hands back, and
 * only then gives the page to the preview. Printing and saving both read the preview's bitmap, so
 * they output the page last shown.
 */
#include "report/PrintForm.h"

#include "common/Errors.h"
#include "common/Text.h"
#include "graph/ImageView.h"
#include "platform/Files.h"
#include "report/ImageFile.h"
#include "widgets/Anchors.h"
#include "widgets/Application.h"
#include "widgets/Dialogs.h"
#include "widgets/Widgets.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <cmath>

using moravel::widgets::anchor;
using moravel::widgets::dialogs;
using moravel::widgets::guarded;
using moravel::widgets::make;
using moravel::widgets::makeButton;
using moravel::widgets::makePanel;

// The Qt::Window flag makes the form a top-level window even when it has a parent.
TFmPrint::TFmPrint(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FmPrint"));
    setWindowTitle(QStringLiteral("印刷"));
    resize(728, 778);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral(
        "TFmPrint { background: #2f4254; } #PPrint QPushButton, #PSave QPushButton { padding: 0px; }"
        // The preview takes the keyboard (the arrows scroll it), and shows when it has it.
        "#ScrollBox1 { border: 2px solid #22313f; } #ScrollBox1:focus { border: 2px solid #ffb300; }"));

    PPrint = makePanel(this, "PPrint", QRect(8, 24, 100, 130));
    PrintSet = makeButton(PPrint, "PrintSet", QStringLiteral("印刷設定"), QRect(8, 24, 84, 22), 13);
    Print = makeButton(PPrint, "Print", QStringLiteral("印刷"), QRect(8, 56, 84, 22), 13);
    PeriodReport = makeButton(PPrint, "PeriodReport", QStringLiteral("期間報告書"), QRect(8, 88, 84, 22), 13);
    PeriodReport->setToolTip(QStringLiteral("アーカイブの現場の期間報告書（測定記録つき）をPDFで保存します"));
    // PSave takes the same place as PPrint and starts hidden, so only the print buttons show at
    // first.
    PSave = makePanel(this, "PSave", QRect(8, 24, 100, 130));
    BMP = makeButton(PSave, "BMP", QStringLiteral("BMPで保存"), QRect(8, 16, 84, 25), 13);
    PNG = makeButton(PSave, "PNG", QStringLiteral("PNGで保存"), QRect(8, 48, 84, 25), 13);
    JPG = makeButton(PSave, "JPG", QStringLiteral("JPGで保存"), QRect(8, 80, 84, 25), 13);
    PSave->hide();
    Panel2 = makePanel(this, "Panel2", QRect(112, 24, 601, 729),
                       QStringLiteral("#Panel2 { background: #22313f; }"));
    anchor(Panel2, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    ScrollBox1 = make<QScrollArea>(Panel2, "ScrollBox1", QRect(8, 8, 585, 705));
    anchor(ScrollBox1, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    // The content is the page plus 8 pixels on every side, so the scroll area scrolls over a page
    // at full size rather than scaling it.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ScrollContent"));
    content->setFixedSize(moravel::report::PageWidth + 16, moravel::report::PageHeight + 16);
    Print_Image = make<moravel::graph::ImageView>(
        content, "Print_Image", QRect(8, 8, moravel::report::PageWidth, moravel::report::PageHeight));
    ScrollBox1->setWidget(content);

    PrinterSetupDialog1 = std::make_unique<QPrinter>(QPrinter::HighResolution);

    // Each handler runs inside guarded, the same wrapper the show handler uses.
    auto onClick = [this](QPushButton* b, void (TFmPrint::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    onClick(PrintSet, &TFmPrint::PrintSetClick);
    onClick(Print, &TFmPrint::PrintClick);
    connect(PeriodReport, &QPushButton::clicked, this, [this] {
        guarded([&] {
            // Without a PeriodReportWanted callback the button does nothing.
            if (PeriodReportWanted)
                PeriodReportWanted();
        });
    });
    onClick(BMP, &TFmPrint::BMPClick);
    onClick(PNG, &TFmPrint::PNGClick);
    onClick(JPG, &TFmPrint::JPGClick);
    FormCreate();
}

TFmPrint::~TFmPrint() = default;

void TFmPrint::FormCreate() {
    // Handle is the window itself, and SaveImage parents its overwrite question to it.
    Handle = this;
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PrintMode = 0;
    // Resetting the joins here means the first composition starts from a default-constructed
    // DayJoins.
    keepJoins({});
}

// joins packs the nine S and nine V fields into a DayJoins, and keepJoins writes each j.s[i] and
// j.v[i] back, so the two are inverses over indices 0 to 8.
moravel::report::DayJoins TFmPrint::joins() const {
    return {
        {DDLineS01, DDLineS02, DDLineS03, DDLineS04, DDLineS05, DDLineS06, DDLineS07, DDLineS08, DDLineS09},
        {DDLineV01, DDLineV02, DDLineV03, DDLineV04, DDLineV05, DDLineV06, DDLineV07, DDLineV08, DDLineV09}};
}

void TFmPrint::keepJoins(const moravel::report::DayJoins& j) {
    int* s[] = {&DDLineS01, &DDLineS02, &DDLineS03, &DDLineS04, &DDLineS05,
                &DDLineS06, &DDLineS07, &DDLineS08, &DDLineS09};
    int* v[] = {&DDLineV01, &DDLineV02, &DDLineV03, &DDLineV04, &DDLineV05,
                &DDLineV06, &DDLineV07, &DDLineV08, &DDLineV09};
    for (size_t i = 0; i < 9; ++i) {
        *s[i] = j.s[i];
        *v[i] = j.v[i];
    }
}

void TFmPrint::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // they keep the page already composed.
    if (!event->spontaneous())
        guarded([&] { FormShow(); });
}

void TFmPrint::FormShow() {
    // With no Inputs set, the preview keeps whatever page it had.
    if (!Inputs)
        return;
    // Composing into a new image and a copy of the joins means a section that throws leaves both
    // the preview's page and the stored joins as they were, because keepJoins and setBitmap are
    // never reached.
    Draw = moravel::report::newPage(Print_Image->width(), Print_Image->height());
    moravel::report::DayJoins j = joins();
    moravel::report::composePage(Draw, Inputs(), PrintMode, j);
    keepJoins(j);
    // Only a page composed to its end reaches the preview. The page and the preview have the same
    // size, so the copy is the page itself.
    Print_Image->setBitmap(Draw);
}

// ---- printing ----

void TFmPrint::PrintSetClick() {
    dialogs().printerSetup(this, *PrinterSetupDialog1);
}

void TFmPrint::PrintClick() {
    // Each print is a job of its own on the printer and paper of the set-up: a job that fails leaves
    // the set-up as it was, and the next one starts afresh.
    QPrinter& setup = *PrinterSetupDialog1;
    if (setup.outputFormat() == QPrinter::PdfFormat) {
        // A PDF file is made as every other file: asked about before one is replaced, written in full
        // beside it and only then put in its place.
        const QString target = setup.outputFileName();
        if (moravel::platform::fileExists(target) &&
            dialogs().askYesNoCancel(this, moravel::widgets::overwriteQuestion(target)) !=
                moravel::widgets::Answer::Yes)
            return;
        // The whole PDF is built in memory; the writer's block closes before the buffer's bytes
        // are taken, and PendingFile then puts them in place.
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&pdf);
            writer.setPageLayout(setup.pageLayout());
            writer.setTitle(setup.docName());
            writer.setCreator(moravel::appName());
            // PDF output always uses 144 pixels per inch, without the resolution search that
            // printers get.
            DrawPages(writer, 144, {Print_Image->bitmap()});
        }
        moravel::platform::PendingFile file(target, pdf.data());
        file.commit();
        return;
    }
    // Only the output format, printer name, page layout and document name are copied from the
    // set-up into the fresh job.
    QPrinter job(QPrinter::HighResolution);
    job.setOutputFormat(setup.outputFormat());
    job.setPrinterName(setup.printerName());
    job.setPageLayout(setup.pageLayout());
    job.setDocName(setup.docName());
    PrintPage(job);
}

void TFmPrint::PrintPage(QPrinter& printer) {
    PrintImages(printer, {Print_Image->bitmap()});
}

void TFmPrint::PrintImages(QPrinter& printer, const QList<QImage>& pages) {
    // The resolution at which the page has the size of an A4 sheet, or the closest the printer has.
    int best = 144;
    const QList<int> supported = printer.supportedResolutions();
    if (!supported.isEmpty()) {
        best = supported.first();
        for (int r : supported)
            if (std::abs(r - 144) < std::abs(best - 144))
                best = r;
    }
    // Without the full page, painter coordinates start at the printable area, which is where
    // DrawPages draws from the origin.
    printer.setFullPage(false);
    DrawPages(printer, best, pages);
}

void TFmPrint::DrawPages(QPagedPaintDevice& device, int resolution, const QList<QImage>& pages) {
    // Only a QPrinter or a QPdfWriter gets the resolution; any other paged device keeps its own.
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setResolution(resolution);
    else if (auto* writer = dynamic_cast<QPdfWriter*>(&device))
        writer->setResolution(resolution);
    const QString failed = QStringLiteral("印刷できませんでした。プリンターを確認してください。");
    QPainter p;
    if (!p.begin(&device))
        throw moravel::DataError(failed);
    // The printable area in device pixels at the chosen resolution is the target size of every
    // page.
    const QRect printable = device.pageLayout().paintRectPixels(resolution);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The page reaches the printer as it is, compressed without loss.
    p.setRenderHint(QPainter::LosslessImageRendering, true);
    for (int i = 0; i < pages.size(); ++i) {
        // Every page after the first starts a new sheet; a refused sheet ends the job with the
        // same error as a failed start.
        if (i > 0 && !device.newPage())
            throw moravel::DataError(failed);
        // The whole page stretched over the printable area in both directions.
        p.drawImage(QRect(0, 0, printable.width(), printable.height()), pages[i],
                    QRect(0, 0, moravel::report::PageWidth, moravel::report::PageHeight));
    }
    // A failing end also throws, so a job that did not finish is not reported as printed.
    if (!p.end())
        throw moravel::DataError(failed);
}

// ---- image files ----

void TFmPrint::BMPClick() {
    SaveImage(QStringLiteral(".bmp"));
}

void TFmPrint::PNGClick() {
    SaveImage(QStringLiteral(".png"));
}

void TFmPrint::JPGClick() {
    SaveImage(QStringLiteral(".jpg"));
}

void TFmPrint::SaveImage(const QString& extension) {
    // Without a PeriodText callback the base name comes from an empty period text.
    const QString name = moravel::report::imageBaseName(PeriodText ? PeriodText() : QString());
    const auto dir =
        dialogs().chooseDirectory(this, QStringLiteral("ディレクトリ指定"),
                                  moravel::widgets::startFolder(moravel::widgets::FolderUse::Save));
    // A cancelled choice of folder returns before the folder is remembered.
    if (!dir)
        return;
    // The folder is remembered before the overwrite question, so declining the overwrite still
    // keeps it as the next start folder.
    moravel::widgets::rememberFolder(moravel::widgets::FolderUse::Save, *dir);
    const QString path = moravel::platform::withSeparator(*dir) + name + extension;
    if (moravel::platform::fileExists(path)) {
        // The question names only the file, not the folder.
        const auto answer =
            dialogs().askYesNoCancel(Handle, moravel::widgets::overwriteQuestion(name + extension));
        if (answer != moravel::widgets::Answer::Yes)
            return;
    }
    moravel::report::saveImage(Print_Image->bitmap(), path);
    // The notice shows only after saveImage returns; a save that throws never reaches it.
    dialogs().information(this, QStringLiteral("保存完了"));
}
