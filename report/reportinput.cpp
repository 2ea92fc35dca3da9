/*
 * Fills texts in kLoadCaseInputs order, so texts[i] holds what textOf returns for input i.
 */
#include "reportinput.h"

namespace korvix {

ReportInput makeReportInput(const std::function<QString(const LoadCaseInput &)> &textOf,
                            const SelectionState &state)
{
    ReportInput input;
    for (std::size_t i = 0; i < kLoadCaseInputCount; ++i)
        input.texts[i] = textOf(kLoadCaseInputs[i]);
    input.state = state;
    return input;
}

} // namespace korvix
