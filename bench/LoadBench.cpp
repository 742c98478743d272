// Loading a day and a period through the main window, against reading and splitting the same files.
#include "BenchSupport.h"

#include "app/MainForm.h"
#include "app/Startup.h"
#include "data/CompliancePage.h"
#include "data/GridModel.h"
#include "data/ItemsPage.h"
#include "data/TablesPage.h"
#include "graph/GraphPage.h"
#include "graph/YearPicture.h"
#include "report/PrintForm.h"
#include "report/ReportPage.h"
#include "report/ReportPdf.h"
#include "settings/SettingsPage.h"
#include "widgets/ScriptedDialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

using namespace moravel;

namespace {

// A month of day files without raw seconds, the card every benchmark of this file reads.
tools::SampleCardOptions cardOptions() {
    tools::SampleCardOptions o;
    o.days = 31;
    o.raw = false;
    return o;
}

// The scripted dialogs are installed before the windows are created, so any box or folder dialog
// they show is answered by script; `main` points into `windows`, which owns it.
struct Window {
    widgets::ScriptedDialogs dialogs;
    app::Windows windows;
    TFmMain* main = nullptr;

    Window() {
        dialogs.install();
        windows = app::createWindows();
        main = windows.main.get();
        main->show();
        main->TabControl1->setCurrentIndex(1);
        // The folder is queued before the click that opens the folder dialog, so the card is
        // loaded before any benchmark starts timing.
        dialogs.chooseFolder(bench::sampleCard("month", cardOptions()));
        main->BtSelectDir->click();
    }

    // The card's month of 31 days as the period.
    void showMonth() {
        main->RbDateMMode->setChecked(true);
        // Index 30 is the list's 31st entry, so with the card's 31 days the period runs through
        // the last of them.
        main->CbDateListStop->setCurrentIndex(30);
    }
};

// Paths of the .LAC and .LVC files of days first to first + count - 1 of March 2021; (dir, 1, 1)
// gives dir + "20210301.LAC" and dir + "20210301.LVC". `dir` must end with a separator, as a
// sample card's path does.
QStringList dayPaths(const QString& dir, int first, int count) {
    QStringList paths;
    for (int d = first; d < first + count; ++d)
        for (const char* ext : {".LAC", ".LVC"})
            paths << dir + QStringLiteral("202103%1").arg(d, 2, 10, QLatin1Char('0')) +
                         QString::fromLatin1(ext);
    return paths;
}

void DayLoad(benchmark::State& state) {
    Window w;
    for (auto _ : state)
        w.main->DataView();
    // Passes with no box or exactly one; only two or more make it skip.
    if (!w.dialogs.boxes().empty() && w.dialogs.boxes().size() != 1)
        state.SkipWithError("a box was shown");
}
BENCHMARK(DayLoad)->Unit(benchmark::kMillisecond);

void DayReadAndSplit(benchmark::State& state) {
    const QStringList paths = dayPaths(bench::sampleCard("month", cardOptions()), 1, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::readAndSplit(paths));
}
BENCHMARK(DayReadAndSplit)->Unit(benchmark::kMillisecond);

void MonthLoad(benchmark::State& state) {
    Window w;
    w.showMonth();
    for (auto _ : state)
        w.main->DataView();
    // The list holds one entry per loaded day, so 31 shows the whole month was read.
    if (w.main->cardData().LA_ListMaxList[0].size() != 31)
        state.SkipWithError("the period was not loaded");
}
BENCHMARK(MonthLoad)->Unit(benchmark::kMillisecond);

void Refresh(benchmark::State& state) {
    Window w;
    w.showMonth();
    for (auto _ : state)
        w.main->RadioGroupChange();
}
BENCHMARK(Refresh)->Unit(benchmark::kMillisecond);

// The graphs alone, to see where a refresh's time goes.
void MonthGraphs(benchmark::State& state) {
    Window w;
    w.showMonth();
    for (auto _ : state)
        w.main->GraphDraw();
}
BENCHMARK(MonthGraphs)->Unit(benchmark::kMillisecond);

void Report(benchmark::State& state) {
    Window w;
    w.showMonth();
    // Opened once before timing, so the loop times only the report being composed again.
    w.main->BtPrintOut->click();
    for (auto _ : state)
        w.main->FmPrint->FormShow();
    if (w.main->FmPrint->PrintMode != 0 || !w.dialogs.texts("error").isEmpty())
        state.SkipWithError("the full report was not composed");
}
BENCHMARK(Report)->Unit(benchmark::kMillisecond);

// A month of day reports as one PDF of 31 pages, drawn as lines and text, from the main window's
// state of each day.
void MonthPdf(benchmark::State& state) {
    Window w;
    QList<report::ReportInputs> pages;
    std::vector<std::unique_ptr<data::CardData>> days;
    // Each day's data is copied because the main window's data changes with the next selection;
    // the pages keep raw pointers into `days`, which must outlive the loop.
    for (int d = 0; d < 31; ++d) {
        w.main->CbDateList->setCurrentIndex(d);
        days.push_back(std::make_unique<data::CardData>(w.main->cardData()));
        report::ReportInputs in = w.main->ReportInputsNow();
        in.data = days.back().get();
        pages.append(in);
    }
    QTemporaryDir out;
    report::Provenance provenance;
    provenance.program = report::programName();
    for (auto _ : state) {
        // Made anew each run and shared by that PDF's pages, so nothing carries over from an
        // earlier run.
        report::DayJoins joins;
        report::writeReportPdf(
            out.filePath("month.pdf"), static_cast<int>(pages.size()),
            [&](QPainter& p, int i) { report::composePage(p, pages[i], report::FullReport, joins); },
            provenance);
    }
    // The size of the PDF the last run wrote.
    state.counters["KB"] = static_cast<double>(QFileInfo(out.filePath("month.pdf")).size()) / 1024;
}
BENCHMARK(MonthPdf)->Unit(benchmark::kMillisecond);

// The compliance of a loaded month, and the compliance page filled from it.
void MonthSummary(benchmark::State& state) {
    Window w;
    w.showMonth();
    if (w.main->ComplianceDays.size() != 31)
        state.SkipWithError("the period was not loaded");
    for (auto _ : state)
        benchmark::DoNotOptimize(w.main->ComplianceNow());
}
BENCHMARK(MonthSummary)->Unit(benchmark::kMicrosecond);

void MonthSummaryTab(benchmark::State& state) {
    Window w;
    w.showMonth();
    for (auto _ : state)
        w.main->ComplianceRefresh();
    // One row per day of the month.
    if (w.main->TabItem5->SgSummaryS->model()->rowCount() != 31)
        state.SkipWithError("the tab was not filled");
}
BENCHMARK(MonthSummaryTab)->Unit(benchmark::kMicrosecond);

void MonthReadAndSplit(benchmark::State& state) {
    const QStringList paths = dayPaths(bench::sampleCard("month", cardOptions()), 1, 31);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::readAndSplit(paths));
}
BENCHMARK(MonthReadAndSplit)->Unit(benchmark::kMillisecond);

// The page 年間's picture of a year of 366 measured days, every one with both levels (target < 16 ms).
void YearPicture(benchmark::State& state) {
    data::YearCalendar c;
    c.year = 2024;
    int i = 0;
    // 2024 is a leap year, so 366 days; the two marks cycle so all nine pairs appear, and i = 41
    // gives sValue 60 + 1/2 = 60.5 and vValue 50 + 11/2 = 55.5.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1), ++i) {
        data::YearDay day;
        day.date = d;
        const data::DayMark marks[] = {data::DayMark::Within, data::DayMark::Warning,
                                       data::DayMark::Exceeded};
        day.s = marks[i % 3];
        day.v = marks[(i / 3) % 3];
        day.sValue = 60.0 + (i % 40) / 2.0;
        day.vValue = 50.0 + (i % 30) / 2.0;
        c.days.append(day);
    }
    // One image is reused by every run; each run's painter ends with its iteration.
    QImage image(980, 490, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        graph::drawYear(p, image.size(), c);
    }
}
BENCHMARK(YearPicture)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return moravel::bench::runBenchmarks(argc, argv);
}
