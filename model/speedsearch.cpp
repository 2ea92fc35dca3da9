// The permissible speed: the lowest trial speed at which the braking moments
// of the end-position cushioning take a model's load factor to 1.
#include "calculationsteps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvix {

SpeedEstimateConstants speedEstimateConstants(const ModelRecord &model)
{
    const double divisor = model.CushionLength * model.RatedMz * model.RatedMy;
    return {5.0 / 3.0 * model.CushionForceFactor * 0.5,
            divisor,
            1 / divisor,
            model.RatedMz * model.RatedMy,
            model.RatedMy,
            model.RatedMz,
            model.CushionLength,
            std::fabs(divisor) >= 1e-100 && std::fabs(divisor) <= 1e100};
}

double dynamicLoadFactor(WorkingCase &s, const ModelRecord &model, double staticLoad, double speed)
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
// One function for the calculation and for anything that shows the stop:
// keeping the factor costs a register move (bench_calculation
// slowestSpeedSearch).
double searchSpeed(WorkingCase &s, const ModelRecord &model, double staticLoad,
                   double &stoppingFactor)
{
    if (model.CushionLength == 0)
        return 0;
    const double lever = std::max(std::fabs(s.L3), std::fabs(s.L1));
    const SpeedEstimate estimate =
        speedEstimate(speedEstimateConstants(model), s.Mass, s.L1, s.L3, lever, staticLoad);
    const auto stopsAt = [&](int k) {
        stoppingFactor = dynamicLoadFactor(s, model, staticLoad, kTrialSpeeds[k]);
        return stoppingFactor >= 1;
    };
    // Where the estimate grows with the speed, so do its margin and the moments,
    // and the search starts at the first trial speed that needs the exact
    // evaluation; every faster one needs it too. Otherwise each is checked in turn.
    // From there on exactly as trying every speed in turn, so the result, the
    // working values and any overflow error are the same. The breakdown and
    // what would make a model fit run this search once per model and trial,
    // so it finds its first trial where the estimate crosses its margin.
    if (estimate.zTerm + estimate.yTerm >= 0) {
        for (int k = estimate.firstExactTrialByCrossing(); k <= kTrialSpeedCount; ++k) {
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

bool permissibleSpeedReaches(WorkingCase &s, const ModelRecord &model, double staticLoad,
                             double speed)
{
    if (model.CushionLength == 0)
        return !(0 < speed);
    const double lever = std::max(std::fabs(s.L3), std::fabs(s.L1));
    const SpeedEstimate estimate =
        speedEstimate(speedEstimateConstants(model), s.Mass, s.L1, s.L3, lever, staticLoad);
    // Where the estimate grows with the speed, the search evaluates the trials
    // from its first exact one on and stops at the first that reaches 1.
    if (estimate.zTerm + estimate.yTerm >= 0) {
        if (!estimate.needsExactTrial(kTrialSpeedCount))
            return !(kSpeedCeiling < speed); // runs through without evaluating any
        // The last trial below the speed, from a first guess.
        const double guess = speed * 10;
        int below = guess >= kTrialSpeedCount ? kTrialSpeedCount : guess > 0 ? int(guess) : 0;
        while (below > 0 && !(kTrialSpeeds[below] < speed))
            --below;
        while (below < kTrialSpeedCount && kTrialSpeeds[below + 1] < speed)
            ++below;
        // It stops there at the latest, below the speed, or fails on the way.
        if (below > 0 && estimate.surelyReachesOne(below))
            return false;
        // It evaluates none below the speed, and stops at the first it evaluates.
        if (below < kTrialSpeedCount && !estimate.needsExactTrial(below) &&
            estimate.surelyReachesOne(below + 1))
            return true;
    }
    try {
        return !(permissibleSpeed(s, model, staticLoad) < speed);
    } catch (const FloatingPointError &) {
        return false;
    }
}

double permissibleSpeed(WorkingCase &s, const ModelRecord &model, double staticLoad)
{
    double unused = 0;
    return searchSpeed(s, model, staticLoad, unused);
}

SpeedSearchStop searchPermissibleSpeed(WorkingCase &s, const ModelRecord &model, double staticLoad)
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

} // namespace korvix
