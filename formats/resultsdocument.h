#pragma once

#include "loadcase.h"

#include <string>

namespace korvix {

// The exported results of one load case: a line naming the case, then the
// rows korvix-select --batch gives for it. The case is rated from the state
// the program starts with, so nothing of an earlier load case (a centre
// support count kept from a horizontal calculation) goes into the document.
// An empty number text is the input as the program starts, as an empty cell
// of a batch row. Throws FloatingPointError when the case cannot be rated and
// InputError for a text it refuses.
std::string resultsDocument(const CaseTexts &inputs);

} // namespace korvix
