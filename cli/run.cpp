/*
 * Runs the command from parsed arguments to an exit status. It handles help and version text, a
 * batch of rows from a file or standard input, or one load case rated and written as grids, JSON
 * or a PDF report. Usage and input errors are caught at the top and become a one-line message with
 * status 2; other failures return their own status from where they arise. Rows buffered before a
 * batch stops are written before its message.
 */
#include "run.h"

#include "batchrows.h"
#include "calculation.h"
#include "caseoptions.h"
#include "commandline.h"
#include "explainoutput.h"
#include "messagetext.h"
#include "output.h"
#include "programnames.h"
#include "resultoutput.h"
#include "version.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ios>
#include <optional>
#include <string>

namespace korvix::cli {

namespace {

// Messages pass through printableLine, so each stays on one line whatever file name or system
// reason it carries.
void message(std::FILE *err, const std::string &text)
{
    std::fprintf(err, "%s: %s\n", kSelectProgramName, printableLine(text).c_str());
}

int writeFailed(std::FILE *err, const ResultOutput &output)
{
    message(err, "cannot write the results: " + output.error());
    return kExitWriteFailed;
}

// The order matters: the case file is saved before the calculation, so a case that overflows is
// still saved, and a report replaces the normal output entirely.
int rateOne(const CommandLine &line, std::FILE *out, std::FILE *err,
            const ReportWriter &writeReport)
{
    const CaseTexts inputs =
        inputsWithCaseFile(line, [err](const std::string &warning) { message(err, warning); });
    // This is a copy, so applying inputs never changes the shared fresh state.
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
    // Either explain option needs the full breakdown, although text output uses it only for the
    // one model.
    std::optional<SelectionBreakdown> explained;
    if (line.explain || line.explainModel)
        explained = explainSelection(state);
    std::string text;
    if (line.json) {
        if (explained && line.explainModel) {
            // Only the one model asked for carries its breakdown.
            SelectionBreakdown one = *explained;
            // The copy keeps the breakdown's other parts and replaces its models with the single
            // one asked for.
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
    // The whole answer goes out as one chunk, so a failed write leaves no partial grid behind in a
    // regular file.
    return output.write(text) ? kExitDone : writeFailed(err, output);
}

// Opens the batch file, or says in one line why it cannot be read.
std::string openBatchFile(std::ifstream &file, const std::string &name)
{
    std::error_code code;
    // The error_code form never throws; a status it cannot learn falls through to the open, whose
    // errno then gives the reason.
    const auto status = std::filesystem::status(name, code);
    if (status.type() == std::filesystem::file_type::not_found)
        return "--batch: there is no file " + quotedForMessage(name);
    if (status.type() == std::filesystem::file_type::directory)
        return "--batch: " + quotedForMessage(name) + " is a folder, not a file";
    // errno is cleared first so that a stale value is not reported when the open fails without
    // setting one.
    errno = 0;
    file.open(name, std::ios::binary);
    if (!file)
        return "--batch: cannot read " + quotedForMessage(name) + ": " +
               (errno != 0 ? std::strerror(errno) : "it does not open");
    return {};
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
    ResultOutput output(out);
    BatchOutput rows{output, {}};
    // Rows rated before a failure are written before the message.
    const auto stop = [&](const BatchStop &stopped) {
        // A stop caused by a failed write, or a failure while flushing the buffered rows, is
        // reported as a write failure instead of with the stop's own message.
        if (stopped.status == kExitWriteFailed || !output.write(rows.buffer))
            return writeFailed(err, output);
        message(err, stopped.text);
        return stopped.status;
    };
    BatchInput input{
        reader, [&](const std::ios_base::failure &error, long long rowsRead) {
            // A read that failed inside a row leaves that row unrated: only
            // the input's own end ends a last row without its line end.
            const std::string source = *line.batchFile == "-" ? std::string("standard input")
                                                              : quotedForMessage(*line.batchFile);
            return BatchStop{"--batch: " + source + " cannot be read after row " +
                                 std::to_string(rowsRead) + " (line " +
                                 std::to_string(reader.line()) + "): " + error.code().message(),
                             kExitBadInput};
        }};
    CsvRecord record;
    std::vector<HeaderInput> header;
    try {
        // Input without even a header row stops here, before anything is buffered.
        if (!reader.next(record)) {
            message(err, "the batch file is empty: it has no header row");
            return kExitBadInput;
        }
        header = readHeader(record);
    } catch (const std::ios_base::failure &error) {
        return stop(input.readFailed(error, 0));
    } catch (const std::runtime_error &error) {
        return stop(BatchStop{error.what(), kExitBadInput});
    }
    // Only CSV output starts with a header row; JSON cases need none.
    if (!line.json)
        rows.buffer = batchCsvHeader(line);
    if (const std::optional<BatchStop> stopped = rateRows(line, header, record.size(), input, rows))
        return stop(*stopped);
    // Rows still buffered after the last case are written here.
    if (!output.write(rows.buffer))
        return writeFailed(err, output);
    return kExitDone;
}

} // namespace

int run(int argc, const char *const *argv, std::istream &in, std::FILE *out, std::FILE *err,
        const ReportWriter &writeReport)
{
    try {
        const CommandLine line = parseCommandLine(argc, argv);
        // Help and version go to standard output and end with status 0 without reading any input.
        if (line.help || line.version) {
            std::string text = line.help ? usageText()
                                         : std::string(kSelectProgramName) + " " +
                                               std::string(programVersion()) + "\n";
            ResultOutput output(out);
            return output.write(text) ? kExitDone : writeFailed(err, output);
        }
        if (line.batchFile)
            return rateBatch(line, in, out, err);
        return rateOne(line, out, err, writeReport);
    } catch (const UsageError &error) {
        message(err, std::string(error.what()) + " (see " + kSelectProgramName + " --help)");
        return kExitBadInput;
    } catch (const InputError &error) {
        message(err, error.what());
        return kExitBadInput;
    }
}

} // namespace korvix::cli
