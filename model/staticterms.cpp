// The static load factor: the load case's loads and moments and each model's
// share of its ratings.
#include "calculationsteps.h"

#include <cmath>

namespace korvix {

namespace {

using Mounting = MountingPosition;
using Carriage = CarriagePosition;

bool weightOnCarriage(const LoadCase &s)
{
    return !s.MassGuidedExternally && s.MountingPosition == Mounting::Horizontal;
}

// The moment of the weight about each axis, 0 where the weight does not bear on
// that axis. Each moment is its force terms plus this part; subtracting a
// product is exactly adding its negation, so the sums are those of the formulas.
double weightMomentX(const LoadCase &s, double weight)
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

double weightMomentY(const LoadCase &s, double weight)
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

double weightMomentZ(const LoadCase &s, double weight)
{
    if (s.MountingPosition == Mounting::Vertical)
        return s.L3 * weight;
    if (weightOnCarriage(s) && s.CarriagePosition == Carriage::Side)
        return s.L2 * weight;
    return 0;
}

// The static load factor is built up in steps, each storing the sum so far
// (a stored real drops what is too small to keep, so every partial sum counts).
using StaticStep = void (*)(WorkingCase &, const LoadCaseTerms &, const ModelRecord &,
                            StoredReal &factor, StaticTerms &);

void startAtZero(WorkingCase &, const LoadCaseTerms &, const ModelRecord &, StoredReal &factor,
                 StaticTerms &)
{
    factor = 0.0;
}

void addNormalForce(WorkingCase &, const LoadCaseTerms &c, const ModelRecord &model,
                    StoredReal &factor, StaticTerms &terms)
{
    if (model.RatedFz == 0)
        return;
    terms.normal = c.normalLoad / model.RatedFz;
    factor = terms.normal;
}

void addLateralForce(WorkingCase &, const LoadCaseTerms &c, const ModelRecord &model,
                     StoredReal &factor, StaticTerms &terms)
{
    if (model.RatedFy == 0)
        return;
    terms.lateral = c.lateralLoad / model.RatedFy;
    factor = factor + terms.lateral;
}

void checkThrust(WorkingCase &s, const LoadCaseTerms &c, const ModelRecord &model,
                 StoredReal &factor, StaticTerms &terms)
{
    const double available = thrustAvailable(s.Pressure, model);
    terms.thrustAvailable = available;
    if (thrustFallsShort(available, c)) {
        terms.thrustShort = true;
        factor = kOverloadMarker;
    }
}

// A moment goes through its working value, so the term divides what was stored.
template <StoredReal WorkingValues::*Moment, double LoadCaseTerms::*Value,
          double ModelRecord::*Rating, double StaticTerms::*Term>
void addMoment(WorkingCase &s, const LoadCaseTerms &c, const ModelRecord &model, StoredReal &factor,
               StaticTerms &terms)
{
    if (model.*Rating == 0)
        return;
    s.*Moment = c.*Value;
    terms.*Term = s.*Moment / model.*Rating;
    factor = factor + terms.*Term;
}

void takeMagnitude(WorkingCase &, const LoadCaseTerms &, const ModelRecord &, StoredReal &factor,
                   StaticTerms &terms)
{
    terms.signedSum = factor;
    factor = std::fabs(factor);
}

// The steps in their order, as template arguments so that each call is direct.
template <StaticStep... Steps> struct StaticStepList
{
    // One slot, every step.
    static void rateOneSlot(WorkingCase &s, const LoadCaseTerms &c, const ModelRecord &model,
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
                                   addMoment<&WorkingValues::MomentX, &LoadCaseTerms::momentX,
                                             &ModelRecord::RatedMx, &StaticTerms::momentX>,
                                   addMoment<&WorkingValues::MomentY, &LoadCaseTerms::momentY,
                                             &ModelRecord::RatedMy, &StaticTerms::momentY>,
                                   addMoment<&WorkingValues::MomentZ, &LoadCaseTerms::momentZ,
                                             &ModelRecord::RatedMz, &StaticTerms::momentZ>,
                                   takeMagnitude>;

} // namespace

// Every slot rated in one go. A moment too large to store stops the calculation;
// what it leaves behind in the load factors and working values is then that of
// taking each step over all slots before the next, as the calculation always
// has, so the error path starts again from the state as it was and goes that way.
void rateAllStatically(SelectionState &s, const ModelCatalogue &catalogue, const LoadCaseTerms &c)
{
    const StoredReal moments[] = {s.MomentX, s.MomentY, s.MomentZ};
    try {
        forEachSlot([&](int family, int slot) {
            entryAt(s.LoadFactor, family, slot) =
                rateStatically(s, c, entryAt(catalogue, family, slot)).loadFactor;
        });
    } catch (const FloatingPointError &) {
        s.MomentX = moments[0];
        s.MomentY = moments[1];
        s.MomentZ = moments[2];
        StaticSteps::stepBySlots([&](StaticStep step) {
            forEachSlot([&](int family, int slot) {
                StaticTerms unused;
                step(s, c, entryAt(catalogue, family, slot), entryAt(s.LoadFactor, family, slot),
                     unused);
            });
        });
        throw; // not reached: the same store fails in either order
    }
}

// Each moment adds its weight's part last, so the forces' part is the very
// partial sum the formula takes.
LoadCaseForces loadCaseForces(const LoadCase &s)
{
    return {s.S3 * s.Fy + s.S6 * s.Fz, s.S1 * s.Fx + s.S5 * s.Fz, s.S4 * s.Fy + s.S2 * s.Fx};
}

LoadCaseTerms loadCaseTerms(const LoadCase &s)
{
    return loadCaseTerms(s, loadCaseForces(s));
}

LoadCaseTerms loadCaseTerms(const LoadCase &s, const LoadCaseForces &forces)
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
    c.momentX = forces.momentX + weightMomentX(s, c.weight);
    c.momentY = forces.momentY + weightMomentY(s, c.weight);
    c.momentZ = forces.momentZ + weightMomentZ(s, c.weight);
    return c;
}

WeightParts weightParts(const LoadCase &s, double weight)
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

StaticTerms rateStatically(WorkingCase &s, const LoadCaseTerms &c, const ModelRecord &model)
{
    StaticTerms terms;
    StoredReal factor;
    StaticSteps::rateOneSlot(s, c, model, factor, terms);
    terms.loadFactor = factor;
    return terms;
}

} // namespace korvix
