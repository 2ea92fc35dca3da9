// The maximum speed of every slot: the speed search where the model cushions
// the mass itself, capped by its bore's cushioning curve.
#include "calculationsteps.h"

#include <algorithm>
#include <cmath>

namespace korvix {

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
    return curveSpeedOf(static_cast<int>(&curve - kCushioningCurves), mass, std::log(mass));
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

CurveSlots curveSlots(int c)
{
    CurveSlots slots{};
    slots.count = kCushioningCurves[c].slotCount;
    for (int i = 0; i < slots.count; ++i)
        slots.slots[i] = {familyNumber(kCushioningCurves[c].slots[i].family),
                          kCushioningCurves[c].slots[i].slot};
    return slots;
}

void rateSpeeds(SelectionState &s, const ModelCatalogue &catalogue)
{
    if (s.MassCushionedExternally) {
        forEachSlot(
            [&](int family, int slot) { entryAt(s.MaxSpeed, family, slot) = kSpeedCeiling; });
        return;
    }
    const auto searchSpeed = [&](int family, int slot) {
        entryAt(s.MaxSpeed, family, slot) = permissibleSpeed(s, entryAt(catalogue, family, slot),
                                                             entryAt(s.LoadFactor, family, slot));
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

std::array<CurveSpeed, kCushioningCurveCount> cushioningCurveSpeeds(const LoadCase &s)
{
    std::array<CurveSpeed, kCushioningCurveCount> speeds{};
    for (int c = 0; c < kCushioningCurveCount; ++c)
        speeds[c] = cushioningCurveSpeed(c, s.Mass);
    return speeds;
}

SlotRating rateSlot(WorkingCase &s, const ModelRecord &model, CatalogueSlot at)
{
    SlotRating rating;
    rating.loadFactor = rateStatically(s, loadCaseTerms(s), model).loadFactor;
    if (s.MassCushionedExternally) {
        rating.maxSpeed = kSpeedCeiling;
        return rating;
    }
    if (hasNoCushioning(at)) {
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

} // namespace korvix
