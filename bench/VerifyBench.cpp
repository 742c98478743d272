// verify of a month of day reports (31 pages): the command as a script runs it, reading the PDF,
// checking the card's files and making the 31 pages again to compare them. The report of a year of
// an archived site with its measurement record (report --record), made and verified.
#include "BenchSupport.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using namespace moravel;

int run(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(MORAVEL_CLI), args);
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void VerifyMonthPdf(benchmark::State& state) {
    tools::SampleCardOptions options;
    options.days = 31;
    options.raw = false;
    const QString card = bench::sampleCard("month", options);
    QTemporaryDir out;
    const QString pdf = out.filePath("month.pdf");
    if (run({"report", card, pdf, "--period", "20210301", "20210331", "--each-day", "--quiet"}) != 0)
        state.SkipWithError("the report was not made");
    for (auto _ : state)
        if (run({"verify", pdf, card, "--quiet"}) != 0)
            state.SkipWithError("the report did not verify");
}
BENCHMARK(VerifyMonthPdf)->Unit(benchmark::kMillisecond);

// A year's card kept in an SQLite archive with a record of the instrument, a calibration check and
// a week of weather: the period's report made (target < 5 s), and verified against the archive.
struct YearSite {
    QTemporaryDir dir;
    QString archive = dir.filePath(QStringLiteral("archive.sqlite"));
    QString pdf = dir.filePath(QStringLiteral("year.pdf"));
    QString first, last;
    bool ok = false;
    YearSite() {
        tools::SampleCardOptions options;
        options.days = 365;
        const QString card = bench::sampleCard("archive365", options);
        const QStringList days = QDir(card).entryList({QStringLiteral("*.LAC")}, QDir::Files, QDir::Name);
        first = days.first().left(8);
        last = days.last().left(8);
        const QStringList a{"--archive", archive};
        ok =
            run(QStringList{"archive", "import", card, "--site", "bench", "--quiet"} + a) == 0 &&
            run(QStringList{"archive", "record", "bench", "instrument_model=NL-00", "height=1.2"} + a) == 0 &&
            run(QStringList{"archive", "record", "bench", "--calibration", first, "reading=94.0"} + a) == 0;
        for (int d = 0; ok && d < 7; ++d)
            ok = run(QStringList{"archive", "record", "bench", "--day",
                                 QDate::fromString(first, QStringLiteral("yyyyMMdd"))
                                     .addDays(d)
                                     .toString(QStringLiteral("yyyyMMdd")),
                                 "weather=晴れ", "temperature=12.5"} +
                     a) == 0;
    }
    int report() const {
        return run({"report", "archive:bench", pdf, "--record", "--period", first, last, "--overwrite",
                    "--quiet", "--archive", archive});
    }
};

void PeriodReportOfAYear(benchmark::State& state) {
    const YearSite site;
    if (!site.ok)
        state.SkipWithError("the site was not archived");
    for (auto _ : state)
        if (site.report() != 0)
            state.SkipWithError("the report was not made");
}
BENCHMARK(PeriodReportOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void VerifyPeriodReportOfAYear(benchmark::State& state) {
    const YearSite site;
    if (!site.ok || site.report() != 0)
        state.SkipWithError("the report was not made");
    for (auto _ : state)
        if (run({"verify", site.pdf, "archive:bench", "--quiet", "--archive", site.archive}) != 0)
            state.SkipWithError("the report did not verify");
}
BENCHMARK(VerifyPeriodReportOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return moravel::bench::runBenchmarks(argc, argv);
}
