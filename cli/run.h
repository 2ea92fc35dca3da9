#pragma once

#include <cstdio>
#include <istream>

namespace korvix::cli {

enum ExitStatus {
    kExitDone = 0,
    kExitBadInput = 2,
    kExitOverflow = 3,
    kExitReportFailed = 4,
};

// The whole command: parses the arguments, rates the load case or the batch and
// writes the answer. Messages go to err, one line each.
int run(int argc, const char *const *argv, std::istream &in, std::FILE *out, std::FILE *err);

} // namespace korvix::cli
