/*
 * Every call fails with the same message and leaves the state untouched.
 */
#include "report.h"

namespace korvix::cli {

bool writeReport(const SelectionState &, const Inputs &, const ReportRequest &, std::string *error)
{
    *error = "this build cannot write reports";
    return false;
}

} // namespace korvix::cli
