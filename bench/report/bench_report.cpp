// Composing the one-page report to PDF, pictures included, as the
// command-line tool and a print to file do.
//   bench_report --benchmark_min_time=0.5
#include "catalogue.h"
#include "pdfreport.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvix;

namespace {

// A case as the report shows it: the state from Initialisierung, then texts set at the index
// inputIndex gives each key, with a free notes line and the mass kept as typed, 12.50.
ReportInput typicalInput()
{
    ReportInput input;
    Initialisierung(input.state);
    input.text(inputIndex("notes")) = QStringLiteral("line 4, north hall");
    input.text(inputIndex("mass")) = QStringLiteral("12.50");
    input.text(inputIndex("l1")) = QStringLiteral("40");
    input.text(inputIndex("fx")) = QStringLiteral("30");
    input.text(inputIndex("s1")) = QStringLiteral("50");
    input.text(inputIndex("stroke")) = QStringLiteral("1500");
    input.text(inputIndex("speed")) = QStringLiteral("500");
    return input;
}

// The installed pictures, found the way the programs find them.
void reportToPdf(benchmark::State &bench, const char *paper, int resolution)
{
    const ReportInput input = typicalInput();
    PdfReportOptions options;
    options.paper = QString::fromLatin1(paper);
    options.resolution = resolution;
    // Every round writes the same file, inside a folder that is removed along with this object
    // once the runs end.
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("report.pdf"));
    for (auto _ : bench) {
        QString error;
        if (!writePdfReport(input, options, fileName, &error)) {
            // The loop is left at once after SkipWithError, so a failed write is not timed again.
            bench.SkipWithError(qPrintable(error));
            break;
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(reportToPdf, a4_600dpi, "A4", 600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reportToPdf, letter_1200dpi, "Letter", 1200)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Offscreen unless the caller chose a platform, so the pictures render with no display; the
    // application object must exist before any report is composed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
