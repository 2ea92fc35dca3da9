#pragma once

#include "commandline.h"

#include <cstdio>
#include <functional>
#include <istream>
#include <string>

namespace korvix::cli {

enum ExitStatus {
    kExitDone = 0,
    kExitBadInput = 2,
    kExitOverflow = 3,
    kExitReportFailed = 4,
    kExitWriteFailed = 5, // the results could not be written to standard output
};

// Writes the PDF report of a rated load case; false with a message on failure.
using ReportWriter = std::function<bool(const SelectionState &, const CaseTexts &,
                                        const ReportRequest &, std::string *error)>;

// The whole command: parses the arguments, rates the load case or the batch and
// writes the answer. Messages go to err, one line each.
int run(int argc, const char *const *argv, std::istream &in, std::FILE *out, std::FILE *err,
        const ReportWriter &writeReport);

} // namespace korvix::cli
