/*
 * Builds the --help text from the table of inputs and turns argv into a CommandLine, throwing
 * UsageError for anything it cannot accept. parseCommandLine reads the arguments left to right. It
 * collects the report options in a local ReportRequest and keeps the --record model and file
 * apart. Once every argument is seen, it checks how the options combine: --record with or without
 * --report, report options without a report, and --batch against inputs, --case, --save-case,
 * reports and --jobs. Inputs keep their order of appearance, repeats included, and caseFileAt
 * records where --case stood among them.
 */
#include "commandline.h"

#include "breakdown.h"
#include "catalogue.h"
#include "loadcaseinputs.h"
#include "messagetext.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace korvix::cli {

namespace {

constexpr std::string_view kUsageHead =
    R"(Usage: korvix-select [--case FILE.korvix] [NAME=VALUE ...] [--json]
                     [--explain | --explain=MODEL] [--save-case FILE.korvix]
       korvix-select --batch FILE [--json] [--explain] [--jobs N]
       korvix-select [NAME=VALUE ...] --report FILE.pdf [--record MODEL]
                     [--resolution DPI] [--paper A4|Letter] [--landscape]
       korvix-select [NAME=VALUE ...] --record MODEL FILE.pdf [--resolution DPI]
                     [--paper A4|Letter] [--landscape]

Rates one load case against all 36 cylinder models and prints the six result
grids (or, with --json, one JSON object with the load case rated as "inputs",
the raw values and the cell texts).

Inputs (units as in the selection window):
)";

constexpr std::string_view kUsageTail = R"(A name given twice: the last one stands.

  --batch FILE   rate every row of a CSV file ("-" for standard input) whose
                 header row names the inputs; writes CSV, or JSON lines with --json.
                 A cell that begins with " is quoted ("" inside stands for one
                 quote; commas and line breaks inside are kept as they stand);
                 a quote elsewhere in a cell is an ordinary character (3" pipe).
                 An empty cell leaves its input as the program starts.
  --jobs N       rate the --batch rows on N threads (1 to 64, default 1); the
                 output is the same as on one thread, in the order of the rows.
  --case FILE    read the load case of a .korvix file; NAME=VALUE after it
                 override its values, those before it are overridden
  --save-case FILE  write the load case as given to a .korvix file; the
                 results are rated and written as without it
  --explain      why each model is rated as it is: with --json a breakdown object
                 per model and the first suitable model of each family; the
                 --batch CSV gains the columns limit (load, thrust, no_cushioning,
                 speed_search, cushioning_curve; empty when suitable) and
                 largest_term (the static term with the largest ratio).
  --explain=MODEL  print the breakdown of one model (e.g. TQ-A-25) after the
                 grids; with --json add it to that model's object only.
  --report FILE  write the one-page report of the load case as PDF
  --record MODEL FILE  write the sizing record of one model (e.g. TQ-A-25) as
                 a one-page PDF: the load case with units, the model's verdict,
                 reasons, reserves and breakdown, the first suitable model of
                 each family; with --report, give only MODEL: the record
                 follows the report page in its PDF. The notes and the --case
                 file's name stand in its head.
  --resolution   dots per inch of the PDF (default 600)
  --paper        A4 (default) or Letter;  --landscape  turns the page
  --help         this text
  --version      the program's version

Exit status: 0 done, 2 bad input or usage, 3 the calculation overflowed,
4 the report, the record or the load case file could not be written (nothing
is left under its name then, or what stood there before), 5 the results could
not be written to standard output (the rows written before stay whole).
)";

// Where the summaries of the input lines start.
constexpr std::size_t kSummaryColumn = 36;
// A longer run of inputs on one line shows only its first and last.
constexpr std::size_t kInputsListedInFull = 4;

// Gives the NAME=VALUE pattern of one input for the usage text. Number and speed inputs show their
// unit, choices and flags their words joined by '|', and text inputs TEXT; a unit "mm" gives
// KEY=MM.
std::string nameAndValue(const LoadCaseInput &input)
{
    std::string text = std::string(input.key) + "=";
    switch (input.kind) {
    case InputKind::Number:
    case InputKind::Speed:
        for (const char c : input.unit)
            text.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
        break;
    case InputKind::Choice:
    case InputKind::Flag:
        for (std::size_t i = 0; i < input.words.size(); ++i)
            text += (i > 0 ? "|" : "") + std::string(input.words[i]);
        break;
    case InputKind::Text:
        text += "TEXT";
        break;
    }
    return text;
}

// One line per run of inputs that share a summary: their names, the summary,
// and the initial value of the last one where it has one.
std::string inputLines()
{
    std::string lines;
    // A run is one input plus every following input whose summary is empty, so each run is headed
    // by the summary of its first input.
    for (auto first = kLoadCaseInputs.begin(); first != kLoadCaseInputs.end();) {
        auto end = std::next(first);
        while (end != kLoadCaseInputs.end() && end->summary.empty())
            ++end;
        std::string line = "  ";
        // A run of five or more inputs shows only its ends, as "a=MM ... e=MM"; four or fewer are
        // listed in full, two spaces apart.
        if (std::size_t(end - first) > kInputsListedInFull) {
            line += nameAndValue(*first) + " ... " + nameAndValue(*std::prev(end));
        } else {
            for (auto input = first; input != end; ++input)
                line += (input != first ? "  " : "") + nameAndValue(*input);
        }
        // Pads the line to column 36, but always adds at least one space, so a line that is
        // already longer still gets a space before its summary.
        line.resize(std::max(line.size() + 1, kSummaryColumn), ' ');
        line += first->summary;
        // The default shown is that of the run's last input; if that input has no initial text, no
        // default is shown, even when earlier inputs have one.
        if (const std::string_view initial = std::prev(end)->initialText; !initial.empty())
            line += " (default " + std::string(initial) + ")";
        lines += line + "\n";
        first = end;
    }
    return lines;
}

int parseResolution(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a decimal integer: from_chars stops at the first byte that is not a
    // digit, so "600dpi" leaves end short and is rejected. A leading '+' or space, a number too
    // large for int, and values outside 36 to 4800 are rejected too.
    if (error != std::errc() || end != text.data() + text.size() || value < 36 || value > 4800)
        throw UsageError("--resolution: " + quotedForMessage(text) +
                         " is no whole number of dots per inch from 36 to 4800");
    return value;
}

int parseJobs(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Same whole-text check as parseResolution, with the range 1 to kMostJobs.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMostJobs)
        throw UsageError("--jobs: " + quotedForMessage(text) +
                         " is no whole number of threads from 1 to " + std::to_string(kMostJobs));
    return value;
}

std::string parseModel(std::string_view option, std::string_view designation)
{
    // Returns the catalogue's own designation of the first entry that sameDesignation matches, so
    // later code sees the catalogue's spelling rather than the argument's.
    for (const CatalogueEntry &entry : catalogueEntries())
        if (sameDesignation(entry.record.Designation, designation))
            return entry.record.Designation;
    throw UsageError(std::string(option) + ": " + quotedForMessage(designation) +
                     " is no model of the catalogue");
}

// The argument after --record MODEL is its file unless it is an option or an
// input (a name of the table before "="), so "--record TQ-A-25 mass=3" reads
// as a record for the report and "--record TQ-A-25 a=b.pdf" as a file.
bool isRecordFile(std::string_view arg)
{
    // An empty argument, or one that starts with '-', is never the record file, so "--record
    // TQ-A-25 --json" leaves the file unset.
    if (arg.empty() || arg.starts_with("-"))
        return false;
    const auto equals = arg.find('=');
    // Text with no '=' is always a file; text with '=' is a file only when the part before '=' is
    // not a known input name.
    return equals == std::string_view::npos || !isKnownInput(std::string(arg.substr(0, equals)));
}

} // namespace

std::string usageText()
{
    // The input lines are built anew from the table on each call.
    return std::string(kUsageHead) + inputLines() + std::string(kUsageTail);
}

CommandLine parseCommandLine(int argc, const char *const *argv)
{
    CommandLine line;
    ReportRequest report;
    // Set by --resolution, --paper and --landscape, which are allowed only when a report or a
    // record is asked for.
    bool reportOptions = false;
    std::optional<std::string> recordModel;
    std::optional<std::string> recordFile;
    // Needed because jobs defaults to 1, so its value cannot tell an explicit "--jobs 1" from no
    // --jobs at all.
    bool jobsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as this option's value and moves i past it, so the value is
        // never parsed as an option itself; "--batch -" therefore reads "-" as the file. At the
        // last argument it throws.
        auto optionValue = [&]() -> std::string {
            if (i + 1 >= argc)
                throw UsageError(std::string(arg) + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--json") {
            line.json = true;
        } else if (arg == "--explain") {
            line.explain = true;
        } else if (arg.starts_with("--explain=")) {
            line.explainModel =
                parseModel("--explain", arg.substr(std::string_view("--explain=").size()));
        } else if (arg == "--batch") {
            line.batchFile = optionValue();
        } else if (arg == "--jobs") {
            line.jobs = parseJobs(optionValue());
            jobsGiven = true;
        } else if (arg == "--report") {
            report.fileName = optionValue();
            if (report.fileName.empty())
                throw UsageError("--report needs a file name");
            // Setting line.report here lets --record and the checks after the loop see that a
            // report was asked for. It is assigned again after the loop, because report options
            // may still follow.
            line.report = report;
        } else if (arg == "--record") {
            if (recordModel)
                throw UsageError("--record is given twice");
            recordModel = parseModel("--record", optionValue());
            // The file after the model is optional and is taken only when isRecordFile accepts the
            // next argument. Without it, the record must go into a --report PDF, which is checked
            // after the loop.
            if (i + 1 < argc && isRecordFile(argv[i + 1]))
                recordFile = argv[++i];
        } else if (arg == "--case") {
            if (line.caseFile)
                throw UsageError("--case is given twice");
            line.caseFile = optionValue();
            // Counts the inputs read so far; inputsWithCaseFile inserts the file's inputs at that
            // position.
            line.caseFileAt = line.inputs.size();
        } else if (arg == "--save-case") {
            line.saveCase = optionValue();
            if (line.saveCase->empty())
                throw UsageError("--save-case needs a file name");
        } else if (arg == "--resolution") {
            report.resolution = parseResolution(optionValue());
            reportOptions = true;
        } else if (arg == "--paper") {
            report.paper = optionValue();
            if (report.paper != "A4" && report.paper != "Letter")
                throw UsageError("--paper: " + quotedForMessage(report.paper) +
                                 " is neither A4 nor Letter");
            reportOptions = true;
        } else if (arg == "--landscape") {
            report.landscape = true;
            reportOptions = true;
        } else if (arg.starts_with("-") && arg.find('=') == std::string_view::npos) {
            throw UsageError("unknown option " + quotedForMessage(arg));
        } else {
            const auto equals = arg.find('=');
            if (equals == std::string_view::npos)
                throw UsageError(quotedForMessage(arg) + " is not of the form NAME=VALUE");
            const std::string name(arg.substr(0, equals));
            if (!isKnownInput(name))
                throw noInputName(name);
            // Repeated names are all kept, in the order given.
            line.inputs.emplace_back(name, std::string(arg.substr(equals + 1)));
        }
    }
    // --record without --report writes a PDF holding only the record to its own file. With
    // --report, the record goes into the report's PDF and must not name a file of its own.
    if (recordModel) {
        if (line.report && recordFile)
            throw UsageError("with --report the record goes into the report's PDF: give "
                             "--record only the model");
        if (!line.report && !recordFile)
            throw UsageError("--record needs a model and a file name");
        if (!line.report) {
            report.fileName = *recordFile;
            report.reportPage = false;
        }
        report.recordModel = recordModel;
        line.report = report;
    }
    if (line.report) {
        line.report = report; // options may follow the file name
        // Filled in only after the loop, because --case may come after --report on the command
        // line.
        line.report->caseFile = line.caseFile.value_or(std::string());
    } else if (reportOptions)
        throw UsageError("--resolution, --paper and --landscape belong to --report or --record");
    // The checks of combinations run only after every argument is read, so their outcome does not
    // depend on the order of the options. The message names --record whenever a record was asked
    // for.
    if (line.batchFile && line.report)
        throw UsageError(std::string(recordModel ? "--record" : "--report") +
                         " writes one load case; it does not go with --batch");
    if (line.batchFile && (line.caseFile || line.saveCase))
        throw UsageError("--case and --save-case hold one load case; they do not go with --batch");
    if (line.explainModel && (line.batchFile || line.report))
        throw UsageError("--explain=MODEL explains one load case on screen; with --batch use "
                         "--explain");
    if (line.explain && line.report)
        throw UsageError(std::string("--explain does not go with ") +
                         (recordModel ? "--record" : "--report"));
    if (jobsGiven && !line.batchFile)
        throw UsageError("--jobs shares out the rows of --batch; it goes with --batch only");
    // Inputs given on the command line are refused with --batch, because each row of the file
    // supplies the inputs.
    if (line.batchFile && !line.inputs.empty())
        throw UsageError("with --batch the inputs come from the file");
    return line;
}

} // namespace korvix::cli
