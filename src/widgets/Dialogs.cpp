/*
 * Provides the program's message boxes, text prompt, printer set-up and progress windows behind
 * the Dialogs interface. dialogs() returns the object installed with setDialogs, or a single
 * static RealDialogs when none is installed. RealDialogs builds its boxes through the make
 * functions, which return boxes not yet shown; the caller runs exec() on them. The remembered
 * start folders are kept per FolderUse, separately from the dialogs.
 */
#include "widgets/Dialogs.h"

#include "common/Text.h"
#include "widgets/FolderPicker.h"
#include "widgets/RowChooser.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace moravel::widgets {

QString questionCaption() {
    return QStringLiteral("確認");
}
QString warningCaption() {
    return QStringLiteral("警告");
}
// With "C:/data/a.csv" on Windows, the question starts with "C:\data\a.csv", then a line break.
QString overwriteQuestion(const QString& name) {
    // A path as the system writes it: with backslashes on Windows.
    return QDir::toNativeSeparators(name) + QStringLiteral("\r\nはすでに存在します。上書きしますか？");
}

QString applicationCaption() {
    return appName();
}

namespace {

// The texts carry the CR LF line breaks of the system's message boxes; a Qt box wants LF alone.
QString shown(QString text) {
    // The replace is applied to every CR LF pair in the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Any code other than Yes or No, the Ok of a plain box included, becomes Cancel.
Answer toAnswer(int b) {
    switch (b) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

// The printer set-up: which printer (or a PDF file) and which paper the next printing uses. It has
// no copies and no page ranges: a print is one page.
class PrinterSetup final : public QDialog {
public:
    // The printer combo lists the system's printers and then one PDF entry, which is always the
    // last index; both constructor and accept depend on that position.
    PrinterSetup(QWidget* owner, QPrinter& printer) : QDialog(owner), m_printer(printer) {
        setObjectName(QStringLiteral("PrinterSetup"));
        setWindowTitle(QStringLiteral("印刷設定"));
        setMinimumWidth(420);
        auto* form = new QFormLayout;
        m_printers = new QComboBox(this);
        m_printers->setObjectName(QStringLiteral("Printers"));
        m_printers->addItems(QPrinterInfo::availablePrinterNames());
        m_printers->addItem(QStringLiteral("PDFファイルに出力"));
        form->addRow(QStringLiteral("プリンター"), m_printers);
        m_file = new QLineEdit(this);
        m_file->setObjectName(QStringLiteral("OutputFile"));
        form->addRow(QStringLiteral("出力ファイル"), m_file);
        m_paper = new QComboBox(this);
        m_paper->setObjectName(QStringLiteral("Paper"));
        for (const auto& [id, name] : papers())
            m_paper->addItem(name, static_cast<int>(id));
        form->addRow(QStringLiteral("用紙サイズ"), m_paper);
        auto* orientation = new QHBoxLayout;
        m_portrait = new QRadioButton(QStringLiteral("縦"), this);
        m_portrait->setObjectName(QStringLiteral("Portrait"));
        m_landscape = new QRadioButton(QStringLiteral("横"), this);
        m_landscape->setObjectName(QStringLiteral("Landscape"));
        orientation->addWidget(m_portrait);
        orientation->addWidget(m_landscape);
        orientation->addStretch();
        form->addRow(QStringLiteral("印刷の向き"), orientation);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(buttons);

        // The printer's present choice.
        const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
        const int named = m_printers->findText(printer.printerName());
        // With printers "P1" and "P2", the PDF entry is index 2. A PDF-format printer selects 2,
        // printer name "P2" selects 1, and an unknown name selects 0.
        m_printers->setCurrentIndex(toFile || named < 0 ? (toFile ? m_printers->count() - 1 : 0) : named);
        // The file as the system writes paths, at first in the person's Documents on Windows.
        const QString documents = defaultStartFolder(FolderUse::Save);
        // An existing output name is kept. Otherwise the file is appName() plus ".pdf" in the
        // default save folder, or in the home folder when that is empty.
        m_file->setText(QDir::toNativeSeparators(
            !printer.outputFileName().isEmpty() ? printer.outputFileName()
                                                : QDir(documents.isEmpty() ? QDir::homePath() : documents)
                                                      .filePath(appName() + QStringLiteral(".pdf"))));
        const int paper = m_paper->findData(static_cast<int>(printer.pageLayout().pageSize().id()));
        // A page size not among papers() falls back to the first entry, A4.
        m_paper->setCurrentIndex(paper >= 0 ? paper : 0);
        (printer.pageLayout().orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)
            ->setChecked(true);
        // The file field can be edited only while the PDF entry is selected. It is run once now
        // for the initial choice.
        auto fileShown = [this] {
            m_file->setEnabled(m_printers->currentIndex() == m_printers->count() - 1);
        };
        connect(m_printers, &QComboBox::currentIndexChanged, this, fileShown);
        fileShown();
    }

    // Only OK writes to the printer. Cancel leaves the printer's settings as they were.
    void accept() override {
        if (m_printers->currentIndex() == m_printers->count() - 1) {
            m_printer.setOutputFormat(QPrinter::PdfFormat);
            // The native-separator path shown in the field is turned back into Qt's slash form.
            m_printer.setOutputFileName(QDir::fromNativeSeparators(m_file->text()));
        } else {
            m_printer.setOutputFormat(QPrinter::NativeFormat);
            m_printer.setPrinterName(m_printers->currentText());
        }
        m_printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(m_paper->currentData().toInt())));
        m_printer.setPageOrientation(m_landscape->isChecked() ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
        QDialog::accept();
    }

private:
    static std::vector<std::pair<QPageSize::PageSizeId, QString>> papers() {
        return {{QPageSize::A4, QStringLiteral("A4")},         {QPageSize::A3, QStringLiteral("A3")},
                {QPageSize::A5, QStringLiteral("A5")},         {QPageSize::JisB4, QStringLiteral("B4")},
                {QPageSize::JisB5, QStringLiteral("B5")},      {QPageSize::Letter, QStringLiteral("レター")},
                {QPageSize::Legal, QStringLiteral("リーガル")}};
    }

    QPrinter& m_printer;
    QComboBox* m_printers = nullptr;
    QLineEdit* m_file = nullptr;
    QComboBox* m_paper = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
};

class RealDialogs final : public Dialogs {
public:
    void information(QWidget* owner, const QString& text) override {
        makeMessageBox(BoxKind::Information, owner, text)->exec();
    }
    Answer askYesNo(QWidget* owner, const QString& text) override {
        return toAnswer(makeMessageBox(BoxKind::YesNo, owner, text)->exec());
    }
    Answer askYesNoCancel(QWidget* owner, const QString& text) override {
        return toAnswer(makeMessageBox(BoxKind::YesNoCancel, owner, text)->exec());
    }
    void warning(QWidget* owner, const QString& text) override {
        makeMessageBox(BoxKind::Warning, owner, text)->exec();
    }
    std::optional<QString> chooseDirectory(QWidget* owner, const QString& caption,
                                           const QString& start) override {
        return pickFolder(owner, caption, start);
    }
    std::optional<int> chooseRow(QWidget* owner, const QString& caption, const QStringList& headings,
                                 const QList<QStringList>& rows) override {
        RowChooser box(owner, caption, headings, rows);
        // Cancel, or an accepted box with a negative chosen(), both give no row.
        if (box.exec() != QDialog::Accepted || box.chosen() < 0)
            return std::nullopt;
        return box.chosen();
    }
    void showRows(QWidget* owner, const QString& caption, const QStringList& headings,
                  const QList<QStringList>& rows) override {
        RowChooser box(owner, caption, headings, rows, false);
        box.exec();
    }
    std::optional<QString> askText(QWidget* owner, const QString& text, const QString& initial,
                                   bool secret) override {
        const auto box = makeTextBox(owner, text, initial, secret);
        if (box->exec() != QDialog::Accepted)
            return std::nullopt;
        return box->textValue();
    }
    void errorReport(const QString& text) override {
        // The owner is whichever window is active, which can be none.
        makeMessageBox(BoxKind::Error, QApplication::activeWindow(), text)->exec();
    }
    void printerSetup(QWidget* owner, QPrinter& printer) override {
        makePrinterSetup(owner, printer)->exec();
    }
    // No cancel button and a zero minimum duration, so the box shows at once. Events other than
    // user input are processed so it paints while the caller keeps the thread busy.
    void progressStart(QWidget* owner, const QString& title, int total) override {
        m_progress = new QProgressDialog(owner);
        m_progress->setWindowTitle(title);
        m_progress->setCancelButton(nullptr);
        m_progress->setWindowModality(Qt::ApplicationModal);
        m_progress->setMinimumDuration(0);
        m_progress->setRange(0, total);
        m_progress->setMinimumWidth(360);
        m_total = total;
        m_progress->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void progressStep(const QString& text, int done) override {
        if (!m_progress)
            return;
        // The label is the text, then "done / total" using the total given to progressStart.
        m_progress->setLabelText(QStringLiteral("%1\n%2 / %3").arg(text).arg(done).arg(m_total));
        m_progress->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void progressFinish() override {
        // The QPointer is null if the box is already gone, and deleting null does nothing.
        delete m_progress.data();
        m_progress = nullptr;
    }
    // Replaces any open progress box. A 0 to 0 range shows a busy bar until progressOf gives a
    // total.
    void progressCancellable(QWidget* owner, const QString& title) override {
        delete m_progress.data();
        m_progress = new QProgressDialog(owner);
        m_progress->setWindowTitle(title);
        m_progress->setCancelButtonText(QStringLiteral("キャンセル"));
        m_progress->setWindowModality(Qt::ApplicationModal);
        m_progress->setMinimumDuration(0);
        // Closed by progressFinish only, also where the last step reaches the total.
        m_progress->setAutoReset(false);
        m_progress->setAutoClose(false);
        m_progress->setRange(0, 0);
        m_progress->setMinimumWidth(360);
        m_progress->show();
    }
    // Unlike progressStep, this processes no events, so the caller's loop must let the box repaint
    // and take the cancel click.
    void progressOf(const QString& text, int done, int total) override {
        if (!m_progress)
            return;
        m_progress->setRange(0, total);
        m_progress->setLabelText(QStringLiteral("%1\n%2 / %3").arg(text).arg(done).arg(total));
        m_progress->setValue(done);
    }
    // False when no progress box is open.
    bool progressCancelled() override { return m_progress && m_progress->wasCanceled(); }

private:
    // Becomes null if the box is destroyed elsewhere, for example with its owner, so the checks
    // above never touch a deleted box.
    QPointer<QProgressDialog> m_progress;
    int m_total = 0;
};

RealDialogs& realDialogs() {
    static RealDialogs real;
    return real;
}

// Null means dialogs() uses the real boxes.
Dialogs* current = nullptr;

// A zero or negative size gives a 32-pixel icon. At 32 the circle fills 1 to 31, the cross pen is
// 4 wide and each stroke runs from 9.6 to 22.4.
QPixmap errorIcon(int size) {
    if (size <= 0)
        size = 32;
    QPixmap icon(size, size);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB7, 0x1C, 0x1C));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QPen cross(Qt::white, size / 8.0, Qt::SolidLine, Qt::RoundCap);
    p.setPen(cross);
    const double a = size * 0.3, b = size * 0.7;
    p.drawLine(QPointF(a, a), QPointF(b, b));
    p.drawLine(QPointF(a, b), QPointF(b, a));
    return icon;
}

} // namespace

// Information and Error keep the application caption and a single OK. YesNo, YesNoCancel and
// Warning change icon, caption and buttons.
std::unique_ptr<QMessageBox> makeMessageBox(BoxKind kind, QWidget* owner, const QString& text) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption = applicationCaption();
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (kind) {
    case BoxKind::Information:
        break;
    case BoxKind::YesNo:
        icon = QMessageBox::Question;
        caption = questionCaption();
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case BoxKind::YesNoCancel:
        icon = QMessageBox::Question;
        caption = questionCaption();
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case BoxKind::Warning:
        icon = QMessageBox::Warning;
        caption = warningCaption();
        break;
    case BoxKind::Error:
        icon = QMessageBox::Critical;
        break;
    }
    auto box = std::make_unique<QMessageBox>(icon, caption, shown(text), buttons, owner);
    // Enter chooses Yes in the question boxes.
    if (buttons & QMessageBox::Yes)
        box->setDefaultButton(QMessageBox::Yes);
    // A box with a short text is still wide enough for its caption and the frame's buttons beside it.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        QFont titleFont = box->font();
        titleFont.setBold(true);
        // If the bold caption is 60 pixels wide, the width is 280; at 150 pixels it is 330. The
        // spacer goes in a new row spanning all columns.
        const int width = std::max(280, QFontMetrics(titleFont).horizontalAdvance(caption) + 180);
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    // The style's error icon is a light red: a darker one stands out from the box and its cross.
    if (kind == BoxKind::Error)
        box->setIconPixmap(errorIcon(box->iconPixmap().width()));
    return box;
}

std::unique_ptr<FolderPicker> makeFolderPicker(QWidget* owner, const QString& caption, const QString& start) {
    return std::make_unique<FolderPicker>(owner, caption, start);
}

std::unique_ptr<QInputDialog> makeTextBox(QWidget* owner, const QString& text, const QString& initial,
                                          bool secret) {
    auto box = std::make_unique<QInputDialog>(owner);
    box->setObjectName(QStringLiteral("TextBox"));
    box->setWindowTitle(applicationCaption());
    box->setLabelText(shown(text));
    // A secret prompt hides its input.
    box->setTextEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    box->setTextValue(initial);
    box->setOkButtonText(QStringLiteral("OK"));
    box->setCancelButtonText(QStringLiteral("キャンセル"));
    box->setMinimumWidth(480);
    return box;
}

std::unique_ptr<QDialog> makePrinterSetup(QWidget* owner, QPrinter& printer) {
    return std::make_unique<PrinterSetup>(owner, printer);
}

Dialogs& dialogs() {
    return current ? *current : realDialogs();
}

// Only the pointer is stored. The object must stay alive while installed, and nullptr restores the
// real dialogs.
void setDialogs(Dialogs* replacement) {
    current = replacement;
}

namespace {

// Two function-local strings; every use other than Card shares the save one.
QString& lastFolder(FolderUse use) {
    static QString card, save;
    return use == FolderUse::Card ? card : save;
}

} // namespace

QString startFolder(FolderUse use) {
    const QString& last = lastFolder(use);
    // Until a folder is remembered, or after an empty one is remembered, the default start folder
    // is used.
    return last.isEmpty() ? defaultStartFolder(use) : last;
}

void rememberFolder(FolderUse use, const QString& folder) {
    lastFolder(use) = folder;
}

} // namespace moravel::widgets
