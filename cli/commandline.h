#pragma once

#include "loadcase.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace korvix::cli {

class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct ReportRequest
{
    std::string fileName;
    bool reportPage = true;                 // false: the sizing record alone
    std::optional<std::string> recordModel; // the designation of the sizing record's model
    std::string caseFile;                   // the --case file, named in the record's head
    int resolution = 600;                   // dots per inch
    std::string paper = "A4";
    bool landscape = false;
};

struct CommandLine
{
    CaseTexts inputs;
    bool json = false;
    bool help = false;
    bool version = false;
    bool explain = false;                    // a breakdown of every model
    std::optional<std::string> explainModel; // the designation of one model to explain
    std::optional<std::string> batchFile;    // "-" for standard input
    int jobs = 1;                            // threads rating the batch rows
    std::optional<ReportRequest> report;
    std::optional<std::string> caseFile; // --case: inputs read before those that follow it
    std::size_t caseFileAt = 0;          // how many inputs came before --case
    std::optional<std::string> saveCase; // --save-case: where the load case is written
};

// The most threads --jobs takes: more than a machine's cores only share them.
inline constexpr int kMostJobs = 64;

// Throws UsageError for an unknown option or a missing or bad option value.
CommandLine parseCommandLine(int argc, const char *const *argv);

// The --help text; its input lines come from the table of inputs.
std::string usageText();

} // namespace korvix::cli
