#pragma once

#include "selectionstate.h"

namespace korvix {

inline constexpr double kGravity = 9.81;         // m/s^2
inline constexpr double kOverloadMarker = 1.1;   // LoadFactor of a model that is ruled out
inline constexpr double kSpeedCeiling = 2.0;     // m/s
inline constexpr double kElasticModulus = 70000; // N/mm^2
inline constexpr double kDeflectionLimit = 3.0;  // mm

// Rates every slot of the catalogue against the load case: LoadFactor,
// MaxSpeed, Deflection, SupportedDeflection and CentreSupportCount.
// Throws FloatingPointError when a stored value would leave the range of
// stored reals; what was stored before the error stays stored.
// The window refills its grids afterwards.
void Berechnung(SelectionState &state);

// The deflection in mm of one span of length s (mm) under a point load P (N)
// at mid-span and the profile's own weight, for a second moment of area in cm^4.
double spanDeflection(double span, double pointLoad, double inertia, double massPerMetre);

// The centre supports for a deflection above the limit: the least span count
// n >= 2 whose span Stroke / n sags 3.0 mm or less, and that span's deflection.
struct SupportResult
{
    double spanCount;
    double supportedDeflection;
};
SupportResult findCentreSupports(double stroke, double pointLoad, double inertia,
                                 double massPerMetre);

} // namespace korvix
