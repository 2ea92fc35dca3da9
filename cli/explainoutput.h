#pragma once

// What --explain adds to the output: a breakdown object per model in JSON, two
// cells per CSV row, and the readable breakdown of one model after the grids.
#include "breakdown.h"

#include <string>

namespace korvix::cli {

// Appended to the CSV header and to each row, before its line break.
inline constexpr const char *kExplainCsvColumns = ",limit,largest_term";
void appendExplainCsvCells(std::string &out, const ModelBreakdown &model);

// The value of a model's "explain" key.
void appendExplainJson(std::string &out, const ModelBreakdown &model);
// The value of a case's "recommended" key: per family 1 to 6 the designation of
// its first suitable model, or null.
void appendRecommendedJson(std::string &out, const SelectionState &state,
                           const SelectionBreakdown &breakdown);

// One model's breakdown as text, with the first suitable model of its family.
void appendExplainText(std::string &out, const SelectionBreakdown &breakdown,
                       const ModelBreakdown &model);

} // namespace korvix::cli
