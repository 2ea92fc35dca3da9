#include "run.h"

#include "calculation.h"
#include "commandline.h"
#include "csvreader.h"
#include "output.h"

#include <fstream>
#include <string>

namespace korvix::cli {

namespace {

constexpr const char *kProgram = "korvix-select: ";

void writeAll(std::FILE *out, std::string &buffer)
{
    std::fwrite(buffer.data(), 1, buffer.size(), out);
    buffer.clear();
}

void message(std::FILE *err, const std::string &text)
{
    std::fprintf(err, "%s%s\n", kProgram, text.c_str());
}

int rateOne(const CommandLine &line, std::FILE *out, std::FILE *err,
            const ReportWriter &writeReport)
{
    SelectionState state = freshState();
    applyInputs(state, line.inputs);
    try {
        Berechnung(state);
    } catch (const FloatingPointError &error) {
        message(err, std::string("calculation: ") + error.what());
        return kExitOverflow;
    }
    if (line.report) {
        std::string error;
        if (!writeReport(state, line.inputs, *line.report, &error)) {
            message(err, error);
            return kExitReportFailed;
        }
        return kExitDone;
    }
    std::string text;
    if (line.json)
        appendJson(text, state, 1);
    else
        appendGridsText(text, state);
    writeAll(out, text);
    return kExitDone;
}

int rateBatch(const CommandLine &line, std::istream &standardInput, std::FILE *out, std::FILE *err)
{
    std::ifstream file;
    std::istream *in = &standardInput;
    if (*line.batchFile != "-") {
        file.open(*line.batchFile, std::ios::binary);
        if (!file) {
            message(err, "cannot read " + *line.batchFile);
            return kExitBadInput;
        }
        in = &file;
    }
    CsvReader reader(*in);
    std::vector<std::string> header;
    std::vector<std::string> fields;
    std::string buffer;
    long long caseNumber = 0;
    try {
        if (!reader.next(header)) {
            message(err, "the batch file has no header row");
            return kExitBadInput;
        }
        for (const std::string &name : header)
            if (!isKnownInput(name))
                throw InputError("header: \"" + name + "\" is no input name");
        if (!line.json)
            buffer += kCsvHeader;
        Inputs inputs;
        while (reader.next(fields)) {
            ++caseNumber;
            const std::string row = "row " + std::to_string(caseNumber) + " (line " +
                                    std::to_string(reader.recordLine()) + "): ";
            if (fields.size() != header.size())
                throw InputError(row + std::to_string(fields.size()) +
                                 " fields where the header has " + std::to_string(header.size()));
            inputs.clear();
            for (std::size_t i = 0; i < header.size(); ++i)
                if (!fields[i].empty()) // an empty cell leaves the input as it starts
                    inputs.emplace_back(header[i], fields[i]);
            SelectionState state = freshState();
            try {
                applyInputs(state, inputs);
            } catch (const InputError &error) {
                throw InputError(row + error.what());
            }
            try {
                Berechnung(state);
            } catch (const FloatingPointError &error) {
                writeAll(out, buffer);
                message(err, row + "calculation: " + error.what());
                return kExitOverflow;
            }
            if (line.json)
                appendJson(buffer, state, caseNumber);
            else
                appendCsvRows(buffer, state, caseNumber);
            if (buffer.size() > (1 << 16))
                writeAll(out, buffer);
        }
    } catch (const std::runtime_error &error) {
        writeAll(out, buffer);
        message(err, error.what());
        return kExitBadInput;
    }
    writeAll(out, buffer);
    return kExitDone;
}

} // namespace

int run(int argc, const char *const *argv, std::istream &in, std::FILE *out, std::FILE *err,
        const ReportWriter &writeReport)
{
    try {
        const CommandLine line = parseCommandLine(argc, argv);
        if (line.help) {
            std::fputs(usageText().c_str(), out);
            return kExitDone;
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
