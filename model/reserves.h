#pragma once

// The figures a model is sized with beside its verdict: how much of its thrust
// the load case uses, the energy its end-position cushioning has to take
// against what it admits, and the air it uses.
#include "breakdown.h"

#include <optional>
#include <string>

namespace korvix {

struct Reserves
{
    std::optional<double> thrustUsedPercent; // force to move / available force; none without force
    double kineticEnergyJ = 0;               // of the mass at the entered speed
    std::optional<double> energyLimitJ;      // at the speed of the model's curve, where one ran
    double airPerCycleNL = 0;                // free air per double stroke, litres
};

Reserves reservesOf(const ModelBreakdown &model);

// "Reserves: thrust 72 % used; 3.1 J at the end position, the cushioning admits
// 2.4 J; 6.8 NL of air per cycle", C-locale digits.
std::string reservesText(const Reserves &reserves);

} // namespace korvix
