// Figures that the user feels: the delay between leaving a field and seeing
// every grid refilled, the time from launching the program to its start
// window, and the memory the program holds once the selection window is open.
//
// The start is measured on fresh processes: this executable runs itself with
// --start-child, which starts the program as app/main.cpp does and reports
// back when the start window is exposed.

#include "modeldetails.h"
#include "selectionwindow.h"
#include "startup.h"
#include "startwindow.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The processor time this process has used so far, its start included: on a
// busy machine a steadier figure than the time on the clock.
double processorMilliseconds()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

// The child: starts the program, waits for the start window, opens the
// selection window, prints "<ms to start window> <MB resident> <processor ms
// to start window>" and ends.
int runStartChild(int argc, char **argv, long long launchedAt)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvix"));
    const auto form1 = korvix::startProgram();
    if (!QTest::qWaitForWindowExposed(form1.get()))
        return 1;
    const double startMs = double(monotonicNanoseconds() - launchedAt) / 1e6;
    const double startProcessorMs = processorMilliseconds();
    auto *form2 = form1->selectionWindow();
    form2->show();
    if (!QTest::qWaitForWindowExposed(form2))
        return 1;
    QCoreApplication::processEvents();
    std::printf("%.3f %.2f %.3f\n", startMs, residentMegabytes(), startProcessorMs);
    return 0;
}

// One entry taken: stored, calculated, grids refilled; with the details window
// open, refilled too.
void entryHandled(benchmark::State &state, bool withDetails)
{
    korvix::TForm2 form;
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) {
        state.SkipWithError("the window did not become active");
        return;
    }
    // A load case that makes every part of the calculation work.
    const std::pair<const char *, const char *> loadCase[] = {
        {"el1", "80"}, {"el2", "40"},    {"el3", "25"},   {"efx", "50"},
        {"es1", "30"}, {"ehub", "3500"}, {"emasse", "20"}};
    for (const auto &[name, text] : loadCase) {
        auto *edit = form.findChild<QLineEdit *>(QLatin1String(name));
        edit->setText(QLatin1String(text));
        edit->setFocus();
    }
    auto *mass = form.findChild<QLineEdit *>(QStringLiteral("emasse"));
    auto *l1 = form.findChild<QLineEdit *>(QStringLiteral("el1"));
    mass->setFocus();
    if (withDetails)
        form.openDetails(2, 3);

    std::vector<double> samples;
    bool heavy = false;
    for (auto _ : state) {
        // A new mass each time, so that the grids really change.
        mass->setText(heavy ? QStringLiteral("20") : QStringLiteral("35"));
        heavy = !heavy;
        const auto start = std::chrono::steady_clock::now();
        l1->setFocus(Qt::TabFocusReason); // leaves the mass field: store, calculate, refill
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e3);
        mass->setFocus(Qt::TabFocusReason); // leaves l1 again, outside the timing
    }
    state.counters["median_ms"] = median(samples);
}
void BM_EntryHandled(benchmark::State &state)
{
    entryHandled(state, false);
}
BENCHMARK(BM_EntryHandled)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_EntryHandledWithDetailsOpen(benchmark::State &state)
{
    entryHandled(state, true);
}
BENCHMARK(BM_EntryHandledWithDetailsOpen)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Opening the details window on a grid row, from closed to shown and filled.
void BM_DetailsOpened(benchmark::State &state)
{
    korvix::TForm2 form;
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) {
        state.SkipWithError("the window did not become active");
        return;
    }
    form.findChild<QLineEdit *>(QStringLiteral("emasse"))->setText(QStringLiteral("20"));
    form.findChild<QLineEdit *>(QStringLiteral("el1"))->setFocus();
    std::vector<double> samples;
    int family = 2;
    for (auto _ : state) {
        family = family % 6 + 1;
        const auto start = std::chrono::steady_clock::now();
        form.openDetails(family, 3);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e3);
        form.detailsWindow()->hide();
        QCoreApplication::processEvents();
    }
    state.counters["median_ms"] = median(samples);
}
BENCHMARK(BM_DetailsOpened)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ProgramStart(benchmark::State &state)
{
    std::vector<double> startMs;
    std::vector<double> residentMb;
    std::vector<double> startProcessorMs;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        const long long launchedAt = monotonicNanoseconds();
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--start-child"), QString::number(launchedAt)});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        startMs.push_back(figures.value(0).toDouble());
        residentMb.push_back(figures.value(1).toDouble());
        startProcessorMs.push_back(figures.value(2).toDouble());
        state.SetIterationTime(startMs.back() / 1e3);
    }
    state.counters["median_start_ms"] = median(startMs);
    state.counters["median_resident_MB"] = median(residentMb);
    state.counters["median_start_cpu_ms"] = median(startProcessorMs);
}
BENCHMARK(BM_ProgramStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--start-child") == 0)
        return runStartChild(1, argv, std::atoll(argv[2]));

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
