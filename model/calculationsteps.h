#pragma once

// The steps of the calculation as the program has always taken them, one store
// after the other, for the calculation's own files: the one-pass rating falls
// back on them and shares their constants.

#include "calculation.h"
#include "catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvix {

// Steps of the calculation run over the whole table, family by family, slot by slot.
template <typename Step> void forEachSlot(Step step)
{
    for (int family = 1; family <= kFamilyCount; ++family)
        for (int slot = 1; slot <= kSlotCount; ++slot)
            step(family, slot);
}

// The whole rating one store after the other, each step over every slot before
// the next, as the program has always taken it: where a value cannot be stored
// this order decides what stays stored. Berechnung comes this way, with the
// built-in catalogue, whenever a stored value would not be kept as it is; any
// other catalogue is rated only this way.
void rateStepByStep(SelectionState &state, const ModelCatalogue &catalogue);

// Its steps. What an error leaves behind is that of this order.
void rateAllStatically(SelectionState &state, const ModelCatalogue &catalogue,
                       const LoadCaseTerms &terms);
void rateSpeeds(SelectionState &state, const ModelCatalogue &catalogue);
void rateDeflections(SelectionState &state, const ModelCatalogue &catalogue, double weight);

// --- Speed estimate -------------------------------------------------------------

inline constexpr int kTrialSpeedCount = 20; // 0.1 to 2.0 m/s

// Each trial speed k / 10 as the division gives it, looked up in place of
// dividing on every trial (bench_calculation typicalCase).
inline constexpr std::array<double, kTrialSpeedCount + 1> kTrialSpeeds = [] {
    std::array<double, kTrialSpeedCount + 1> speeds{};
    for (int k = 1; k <= kTrialSpeedCount; ++k)
        speeds[k] = k / 10.0;
    return speeds;
}();

// (k / 10)^3 for each trial speed k / 10, rounded as the three-factor product.
// k / 10 is the double nearest to the trial speed; k * 0.1 is not always.
inline constexpr std::array<double, kTrialSpeedCount + 1> kTrialSpeedCubes = [] {
    std::array<double, kTrialSpeedCount + 1> cubes{};
    for (int k = 1; k <= kTrialSpeedCount; ++k)
        cubes[k] = kTrialSpeeds[k] * kTrialSpeeds[k] * kTrialSpeeds[k];
    return cubes;
}();

// The same after a 0 and up to 32 with cubes past every trial speed's.
inline constexpr std::array<double, 33> kPaddedCubes = [] {
    std::array<double, 33> cubes{};
    for (int k = 1; k <= 32; ++k)
        cubes[k] = k <= kTrialSpeedCount ? kTrialSpeedCubes[k] : HUGE_VAL;
    return cubes;
}();

// The dynamic load factor is LoadFactor + D * v^3 for a constant D, so a cheap
// estimate rules out every trial speed whose factor lies clearly below 1 and
// whose moments lie clearly inside the stored range; only the others need the
// exact evaluation, which costs several divisions and stores
// (bench_calculation slowestSpeedSearch).
struct SpeedEstimate
{
    double staticLoad;
    double zTerm; // per (m/s)^3
    double yTerm;
    double largestMoment; // N*mm at 1 m/s, the larger lever's

    static constexpr double kSlack = 1e-12; // far beyond the rounding of either way

    // The estimated factor at trial speed k and how far the exact one may lie from it.
    struct Reading
    {
        double factor, spread, cube;
    };
    Reading readingAt(int k) const
    {
        const double cube = kTrialSpeedCubes[k];
        return {staticLoad + (zTerm + yTerm) * cube,
                kSlack * (std::fabs(staticLoad) + (std::fabs(zTerm) + std::fabs(yTerm)) * cube) +
                    1e-30,
                cube};
    }

    bool needsExactTrial(int k) const
    {
        const Reading at = readingAt(k);
        const bool mayReachOne = at.factor >= 1 - at.spread;
        const bool mayOverflow = largestMoment * at.cube >= StoredReal::kUpperLimit * (1 - kSlack);
        return mayReachOne || mayOverflow;
    }

    // True where the exact evaluation surely finds the factor at 1 or above,
    // with the moments far below the largest stored value.
    bool surelyReachesOne(int k) const
    {
        const Reading at = readingAt(k);
        return at.factor >= 1 + at.spread &&
               largestMoment * at.cube < StoredReal::kUpperLimit * 0x1p-8;
    }

    // The first trial speed that needs the exact evaluation, kTrialSpeedCount + 1
    // if none does, for an estimate that never falls as the speed rises: once one
    // trial speed needs it, every faster one does. Bisection over the table of cubes.
    int firstExactTrial() const
    {
        int below = 0;                   // needs none
        int from = kTrialSpeedCount + 1; // needs it, or past the last
        while (from - below > 1) {
            const int middle = (below + from) / 2;
            if (needsExactTrial(middle))
                from = middle;
            else
                below = middle;
        }
        return from;
    }

    // The same trial as firstExactTrial, read off where the estimate meets its
    // margin and confirmed on both sides: the condition only ever turns from
    // false to true as the speed rises, so a trial that needs the evaluation
    // after one that does not is the first. Bisection where the reading misses.
    // Two checks in place of five (bench_calculation typicalCase).
    int firstExactTrialByCrossing() const
    {
        // The estimate meets its margin where the cube reaches reach / growth;
        // growth is not negative here, so a cube lies below that crossing where
        // cube * growth < reach, which needs no division.
        const double reach = 1 - staticLoad - kSlack * std::fabs(staticLoad);
        const double growth = zTerm + yTerm + kSlack * (std::fabs(zTerm) + std::fabs(yTerm));
        // Moments that stay far below the limit up to 2 m/s need no division.
        const double overflow =
            largestMoment < 0x1p120 ? HUGE_VAL : StoredReal::kUpperLimit / largestMoment;
        const auto belowCrossing = [&](double cube) {
            return cube * growth < reach && cube < overflow;
        };
        // The count of cubes below the crossing, by five fixed halvings.
        int below = 0;
        for (int step = 16; step > 0; step /= 2) {
            if (belowCrossing(kPaddedCubes[below + step]))
                below += step;
        }
        const int k = below + 1;
        const bool confirmed =
            (k > kTrialSpeedCount || needsExactTrial(k)) && (k == 1 || !needsExactTrial(k - 1));
        return confirmed ? k : firstExactTrial();
    }
};

// A model's part of the estimate that the load case does not change.
struct SpeedEstimateConstants
{
    double impulsePerMass; // the braking impulse's factors before the mass
    double divisor;        // cushion length times both moment ratings
    double reciprocalDivisor;
    double ratingProduct; // both moment ratings
    double ratedMy, ratedMz, cushionLength;
    bool ordinaryDivisor; // small and large enough for one shared division
};
SpeedEstimateConstants speedEstimateConstants(const ModelRecord &model);

// The estimate for one model; mass, L1 and L3 as stored, lever the larger of
// |L1|, |L3|. Its terms need only be close: the slack is far wider than the
// roundings of any way of computing them. One division serves all three where
// the model's numbers are of ordinary size, as in the catalogue; otherwise each
// term is divided on its own.
inline SpeedEstimate speedEstimate(const SpeedEstimateConstants &k, double mass, double l1,
                                   double l3, double lever, double staticLoad)
{
    const double impulse = k.impulsePerMass * mass * 1000;
    if (k.ordinaryDivisor) {
        // A product in place of the division: the estimate need only be close
        // (bench_calculation typicalCase).
        const double perDivisor = impulse * k.reciprocalDivisor;
        if (std::fabs(perDivisor) >= 1e-200 || impulse == 0) {
            return {staticLoad, l3 * k.ratedMy * perDivisor, l1 * k.ratedMz * perDivisor,
                    lever * std::fabs(k.ratingProduct * perDivisor)};
        }
    }
    const double force = impulse / k.cushionLength; // braking force at 1 m/s
    return {staticLoad, l3 * force / k.ratedMz, l1 * force / k.ratedMy, lever * std::fabs(force)};
}

// --- Centre supports ------------------------------------------------------------

// What the support search takes from a profile alone.
struct ProfileConstants
{
    double inertia, massPerMetre;
    double pointLoadDivisor;   // of the sag's point load term
    double ownWeightPerSpan4;  // the own weight's sag over the span's fourth power
    double ownWeightLimitSpan; // the span at which the own weight alone sags the limit
    double pointLoadLimitSpanTimesCubeRootOfLoad; // likewise the point load alone, by the load's
                                                  // cube root
};
ProfileConstants profileConstants(double inertia, double massPerMetre);

// The same as findCentreSupports, with the profile's part worked out beforehand
// and the cube root of the load given: where the load is the same for many profiles.
SupportResult findProfileSupports(double stroke, double pointLoad, const ProfileConstants &profile,
                                  double cubeRootOfLoad);

// --- Cushioning curves ----------------------------------------------------------

// The speed a curve allows for the mass, from the mass's logarithm; 0 above
// the curve's mass limit.
double curveSpeedOf(int curve, double mass, double logOfMass);

// The slots a curve limits, as family and slot, in the order of family and slot.
struct CurveSlots
{
    std::array<CatalogueSlot, 6> slots;
    int count;
};
const CurveSlots &curveSlots(int curve);

// --- Empty slots ----------------------------------------------------------------

// The light family's empty slots keep whatever speed they held, unless the mass
// is cushioned externally: its speeds have always been rated from its first
// model on, every other family's from its first slot.
inline bool keepsItsSpeed(CatalogueSlot at)
{
    const int lite = familyNumber(ModelFamily::Lite);
    const SlotRange models = occupiedSlots(lite);
    return at.family == lite && (at.slot < models.first || at.slot > models.last);
}

} // namespace korvix
