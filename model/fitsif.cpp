#include "fitsif.h"

#include "catalogue.h"
#include "loadcaseinputs.h"
#include "numbertext.h"
#include "resulttexts.h"
#include "staticloadestimate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace korvix {

namespace {

const LoadCaseInput &speedInput()
{
    return kLoadCaseInputs[inputIndex("speed")];
}

const LoadCaseInput &pressureInput()
{
    return kLoadCaseInputs[inputIndex("pressure")];
}

// What the input stores for each of its steps, as typing the step would.
std::vector<double> storedSteps(const LoadCaseInput &input)
{
    std::vector<double> values;
    for (int k = 0; k <= input.steps.count(); ++k)
        values.push_back(storedStep(input, k));
    return values;
}

// The value the speed field stores for its k-th step; the searches read these
// far more often than the steps could be worked out anew.
double speedOfStep(int k)
{
    static const std::vector<double> speeds = storedSteps(speedInput());
    return speeds[std::size_t(k)];
}

double pressureOfStep(int k)
{
    static const std::vector<double> pressures = storedSteps(pressureInput());
    return pressures[std::size_t(k)];
}

// Rates one model on a working case of its own that holds the load case's
// inputs; a change is tried by setting one input and putting it back after.
class ModelRater
{
public:
    ModelRater(const LoadCase &inputs, CatalogueSlot at)
        : m_working(inputs), m_model(entryAt(builtInCatalogue(), at)), m_at(at),
          m_curve(cushioningCurveOf(at)), m_withoutCushioning(hasNoCushioning(m_model))
    {}

    WorkingCase &state() { return m_working; }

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

    // By the grid's own rule on what the calculation would store; an error
    // anywhere in the rating rules the model out. The maximum speed never
    // exceeds the ceiling and the cushioning curve only ever lowers the searched
    // one, so a curve too slow for the speed rules a searched model out whatever
    // its static load factor; the static load factor is judged before the speed
    // is searched: most trials are settled without the search.
    bool fits()
    {
        WorkingCase &s = state();
        const SpeedRule rule =
            speedRuleBeforeSearch(s.MassCushionedExternally, m_withoutCushioning);
        if (rule == SpeedRule::NotRated) // ruled out whatever its loads
            return screenVerdict(loadFactorUnder(rule, 0.0), kSpeedCeiling, s.Speed) ==
                   ScreenVerdict::Suitable;
        if (rule == SpeedRule::SpeedSearch && curveRunsFor(m_curve, s.Mass) &&
            curveTooSlow(s.Mass, s.Speed))
            return false;
        try {
            const LoadCaseTerms terms = loadCaseTerms(s, forces());
            const double staticLoad = rateStatically(s, terms, m_model).loadFactor;
            if (screenVerdict(staticLoad, kSpeedCeiling, s.Speed) != ScreenVerdict::Suitable)
                return false;
            if (rule == SpeedRule::CushionedExternally)
                return true; // rated at the ceiling
            return permissibleSpeedReaches(s, m_model, staticLoad, s.Speed);
        } catch (const FloatingPointError &) {
            return false;
        }
    }

    template <typename T> bool fitsWith(T LoadCase::*input, T value)
    {
        WorkingCase &s = state();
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
    // steps would fail. The loads do not depend on the pressure, and the
    // pressure enters those steps only through whether the thrust falls short,
    // so they are taken at most once each way for every pressure tried.
    std::optional<bool> thrustPasses(double pressure)
    {
        WorkingCase &s = state();
        if (!m_terms)
            m_terms = loadCaseTerms(s, forces());
        const StoredReal stored = pressure;
        const bool thrustShort = thrustFallsShort(thrustAvailable(stored, m_model), *m_terms);
        std::optional<bool> &fails = m_staticStepsFail[thrustShort];
        if (!fails) {
            const StoredReal kept = s.Pressure;
            s.Pressure = stored;
            try {
                rateStatically(s, *m_terms, m_model);
                fails = false;
            } catch (const FloatingPointError &) {
                fails = true;
            }
            s.Pressure = kept;
        }
        if (*fails)
            return std::nullopt;
        return !thrustShort;
    }

    // The static steps ran through at the entered pressure, where the thrust
    // check ended as given.
    void ratedAsEntered(bool thrustPassed) { m_staticStepsFail[!thrustPassed] = false; }

    const ModelRecord &model() const { return m_model; }

private:
    const LoadCaseForces &forces()
    {
        if (!m_forces)
            m_forces = loadCaseForces(state());
        return *m_forces;
    }

    // Whether the model's curve admits less than the speed at a positive mass.
    bool curveTooSlow(double mass, double speed)
    {
        if (!m_curveBounds || m_boundsSpeed != speed) {
            m_curveBounds = curveSpeedBounds(m_curve, speed);
            m_boundsSpeed = speed;
        }
        if (mass <= m_curveBounds->admitsUpTo)
            return false;
        if (mass >= m_curveBounds->tooSlowFrom)
            return true;
        try {
            return screenVerdict(0.0, cushioningCurveSpeed(m_curve, mass).speed, speed) ==
                   ScreenVerdict::TooSlow;
        } catch (const FloatingPointError &) {
            return true; // a rating that fails rules the model out
        }
    }

    WorkingCase m_working;
    const ModelRecord &m_model;
    CatalogueSlot m_at;
    int m_curve;
    bool m_withoutCushioning;
    std::optional<CurveSpeedBounds> m_curveBounds; // for this speed
    double m_boundsSpeed = 0;
    std::optional<LoadCaseTerms> m_terms;
    std::optional<LoadCaseForces> m_forces;   // no trial changes them
    std::optional<bool> m_staticStepsFail[2]; // with the thrust passing, falling short
};

// The speed field's highest step at or below the model's maximum speed. The
// rating does not read the speed: at any speed the model is rated as entered,
// and the grid's rule passes it at every speed up to its maximum speed once
// its load factor is at most 1.
std::optional<int> speedThatFits(const SlotRating &rated)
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
    if (k < 0)
        return std::nullopt;
    return int(speedInput().steps.valueOf(k));
}

// The pressure enters the rating only through the thrust check, which passes
// from one pressure upwards: the model fits everywhere below that pressure or
// nowhere, and from it upwards or nowhere. At a pressure where the check ends
// as at the entered one, the rating is the entered one, which does not fit.
std::optional<double> pressureThatFits(ModelRater &rater, const ModelBreakdown *rated)
{
    const bool passesAsEntered =
        rated ? rated->thrustPassed : rater.thrustPasses(rater.state().Pressure).value_or(false);
    // Where the static steps fail, the model fits nowhere either.
    const auto fitsAt = [&](double pressure, std::optional<bool> passes) {
        return passes && *passes != passesAsEntered &&
               rater.fitsWith(&LoadCase::Pressure, pressure);
    };
    const std::optional<bool> passesAtLowest = rater.thrustPasses(pressureOfStep(0));
    if (fitsAt(pressureOfStep(0), passesAtLowest))
        return pressureOfStep(0);
    if (passesAtLowest.value_or(true))
        return std::nullopt; // the same rating at every pressure
    // The first step that passes, from the share of the thrust the entered
    // pressure gives, then made exact by the check itself.
    const LoadCase &s = rater.state();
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
    if (k > steps || !fitsAt(pressureOfStep(k), true))
        return std::nullopt;
    return pressureOfStep(k);
}

// 10^n multiplied out one factor after the other, as the masses have always
// been worked out; beyond 22 each product rounds.
constexpr double multipliedPowerOfTen(int n)
{
    double power = 1;
    for (int i = 0; i < n; ++i)
        power *= 10;
    return power;
}

constexpr auto kPowersOfTen = [] {
    std::array<double, 64> powers{};
    for (int n = 0; n < int(powers.size()); ++n)
        powers[std::size_t(n)] = multipliedPowerOfTen(n);
    return powers;
}();

// Masses of three significant digits, numbered in order: index i stands for
// d * 10^e with e = floor(i / 900) and d = 100 + i mod 900.
double powerOfTen(int exponent)
{
    const int n = std::abs(exponent);
    return n < int(kPowersOfTen.size()) ? kPowersOfTen[std::size_t(n)] : multipliedPowerOfTen(n);
}

std::int64_t decadeOf(std::int64_t i)
{
    return i >= 0 ? i / 900 : -((-i + 899) / 900);
}

double massOfIndex(std::int64_t i)
{
    const std::int64_t e = decadeOf(i);
    const double digits = double(100 + (i - e * 900));
    // As the text "21.3" reads: the double nearest to the decimal value.
    return e >= 0 ? digits * powerOfTen(int(e)) : digits / powerOfTen(int(-e));
}

// The largest index whose mass is below the given positive one.
std::int64_t indexBelow(double mass)
{
    const int e = int(std::floor(std::log10(mass))) - 2;
    // Only a first guess: the steps below make it exact.
    const double digits = std::floor(e >= 0 ? mass / powerOfTen(e) : mass * powerOfTen(-e));
    std::int64_t i = std::int64_t(e) * 900 + std::int64_t(std::clamp(digits, 100.0, 999.0)) - 100;
    while (massOfIndex(i) >= mass)
        --i;
    while (massOfIndex(i + 1) < mass)
        ++i;
    return i;
}

constexpr int kLowestMassExponent = -40; // below what a stored real keeps

std::optional<double> massThatFits(ModelRater &rater)
{
    const double entered = rater.state().Mass;
    if (!(entered > 0) || !rater.fitsWith(&LoadCase::Mass, 0.0))
        return std::nullopt;
    const StaticLoadEstimate estimate(rater.state(), rater.model());
    const auto fitsAt = [&](std::int64_t i) {
        const double mass = massOfIndex(i);
        // A mass too large to store is left to the rater, which tells so.
        if (mass < StoredReal::kUpperLimit && estimate.surelyOverloaded(StoredReal(mass)))
            return false;
        return rater.fitsWith(&LoadCase::Mass, mass);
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

std::optional<FitsIf> fitsIfRated(const LoadCase &inputs, CatalogueSlot at,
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
    if (screenVerdict(rated->loadFactor, rated->maxSpeed, inputs.Speed) == ScreenVerdict::Suitable)
        return std::nullopt;
    if (breakdown)
        rater.ratedAsEntered(breakdown->thrustPassed);
    FitsIf fits;
    fits.speedMmS = speedThatFits(*rated);
    fits.pressureBar = pressureThatFits(rater, breakdown);
    fits.massKg = massThatFits(rater);
    if (!inputs.MassCushionedExternally)
        fits.cushionedExternally = rater.fitsWith(&LoadCase::MassCushionedExternally, true);
    if (!inputs.MassGuidedExternally)
        fits.guidedExternally = rater.fitsWith(&LoadCase::MassGuidedExternally, true);
    return fits;
}

} // namespace

std::optional<FitsIf> fitsIf(const LoadCase &inputs, CatalogueSlot at)
{
    return fitsIfRated(inputs, at, nullptr);
}

std::optional<FitsIf> fitsIf(const LoadCase &inputs, const ModelBreakdown &model)
{
    // A model that fits has no change to be found.
    if (model.suitable)
        return std::nullopt;
    return fitsIfRated(inputs, model.at, &model);
}

std::string massText(double kg)
{
    if (!(kg > 0))
        return "0";
    const int decimals = std::max(0, 2 - int(std::floor(std::log10(kg))));
    std::string text = FormatFixed(kg, 0, decimals);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string wouldFitText(const FitsIf &fits)
{
    std::string text = "Would fit: ";
    const char *separator = "";
    const auto add = [&](const std::string &part) {
        text += separator;
        text += part;
        separator = "; ";
    };
    if (fits.speedMmS)
        add("up to " + std::to_string(*fits.speedMmS) + " mm/s");
    if (fits.pressureBar)
        add("from " + FormatFixed(*fits.pressureBar, 0, 1) + " bar");
    if (fits.massKg)
        add("up to " + massText(*fits.massKg) + " kg");
    if (fits.cushionedExternally)
        add("with the mass cushioned externally");
    if (fits.guidedExternally)
        add("with the mass guided externally");
    if (*separator == '\0')
        text += "by no single change of speed, pressure, mass or the external guiding and "
                "cushioning";
    return text;
}

} // namespace korvix
