#include "calculation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace korvix {

namespace {

using Mounting = MountingPosition;
using Carriage = CarriagePosition;

// Steps of the calculation run over the whole table, family by family, slot by slot.
template <typename Step> void forEachSlot(Step step)
{
    for (int family = 1; family <= kFamilyCount; ++family)
        for (int slot = 1; slot <= kSlotCount; ++slot)
            step(family, slot);
}

bool weightOnCarriage(const SelectionState &s)
{
    return !s.MassGuidedExternally && s.MountingPosition == Mounting::Horizontal;
}

// --- Load factor -------------------------------------------------------------

// The moment of the weight about each axis, 0 where the weight does not bear on
// that axis. Each moment is its force terms plus this part; subtracting a
// product is exactly adding its negation, so the sums are those of the formulas.
double weightMomentX(const SelectionState &s, double weight)
{
    if (!weightOnCarriage(s))
        return 0;
    switch (s.CarriagePosition) {
    case Carriage::Top:
        return s.L3 * weight;
    case Carriage::Side:
        return s.L1 * weight;
    case Carriage::Bottom:
        return -(s.L3 * weight);
    }
    return 0;
}

double weightMomentY(const SelectionState &s, double weight)
{
    if (s.MountingPosition == Mounting::Vertical)
        return s.L1 * weight;
    if (!weightOnCarriage(s))
        return 0;
    switch (s.CarriagePosition) {
    case Carriage::Top:
        return s.L2 * weight;
    case Carriage::Side:
        return 0;
    case Carriage::Bottom:
        return -(s.L2 * weight);
    }
    return 0;
}

double weightMomentZ(const SelectionState &s, double weight)
{
    if (s.MountingPosition == Mounting::Vertical)
        return s.L3 * weight;
    if (weightOnCarriage(s) && s.CarriagePosition == Carriage::Side)
        return s.L2 * weight;
    return 0;
}

// The static load factor is built up in steps, each storing the sum so far
// (a stored real drops what is too small to keep, so every partial sum counts).
using StaticStep = void (*)(SelectionState &, const LoadCaseTerms &, const ModelRecord &,
                            StoredReal &factor, StaticTerms &);

void startAtZero(SelectionState &, const LoadCaseTerms &, const ModelRecord &, StoredReal &factor,
                 StaticTerms &)
{
    factor = 0.0;
}

void addNormalForce(SelectionState &, const LoadCaseTerms &c, const ModelRecord &model,
                    StoredReal &factor, StaticTerms &terms)
{
    if (model.RatedFz == 0)
        return;
    terms.normal = c.normalLoad / model.RatedFz;
    factor = terms.normal;
}

void addLateralForce(SelectionState &, const LoadCaseTerms &c, const ModelRecord &model,
                     StoredReal &factor, StaticTerms &terms)
{
    if (model.RatedFy == 0)
        return;
    terms.lateral = c.lateralLoad / model.RatedFy;
    factor = factor + terms.lateral;
}

void checkThrust(SelectionState &s, const LoadCaseTerms &c, const ModelRecord &model,
                 StoredReal &factor, StaticTerms &terms)
{
    const double available = s.Pressure * model.ThrustAt6Bar / 6;
    terms.thrustAvailable = available;
    if (available < c.thrustNeeded) {
        terms.thrustShort = true;
        factor = kOverloadMarker;
    }
}

// A moment goes through the state's working value, so the term divides what was stored.
template <StoredReal SelectionState::*Moment, double LoadCaseTerms::*Value,
          double ModelRecord::*Rating, double StaticTerms::*Term>
void addMoment(SelectionState &s, const LoadCaseTerms &c, const ModelRecord &model,
               StoredReal &factor, StaticTerms &terms)
{
    if (model.*Rating == 0)
        return;
    s.*Moment = c.*Value;
    terms.*Term = s.*Moment / model.*Rating;
    factor = factor + terms.*Term;
}

void takeMagnitude(SelectionState &, const LoadCaseTerms &, const ModelRecord &, StoredReal &factor,
                   StaticTerms &terms)
{
    terms.signedSum = factor;
    factor = std::fabs(factor);
}

// The steps in their order, as template arguments so that each call is direct.
template <StaticStep... Steps> struct StaticStepList
{
    // One slot, every step.
    static void rateOneSlot(SelectionState &s, const LoadCaseTerms &c, const ModelRecord &model,
                            StoredReal &factor, StaticTerms &terms)
    {
        (Steps(s, c, model, factor, terms), ...);
    }

    // Every slot, one step after the other.
    template <typename EachSlot> static void stepBySlots(EachSlot eachSlot)
    {
        (eachSlot(Steps), ...);
    }
};

using StaticSteps = StaticStepList<startAtZero, addNormalForce, addLateralForce, checkThrust,
                                   addMoment<&SelectionState::MomentX, &LoadCaseTerms::momentX,
                                             &ModelRecord::RatedMx, &StaticTerms::momentX>,
                                   addMoment<&SelectionState::MomentY, &LoadCaseTerms::momentY,
                                             &ModelRecord::RatedMy, &StaticTerms::momentY>,
                                   addMoment<&SelectionState::MomentZ, &LoadCaseTerms::momentZ,
                                             &ModelRecord::RatedMz, &StaticTerms::momentZ>,
                                   takeMagnitude>;

// Every slot rated in one go. A moment too large to store stops the calculation;
// what it leaves behind in the load factors and working values is then that of
// taking each step over all slots before the next, as the calculation always
// has, so the error path starts again from the state as it was and goes that way.
void rateAllStatically(SelectionState &s, const LoadCaseTerms &c)
{
    const StoredReal moments[] = {s.MomentX, s.MomentY, s.MomentZ};
    try {
        forEachSlot([&](int family, int slot) {
            entryAt(s.LoadFactor, family, slot) =
                rateStatically(s, c, entryAt(s.ModelCatalogue, family, slot)).loadFactor;
        });
    } catch (const FloatingPointError &) {
        s.MomentX = moments[0];
        s.MomentY = moments[1];
        s.MomentZ = moments[2];
        StaticSteps::stepBySlots([&](StaticStep step) {
            forEachSlot([&](int family, int slot) {
                StaticTerms unused;
                step(s, c, entryAt(s.ModelCatalogue, family, slot),
                     entryAt(s.LoadFactor, family, slot), unused);
            });
        });
        throw; // not reached: the same store fails in either order
    }
}

// --- Maximum speed -----------------------------------------------------------

constexpr int kTrialSpeedCount = 20; // 0.1 to 2.0 m/s

// (k / 10)^3 for each trial speed k / 10, rounded as the three-factor product.
// k / 10 is the double nearest to the trial speed; k * 0.1 is not always.
constexpr std::array<double, kTrialSpeedCount + 1> kTrialSpeedCubes = [] {
    std::array<double, kTrialSpeedCount + 1> cubes{};
    for (int k = 1; k <= kTrialSpeedCount; ++k)
        cubes[k] = (k / 10.0) * (k / 10.0) * (k / 10.0);
    return cubes;
}();

// The dynamic load factor is LoadFactor + D * v^3 for a constant D, so a cheap
// estimate rules out every trial speed whose factor lies clearly below 1 and
// whose moments lie clearly inside the stored range; only the others need the
// exact evaluation, which costs several divisions and stores.
struct SpeedEstimate
{
    double staticLoad;
    double zTerm; // per (m/s)^3
    double yTerm;
    double largestMoment; // N*mm at 1 m/s, the larger lever's

    bool needsExactTrial(int k) const
    {
        constexpr double kSlack = 1e-12; // far beyond the rounding of either way
        const double cube = kTrialSpeedCubes[k];
        const double estimate = staticLoad + (zTerm + yTerm) * cube;
        const double spread =
            kSlack * (std::fabs(staticLoad) + (std::fabs(zTerm) + std::fabs(yTerm)) * cube) + 1e-30;
        const bool mayReachOne = estimate >= 1 - spread;
        const bool mayOverflow = largestMoment * cube >= StoredReal::kUpperLimit * (1 - kSlack);
        return mayReachOne || mayOverflow;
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
};

// The estimate's terms need only be close: the slack is far wider than the
// roundings of any way of computing them. One division serves all three where
// the model's numbers are of ordinary size, as in the catalogue; otherwise each
// term is divided on its own.
SpeedEstimate speedEstimate(const SelectionState &s, const ModelRecord &model, double staticLoad)
{
    const double impulse = 5.0 / 3.0 * model.CushionForceFactor * 0.5 * s.Mass * 1000;
    const double lever = std::max(std::fabs(s.L3), std::fabs(s.L1));
    const double divisor = model.CushionLength * model.RatedMz * model.RatedMy;
    const double perDivisor = impulse / divisor;
    if (std::fabs(divisor) >= 1e-100 && std::fabs(divisor) <= 1e100 &&
        (std::fabs(perDivisor) >= 1e-200 || impulse == 0)) {
        return {staticLoad, s.L3 * model.RatedMy * perDivisor, s.L1 * model.RatedMz * perDivisor,
                lever * std::fabs(model.RatedMz * model.RatedMy * perDivisor)};
    }
    const double force = impulse / model.CushionLength; // braking force at 1 m/s
    return {staticLoad, s.L3 * force / model.RatedMz, s.L1 * force / model.RatedMy,
            lever * std::fabs(force)};
}

} // namespace

double dynamicLoadFactor(SelectionState &s, const ModelRecord &model, double staticLoad,
                         double speed)
{
    s.TrialSpeed = speed;
    const double v = s.TrialSpeed;
    const double kineticEnergy = 0.5 * s.Mass * (v * v) * 1000; // N*mm
    const double brakingForce =
        5.0 / 3.0 * v * model.CushionForceFactor * kineticEnergy / model.CushionLength;
    s.MomentZ = s.L3 * brakingForce;
    s.MomentY = s.L1 * brakingForce;
    return staticLoad + s.MomentZ / model.RatedMz + s.MomentY / model.RatedMy;
}

namespace {

// The speed search, handing back the last dynamic load factor it evaluated.
// One function for the calculation and for anything that shows the stop: the
// estimate then stays inlined into its only caller, and keeping the factor
// costs a register move.
double searchSpeed(SelectionState &s, const ModelRecord &model, double staticLoad,
                   double &stoppingFactor)
{
    if (model.CushionLength == 0)
        return 0;
    const SpeedEstimate estimate = speedEstimate(s, model, staticLoad);
    const auto stopsAt = [&](int k) {
        stoppingFactor = dynamicLoadFactor(s, model, staticLoad, k / 10.0);
        return stoppingFactor >= 1;
    };
    // Where the estimate grows with the speed, so do its margin and the moments,
    // and the search starts at the first trial speed that needs the exact
    // evaluation; every faster one needs it too. Otherwise each is checked in turn.
    // From there on exactly as trying every speed in turn, so the result, the
    // working values and any overflow error are the same.
    if (estimate.zTerm + estimate.yTerm >= 0) {
        for (int k = estimate.firstExactTrial(); k <= kTrialSpeedCount; ++k) {
            if (stopsAt(k))
                return s.TrialSpeed;
        }
    } else {
        for (int k = 1; k <= kTrialSpeedCount; ++k) {
            if (estimate.needsExactTrial(k) && stopsAt(k))
                return s.TrialSpeed;
        }
    }
    return kSpeedCeiling;
}

} // namespace

double permissibleSpeed(SelectionState &s, const ModelRecord &model, double staticLoad)
{
    double unused = 0;
    return searchSpeed(s, model, staticLoad, unused);
}

SpeedSearchStop searchPermissibleSpeed(SelectionState &s, const ModelRecord &model,
                                       double staticLoad)
{
    SpeedSearchStop stop;
    // Stays NaN unless the search evaluates a trial speed; the working value
    // then tells which one it evaluated last.
    double factor = std::numeric_limits<double>::quiet_NaN();
    stop.speed = searchSpeed(s, model, staticLoad, factor);
    stop.stoppedByFactor = stop.speed != kSpeedCeiling || factor >= 1;
    stop.factorKnown =
        stop.stoppedByFactor || (!std::isnan(factor) && s.TrialSpeed == kSpeedCeiling);
    if (stop.factorKnown)
        stop.factor = factor;
    return stop;
}

namespace {

// Speed the cylinder's own end-position cushioning absorbs, per bore size.
using Family = ModelFamily;
struct CurveSlot
{
    Family family;
    int slot;
};
struct CushioningCurve
{
    double bore; // mm
    double a;
    double c;
    double massLimit; // kg
    CurveSlot slots[6];
    int slotCount;
};

constexpr Family kInternal = Family::InternallyGuided;
constexpr Family kExternal = Family::ExternallyGuided;
constexpr Family kRoller = Family::RollerGuided;
constexpr Family kHeavy = Family::HeavyDuty;
constexpr Family kPrecision = Family::HeavyDutyPrecision;

constexpr CushioningCurve kCushioningCurves[kCushioningCurveCount] = {
    {16, 1.2894, 0.7163, 14, {{kInternal, 1}, {kExternal, 1}, {kRoller, 1}, {kPrecision, 1}}, 4},
    {20, 1.811, 0.741, 46, {{kInternal, 2}, {kExternal, 2}, {kRoller, 2}, {kHeavy, 1}}, 4},
    {25,
     2.0475,
     0.7218,
     80,
     {{kInternal, 3}, {kExternal, 3}, {kRoller, 3}, {kHeavy, 2}, {kHeavy, 3}, {kPrecision, 2}},
     6},
    {32, 2.2198, 0.7031, 120, {{kInternal, 4}, {kExternal, 4}, {kRoller, 4}, {kHeavy, 4}}, 4},
    {40,
     2.4416,
     0.7031,
     200,
     {{kInternal, 5}, {kExternal, 5}, {kRoller, 5}, {kHeavy, 5}, {kPrecision, 3}},
     5},
    {50, 2.619, 0.7092, 300, {{kInternal, 6}, {kExternal, 6}, {kRoller, 6}}, 3},
    {63, 2.6873, 0.7163, 350, {{kInternal, 7}, {kExternal, 7}, {kRoller, 7}, {kPrecision, 4}}, 4},
    {80, 2.9225, 0.7218, 600, {{kInternal, 8}, {kExternal, 8}, {kRoller, 8}}, 3},
};

// The speed a curve allows for the mass; 0 above its mass limit.
double curveSpeed(const CushioningCurve &curve, double mass)
{
    if (mass > curve.massLimit)
        return 0;
    return (curve.a - 0.4343 * std::log(mass)) / curve.c;
}

void applyCushioningCurves(SelectionState &s)
{
    for (const CushioningCurve &curve : kCushioningCurves) {
        s.TrialSpeed = curveSpeed(curve, s.Mass);
        for (int i = 0; i < curve.slotCount; ++i) {
            StoredReal &speed =
                entryAt(s.MaxSpeed, familyNumber(curve.slots[i].family), curve.slots[i].slot);
            if (s.TrialSpeed < speed)
                speed = s.TrialSpeed;
        }
    }
}

void rateSpeeds(SelectionState &s)
{
    if (s.MassCushionedExternally) {
        forEachSlot(
            [&](int family, int slot) { entryAt(s.MaxSpeed, family, slot) = kSpeedCeiling; });
        return;
    }
    const auto searchSpeed = [&](int family, int slot) {
        entryAt(s.MaxSpeed, family, slot) = permissibleSpeed(
            s, entryAt(s.ModelCatalogue, family, slot), entryAt(s.LoadFactor, family, slot));
    };
    const int lite = familyNumber(Family::Lite);
    for (int slot = 6; slot <= 8; ++slot)
        searchSpeed(lite, slot);
    // The first three light models have no cushioning of their own.
    for (int slot = 3; slot <= 5; ++slot)
        entryAt(s.LoadFactor, lite, slot) = kOverloadMarker;
    for (int family = lite + 1; family <= kFamilyCount; ++family)
        for (int slot = 1; slot <= kSlotCount; ++slot)
            searchSpeed(family, slot);
    // The curves take the logarithm of the mass, which only a positive mass has.
    if (s.Mass > 0)
        applyCushioningCurves(s);
}

} // namespace

// --- Deflection --------------------------------------------------------------

double beamLoad(const SelectionState &s, double weight)
{
    const bool guided = s.MassGuidedExternally;
    switch (s.CarriagePosition) {
    case Carriage::Top:
        return guided ? s.Fz.value() : s.Fz + weight;
    case Carriage::Bottom:
        return guided ? -s.Fz : weight - s.Fz;
    case Carriage::Side:
        return guided ? s.Fy.value() : s.Fy + weight;
    }
    return 0;
}

double profileInertia(const SelectionState &s, const ModelRecord &model)
{
    if (model.InertiaNormal == 0)
        return 0;
    return s.CarriagePosition == Carriage::Side ? model.InertiaLateral : model.InertiaNormal;
}

int cushioningCurveOf(CatalogueSlot at)
{
    // Which curve limits each slot, -1 where none does.
    static constexpr FamilySlotTable<int> kCurveOfSlot = [] {
        FamilySlotTable<int> table{};
        for (auto &row : table)
            row.fill(-1);
        for (int c = 0; c < kCushioningCurveCount; ++c)
            for (int i = 0; i < kCushioningCurves[c].slotCount; ++i) {
                const CurveSlot slot = kCushioningCurves[c].slots[i];
                table[familyNumber(slot.family)][slot.slot] = c;
            }
        return table;
    }();
    return entryAt(kCurveOfSlot, at);
}

CurveSpeed cushioningCurveSpeed(int c, double mass)
{
    const CushioningCurve &curve = kCushioningCurves[c];
    return {curve.bore, curve.massLimit, mass > curve.massLimit,
            StoredReal(curveSpeed(curve, mass))};
}

std::array<CurveSpeed, kCushioningCurveCount> cushioningCurveSpeeds(const SelectionState &s)
{
    std::array<CurveSpeed, kCushioningCurveCount> speeds{};
    for (int c = 0; c < kCushioningCurveCount; ++c)
        speeds[c] = cushioningCurveSpeed(c, s.Mass);
    return speeds;
}

SlotRating rateSlot(SelectionState &s, const ModelRecord &model, CatalogueSlot at)
{
    SlotRating rating;
    rating.loadFactor = rateStatically(s, loadCaseTerms(s), model).loadFactor;
    if (s.MassCushionedExternally) {
        rating.maxSpeed = kSpeedCeiling;
        return rating;
    }
    if (at.family == familyNumber(Family::Lite) && at.slot >= 3 && at.slot <= 5) {
        // Ruled out; its speed is not written and never shown.
        rating.loadFactor = kOverloadMarker;
        return rating;
    }
    rating.maxSpeed = permissibleSpeed(s, model, rating.loadFactor);
    const int curve = cushioningCurveOf(at);
    if (s.Mass > 0 && curve >= 0) {
        s.TrialSpeed = curveSpeed(kCushioningCurves[curve], s.Mass);
        if (s.TrialSpeed < rating.maxSpeed)
            rating.maxSpeed = s.TrialSpeed;
    }
    return rating;
}

namespace {

void rateDeflection(SelectionState &s, double load, ProfileSupports &profiles, int family, int slot)
{
    const ModelRecord &model = entryAt(s.ModelCatalogue, family, slot);
    const double inertia = profileInertia(s, model);
    if (inertia == 0)
        return;
    s.BeamLoad = load;
    StoredReal &deflection = entryAt(s.Deflection, family, slot);
    deflection = spanDeflection(s.Stroke, s.BeamLoad, inertia, model.MassPerMetre);
    if (deflection <= kDeflectionLimit) {
        entryAt(s.SupportedDeflection, family, slot) = 0.0;
        return;
    }
    const SupportResult &supports = profiles.of(s.BeamLoad, inertia, model.MassPerMetre);
    entryAt(s.SupportedDeflection, family, slot) = supports.supportedDeflection;
    entryAt(s.CentreSupportCount, family, slot) = supports.spanCount - 1;
}

void rateDeflections(SelectionState &s, double weight)
{
    const bool horizontal = s.MountingPosition == Mounting::Horizontal;
    const double load = beamLoad(s, weight);
    ProfileSupports profiles(s.Stroke);
    // The precision family's deflection is never computed.
    for (int family = 1; family < familyNumber(Family::HeavyDutyPrecision); ++family) {
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            if (horizontal) {
                rateDeflection(s, load, profiles, family, slot);
            } else {
                entryAt(s.Deflection, family, slot) = 0.0;
                entryAt(s.SupportedDeflection, family, slot) = 0.0;
            }
        }
    }
}

} // namespace

LoadCaseTerms loadCaseTerms(const SelectionState &s)
{
    LoadCaseTerms c{};
    c.weight = s.Mass * kGravity;
    const bool onCarriage = weightOnCarriage(s);
    c.normalLoad = s.Fz;
    if (onCarriage && s.CarriagePosition == Carriage::Top)
        c.normalLoad = s.Fz + c.weight;
    else if (onCarriage && s.CarriagePosition == Carriage::Bottom)
        c.normalLoad = s.Fz - c.weight;
    c.lateralLoad = s.Fy;
    if (onCarriage && s.CarriagePosition == Carriage::Side)
        c.lateralLoad = s.Fy + c.weight;
    c.thrustNeeded = s.MountingPosition == Mounting::Horizontal ? s.Fx.value() : c.weight + s.Fx;
    c.momentX = s.S3 * s.Fy + s.S6 * s.Fz + weightMomentX(s, c.weight);
    c.momentY = s.S1 * s.Fx + s.S5 * s.Fz + weightMomentY(s, c.weight);
    c.momentZ = s.S4 * s.Fy + s.S2 * s.Fx + weightMomentZ(s, c.weight);
    return c;
}

WeightParts weightParts(const SelectionState &s, double weight)
{
    // Where each formula adds the weight; the moments' parts are the very
    // values the moments add.
    const bool onCarriage = weightOnCarriage(s);
    const bool vertical = s.MountingPosition == Mounting::Vertical;
    const Carriage at = s.CarriagePosition;
    WeightParts parts;
    if (onCarriage && at != Carriage::Side)
        parts.normal = at == Carriage::Top ? weight : -weight;
    if (onCarriage && at == Carriage::Side)
        parts.lateral = weight;
    if (onCarriage)
        parts.momentX = weightMomentX(s, weight);
    if (vertical || (onCarriage && at != Carriage::Side))
        parts.momentY = weightMomentY(s, weight);
    if (vertical || (onCarriage && at == Carriage::Side))
        parts.momentZ = weightMomentZ(s, weight);
    return parts;
}

StaticTerms rateStatically(SelectionState &s, const LoadCaseTerms &c, const ModelRecord &model)
{
    StaticTerms terms;
    StoredReal factor;
    StaticSteps::rateOneSlot(s, c, model, factor, terms);
    terms.loadFactor = factor;
    return terms;
}

double spanDeflection(double span, double pointLoad, double inertia, double massPerMetre)
{
    const double pointLoadTerm =
        pointLoad * (span * span * span) / (48 * kElasticModulus * inertia * 1e4);
    const double ownWeightTerm = 5 * (0.01 * massPerMetre) * (span * span * span * span) /
                                 (384 * kElasticModulus * inertia * 1e4);
    return pointLoadTerm + ownWeightTerm;
}

namespace {

// A first guess at the span count for a stroke and a load that both bend the
// profile downwards: the span s* with f(s*) = a s^3 + b s^4 = 3, then the least
// whole n with stroke / n <= s*. Only a guess: the search around it decides, so
// a close one saves evaluations of the sag and nothing more.
double estimatedSpanCount(double stroke, double pointLoad, double inertia, double massPerMetre)
{
    const double a = pointLoad / (48 * kElasticModulus * inertia * 1e4);
    const double b = 5 * (0.01 * massPerMetre) / (384 * kElasticModulus * inertia * 1e4);
    if (!(stroke > 0 && a >= 0 && b > 0))
        return 2;
    // Each term alone reaches the limit at a longer span than both together, the
    // shorter of those two is within a factor of 2^(1/3) of s*.
    double span = std::sqrt(std::sqrt(kDeflectionLimit / b));
    if (a > 0)
        span = std::min(span, std::cbrt(kDeflectionLimit / a));
    // Halley's method: from that start three steps settle to rounding.
    for (int i = 0; i < 8; ++i) {
        const double excess = span * span * span * (a + b * span) - kDeflectionLimit;
        const double slope = span * span * (3 * a + 4 * b * span);
        const double bend = span * (6 * a + 12 * b * span);
        const double divisor = 2 * slope * slope - excess * bend;
        if (!(slope > 0 && divisor > 0))
            break;
        const double step = 2 * excess * slope / divisor;
        span -= step;
        if (std::fabs(step) <= 1e-6 * span) // the next would be far below rounding
            break;
    }
    return span > 0 ? std::max(2.0, std::ceil(stroke / span)) : 2;
}

} // namespace

SupportResult findCentreSupports(double stroke, double pointLoad, double inertia,
                                 double massPerMetre)
{
    // The supports divide the stroke into n equal spans; the least n >= 2 whose
    // span sags no more than the limit is wanted. Once a span is short enough,
    // every shorter one is too (the sag falls with the span wherever it is above
    // the limit), so the count is bracketed around a first guess and then
    // bisected, instead of trying one count after another: a long stroke may
    // need billions. A good guess is the answer: one count above it and one below.
    auto sag = [&](double spanCount) {
        return spanDeflection(stroke / spanCount, pointLoad, inertia, massPerMetre);
    };
    // Counts stay whole numbers held exactly; no stroke the state can hold needs
    // more than about 4e12 spans, far below the cap.
    constexpr double kMaxSpanCount = 0x1p52;
    double tooFew = 1; // the whole stroke is known to sag too much
    double enough =
        std::min(estimatedSpanCount(stroke, pointLoad, inertia, massPerMetre), kMaxSpanCount);
    double enoughSag = sag(enough); // kept with its count: the answer's deflection
    if (enoughSag <= kDeflectionLimit) {
        // Widen the bracket below the guess until its low end sags too much.
        const double guess = enough;
        double step = 1;
        double low = guess - 1;
        while (low >= 2) {
            const double lowSag = sag(low);
            if (lowSag > kDeflectionLimit)
                break;
            enough = low;
            enoughSag = lowSag;
            step *= 2;
            low = guess - step;
        }
        tooFew = low >= 2 ? low : 1;
    } else {
        for (double step = 1; enoughSag > kDeflectionLimit && enough < kMaxSpanCount; step *= 2) {
            tooFew = enough;
            enough += step;
            enoughSag = sag(enough);
        }
    }
    while (enough - tooFew > 1) {
        const double middle = std::floor((tooFew + enough) / 2);
        const double middleSag = sag(middle);
        if (middleSag > kDeflectionLimit) {
            tooFew = middle;
        } else {
            enough = middle;
            enoughSag = middleSag;
        }
    }
    return {enough, enoughSag};
}

ProfileSupports::ProfileSupports(double stroke) : m_stroke(stroke) {}

const SupportResult &ProfileSupports::of(double beamLoad, double inertia, double massPerMetre)
{
    for (int i = 0; i < m_count; ++i) {
        const Known &known = m_known[i];
        if (known.beamLoad == beamLoad && known.inertia == inertia &&
            known.massPerMetre == massPerMetre)
            return known.supports;
    }
    Known &added = m_known[m_count++];
    added = {beamLoad, inertia, massPerMetre,
             findCentreSupports(m_stroke, beamLoad, inertia, massPerMetre)};
    return added.supports;
}

void Berechnung(SelectionState &s)
{
    const LoadCaseTerms terms = loadCaseTerms(s);
    rateAllStatically(s, terms);
    rateSpeeds(s);
    rateDeflections(s, terms.weight);
}

} // namespace korvix
