#include "calculation.h"

#include <algorithm>
#include <cmath>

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

void addNormalForceTerm(SelectionState &s, double weight, int family, int slot)
{
    const ModelRecord &model = s.ModelCatalogue[family][slot];
    if (model.RatedFz == 0)
        return;
    double load = s.Fz;
    if (weightOnCarriage(s) && s.CarriagePosition == Carriage::Top)
        load = s.Fz + weight;
    else if (weightOnCarriage(s) && s.CarriagePosition == Carriage::Bottom)
        load = s.Fz - weight;
    s.LoadFactor[family][slot] = load / model.RatedFz;
}

void addLateralForceTerm(SelectionState &s, double weight, int family, int slot)
{
    const ModelRecord &model = s.ModelCatalogue[family][slot];
    if (model.RatedFy == 0)
        return;
    double load = s.Fy;
    if (weightOnCarriage(s) && s.CarriagePosition == Carriage::Side)
        load = s.Fy + weight;
    s.LoadFactor[family][slot] = s.LoadFactor[family][slot] + load / model.RatedFy;
}

void checkThrust(SelectionState &s, double weight, int family, int slot)
{
    const double available = s.Pressure * s.ModelCatalogue[family][slot].ThrustAt6Bar / 6;
    const double toMove = s.MountingPosition == Mounting::Horizontal ? s.Fx.value() : weight + s.Fx;
    if (available < toMove)
        s.LoadFactor[family][slot] = kOverloadMarker;
}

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

void addMomentTerm(SelectionState &s, StoredReal &moment, double value, double rating, int family,
                   int slot)
{
    if (rating == 0)
        return;
    moment = value;
    s.LoadFactor[family][slot] = s.LoadFactor[family][slot] + moment / rating;
}

// --- Maximum speed -----------------------------------------------------------

constexpr int kTrialSpeedCount = 20; // 0.1 to 2.0 m/s

// The braking force at the end position, acting at the centre of gravity, and
// the load factor it gives at trial speed k / 10, evaluated term by term in the
// stated order; stores the working values as it goes.
double dynamicLoadFactor(SelectionState &s, const ModelRecord &model, double staticLoad, int k)
{
    // k / 10 is the double nearest to the trial speed; k * 0.1 is not always.
    s.TrialSpeed = k / 10.0;
    const double v = s.TrialSpeed;
    const double kineticEnergy = 0.5 * s.Mass * (v * v) * 1000; // N*mm
    const double brakingForce =
        5.0 / 3.0 * v * model.CushionForceFactor * kineticEnergy / model.CushionLength;
    s.MomentZ = s.L3 * brakingForce;
    s.MomentY = s.L1 * brakingForce;
    return staticLoad + s.MomentZ / model.RatedMz + s.MomentY / model.RatedMy;
}

// The lowest trial speed at which the dynamic load factor reaches 1.
//
// The exact evaluation costs several divisions, and this search runs for forty
// slots on every entry. The dynamic load factor is LoadFactor + D * v^3 for a
// constant D, so a cheap estimate rules out every trial speed whose factor lies
// clearly below 1 and whose moments lie clearly inside the stored range; the
// exact evaluation runs for the rest, so the result and any overflow error are
// those of trying every speed in turn.
void searchSpeed(SelectionState &s, int family, int slot)
{
    const ModelRecord &model = s.ModelCatalogue[family][slot];
    if (model.CushionLength == 0) {
        s.MaxSpeed[family][slot] = 0;
        return;
    }
    const double staticLoad = s.LoadFactor[family][slot];
    const double force = 5.0 / 3.0 * model.CushionForceFactor * 0.5 * s.Mass * 1000 /
                         model.CushionLength; // braking force at 1 m/s
    const double zTerm = s.L3 * force / model.RatedMz;
    const double yTerm = s.L1 * force / model.RatedMy;
    const double largestLever = std::max(std::fabs(s.L3), std::fabs(s.L1));
    constexpr double kSlack = 1e-12; // far beyond the rounding of either way
    for (int k = 1; k <= kTrialSpeedCount; ++k) {
        const double cube = (k / 10.0) * (k / 10.0) * (k / 10.0);
        const double estimate = staticLoad + (zTerm + yTerm) * cube;
        const double spread =
            kSlack * (std::fabs(staticLoad) + (std::fabs(zTerm) + std::fabs(yTerm)) * cube) + 1e-30;
        const bool mayReachOne = estimate >= 1 - spread;
        const bool mayOverflow =
            largestLever * std::fabs(force) * cube >= StoredReal::kUpperLimit * (1 - kSlack);
        if (!mayReachOne && !mayOverflow)
            continue;
        if (dynamicLoadFactor(s, model, staticLoad, k) >= 1) {
            s.MaxSpeed[family][slot] = s.TrialSpeed;
            return;
        }
    }
    s.MaxSpeed[family][slot] = kSpeedCeiling;
}

// Speed the cylinder's own end-position cushioning absorbs, per bore size.
struct CushioningCurve
{
    double a;
    double c;
    double massLimit; // kg
    CatalogueSlot slots[6];
    int slotCount;
};

const CushioningCurve kCushioningCurves[] = {
    {1.2894, 0.7163, 14, {{2, 1}, {3, 1}, {4, 1}, {6, 1}}, 4},                 // bore 16
    {1.811, 0.741, 46, {{2, 2}, {3, 2}, {4, 2}, {5, 1}}, 4},                   // bore 20
    {2.0475, 0.7218, 80, {{2, 3}, {3, 3}, {4, 3}, {5, 2}, {5, 3}, {6, 2}}, 6}, // bore 25
    {2.2198, 0.7031, 120, {{2, 4}, {3, 4}, {4, 4}, {5, 4}}, 4},                // bore 32
    {2.4416, 0.7031, 200, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 3}}, 5},        // bore 40
    {2.619, 0.7092, 300, {{2, 6}, {3, 6}, {4, 6}}, 3},                         // bore 50
    {2.6873, 0.7163, 350, {{2, 7}, {3, 7}, {4, 7}, {6, 4}}, 4},                // bore 63
    {2.9225, 0.7218, 600, {{2, 8}, {3, 8}, {4, 8}}, 3},                        // bore 80
};

void applyCushioningCurves(SelectionState &s)
{
    for (const CushioningCurve &curve : kCushioningCurves) {
        if (s.Mass > curve.massLimit)
            s.TrialSpeed = 0;
        else
            s.TrialSpeed = (curve.a - 0.4343 * std::log(s.Mass)) / curve.c;
        for (int i = 0; i < curve.slotCount; ++i) {
            const CatalogueSlot at = curve.slots[i];
            if (s.TrialSpeed < s.MaxSpeed[at.family][at.slot])
                s.MaxSpeed[at.family][at.slot] = s.TrialSpeed;
        }
    }
}

void rateSpeeds(SelectionState &s)
{
    if (s.MassCushionedExternally) {
        forEachSlot([&](int family, int slot) { s.MaxSpeed[family][slot] = kSpeedCeiling; });
        return;
    }
    for (int slot = 6; slot <= 8; ++slot)
        searchSpeed(s, 1, slot);
    // The first three light models have no cushioning of their own.
    for (int slot = 3; slot <= 5; ++slot)
        s.LoadFactor[1][slot] = kOverloadMarker;
    for (int family = 2; family <= kFamilyCount; ++family)
        for (int slot = 1; slot <= kSlotCount; ++slot)
            searchSpeed(s, family, slot);
    // The curves take the logarithm of the mass, which only a positive mass has.
    if (s.Mass > 0)
        applyCushioningCurves(s);
}

// --- Deflection --------------------------------------------------------------

constexpr int kDeflectedFamilies = 5; // the precision family is never computed

void rateDeflection(SelectionState &s, double weight, int family, int slot)
{
    const ModelRecord &model = s.ModelCatalogue[family][slot];
    if (model.InertiaNormal == 0)
        return;
    const bool guided = s.MassGuidedExternally;
    double inertia = model.InertiaNormal;
    switch (s.CarriagePosition) {
    case Carriage::Top:
        s.BeamLoad = guided ? s.Fz.value() : s.Fz + weight;
        break;
    case Carriage::Bottom:
        s.BeamLoad = guided ? -s.Fz : weight - s.Fz;
        break;
    case Carriage::Side:
        if (model.InertiaLateral == 0)
            return;
        s.BeamLoad = guided ? s.Fy.value() : s.Fy + weight;
        inertia = model.InertiaLateral;
        break;
    }
    s.Deflection[family][slot] = spanDeflection(s.Stroke, s.BeamLoad, inertia, model.MassPerMetre);
    if (s.Deflection[family][slot] <= kDeflectionLimit) {
        s.SupportedDeflection[family][slot] = 0;
        return;
    }
    const SupportResult supports =
        findCentreSupports(s.Stroke, s.BeamLoad, inertia, model.MassPerMetre);
    s.SupportedDeflection[family][slot] = supports.supportedDeflection;
    s.CentreSupportCount[family][slot] = supports.spanCount - 1;
}

void rateDeflections(SelectionState &s, double weight)
{
    for (int family = 1; family <= kDeflectedFamilies; ++family) {
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            if (s.MountingPosition == Mounting::Horizontal) {
                rateDeflection(s, weight, family, slot);
            } else {
                s.Deflection[family][slot] = 0;
                s.SupportedDeflection[family][slot] = 0;
            }
        }
    }
}

} // namespace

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
// profile downwards: the span s* with f(s*) = 3 by Newton's method on the
// increasing, convex f, started from above, then n = stroke / s*.
double estimatedSpanCount(double stroke, double pointLoad, double inertia, double massPerMetre)
{
    const double a = pointLoad / (48 * kElasticModulus * inertia * 1e4);
    const double b = 5 * (0.01 * massPerMetre) / (384 * kElasticModulus * inertia * 1e4);
    if (!(stroke > 0 && a >= 0 && b > 0))
        return 2;
    double span = std::pow(kDeflectionLimit / b, 0.25);
    if (a > 0)
        span = std::min(span, std::cbrt(kDeflectionLimit / a));
    for (int i = 0; i < 8; ++i) {
        const double excess = span * span * span * (a + b * span) - kDeflectionLimit;
        const double slope = span * span * (3 * a + 4 * b * span);
        if (!(slope > 0))
            break;
        span -= excess / slope;
    }
    return span > 0 ? std::max(2.0, std::floor(stroke / span)) : 2;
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
    // need billions.
    auto sag = [&](double spanCount) {
        return spanDeflection(stroke / spanCount, pointLoad, inertia, massPerMetre);
    };
    // Counts stay whole numbers held exactly; no stroke the state can hold needs
    // more than about 4e12 spans, far below the cap.
    constexpr double kMaxSpanCount = 0x1p52;
    const double guess =
        std::min(estimatedSpanCount(stroke, pointLoad, inertia, massPerMetre), kMaxSpanCount);
    double tooFew = 1; // the whole stroke is known to sag too much
    double enough = guess;
    if (guess > 2) {
        // Widen the bracket below the guess until its low end sags too much.
        double step = 1;
        double low = guess - 1;
        while (low >= 2 && sag(low) <= kDeflectionLimit) {
            enough = low;
            step *= 2;
            low = guess - step;
        }
        tooFew = low >= 2 ? low : 1;
    }
    for (double step = 1; sag(enough) > kDeflectionLimit && enough < kMaxSpanCount; step *= 2) {
        tooFew = enough;
        enough += step;
    }
    while (enough - tooFew > 1) {
        const double middle = std::floor((tooFew + enough) / 2);
        if (sag(middle) > kDeflectionLimit)
            tooFew = middle;
        else
            enough = middle;
    }
    return {enough, sag(enough)};
}

void Berechnung(SelectionState &s)
{
    const double weight = s.Mass * kGravity;
    forEachSlot([&](int family, int slot) { s.LoadFactor[family][slot] = 0; });
    forEachSlot([&](int family, int slot) { addNormalForceTerm(s, weight, family, slot); });
    forEachSlot([&](int family, int slot) { addLateralForceTerm(s, weight, family, slot); });
    forEachSlot([&](int family, int slot) { checkThrust(s, weight, family, slot); });
    forEachSlot([&](int family, int slot) {
        addMomentTerm(s, s.MomentX, s.S3 * s.Fy + s.S6 * s.Fz + weightMomentX(s, weight),
                      s.ModelCatalogue[family][slot].RatedMx, family, slot);
    });
    forEachSlot([&](int family, int slot) {
        addMomentTerm(s, s.MomentY, s.S1 * s.Fx + s.S5 * s.Fz + weightMomentY(s, weight),
                      s.ModelCatalogue[family][slot].RatedMy, family, slot);
    });
    forEachSlot([&](int family, int slot) {
        addMomentTerm(s, s.MomentZ, s.S4 * s.Fy + s.S2 * s.Fx + weightMomentZ(s, weight),
                      s.ModelCatalogue[family][slot].RatedMz, family, slot);
    });
    forEachSlot([&](int family, int slot) {
        s.LoadFactor[family][slot] = std::fabs(s.LoadFactor[family][slot]);
    });
    rateSpeeds(s);
    rateDeflections(s, weight);
}

} // namespace korvix
