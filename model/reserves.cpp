/*
 * Works out the reserve figures of one model from its breakdown and writes them as one line of
 * text; reservesOf derives each figure, and reservesText formats them, dropping the optional
 * clauses that reservesOf left unset.
 */
#include "reserves.h"

#include "catalogue.h"
#include "numbertext.h"

#include <cmath>
#include <numbers>

namespace korvix {

namespace {

constexpr double kAtmosphere = 1.01325; // bar

double kineticEnergy(double mass, double speed)
{
    return mass * speed * speed / 2;
}

} // namespace

Reserves reservesOf(const ModelBreakdown &m)
{
    Reserves reserves;
    // With no available thrust the percentage stays unset, so the text omits the thrust clause
    // instead of dividing by zero.
    if (m.thrustAvailable != 0)
        reserves.thrustUsedPercent = m.thrustNeeded / m.thrustAvailable * 100;
    reserves.kineticEnergyJ = kineticEnergy(m.mass, m.enteredSpeed);
    if (m.cushioningCurve)
        reserves.energyLimitJ = kineticEnergy(m.mass, m.cushioningCurve->speed);
    const double bore = boreOf(m.at);
    // The factor 2 counts both strokes of a double stroke. Bore area times stroke gives mm³, which
    // is scaled from absolute to atmospheric pressure and turned into litres by 1e6 mm³ per litre.
    reserves.airPerCycleNL = 2 * std::numbers::pi / 4 * bore * bore * m.stroke *
                             (m.pressure + kAtmosphere) / kAtmosphere / 1e6;
    return reserves;
}

std::string reservesText(const Reserves &r)
{
    std::string text = "Reserves: ";
    if (r.thrustUsedPercent)
        text += "thrust " + FormatFixed(*r.thrustUsedPercent, 0, 0) + " % used; ";
    text += FormatFixed(r.kineticEnergyJ, 0, 1) + " J at the end position";
    if (r.energyLimitJ)
        text += ", the cushioning admits " + FormatFixed(*r.energyLimitJ, 0, 1) + " J";
    text += "; " + FormatFixed(r.airPerCycleNL, 0, 1) + " NL of air per cycle";
    return text;
}

} // namespace korvix
