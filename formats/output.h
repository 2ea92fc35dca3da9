#pragma once

#include "breakdown.h"
#include "loadcase.h"
#include "selectionstate.h"

#include <string>

namespace korvix {

// The six result grids as the window shows them, family 1 to 6, each headed by
// its page caption, cells separated by " | ".
void appendGridsText(std::string &out, const SelectionState &state);

// One JSON object (one line): "case", the load case rated as "inputs" (every
// input by key, as a load case file holds it) and the 36 models with raw
// values, suitability and the cell texts of the screen and of the printed page.
// With a breakdown, each model it holds gains an "explain" object and the case
// a "recommended" list.
void appendJson(std::string &out, const SelectionState &state, long long caseNumber,
                const CaseTexts &inputs, const SelectionBreakdown *explained = nullptr);

// The "inputs" object: every input of the table with the text that stands for it.
void appendInputsObject(std::string &out, const CaseTexts &inputs);

inline constexpr const char *kCsvHeader =
    "case,family,slot,designation,load_factor,max_speed,deflection,supported_deflection,"
    "centre_support_count,suitable\n";

// One CSV row per occupied slot; with a breakdown, each row ends in the
// columns kExplainCsvColumns names.
void appendCsvRows(std::string &out, const SelectionState &state, long long caseNumber,
                   const SelectionBreakdown *explained = nullptr);

} // namespace korvix
