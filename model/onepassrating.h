#pragma once

#include "selectionstate.h"

namespace korvix {

// Rates every slot against the built-in catalogue in one pass over its
// columns, with one check of all stored values at the end in place of a check
// on each store. Returns false, with the state untouched, where that cannot be
// done: a value that a stored real would not keep as it is (an error, or one
// too small to keep). Otherwise the state is exactly what the step-by-step
// calculation leaves.
bool rateInOnePass(SelectionState &state);

} // namespace korvix
