// The maximum speed of every slot: the speed search where the model cushions
// the mass itself, capped by its bore's cushioning curve.
#include "calculationsteps.h"

#include "catalogue.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace korvix {

namespace {

// Speed the cylinder's own end-position cushioning absorbs, per bore size.
struct CushioningCurve
{
    double bore; // mm
    double a;
    double c;
    double massLimit; // kg
};

constexpr CushioningCurve kCushioningCurves[kCushioningCurveCount] = {
    {16, 1.2894, 0.7163, 14},  {20, 1.811, 0.741, 46},    {25, 2.0475, 0.7218, 80},
    {32, 2.2198, 0.7031, 120}, {40, 2.4416, 0.7031, 200}, {50, 2.619, 0.7092, 300},
    {63, 2.6873, 0.7163, 350}, {80, 2.9225, 0.7218, 600},
};

// Which curve limits each slot, and the slots of each curve, from the bores of
// the catalogue's models.
struct CurvesOfModels
{
    FamilySlotTable<int> curveOfSlot;
    std::array<CurveSlots, kCushioningCurveCount> slotsOfCurve;
};

CurvesOfModels makeCurvesOfModels()
{
    CurvesOfModels m{};
    for (auto &row : m.curveOfSlot)
        row.fill(-1);
    for (const CatalogueEntry &entry : catalogueEntries()) {
        if (entry.slot.family == familyNumber(ModelFamily::Lite))
            continue; // no curve limits the light family
        for (int c = 0; c < kCushioningCurveCount; ++c) {
            if (kCushioningCurves[c].bore != entry.bore)
                continue;
            entryAt(m.curveOfSlot, entry.slot) = c;
            CurveSlots &slots = m.slotsOfCurve[c];
            assert(slots.count < int(slots.slots.size()));
            slots.slots[slots.count++] = entry.slot;
        }
        assert(entryAt(m.curveOfSlot, entry.slot) >= 0); // every bore has its curve
    }
    return m;
}

// The speed a curve allows for the mass; 0 above its mass limit.
double curveSpeed(const CushioningCurve &curve, double mass)
{
    return curveSpeedOf(static_cast<int>(&curve - kCushioningCurves), mass, std::log(mass));
}

void applyCushioningCurves(SelectionState &s)
{
    for (int c = 0; c < kCushioningCurveCount; ++c) {
        s.TrialSpeed = curveSpeed(kCushioningCurves[c], s.Mass);
        const CurveSlots &limited = curveSlots(c);
        for (int i = 0; i < limited.count; ++i) {
            StoredReal &speed = entryAt(s.MaxSpeed, limited.slots[i]);
            if (curveCaps(s.TrialSpeed, speed))
                speed = s.TrialSpeed;
        }
    }
}

} // namespace

double curveSpeedOf(int c, double mass, double logOfMass)
{
    const CushioningCurve &curve = kCushioningCurves[c];
    if (mass > curve.massLimit)
        return 0;
    return (curve.a - 0.4343 * logOfMass) / curve.c;
}

CurveSpeedBounds curveSpeedBounds(int c, double speed)
{
    const CushioningCurve &curve = kCushioningCurves[c];
    CurveSpeedBounds bounds;
    // The logarithm at which the curve meets the speed. A millionth either
    // side of it moves the curve's speed by far more than the roundings of the
    // logarithm and of the formula, and than a stored real drops.
    const double crossing = (curve.a - curve.c * speed) / 0.4343;
    if (!(std::fabs(crossing) < 700))
        return bounds; // its masses would lie outside what is stored: always ask the curve
    constexpr double kMargin = 1e-6;
    bounds.admitsUpTo = std::min(std::exp(crossing - kMargin), curve.massLimit);
    // Above its limit the curve admits no speed at all, which is too slow only
    // for a speed above 0.
    if (speed > 0)
        bounds.tooSlowFrom =
            std::min(std::exp(crossing + kMargin), std::nextafter(curve.massLimit, HUGE_VAL));
    return bounds;
}

const CurveSlots &curveSlots(int c)
{
    static const std::array<CurveSlots, kCushioningCurveCount> slotsOfCurve =
        makeCurvesOfModels().slotsOfCurve;
    return slotsOfCurve[c];
}

void rateSpeeds(SelectionState &s, const ModelCatalogue &catalogue)
{
    if (s.MassCushionedExternally) {
        forEachSlot(
            [&](int family, int slot) { entryAt(s.MaxSpeed, family, slot) = kSpeedCeiling; });
        return;
    }
    const auto ruleOf = [&](int family, int slot) {
        return speedRuleBeforeSearch(s.MassCushionedExternally,
                                     hasNoCushioning(entryAt(catalogue, family, slot)));
    };
    for (int family = 1; family <= kFamilyCount; ++family) {
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            if (ruleOf(family, slot) != SpeedRule::SpeedSearch || keepsItsSpeed({family, slot}))
                continue;
            entryAt(s.MaxSpeed, family, slot) = permissibleSpeed(
                s, entryAt(catalogue, family, slot), entryAt(s.LoadFactor, family, slot));
        }
        // A family's models without cushioning are ruled out once its other
        // models are searched: where a search fails, that decides which
        // markers are stored.
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            const SpeedRule rule = ruleOf(family, slot);
            if (rule == SpeedRule::NotRated) {
                StoredReal &loadFactor = entryAt(s.LoadFactor, family, slot);
                loadFactor = loadFactorUnder(rule, loadFactor);
            }
        }
    }
    if (curvesRunAt(s.Mass))
        applyCushioningCurves(s);
}

int cushioningCurveOf(CatalogueSlot at)
{
    // The table itself made on first use: no call on the way to it, as the
    // breakdown asks for every model's curve (bench_calculation explainTypicalCase).
    static const FamilySlotTable<int> curveOfSlot = makeCurvesOfModels().curveOfSlot;
    return entryAt(curveOfSlot, at);
}

CurveSpeed cushioningCurveSpeed(int c, double mass)
{
    const CushioningCurve &curve = kCushioningCurves[c];
    return {curve.bore, curve.massLimit, mass > curve.massLimit,
            StoredReal(curveSpeed(curve, mass))};
}

std::array<CurveSpeed, kCushioningCurveCount> cushioningCurveSpeeds(const LoadCase &s)
{
    std::array<CurveSpeed, kCushioningCurveCount> speeds{};
    for (int c = 0; c < kCushioningCurveCount; ++c)
        speeds[c] = cushioningCurveSpeed(c, s.Mass);
    return speeds;
}

SlotRating rateSlot(WorkingCase &s, const ModelRecord &model, CatalogueSlot at)
{
    const double staticLoad = rateStatically(s, loadCaseTerms(s), model).loadFactor;
    const SpeedRule rule = speedRuleBeforeSearch(s.MassCushionedExternally, hasNoCushioning(model));
    SlotRating rating{loadFactorUnder(rule, staticLoad), 0};
    if (rule == SpeedRule::CushionedExternally)
        rating.maxSpeed = kSpeedCeiling;
    if (rule != SpeedRule::SpeedSearch)
        return rating; // a model ruled out has its speed neither written nor shown
    rating.maxSpeed = permissibleSpeed(s, model, staticLoad);
    const int curve = cushioningCurveOf(at);
    if (curveRunsFor(curve, s.Mass)) {
        s.TrialSpeed = curveSpeed(kCushioningCurves[curve], s.Mass);
        if (curveCaps(s.TrialSpeed, rating.maxSpeed))
            rating.maxSpeed = s.TrialSpeed;
    }
    return rating;
}

} // namespace korvix
