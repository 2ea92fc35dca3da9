#pragma once

#include "pagegrid.h"
#include "textplacer.h"

namespace korvix {

struct SelectionState;

// The RESULTS heading, the six tables of all catalogue models with their
// captions and rules, and the footnotes.
void drawResultSection(ReportCanvas &canvas, TextPlacer &texts, const PageGrid &grid,
                       const SelectionState &state);

} // namespace korvix
