// screenshots CARD OUTDIR [--all]
// Opens the main window on a card (offscreen, the folder picker answered by the program) and saves
// pictures of its pages, for the README and for looking at the windows without a display. With --all
// it goes through many more states (other levels, unchecked columns, the graph and table windows, a
// damaged day, the error state carried into day mode) and writes every table's cells to cells.txt,
// so that two builds can be compared picture by picture and cell by cell (scripts/outputs).
#include "app/MainForm.h"
#include "app/Startup.h"
#include "data/CompliancePage.h"
#include "data/DataViewForm.h"
#include "data/GridModel.h"
#include "data/ItemsPage.h"
#include "data/TablesPage.h"
#include "graph/GraphArea.h"
#include "graph/GraphPage.h"
#include "graph/ImageView.h"
#include "report/PrintForm.h"
#include "settings/SettingsPage.h"
#include "widgets/Application.h"
#include "widgets/Background.h"
#include "widgets/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextStream>
#include <QThread>
#include <cstdio>

namespace {

// Every cell of every table view below `root`: its text, alignment and background.
void dumpCells(QTextStream& out, const QString& step, const QWidget* root) {
    // Sorted by object name, so the sections of cells.txt come in a fixed order that two builds
    // can diff.
    QList<QAbstractItemView*> views = root->findChildren<QAbstractItemView*>();
    std::sort(views.begin(), views.end(), [](const QAbstractItemView* a, const QAbstractItemView* b) {
        return a->objectName() < b->objectName();
    });
    for (const QAbstractItemView* view : std::as_const(views)) {
        const QAbstractItemModel* m = view->model();
        // Skips views without a model, views without a name, and internal views whose names start
        // with "qt_".
        if (!m || view->objectName().isEmpty() || view->objectName().startsWith(u"qt_"))
            continue;
        // Section header: step name, view name, and rows x columns, for example "== main-items.png
        // SgSummaryV 5x3".
        out << "== " << step << " " << view->objectName() << " " << m->rowCount() << "x" << m->columnCount()
            << "\n";
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c) {
                const QModelIndex i = m->index(r, c);
                const QVariant bg = m->data(i, Qt::BackgroundRole);
                // Each cell is its display text, "|", its alignment flags as an integer, and, only
                // when a background is set, "|" and the colour's name. Cells of a row are
                // tab-separated.
                cells.append(m->data(i, Qt::DisplayRole).toString() + u'|' +
                             QString::number(m->data(i, Qt::TextAlignmentRole).toInt()) +
                             (bg.isValid() ? u'|' + bg.value<QBrush>().color().name() : QString()));
            }
            out << cells.join(u'\t') << "\n";
        }
        // After the rows comes one line of header texts, each with the width the view suggests for
        // that column.
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->headerData(c, Qt::Horizontal).toString() << ":" << view->sizeHintForColumn(c) << " ";
        out << "\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is used unless the caller already chose one, so the tool runs without
    // a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    moravel::widgets::prepareJapaneseEnvironment();
    moravel::widgets::Application app(argc, argv);
    moravel::widgets::setUpJapaneseDesktop(app);
    QStringList args = app.arguments().mid(1);
    // "--all" may stand anywhere. Removing it leaves exactly the two positional arguments, the
    // card and the output directory.
    const bool all = args.removeAll(QStringLiteral("--all")) > 0;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: screenshots CARD OUTDIR [--all]\n");
        // Exit code 2 means wrong usage. Exit code 1 below means cells.txt could not be opened.
        return 2;
    }
    const QString out = args[1];
    QDir().mkpath(out);
    QFile cellsFile(out + QStringLiteral("/cells.txt"));
    // cells.txt is opened only with --all. Without it the stream's file stays closed, but save
    // never writes to it then.
    if (all && !cellsFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream cells(&cellsFile);
    // Installed before the windows are created, so every box and the folder picker are answered by
    // script from the start.
    moravel::widgets::ScriptedDialogs dialogs;
    dialogs.install();
    auto windows = moravel::app::createWindows();
    TFmMain* main = windows.main.get();
    main->show();
    // The pages' readings beside the user-interface thread are waited for: a picture shows their
    // results whatever the machine's speed.
    auto settle = [] {
        // Pumps events for at most 60 seconds while background work still runs. The final
        // processEvents delivers results posted as the last task ended.
        QDeadlineTimer deadline(60000);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::yieldCurrentThread();
        } while (moravel::widgets::Background::running() > 0 && !deadline.hasExpired());
        QCoreApplication::processEvents();
    };
    // Settles, grabs the main window, and with --all also dumps the cells of the main window and
    // of FmDataView under the picture's name.
    auto save = [&](const char* name) {
        settle();
        main->grab().save(out + u'/' + QString::fromLatin1(name));
        if (all) {
            dumpCells(cells, QString::fromLatin1(name), main);
            dumpCells(cells, QString::fromLatin1(name) + QStringLiteral(" FmDataView"), main->FmDataView);
        }
    };
    // Calls a print button's slot through a member pointer, then saves the composed page bitmap of
    // the print form, not a window grab.
    auto report = [&](void (TFmMain::*button)(), const char* name) {
        (main->*button)();
        settle();
        main->FmPrint->Print_Image->bitmap().save(out + u'/' + QString::fromLatin1(name));
    };
    // For separate windows such as FmGraphArea and FmDataView, which main->grab() does not show.
    auto saveWindow = [&](QWidget* w, const char* name) {
        settle();
        w->grab().save(out + u'/' + QString::fromLatin1(name));
    };
    if (all) {
        // The tabs before any card is chosen, taken only with --all.
        save("empty-items.png");
        main->TabControl1->setCurrentIndex(1);
        save("empty-graph.png");
        main->TabControl1->setCurrentIndex(2);
        save("empty-table.png");
        main->TabControl1->setCurrentIndex(0);
    }
    // The absolute path is queued as the picker's answer, and the select button then opens the
    // card.
    dialogs.chooseFolder(QDir(args[0]).absolutePath());
    main->BtSelectDir->click();
    // The day-mode reports are made first, on the card's first shown day.
    report(&TFmMain::BtPrintOutClick, "report-day-full.png");
    report(&TFmMain::BtPrintDataViewClick, "report-day-table.png");
    main->TabControl1->setCurrentIndex(0);
    save("main-items.png");
    main->TabControl1->setCurrentIndex(1);
    save("main-graph-day.png");
    // The graph tab is saved again after RbSS is checked. That picture and the next report are
    // named as the lines graph.
    main->TabItem2->RbSS->setChecked(true);
    save("main-graph-day-lines.png");
    report(&TFmMain::BtPrintGraphClick, "report-day-lines.png");
    main->TabControl1->setCurrentIndex(2);
    save("main-table-day.png");
    main->TabControl1->setCurrentIndex(3);
    save("main-settings.png");
    main->TabControl1->setCurrentIndex(4);
    save("main-summary-day.png");
    if (all) {
        main->TabItem2->RbSB->setChecked(true);
        main->TabItem2->CbSMode->setCurrentIndex(0);
        main->TabItem2->CbVMode->setCurrentIndex(7);
        // Two clicks of BtDateDown. The names below call the day reached day 3.
        main->BtDateDown->click();
        main->BtDateDown->click();
        main->TabControl1->setCurrentIndex(1);
        save("day3-graph-leq-lmax.png");
        main->TabControl1->setCurrentIndex(2);
        save("day3-table-leq-lmax.png");
        main->TabControl1->setCurrentIndex(4);
        save("day3-summary.png");
        main->TabControl1->setCurrentIndex(0);
        save("day3-items.png");
        report(&TFmMain::BtPrintOutClick, "report-day3-full.png");
        // Hours and minutes of the shown data window are changed, then the table and graph
        // pictures are taken again.
        main->CbDataStartH->setCurrentIndex(8);
        main->CbDataStartM->setCurrentIndex(1);
        main->CbDataStopH->setCurrentIndex(18);
        main->TabControl1->setCurrentIndex(2);
        save("day3-window-table.png");
        main->TabControl1->setCurrentIndex(1);
        save("day3-window-graph.png");
        main->FmGraphArea->show();
        main->FmGraphArea->CbSMode->setCurrentIndex(8);
        saveWindow(main->FmGraphArea, "graph-window-day.png");
        save("day3-graph-after-graph-window.png");
        main->FmDataView->show();
        saveWindow(main->FmDataView, "table-window-day.png");
        main->TabItem2->RbSS->setChecked(true);
        main->TabItem2->BtMModeS->click();
        main->TabItem2->Button2->click();
        main->TabItem2->CbL50S->setChecked(true);
        main->TabItem2->CbLmaxS->setChecked(true);
        save("day3-lines-some-series.png");
        main->TabItem2->Button5->click();
        main->TabItem2->Button1->click();
        // A larger window for one picture. It goes back to 1020 x 700 so later pictures keep the
        // usual size.
        main->resize(1300, 860);
        save("day3-large.png");
        saveWindow(main->FmGraphArea, "graph-window-day-lines.png");
        main->resize(1020, 700);
    }
    main->RbDateMMode->setChecked(true);
    // Index 6, or the last entry if the card has fewer dates, ends the month period.
    main->CbDateListStop->setCurrentIndex(std::min(6, main->CbDateListStop->count() - 1));
    main->TabControl1->setCurrentIndex(1);
    save("main-graph-month.png");
    main->TabControl1->setCurrentIndex(2);
    save("main-table-month.png");
    main->TabControl1->setCurrentIndex(4);
    save("main-summary-month.png");
    report(&TFmMain::BtPrintOutClick, "report-month-full.png");
    report(&TFmMain::BtPrintGraphClick, "report-month-graph.png");
    report(&TFmMain::BtPrintDataViewClick, "report-month-table.png");
    // The print window itself, after the last report was composed in it.
    main->FmPrint->grab().save(out + "/print-window.png");
    if (all) {
        saveWindow(main->FmDataView, "table-window-month.png");
        saveWindow(main->FmGraphArea, "graph-window-month.png");
        main->TabItem3->Button11->click();
        main->TabItem3->CbSTableL05->setChecked(true);
        main->TabItem3->CbSTableLmax->setChecked(true);
        main->TabItem3->Button12->click();
        // The period is moved to start at index 2 and end at index 12, each limited to the last
        // entry.
        main->CbDateListStart->setCurrentIndex(std::min(2, main->CbDateListStart->count() - 1));
        main->CbDateListStop->setCurrentIndex(std::min(12, main->CbDateListStop->count() - 1));
        main->TabControl1->setCurrentIndex(2);
        save("month-some-columns.png");
        report(&TFmMain::BtPrintDataViewClick, "report-month-some-columns.png");
        main->TabControl1->setCurrentIndex(1);
        main->TabItem2->BtMModeV->click();
        main->TabItem2->Button4->click();
        main->TabItem2->CbLeqV->setChecked(true);
        save("month-graph-series.png");
        report(&TFmMain::BtPrintGraphClick, "report-month-graph-series.png");
        main->TabItem2->Button6->click();
        main->TabItem2->Button3->click();
        main->TabItem3->Button9->click();
        main->TabItem3->Button10->click();
        main->TabControl1->setCurrentIndex(0);
        save("month-items.png");
        main->TabControl1->setCurrentIndex(4);
        main->findChild<QAbstractItemView*>(QStringLiteral("SgSummaryV"))->setFocus();
        save("month-summary.png");
        saveWindow(main->FmDataView, "table-window-month2.png");
        // A damaged day inside the period: the box, the full reset, then back to day mode.
        const QStringList stems = main->DateNumList;
        // At least five days are needed. stems[4] is the fifth day, whose LAC file is damaged on
        // disk.
        if (stems.size() > 4) {
            QFile lac{QDir(args[0]).filePath(stems[4] + QStringLiteral(".LAC"))};
            QByteArray bytes;
            if (lac.open(QIODevice::ReadOnly))
                bytes = lac.readAll();
            lac.close();
            // The first level of the row of 12:00.
            const qsizetype noon = bytes.indexOf(" 12:00,") + 7;
            // The five characters after " 12:00," are replaced by text with a letter where a digit
            // belongs, so that level cannot be read. The original bytes stay in `bytes` for the
            // restore below.
            const QByteArray broken = QByteArray(bytes).replace(noon, 5, "07O.0");
            if (lac.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                lac.write(broken);
                lac.close();
            }
            main->CbDateListStop->setCurrentIndex(std::min(10, main->CbDateListStop->count() - 1));
            main->TabControl1->setCurrentIndex(2);
            save("month-error-table.png");
            main->TabControl1->setCurrentIndex(1);
            save("month-error-graph.png");
            main->TabControl1->setCurrentIndex(4);
            save("month-error-summary.png");
            saveWindow(main->FmDataView, "table-window-error.png");
            // Back to day mode while the damaged day is still in place, to picture the error state
            // carried over.
            main->RbDateDMode->setChecked(true);
            main->TabControl1->setCurrentIndex(2);
            save("error-to-day-table.png");
            main->TabControl1->setCurrentIndex(0);
            save("error-to-day-items.png");
            // The original bytes are written back, and the folder is chosen again so the card is
            // read anew before the fifth day is shown.
            if (lac.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                lac.write(bytes);
                lac.close();
            }
            dialogs.chooseFolder(QDir(args[0]).absolutePath());
            main->BtSelectDir->click();
            main->CbDateList->setCurrentIndex(4);
            main->TabControl1->setCurrentIndex(2);
            save("restored-day5-table.png");
        }
    }
    // The side menu opened, as the last picture.
    main->BtMenuOpen->click();
    save("main-menu.png");
    // Every box text shown during the run goes to stdout, so runs can also be compared by their
    // messages.
    for (const QString& t : dialogs.allTexts())
        std::printf("box: %s\n", qPrintable(t));
    return 0;
}
