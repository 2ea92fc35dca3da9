// Speed of the calculation core and of the batch command.
//   bench_calculation --benchmark_min_time=0.2
#include "breakdown.h"
#include "breakdownrows.h"
#include "calculation.h"
#include "fastnumber.h"
#include "fitsif.h"
#include "loadcase.h"
#include "numbertext.h"
#include "reserves.h"
#include "run.h"
#include "utilisation.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>

using namespace korvix;

namespace {

SelectionState stateWith(const CaseTexts &inputs)
{
    SelectionState state = freshState();
    applyInputs(state, inputs);
    return state;
}

void rate(benchmark::State &bench, const CaseTexts &inputs)
{
    SelectionState state = stateWith(inputs);
    for (auto _ : bench) {
        Berechnung(state);
        benchmark::DoNotOptimize(state.LoadFactor[2][3]);
    }
}

void typicalCase(benchmark::State &bench)
{
    rate(bench, {{"mass", "12"},
                 {"l1", "40"},
                 {"l2", "25"},
                 {"l3", "10"},
                 {"fx", "30"},
                 {"s1", "50"},
                 {"stroke", "1500"},
                 {"speed", "500"}});
}

// Every slot needs centre supports and the counts run into billions.
void longestStroke(benchmark::State &bench)
{
    rate(bench, {{"mass", "1e30"}, {"stroke", "1e4"}});
}

void hugeStroke(benchmark::State &bench)
{
    rate(bench, {{"mass", "10"}, {"stroke", "5e12"}, {"carriage", "side"}});
}

// The speed search runs all twenty trial speeds for every slot.
void slowestSpeedSearch(benchmark::State &bench)
{
    rate(bench, {{"mass", "1e-9"}, {"l1", "1"}, {"stroke", "9000"}});
}

constexpr int kBatchCases = 2000;

std::string batchCsv(int cases)
{
    std::string csv = "mass,l1,l2,fx,stroke,speed,carriage\n";
    for (int i = 0; i < cases; ++i) {
        csv += std::to_string(i % 90 + 1) + "," + std::to_string(i % 70) + "," +
               std::to_string(i % 40) + "," + std::to_string(i % 300) + "," +
               std::to_string(500 + 13 * i % 8000) + "," + std::to_string(100 * (i % 21)) + "," +
               (i % 3 == 0   ? "top"
                : i % 3 == 1 ? "side"
                             : "bottom") +
               "\n";
    }
    return csv;
}

void runBatch(benchmark::State &bench, std::vector<const char *> argv, int cases = kBatchCases)
{
    const std::string csv = batchCsv(cases);
    std::FILE *sink = std::fopen("/dev/null", "w");
    for (auto _ : bench) {
        std::istringstream in(csv);
        if (cli::run(int(argv.size()), argv.data(), in, sink, stderr, {}) != 0)
            bench.SkipWithError("batch failed");
    }
    std::fclose(sink);
    bench.SetItemsProcessed(bench.iterations() * cases);
}

void batchToCsv(benchmark::State &bench)
{
    runBatch(bench, {"korvix-select", "--batch", "-"});
}

// Rows a second (items_per_second) aimed at: CSV 150,000, JSON 80,000, CSV
// explained 80,000.
void batchToJson(benchmark::State &bench)
{
    runBatch(bench, {"korvix-select", "--batch", "-", "--json"});
}

void batchToCsvExplained(benchmark::State &bench)
{
    runBatch(bench, {"korvix-select", "--batch", "-", "--explain"});
}

// --jobs N against one thread on the same batch (the argument is N): real
// time, not the calling thread's CPU time, is what more threads shorten. Aim
// at 1.8 times the rows a second of /1 with /2 on two idle cores. The batch is
// ten times the others, as a file of many rows is: starting the threads and
// the last block, which one thread rates alone, weigh about 15 % in 2,000 rows.
constexpr int kThreadedBatchCases = 10 * kBatchCases;

void batchToCsvOnThreads(benchmark::State &bench)
{
    const std::string jobs = std::to_string(bench.range(0));
    runBatch(bench, {"korvix-select", "--batch", "-", "--jobs", jobs.c_str()}, kThreadedBatchCases);
}

// The same in JSON: the rows' text is the most a thread writes, so what
// writing it in turn costs shows here first.
void batchToJsonOnThreads(benchmark::State &bench)
{
    const std::string jobs = std::to_string(bench.range(0));
    runBatch(bench, {"korvix-select", "--batch", "-", "--json", "--jobs", jobs.c_str()},
             kThreadedBatchCases);
}

// Every model explained, with what would make each unsuitable one fit: rows a
// second (items_per_second), aim at least 20,000.
void batchToJsonExplained(benchmark::State &bench)
{
    runBatch(bench, {"korvix-select", "--batch", "-", "--json", "--explain"});
}

// A 3 MB line of empty cells under a one-column header: read whole, then
// refused. The reader's memory stays a few bytes per cell; peak_rss_mb is the
// whole process's peak so far (aim: under 64).
void batchLongLineOfEmptyCells(benchmark::State &bench)
{
    const std::string csv = "mass\n" + std::string(3'000'000, ',') + "\n";
    std::FILE *sink = std::fopen("/dev/null", "w");
    const char *argv[] = {"korvix-select", "--batch", "-"};
    for (auto _ : bench) {
        std::istringstream in(csv);
        if (cli::run(3, argv, in, sink, sink, {}) != 2)
            bench.SkipWithError("the long row was not refused");
    }
    std::fclose(sink);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    bench.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(csv.size()));
}

// The numbers one batch row writes: every result table of the typical case.
std::vector<double> typicalResults()
{
    SelectionState state = stateWith({{"mass", "12"}, {"l1", "40"}, {"stroke", "3000"}});
    Berechnung(state);
    std::vector<double> values;
    for (const ResultTable *table : {&state.LoadFactor, &state.MaxSpeed, &state.Deflection,
                                     &state.SupportedDeflection, &state.CentreSupportCount})
        for (int family = 1; family <= kFamilyCount; ++family)
            for (int slot = 1; slot <= kSlotCount; ++slot)
                values.push_back((*table)[family][slot]);
    return values;
}

template <typename Write> void writeResults(benchmark::State &bench, Write write)
{
    const std::vector<double> values = typicalResults();
    char buffer[kTrimmedFixed3Size];
    for (auto _ : bench) {
        for (const double value : values)
            benchmark::DoNotOptimize(write(buffer, value));
    }
    bench.SetItemsProcessed(bench.iterations() * static_cast<long long>(values.size()));
}

void numbersByToChars(benchmark::State &bench)
{
    writeResults(bench, [](char *out, double value) {
        return std::to_chars(out, out + kNumber17Size, value, std::chars_format::general, 17).ptr;
    });
}

void numbersByShortWays(benchmark::State &bench)
{
    writeResults(bench, writeNumber17);
}

// The same numbers as the reasons' texts write them, three decimals at most.
void numbersFixed3ByToChars(benchmark::State &bench)
{
    writeResults(bench, [](char *out, double value) {
        const char *end =
            std::to_chars(out, out + kTrimmedFixed3Size, value, std::chars_format::fixed, 3).ptr;
        std::string_view text(out, std::size_t(end - out));
        while (text.back() == '0')
            text.remove_suffix(1);
        if (text.back() == '.')
            text.remove_suffix(1);
        if (text == "-0") {
            *out = '0';
            return out + 1;
        }
        return out + text.size();
    });
}

void numbersFixed3ByIntegers(benchmark::State &bench)
{
    writeResults(bench, writeTrimmedFixed3);
}

} // namespace

// The breakdown of all 36 models of the typical case, to set beside typicalCase:
// it is meant to cost at most twice one calculation.
void explainTypicalCase(benchmark::State &bench)
{
    const SelectionState state = stateWith({{"mass", "12"},
                                            {"l1", "40"},
                                            {"l2", "25"},
                                            {"l3", "10"},
                                            {"fx", "30"},
                                            {"s1", "50"},
                                            {"stroke", "1500"},
                                            {"speed", "500"}});
    for (auto _ : bench) {
        const SelectionBreakdown breakdown = explainSelection(state);
        benchmark::DoNotOptimize(breakdown.models.data());
    }
}

// What the details window works out for one entry: the breakdown, then for the
// model it shows what would make it fit, its reserves, its pictures and its
// table. Aim: under 0.2 ms.
void detailsOfOneModel(benchmark::State &bench)
{
    const SelectionState lift = stateWith({{"mass", "25"},
                                           {"stroke", "600"},
                                           {"speed", "500"},
                                           {"pressure", "5"},
                                           {"mounting", "vertical"},
                                           {"guided", "yes"}});
    for (auto _ : bench) {
        const SelectionBreakdown breakdown = explainSelection(lift);
        const ModelBreakdown &model = *breakdown.find(CatalogueSlot{2, 3});
        benchmark::DoNotOptimize(fitsIf(lift, model));
        benchmark::DoNotOptimize(reservesOf(model));
        benchmark::DoNotOptimize(utilisationBars(model));
        benchmark::DoNotOptimize(curvePicture(model));
        benchmark::DoNotOptimize(breakdownRows(model));
    }
}

// What --explain adds to a case for its unsuitable models: what would make each
// fit (items: models).
void fitsIfOfEveryUnsuitableModel(benchmark::State &bench)
{
    const SelectionState state = stateWith({{"mass", "40"},
                                            {"l1", "40"},
                                            {"l2", "25"},
                                            {"fx", "150"},
                                            {"stroke", "1500"},
                                            {"speed", "900"}});
    const SelectionBreakdown breakdown = explainSelection(state);
    long long models = 0;
    for (auto _ : bench) {
        for (const ModelBreakdown &model : breakdown.models) {
            if (model.suitable)
                continue;
            benchmark::DoNotOptimize(fitsIf(state, model));
            ++models;
        }
    }
    bench.SetItemsProcessed(models);
}

BENCHMARK(typicalCase);
BENCHMARK(fitsIfOfEveryUnsuitableModel)->Unit(benchmark::kMicrosecond);
BENCHMARK(detailsOfOneModel)->Unit(benchmark::kMicrosecond);
BENCHMARK(explainTypicalCase);
BENCHMARK(longestStroke);
BENCHMARK(hugeStroke);
BENCHMARK(slowestSpeedSearch);
BENCHMARK(numbersByToChars);
BENCHMARK(numbersByShortWays);
BENCHMARK(numbersFixed3ByToChars);
BENCHMARK(numbersFixed3ByIntegers);
BENCHMARK(batchToCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(batchToJson)->Unit(benchmark::kMillisecond);
BENCHMARK(batchToCsvExplained)->Unit(benchmark::kMillisecond);
BENCHMARK(batchToJsonExplained)->Unit(benchmark::kMillisecond);
BENCHMARK(batchToCsvOnThreads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(batchToJsonOnThreads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(batchLongLineOfEmptyCells)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
