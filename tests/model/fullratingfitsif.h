#pragma once

// What would make a model fit, found the slow way: the same searches along the
// same trials, each trial a whole rating of the slot. The program's own answers
// must agree with these on every load case.
#include "catalogue.h"
#include "fitsif.h"
#include "loadcaseinputs.h"
#include "resulttexts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fullrating {

using namespace korvix;

inline const LoadCaseInput &speedInput()
{
    return kLoadCaseInputs[inputIndex("speed")];
}

inline const LoadCaseInput &pressureInput()
{
    return kLoadCaseInputs[inputIndex("pressure")];
}

// The value the speed field stores for its k-th step, as typing it would.
inline double speedOfStep(int k)
{
    return storedStep(speedInput(), k);
}

inline double pressureOfStep(int k)
{
    return storedStep(pressureInput(), k);
}

// Rates one model on a state of the thread's own that holds the load case's
// inputs; a change is tried by setting one input and putting it back after.
class ModelRater
{
public:
    ModelRater(const LoadCase &inputs, CatalogueSlot at)
        : m_model(entryAt(builtInCatalogue(), at)), m_at(at)
    {
        static_cast<LoadCase &>(state()) = inputs;
    }

    SelectionState &state()
    {
        thread_local SelectionState working;
        return working;
    }

    // LoadFactor and MaxSpeed as the calculation would store them; none where
    // it would stop with an error.
    std::optional<SlotRating> rate()
    {
        try {
            return rateSlot(state(), m_model, m_at);
        } catch (const FloatingPointError &) {
            return std::nullopt;
        }
    }

    // By the grid's own rule on what the calculation would store.
    bool fits()
    {
        const std::optional<SlotRating> rating = rate();
        if (!rating)
            return false;
        SelectionState &s = state();
        entryAt(s.LoadFactor, m_at) = rating->loadFactor;
        entryAt(s.MaxSpeed, m_at) = rating->maxSpeed;
        return isSuitableOnScreen(s, m_at.family, m_at.slot);
    }

    template <typename T> bool fitsWith(T LoadCase::*input, T value)
    {
        SelectionState &s = state();
        const T kept = s.*input;
        s.*input = value;
        const bool result = fits();
        s.*input = kept;
        return result;
    }

    // A value too large to be stored cannot be entered: nothing fits there.
    bool fitsWith(StoredReal LoadCase::*input, double value)
    {
        StoredReal stored;
        try {
            stored = value;
        } catch (const FloatingPointError &) {
            return false;
        }
        return fitsWith(input, stored);
    }

    // Whether the thrust check passes at a pressure; none where the static
    // steps would fail.
    std::optional<bool> thrustPasses(double pressure)
    {
        SelectionState &s = state();
        const StoredReal kept = s.Pressure;
        s.Pressure = pressure;
        std::optional<bool> passes;
        try {
            passes = !rateStatically(s, loadCaseTerms(s), m_model).thrustShort;
        } catch (const FloatingPointError &) {
        }
        s.Pressure = kept;
        return passes;
    }

    const ModelRecord &model() const { return m_model; }

private:
    const ModelRecord &m_model;
    CatalogueSlot m_at;
};

// The speed field's highest step at or below the model's maximum speed: the
// calculation does not read the speed, so that step fits wherever the load
// factor does.
inline std::optional<int> speedThatFits(ModelRater &rater, const SlotRating &rated)
{
    if (rated.loadFactor > 1.0 || !(rated.maxSpeed >= 0))
        return std::nullopt;
    // A first guess from the speed in steps, then made exact step by step.
    const int steps = speedInput().steps.count();
    const double stepsAtMaxSpeed = (std::min(rated.maxSpeed, speedOfStep(steps)) - speedOfStep(0)) /
                                   (speedOfStep(1) - speedOfStep(0));
    int k = std::clamp(int(std::floor(stepsAtMaxSpeed)), -1, steps);
    while (k >= 0 && speedOfStep(k) > rated.maxSpeed)
        --k;
    while (k < steps && speedOfStep(k + 1) <= rated.maxSpeed)
        ++k;
    if (k < 0 || !rater.fitsWith(&SelectionState::Speed, speedOfStep(k)))
        return std::nullopt;
    return int(speedInput().steps.valueOf(k));
}

// The pressure enters the rating only through the thrust check, which passes
// from one pressure upwards: the model fits everywhere below that pressure or
// nowhere, and from it upwards or nowhere.
inline std::optional<double> pressureThatFits(ModelRater &rater, const ModelBreakdown *rated)
{
    if (rater.fitsWith(&SelectionState::Pressure, pressureOfStep(0)))
        return pressureOfStep(0);
    if (rater.thrustPasses(pressureOfStep(0)).value_or(true))
        return std::nullopt; // the same rating at every pressure
    // The first step that passes, from the share of the thrust the entered
    // pressure gives, then made exact by the check itself.
    const SelectionState &s = rater.state();
    const int steps = pressureInput().steps.count();
    const double stepsPerBar = 1 / pressureInput().steps.step;
    double estimate = steps;
    if (rated && rated->thrustAvailable > 0 && s.Pressure > 0)
        estimate = stepsPerBar * s.Pressure * rated->thrustNeeded / rated->thrustAvailable;
    else if (rater.model().ThrustAt6Bar > 0)
        estimate = 6 * stepsPerBar * loadCaseTerms(s).thrustNeeded / rater.model().ThrustAt6Bar;
    const double pastTheLast = steps + 1;
    int k = std::isfinite(estimate) ? int(std::clamp(std::ceil(estimate), 1.0, pastTheLast))
                                    : int(pastTheLast);
    while (k <= steps && !rater.thrustPasses(pressureOfStep(k)).value_or(false))
        ++k;
    while (k > 1 && rater.thrustPasses(pressureOfStep(k - 1)).value_or(false))
        --k;
    if (k > steps || !rater.fitsWith(&SelectionState::Pressure, pressureOfStep(k)))
        return std::nullopt;
    return pressureOfStep(k);
}

// Masses of three significant digits, numbered in order: index i stands for
// d * 10^e with e = floor(i / 900) and d = 100 + i mod 900.
inline double powerOfTen(int exponent)
{
    double power = 1;
    for (int i = 0; i < std::abs(exponent); ++i)
        power *= 10;
    return power;
}

inline std::int64_t decadeOf(std::int64_t i)
{
    return i >= 0 ? i / 900 : -((-i + 899) / 900);
}

inline double massOfIndex(std::int64_t i)
{
    const std::int64_t e = decadeOf(i);
    const double digits = double(100 + (i - e * 900));
    // As the text "21.3" reads: the double nearest to the decimal value.
    return e >= 0 ? digits * powerOfTen(int(e)) : digits / powerOfTen(int(-e));
}

// The largest index whose mass is below the given positive one.
inline std::int64_t indexBelow(double mass)
{
    const int e = int(std::floor(std::log10(mass))) - 2;
    const double digits = std::floor(mass / std::pow(10.0, e));
    std::int64_t i = std::int64_t(e) * 900 + std::int64_t(std::clamp(digits, 100.0, 999.0)) - 100;
    while (massOfIndex(i) >= mass)
        --i;
    while (massOfIndex(i + 1) < mass)
        ++i;
    return i;
}

constexpr int kLowestMassExponent = -40; // below what a stored real keeps

inline std::optional<double> massThatFits(ModelRater &rater)
{
    const double entered = rater.state().Mass;
    if (!(entered > 0) || !rater.fitsWith(&SelectionState::Mass, 0.0))
        return std::nullopt;
    const auto fitsAt = [&](std::int64_t i) {
        return rater.fitsWith(&SelectionState::Mass, massOfIndex(i));
    };
    // A mass that does not fit just above the answer, and one that fits below.
    std::int64_t above = indexBelow(entered) + 1;
    if (massOfIndex(above) != entered && fitsAt(above))
        return std::nullopt; // fits just above the entered mass: no bracket below it
    // Down from the entered mass in steps that double, to the first that fits:
    // the closest change is found first, and a far one in few ratings.
    const std::int64_t lowest = std::int64_t(kLowestMassExponent) * 900;
    std::int64_t step = 1;
    std::int64_t fitting = above - 1;
    while (!fitsAt(fitting)) {
        above = fitting;
        if (fitting == lowest)
            return 0.0; // only no mass at all fits
        step *= 2;
        fitting = std::max(lowest, above - step);
    }
    while (above - fitting > 1) {
        const std::int64_t middle = fitting + (above - fitting) / 2;
        (fitsAt(middle) ? fitting : above) = middle;
    }
    return massOfIndex(fitting);
}

inline std::optional<FitsIf> fitsIf(const LoadCase &inputs, CatalogueSlot at,
                                    const ModelBreakdown *breakdown)
{
    ModelRater rater(inputs, at);
    std::optional<SlotRating> rated;
    if (breakdown)
        rated = SlotRating{breakdown->loadFactor, breakdown->maxSpeed};
    else
        rated = rater.rate();
    if (!rated)
        return std::nullopt;
    {
        SelectionState &s = rater.state();
        entryAt(s.LoadFactor, at) = rated->loadFactor;
        entryAt(s.MaxSpeed, at) = rated->maxSpeed;
        if (isSuitableOnScreen(s, at.family, at.slot))
            return std::nullopt;
    }
    FitsIf fits;
    fits.speedMmS = speedThatFits(rater, *rated);
    fits.pressureBar = pressureThatFits(rater, breakdown);
    fits.massKg = massThatFits(rater);
    if (!inputs.MassCushionedExternally)
        fits.cushionedExternally = rater.fitsWith(&SelectionState::MassCushionedExternally, true);
    if (!inputs.MassGuidedExternally)
        fits.guidedExternally = rater.fitsWith(&SelectionState::MassGuidedExternally, true);
    return fits;
}

} // namespace fullrating
