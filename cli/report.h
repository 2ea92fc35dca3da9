#pragma once

#include "commandline.h"
#include "selectionstate.h"

#include <string>

namespace korvix::cli {

// Writes the one-page report of a rated load case to a PDF; the input data
// section shows each input as it was written on the command line. Needs a
// QGuiApplication (main makes it when a report is asked for).
bool writeReport(const SelectionState &state, const CaseTexts &inputs, const ReportRequest &request,
                 std::string *error);

} // namespace korvix::cli
