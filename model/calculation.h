#pragma once

#include "selectionstate.h"

#include <array>
#include <cmath>
#include <optional>

namespace korvix {

inline constexpr double kGravity = 9.81;         // m/s^2
inline constexpr double kOverloadMarker = 1.1;   // LoadFactor of a model that is ruled out
inline constexpr double kSpeedCeiling = 2.0;     // m/s
inline constexpr double kElasticModulus = 70000; // N/mm^2
inline constexpr double kDeflectionLimit = 3.0;  // mm

// Rates every slot of the built-in catalogue against the load case: LoadFactor,
// MaxSpeed, Deflection, SupportedDeflection and CentreSupportCount.
// Throws FloatingPointError when a stored value would leave the range of
// stored reals; what was stored before the error stays stored.
// The window refills its grids afterwards.
void Berechnung(SelectionState &state);

// --- One slot at a time ---------------------------------------------------------
// The steps Berechnung takes for each slot, for anything that has to show how a
// model is rated: the same code gives the same bits.

// What the static rating of every slot shares: the load case's loads and the
// moments about the carriage, as the formulas give them before they are stored.
struct LoadCaseTerms
{
    double weight;                    // N
    double normalLoad;                // N along z, with the weight where it bears on the carriage
    double lateralLoad;               // N along y, likewise
    double thrustNeeded;              // N
    double momentX, momentY, momentZ; // N*mm
};
LoadCaseTerms loadCaseTerms(const LoadCase &inputs);

// The forces' part of each moment, which the mass does not change: worked out
// once, the terms at any mass come with the same bits from fewer operations.
struct LoadCaseForces
{
    double momentX, momentY, momentZ; // N*mm, without the weight's part
};
LoadCaseForces loadCaseForces(const LoadCase &inputs);
LoadCaseTerms loadCaseTerms(const LoadCase &inputs, const LoadCaseForces &forces);

// The weight's share of each load, where the load case adds one (N, N*mm).
struct WeightParts
{
    std::optional<double> normal, lateral, momentX, momentY, momentZ;
};
WeightParts weightParts(const LoadCase &inputs, double weight);

// The thrust a model gives at a pressure (bar), and whether it falls short of
// what the load case needs: the one check the pressure enters the rating by.
inline double thrustAvailable(double pressure, const ModelRecord &model)
{
    return pressure * model.ThrustAt6Bar / 6;
}
inline bool thrustFallsShort(double available, const LoadCaseTerms &terms)
{
    return available < terms.thrustNeeded;
}

// One model's static load factor, term by term in the order they are added. A
// term is 0 where the model has no such rating. Short thrust replaces the sum
// so far by the overload marker; the moment terms still add to it.
struct StaticTerms
{
    double normal = 0;
    double lateral = 0;
    double thrustAvailable = 0; // N at the entered pressure
    bool thrustShort = false;
    double momentX = 0;
    double momentY = 0;
    double momentZ = 0;
    double signedSum = 0;  // as stored, before its magnitude is taken
    double loadFactor = 0; // the magnitude of the sum, as stored
};
// Stores each moment in the working values before dividing by the rating, as
// the calculation does; throws FloatingPointError when one cannot be.
StaticTerms rateStatically(WorkingCase &working, const LoadCaseTerms &terms,
                           const ModelRecord &model);

// The lowest trial speed (0.1 to 2.0 m/s) at which the model's dynamic load
// factor, its static one plus the braking moments, reaches 1; 2.0 where none
// does, 0 for a model without cushioning. Stores the working values of every
// trial it evaluates exactly; throws FloatingPointError when one cannot be.
double permissibleSpeed(WorkingCase &working, const ModelRecord &model, double staticLoad);

// Whether that search ends without an error at a speed (m/s) at or above the
// given one; the estimate settles most cases without evaluating a trial speed.
// The working values are those of the search only where it runs.
bool permissibleSpeedReaches(WorkingCase &working, const ModelRecord &model, double staticLoad,
                             double speed);

// The same search, with the dynamic load factor that stopped it where one did
// (the trial speed it stopped at is then the result), or at 2.0 m/s where the
// search ran through and had to evaluate that speed exactly.
struct SpeedSearchStop
{
    double speed = 0;
    bool stoppedByFactor = false;
    bool factorKnown = false; // factor is the one at speed
    double factor = 0;
};
SpeedSearchStop searchPermissibleSpeed(WorkingCase &working, const ModelRecord &model,
                                       double staticLoad);

// The dynamic load factor at one speed (m/s): the static one plus the braking
// moments at the end positions. Stores the speed and the moments in the working
// values; throws FloatingPointError when one cannot be.
double dynamicLoadFactor(WorkingCase &working, const ModelRecord &model, double staticLoad,
                         double speed);

// The cushioning curves with the speed each allows for the load case's mass,
// as the calculation stores it.
// Only meaningful for a positive mass: the calculation runs no curve otherwise.
struct CurveSpeed
{
    double bore;      // mm
    double massLimit; // kg
    bool aboveMassLimit;
    double speed; // m/s, 0 above the mass limit
};
inline constexpr int kCushioningCurveCount = 8; // one per bore
std::array<CurveSpeed, kCushioningCurveCount> cushioningCurveSpeeds(const LoadCase &inputs);
// One curve's speed for any positive mass, as the calculation stores it.
CurveSpeed cushioningCurveSpeed(int curve, double mass);
// Where a curve's speed (as the calculation stores it) stands against a given
// speed, read off the mass alone: at a positive mass up to admitsUpTo it is
// surely not below the speed, from tooSlowFrom on surely below it; between the
// two only the curve itself tells. Saves the logarithm where a mass is tried
// far from the crossing.
struct CurveSpeedBounds
{
    double admitsUpTo = 0;
    double tooSlowFrom = HUGE_VAL;
};
CurveSpeedBounds curveSpeedBounds(int curve, double speed);
// The curve that limits a model, -1 for one without: the curve of its bore, for
// every family but the light one, whose models no curve limits.
int cushioningCurveOf(CatalogueSlot at);

// --- The rule for a model's maximum speed ----------------------------------------

// Which rule sets a model's maximum speed.
enum class SpeedRule {
    CushionedExternally, // the ceiling for every model
    NotRated,            // a model without cushioning of its own: ruled out, speed not written
    SpeedSearch,
    CushioningCurve, // the searched speed, capped by the model's curve
};

// A model without end-position cushioning of its own, as its record says: a
// profile but no cushion length. An empty slot has neither; it is no model, and
// its speed search finds no speed.
inline bool hasNoCushioning(const ModelRecord &model)
{
    return model.CushionLength == 0 && model.InertiaNormal != 0;
}

// The rule before any speed is searched: with the mass cushioned externally
// every model runs at the ceiling; otherwise a model without cushioning of its
// own is ruled out, and every other one is searched.
constexpr SpeedRule speedRuleBeforeSearch(bool cushionedExternally, bool withoutCushioning)
{
    if (cushionedExternally)
        return SpeedRule::CushionedExternally;
    return withoutCushioning ? SpeedRule::NotRated : SpeedRule::SpeedSearch;
}

// The load factor a model keeps under its rule: the static one, unless it is ruled out.
constexpr double loadFactorUnder(SpeedRule rule, double staticLoad)
{
    return rule == SpeedRule::NotRated ? kOverloadMarker : staticLoad;
}

// Whether the cushioning curves run at all: they take the mass's logarithm,
// which only a positive mass has.
constexpr bool curvesRunAt(double mass)
{
    return mass > 0;
}
// Whether a curve runs for a model: it has one, and the curves run.
constexpr bool curveRunsFor(int curve, double mass)
{
    return curve >= 0 && curvesRunAt(mass);
}

// Whether a curve's speed caps the searched one: it only ever lowers it.
constexpr bool curveCaps(double curveSpeed, double searched)
{
    return curveSpeed < searched;
}

// The two results the grids judge one model by, LoadFactor and MaxSpeed, by the
// calculation's steps for that slot alone: what Berechnung would store there for
// the working case's inputs. The deflection decides no verdict and is left out.
// The working values change. Throws FloatingPointError where the calculation
// would fail in these steps.
struct SlotRating
{
    double loadFactor = 0;
    double maxSpeed = 0;
};
SlotRating rateSlot(WorkingCase &working, const ModelRecord &model, CatalogueSlot at);

// The precision family's deflection is never computed: its tables keep what they hold.
constexpr bool deflectionIsComputed(int family)
{
    return family != familyNumber(ModelFamily::HeavyDutyPrecision);
}

// Mounted vertically, the profile carries no load across it: no deflection and
// none supported.
inline bool profileBends(const LoadCase &state)
{
    return state.MountingPosition == MountingPosition::Horizontal;
}

// Whether a sag over the whole stroke needs centre supports.
constexpr bool supportsNeeded(double deflection)
{
    return deflection > kDeflectionLimit;
}

// The load across the profile in N: the force along z (or y with the carriage
// at the side) with the weight where it bears on the carriage.
double beamLoad(const LoadCase &inputs, double weight);

// The second moment of area (cm^4) the profile bends with under the carriage
// position, 0 for a slot whose deflection is not computed.
double profileInertia(const LoadCase &inputs, const ModelRecord &model);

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

// The centre supports of each profile. Within one run the stroke and the beam
// load are the same for every model, and the same profile serves several
// families, so each profile's supports are searched once and reused: the same
// inputs to the same function, so the same bits (bench_calculation longestStroke).
class ProfileSupports
{
public:
    explicit ProfileSupports(double stroke);

    const SupportResult &of(double beamLoad, double inertia, double massPerMetre);

private:
    struct Known
    {
        double beamLoad;
        double inertia;
        double massPerMetre;
        SupportResult supports;
    };

    double m_stroke;
    std::array<Known, kFamilyCount * kSlotCount> m_known;
    int m_count = 0;
};

} // namespace korvix
