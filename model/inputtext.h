#pragma once

#include "loadcaseinputs.h"

#include <string>

namespace korvix {

// The text an input of the state stands for, as an entry field or a load
// case file would hold it: the shortest number text that is stored back as
// exactly the same value (speed in mm/s), or the word of a choice or flag.
// Text inputs are not part of the state and give "".
std::string storedInputText(const LoadCaseInput &input, const SelectionState &state);

} // namespace korvix
