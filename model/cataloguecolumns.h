#pragma once

// The built-in catalogue held column by column, with what each model's
// formulas take from the catalogue alone worked out once: the rating of all
// models in one pass reads it instead of the table of records
// (bench_calculation typicalCase).

#include "calculationsteps.h"

#include <array>

namespace korvix {

inline constexpr int kCatalogueModelCount = 36;

// Models in the order of family and slot. The last four are the precision
// family, whose deflection is never computed.
struct CatalogueColumns
{
    template <typename T> using Column = std::array<T, kCatalogueModelCount>;

    Column<CatalogueSlot> slot;
    std::array<CatalogueSlot, kFamilyCount * kSlotCount - kCatalogueModelCount> emptySlot;
    Column<double> ratedFz, ratedFy, ratedMx, ratedMy, ratedMz, thrustAt6Bar;
    Column<double> cushionLength, cushionForceFactor, massPerMetre;
    Column<SpeedEstimateConstants> speedEstimate;

    // Per carriage orientation: 0 for a load along z, 1 along y (carriage at the side).
    Column<double> inertia[2];
    Column<double> pointLoadDivisor[2]; // as the sag formula forms it from the inertia
    Column<double> ownWeightDivisor[2];
    Column<double> ownWeightFactor;
    Column<ProfileConstants> profile[2];
    // The bounds of the factors the load case's numbers are multiplied by (as
    // near as rounding goes): one over each force and moment rating; per
    // orientation one over the sag formula's point load divisor, and its own
    // weight factor over its divisor.
    struct FactorRange
    {
        double lowest, highest;
    };
    FactorRange perRating;
    FactorRange perPointLoad[2];
    FactorRange perOwnWeight[2];

    // The models by their speed rule, as lists of indices: a loop over a list
    // in place of a test on every model (bench_calculation typicalCase).
    struct Models
    {
        Column<int> index;
        int count = 0;
    };
    Models cushioned;         // their speed is searched
    Models withoutCushioning; // of their own: ruled out unless the mass is cushioned externally
    Column<int> curve;        // that limits the model, -1 for none
    // The empty slots whose speed is written (as 0): all but those that keep theirs.
    std::array<CatalogueSlot, kFamilyCount * kSlotCount - kCatalogueModelCount> speedlessSlot;
    int speedlessSlotCount = 0;

    // The first model with the same profile (inertia and mass per metre): its
    // centre supports are the same and searched once (bench_calculation longestStroke).
    Column<int> sameProfileAs[2];
};

// The models whose deflection is computed come first: all but the precision family's four.
inline constexpr int kDeflectedModelCount = kCatalogueModelCount - 4;

const CatalogueColumns &catalogueColumns();

} // namespace korvix
