#pragma once

// What --explain adds to the output: a breakdown object per model in JSON, two
// cells per CSV row, and the readable breakdown of one model after the grids.
#include "breakdown.h"
#include "repeatednumber.h"

#include <array>

#include <string>

namespace korvix {

// Appended to the CSV header and to each row, before its line break.
inline constexpr const char *kExplainCsvColumns = ",limit,largest_term";

class JsonWriter;

// The explained cells of a CSV row.
void writeExplainCsvCells(JsonWriter &text, const ModelBreakdown &model);

// The texts of numbers kept while one case's models are written: the result
// columns, which a model's breakdown repeats, and the load case's own values,
// which come again in every model.
struct CaseNumbers
{
    // load factor, maximum speed, deflection, supported deflection, centre supports
    std::array<RepeatedNumber, 5> columns;
    std::array<RepeatedNumber, kLoadTermCount> loads; // each with its weight part
    RepeatedNumber enteredSpeed;
    RepeatedNumber thrustNeeded;
    RepeatedNumber beamLoad;
    RepeatedNumber kineticEnergy;
};

// The value of a model's "explain" key; the state holds the inputs it was
// explained for, which the changes that would make it fit are tried on.
void writeExplainJson(JsonWriter &json, const SelectionState &state, const ModelBreakdown &model,
                      CaseNumbers &numbers);
// The value of a case's "recommended" key: per family 1 to 6 the designation of
// its first suitable model, or null.
void writeRecommendedJson(JsonWriter &json, const SelectionBreakdown &breakdown);

// One model's breakdown as text: what would make it fit, its reserves, the
// table of values and the first suitable model of its family.
void appendExplainText(std::string &out, const SelectionState &state,
                       const SelectionBreakdown &breakdown, const ModelBreakdown &model);

} // namespace korvix
