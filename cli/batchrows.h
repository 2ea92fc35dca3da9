#pragma once

#include "batchrow.h"
#include "resultoutput.h"

#include <functional>
#include <ios>

namespace korvix::cli {

// Where the batch rows come from.
struct BatchInput
{
    CsvReader &reader;
    // Why the batch stops when a read fails after `rowsRead` rows.
    std::function<BatchStop(const std::ios_base::failure &, long long rowsRead)> readFailed;
};

// Where the output of the rows goes: kept in a buffer that goes out in chunks
// ending after a whole row, so that a failed write leaves whole rows behind.
struct BatchOutput
{
    ResultOutput &output;
    std::string buffer;

    // Writes the buffer once it holds a chunk; false when the write failed.
    bool writeWhenFull();
};

// Rates every row after the header and writes its output, on `line.jobs`
// threads. Rows go out in their order, each as one thread would write it,
// and a batch that stops at a row stops after the same output with the same
// message. Says why the batch stopped; none when every row was rated. A
// failed write stops it with kExitWriteFailed (the reason is in the output).
// Kept for its speed on long batches: bench_calculation batchToCsvOnThreads/2 against /1.
std::optional<BatchStop> rateRows(const CommandLine &line, const std::vector<HeaderInput> &header,
                                  std::size_t headerSize, BatchInput &input, BatchOutput &out);

} // namespace korvix::cli
