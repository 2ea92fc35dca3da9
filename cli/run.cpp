#include "run.h"

#include "calculation.h"
#include "caseoptions.h"
#include "commandline.h"
#include "csvreader.h"
#include "explainoutput.h"
#include "messagetext.h"
#include "output.h"
#include "resultoutput.h"
#include "version.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ios>
#include <optional>
#include <string>

namespace korvix::cli {

namespace {

constexpr const char *kProgram = "korvix-select: ";

// Rows are handed to the output in chunks of about this size.
constexpr std::size_t kChunkSize = 1 << 16;

void message(std::FILE *err, const std::string &text)
{
    std::fprintf(err, "%s%s\n", kProgram, printableLine(text).c_str());
}

int writeFailed(std::FILE *err, const ResultOutput &output)
{
    message(err, "cannot write the results: " + output.error());
    return kExitWriteFailed;
}

int rateOne(const CommandLine &line, std::FILE *out, std::FILE *err,
            const ReportWriter &writeReport)
{
    const CaseTexts inputs =
        inputsWithCaseFile(line, [err](const std::string &warning) { message(err, warning); });
    SelectionState state = freshState();
    applyInputs(state, inputs);
    if (line.saveCase) {
        try {
            saveCaseFile(*line.saveCase, inputs);
        } catch (const CaseWriteError &error) {
            message(err, error.what());
            return kExitReportFailed;
        }
    }
    try {
        Berechnung(state);
    } catch (const FloatingPointError &error) {
        message(err, std::string("calculation: ") + error.what());
        return kExitOverflow;
    }
    if (line.report) {
        std::string error;
        if (!writeReport(state, inputs, *line.report, &error)) {
            message(err, error);
            return kExitReportFailed;
        }
        return kExitDone;
    }
    std::optional<SelectionBreakdown> explained;
    if (line.explain || line.explainModel)
        explained = explainSelection(state);
    std::string text;
    if (line.json) {
        if (explained && line.explainModel) {
            // Only the one model asked for carries its breakdown.
            SelectionBreakdown one = *explained;
            one.models.assign(1, *explained->find(*line.explainModel));
            explained = std::move(one);
        }
        appendJson(text, state, 1, inputs, explained ? &*explained : nullptr);
    } else {
        appendGridsText(text, state);
        if (line.explainModel)
            appendExplainText(text, state, *explained, *explained->find(*line.explainModel));
    }
    ResultOutput output(out);
    return output.write(text) ? kExitDone : writeFailed(err, output);
}

// Opens the batch file, or says in one line why it cannot be read.
std::string openBatchFile(std::ifstream &file, const std::string &name)
{
    std::error_code code;
    const auto status = std::filesystem::status(name, code);
    if (status.type() == std::filesystem::file_type::not_found)
        return "--batch: there is no file " + quotedForMessage(name);
    if (status.type() == std::filesystem::file_type::directory)
        return "--batch: " + quotedForMessage(name) + " is a folder, not a file";
    errno = 0;
    file.open(name, std::ios::binary);
    if (!file)
        return "--batch: cannot read " + quotedForMessage(name) + ": " +
               (errno != 0 ? std::strerror(errno) : "it does not open");
    return {};
}

// The header's cells by input: each input with the cells that name it.
struct HeaderInput
{
    InputField field;
    std::vector<std::size_t> cells;
};

std::vector<HeaderInput> readHeader(const CsvRecord &header)
{
    std::vector<HeaderInput> inputs;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string name(header[i]);
        if (name.empty())
            throw InputError("header: cell " + std::to_string(i + 1) + " names no input");
        if (!isKnownInput(name))
            throw InputError("header: " + quotedForMessage(name) + " is no input name");
        auto known = std::find_if(inputs.begin(), inputs.end(), [&](const HeaderInput &input) {
            return input.field.name() == name;
        });
        if (known == inputs.end())
            known = inputs.insert(inputs.end(), HeaderInput{InputField(name), {}});
        known->cells.push_back(i);
    }
    return inputs;
}

// Sets the inputs of a row: for a name given in several cells the last one
// that is not empty stands (an empty cell leaves the input as it starts). They
// are set in the order of their cells, so that a row with several faults is
// refused for the first. `standing` is room kept from row to row.
void applyRow(const std::vector<HeaderInput> &header, const CsvRecord &row, SelectionState &state,
              std::vector<std::pair<std::size_t, const InputField *>> &standing)
{
    standing.clear();
    for (const HeaderInput &input : header) {
        const auto cell = std::find_if(input.cells.rbegin(), input.cells.rend(),
                                       [&](std::size_t i) { return !row[i].empty(); });
        if (cell != input.cells.rend())
            standing.emplace_back(*cell, &input.field);
    }
    std::sort(standing.begin(), standing.end());
    for (const auto &[cell, field] : standing)
        field->apply(state, row[cell]);
}

int rateBatch(const CommandLine &line, std::istream &standardInput, std::FILE *out, std::FILE *err)
{
    std::ifstream file;
    std::istream *in = &standardInput;
    if (*line.batchFile != "-") {
        if (const std::string problem = openBatchFile(file, *line.batchFile); !problem.empty()) {
            message(err, problem);
            return kExitBadInput;
        }
        in = &file;
    }
    CsvReader reader(*in);
    CsvRecord record;
    ResultOutput output(out);
    std::string buffer;
    long long caseNumber = 0;
    // Rows rated before a failure are written before the message.
    const auto stop = [&](const std::string &text, int status) {
        if (!output.write(buffer))
            return writeFailed(err, output);
        message(err, text);
        return status;
    };
    try {
        if (!reader.next(record)) {
            message(err, "the batch file is empty: it has no header row");
            return kExitBadInput;
        }
        const std::size_t headerSize = record.size();
        const std::vector<HeaderInput> header = readHeader(record);
        if (!line.json && line.explain) {
            // The explained columns follow the plain ones, before the line break.
            buffer.append(kCsvHeader, std::strlen(kCsvHeader) - 1);
            buffer += kExplainCsvColumns;
            buffer.push_back('\n');
        } else if (!line.json) {
            buffer += kCsvHeader;
        }
        // One state for every row, reset from the fresh one: a copy of the
        // whole state would copy the catalogue, which never changes
        // (bench_calculation batchToCsv).
        SelectionState state = freshState();
        std::vector<std::pair<std::size_t, const InputField *>> standing;
        CaseTexts rowInputs; // for the inputs object of --json
        while (reader.next(record)) {
            ++caseNumber;
            const auto row = [&] {
                return "row " + std::to_string(caseNumber) + " (line " +
                       std::to_string(reader.recordLine()) + "): ";
            };
            if (record.size() != headerSize)
                return stop(row() + std::to_string(record.size()) + " cells where the header has " +
                                std::to_string(headerSize),
                            kExitBadInput);
            resetToFresh(state);
            try {
                applyRow(header, record, state, standing);
            } catch (const InputError &error) {
                return stop(row() + error.what(), kExitBadInput);
            }
            try {
                Berechnung(state);
            } catch (const FloatingPointError &error) {
                return stop(row() + "calculation: " + error.what(), kExitOverflow);
            }
            std::optional<SelectionBreakdown> explained;
            if (line.explain)
                explained = explainSelection(state);
            const SelectionBreakdown *breakdown = explained ? &*explained : nullptr;
            if (line.json) {
                rowInputs.clear();
                for (const auto &[cell, field] : standing)
                    rowInputs.emplace_back(field->name(), std::string(record[cell]));
                appendJson(buffer, state, caseNumber, rowInputs, breakdown);
            } else {
                appendCsvRows(buffer, state, caseNumber, breakdown);
            }
            if (buffer.size() > kChunkSize && !output.write(buffer))
                return writeFailed(err, output);
        }
    } catch (const std::ios_base::failure &error) {
        // A read that failed inside a row leaves that row unrated: only the
        // input's own end ends a last row without its line end.
        const std::string source = *line.batchFile == "-" ? std::string("standard input")
                                                          : quotedForMessage(*line.batchFile);
        return stop("--batch: " + source + " cannot be read after row " +
                        std::to_string(caseNumber) + " (line " + std::to_string(reader.line()) +
                        "): " + error.code().message(),
                    kExitBadInput);
    } catch (const std::runtime_error &error) {
        return stop(error.what(), kExitBadInput);
    }
    if (!output.write(buffer))
        return writeFailed(err, output);
    return kExitDone;
}

} // namespace

int run(int argc, const char *const *argv, std::istream &in, std::FILE *out, std::FILE *err,
        const ReportWriter &writeReport)
{
    try {
        const CommandLine line = parseCommandLine(argc, argv);
        if (line.help || line.version) {
            std::string text =
                line.help ? usageText() : "korvix-select " + std::string(programVersion()) + "\n";
            ResultOutput output(out);
            return output.write(text) ? kExitDone : writeFailed(err, output);
        }
        if (line.batchFile)
            return rateBatch(line, in, out, err);
        return rateOne(line, out, err, writeReport);
    } catch (const UsageError &error) {
        message(err, std::string(error.what()) + " (see korvix-select --help)");
        return kExitBadInput;
    } catch (const InputError &error) {
        message(err, error.what());
        return kExitBadInput;
    }
}

} // namespace korvix::cli
