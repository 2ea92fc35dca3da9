#pragma once

#include "loadcaseinputs.h"
#include "selectionstate.h"

#include <QString>

#include <array>
#include <functional>

namespace korvix {

// Everything the printed page shows, taken when the print command runs: the
// texts of the inputs exactly as they stand (not the stored values), and the
// selection state for the flags, positions, designations and results.
struct ReportInput
{
    std::array<QString, kLoadCaseInputCount> texts; // by the index of the input
    SelectionState state;

    QString &text(std::size_t input) { return texts[input]; }
    const QString &text(std::size_t input) const { return texts[input]; }
};

// The one way both the window and korvix-select build the report's input:
// textOf gives the text an input has where it is entered.
ReportInput makeReportInput(const std::function<QString(const LoadCaseInput &)> &textOf,
                            const SelectionState &state);

} // namespace korvix
