#pragma once

#include "commandline.h"
#include "csvreader.h"
#include "selectionstate.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvix::cli {

// The header's cells by input: each input with the cells that name it.
struct HeaderInput
{
    InputField field;
    std::vector<std::size_t> cells;
};

// Throws InputError for a cell that names no input.
std::vector<HeaderInput> readHeader(const CsvRecord &header);

// Where a batch stops: the message (without the program's name) and the exit status.
struct BatchStop
{
    std::string text;
    int status;
};

// Rates the rows of a batch one after the other and appends their output.
// Each thread rating rows has one: it keeps its own state from row to row.
class BatchRowRater
{
public:
    BatchRowRater(const CommandLine &line, const std::vector<HeaderInput> &header,
                  std::size_t headerSize);

    // Appends the row's output; or says why the batch stops at the row, which
    // then appends nothing. `line` is where the row begins in the file.
    std::optional<BatchStop> rate(const CsvRecord &record, long long caseNumber, long long line,
                                  std::string &out);

private:
    const CommandLine &m_line;
    const std::vector<HeaderInput> &m_header;
    std::size_t m_headerSize;
    // One state for every row, reset from the fresh one: a copy of the whole
    // state would copy the catalogue, which never changes (bench_calculation
    // batchToCsv).
    SelectionState m_state;
    std::vector<std::pair<std::size_t, const InputField *>> m_standing;
    CaseTexts m_rowInputs; // for the inputs object of --json
};

// The CSV header of the batch output, with the explained columns where asked.
std::string batchCsvHeader(const CommandLine &line);

} // namespace korvix::cli
