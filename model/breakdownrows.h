#pragma once

// A model's breakdown as rows of a small table (what, value, unit), in the
// order an engineer reads it: verdict and reasons, static terms, thrust, speed,
// deflection, margin. The window's details table and korvix-select's text show them.
#include "breakdown.h"

#include <string>
#include <vector>

namespace korvix {

struct BreakdownRow
{
    std::string what;
    std::string value;
    std::string unit;
    bool heading = false; // starts a group of rows
};

std::vector<BreakdownRow> breakdownRows(const ModelBreakdown &model);

} // namespace korvix
