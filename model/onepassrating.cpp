#include "onepassrating.h"

#include "cataloguecolumns.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace korvix {

// Every value the pass would store goes through here: one flag for the pass in
// place of a branch on each store (bench_calculation typicalCase).
class StoreWatch
{
public:
    // The value as a stored real holds it, where it holds it unchanged (or as 0
    // for -0); otherwise the flag goes up. The test on the exponent's bits is
    // the stored real's own, without its branch.
    double keep(double value)
    {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const auto biasedExponent = static_cast<unsigned>(bits >> 52) & 0x7ffU;
        m_outside |=
            (biasedExponent - kLowestBiasedExponent > kBiasedExponentSpan) & ((bits << 1) != 0);
        return value + 0.0;
    }
    // For a whole column of values whose range is known beforehand.
    void require(bool inRange) { m_outside |= !inRange; }
    bool outside() const { return m_outside; }
    // A value of the pass to store, once the flag has stayed down: every value
    // has been through keep or a range that require took.
    KeptReal cleared(double value) const { return KeptReal(value); }

private:
    // Magnitudes from 2^-128 up to below 2^127.
    static constexpr unsigned kLowestBiasedExponent = 1023 - 128;
    static constexpr unsigned kBiasedExponentSpan = 126 + 128;

    bool m_outside = false;
};

namespace {

constexpr int kModels = kCatalogueModelCount;
using Column = std::array<double, kModels>;

// Where every term of a column, the number times a factor within the range,
// is 0 or lies between 2^-70 and the upper bound. The terms are formed by
// dividing, a few roundings away from that product: far inside the slack.
// Sums of a few such terms stay below the stored range's limit and, being
// multiples of 2^-122, are 0 or at least that: every partial sum of the
// column would be stored as it is, so none needs a check of its own
// (bench_calculation typicalCase).
bool termsInRange(double number, CatalogueColumns::FactorRange factor, double upper)
{
    if (number == 0)
        return true;
    constexpr double kRounding = 0x1p-40;
    const double magnitude = std::fabs(number);
    return magnitude * factor.lowest * (1 - kRounding) >= 0x1p-70 &&
           magnitude * factor.highest * (1 + kRounding) <= upper;
}

// Six terms at most add up to a load factor, two to a deflection.
constexpr double kLoadTermLimit = 0x1p120;
constexpr double kSagTermLimit = 0x1.fp125;

// What the pass works out before anything is written to the state.
struct Ratings
{
    // Filled by the pass where it is read; left unset, not cleared, as it is
    // made on every run.
    Column loadFactor;
    double emptyLoadFactor = 0;
    double momentX = 0, momentY = 0, momentZ = 0;

    Column maxSpeed;
    std::array<double, kCushioningCurveCount> curveSpeed{};
    double trialSpeed = 0;

    double beamLoad = 0;
    Column deflection;
    Column supportedDeflection;
    Column centreSupportCount;
};

// Whether the thrust at the stored pressure, the product given, divided by 6
// falls short of the thrust needed, decided without the division wherever the
// product lies clearly to one side: the quotient is within a rounding of the
// exact one, far inside the margin (bench_calculation typicalCase). Near the
// bound, and for values without a margin (infinite, not a number), the
// division decides as ever.
class ThrustTest
{
public:
    explicit ThrustTest(double needed)
        : m_needed(needed), m_sixfold(6 * needed),
          m_margin(0x1p-40 * std::fabs(m_sixfold) + 0x1p-1000)
    {}

    bool operator()(double product) const
    {
        if (product < m_sixfold - m_margin)
            return true;
        if (product > m_sixfold + m_margin)
            return false;
        return product / 6 < m_needed;
    }

private:
    double m_needed;
    double m_sixfold;
    double m_margin;
};

// Each term for every model before the next, so that the divisions of
// neighbouring models run side by side (bench_calculation typicalCase). Within
// a model the terms are added in the formula's order, as ever.
void rateStatically(const CatalogueColumns &m, const LoadCase &s, const LoadCaseTerms &c,
                    Ratings &r, StoreWatch &watch)
{
    r.momentX = watch.keep(c.momentX);
    r.momentY = watch.keep(c.momentY);
    r.momentZ = watch.keep(c.momentZ);
    for (const double numerator : {c.normalLoad, c.lateralLoad, r.momentX, r.momentY, r.momentZ})
        watch.require(termsInRange(numerator, m.perRating, kLoadTermLimit));
    Column &factor = r.loadFactor;
    for (int i = 0; i < kModels; ++i)
        factor[i] = c.normalLoad / m.ratedFz[i] + 0.0;
    for (int i = 0; i < kModels; ++i)
        factor[i] = factor[i] + c.lateralLoad / m.ratedFy[i] + 0.0;
    const double pressure = s.Pressure;
    const ThrustTest isShort(c.thrustNeeded);
    for (int i = 0; i < kModels; ++i) {
        if (isShort(pressure * m.thrustAt6Bar[i]))
            factor[i] = kOverloadMarker;
    }
    for (int i = 0; i < kModels; ++i)
        factor[i] = factor[i] + r.momentX / m.ratedMx[i] + 0.0;
    for (int i = 0; i < kModels; ++i)
        factor[i] = factor[i] + r.momentY / m.ratedMy[i] + 0.0;
    for (int i = 0; i < kModels; ++i)
        factor[i] = factor[i] + r.momentZ / m.ratedMz[i] + 0.0;
    for (int i = 0; i < kModels; ++i)
        factor[i] = std::fabs(factor[i]);
    // A slot without a model has no ratings; only the thrust can rule it out.
    r.emptyLoadFactor = 0 < c.thrustNeeded ? kOverloadMarker : 0.0;
}

// The speed search of every cushioned model, trial for trial as the search one
// model at a time takes it, so the same trials are evaluated and the last one
// leaves the same working values. A second writing of that search and of its
// trial, dynamicLoadFactor, over the columns and into the pass's ratings
// (bench_calculation typicalCase, slowestSpeedSearch); tst_calculation holds
// the two to the same bits over the digest's cases.
void searchSpeeds(const CatalogueColumns &m, const LoadCase &s, Ratings &r, StoreWatch &watch)
{
    const double mass = s.Mass;
    const double l1 = s.L1;
    const double l3 = s.L3;
    const double lever = std::max(std::fabs(l3), std::fabs(l1));
    // A trial as the search one model at a time evaluates it, leaving its
    // speed and moments as the working values.
    const auto exactTrial = [&](int i, int k) {
        const double v = kTrialSpeeds[k];
        r.trialSpeed = v;
        const double kineticEnergy = 0.5 * mass * (v * v) * 1000;
        const double brakingForce =
            5.0 / 3.0 * v * m.cushionForceFactor[i] * kineticEnergy / m.cushionLength[i];
        r.momentZ = watch.keep(l3 * brakingForce);
        r.momentY = watch.keep(l1 * brakingForce);
        return r.loadFactor[i] + r.momentZ / m.ratedMz[i] + r.momentY / m.ratedMy[i] >= 1;
    };
    int lastModel = -1;
    int lastTrial = 0;
    for (int j = 0; j < m.cushioned.count; ++j) {
        const int i = m.cushioned.index[j];
        const SpeedEstimate estimate =
            speedEstimate(m.speedEstimate[i], mass, l1, l3, lever, r.loadFactor[i]);
        // Moments that are 0 or far above the smallest stored value need no
        // check of their own.
        const auto momentsKept = [&](int k) {
            const double cube = kTrialSpeedCubes[k];
            return (l3 == 0 || std::fabs(estimate.zTerm) * m.ratedMz[i] * cube >= 0x1p-100) &&
                   (l1 == 0 || std::fabs(estimate.yTerm) * m.ratedMy[i] * cube >= 0x1p-100);
        };
        // A trial whose estimate lies clearly above 1 stops without its three
        // divisions; only the pass's last trial leaves its working values, and
        // that one is evaluated again below (bench_calculation typicalCase).
        const auto stopsAt = [&](int k) {
            lastModel = i;
            lastTrial = k;
            if (estimate.surelyReachesOne(k) && momentsKept(k))
                return true;
            return exactTrial(i, k);
        };
        double speed = kSpeedCeiling;
        if (estimate.zTerm + estimate.yTerm >= 0) {
            for (int k = estimate.firstExactTrialByCrossing(); k <= kTrialSpeedCount; ++k) {
                if (stopsAt(k)) {
                    speed = kTrialSpeeds[k];
                    break;
                }
            }
        } else {
            for (int k = 1; k <= kTrialSpeedCount; ++k) {
                if (estimate.needsExactTrial(k) && stopsAt(k)) {
                    speed = kTrialSpeeds[k];
                    break;
                }
            }
        }
        r.maxSpeed[i] = speed;
    }
    if (lastModel >= 0)
        exactTrial(lastModel, lastTrial);
    if (curvesRunAt(s.Mass)) {
        const double logOfMass = std::log(mass);
        for (int curve = 0; curve < kCushioningCurveCount; ++curve)
            r.curveSpeed[curve] = watch.keep(curveSpeedOf(curve, mass, logOfMass));
        r.trialSpeed = r.curveSpeed[kCushioningCurveCount - 1];
    }
}

// The sag over the whole stroke of every model that has one computed, and the
// centre supports once for each profile that needs them: spanDeflection with
// the divisors the columns hold, the stroke's powers formed once for all
// models (bench_calculation typicalCase, longestStroke).
void rateDeflections(const CatalogueColumns &m, const LoadCase &s, const LoadCaseTerms &c,
                     Ratings &r, StoreWatch &watch)
{
    const int side = s.CarriagePosition == CarriagePosition::Side ? 1 : 0;
    const double load = watch.keep(beamLoad(s, c.weight));
    r.beamLoad = load;
    const double span = s.Stroke;
    const double span3 = span * span * span;
    const double span4 = span * span * span * span;
    const double pointLoadTerm = load * span3;
    watch.require(termsInRange(pointLoadTerm, m.perPointLoad[side], kSagTermLimit) &&
                  termsInRange(span4, m.perOwnWeight[side], kSagTermLimit));
    const Column &pointLoadDivisor = m.pointLoadDivisor[side];
    const Column &ownWeightDivisor = m.ownWeightDivisor[side];
    for (int i = 0; i < kDeflectedModelCount; ++i) {
        r.deflection[i] = pointLoadTerm / pointLoadDivisor[i] +
                          m.ownWeightFactor[i] * span4 / ownWeightDivisor[i] + 0.0;
    }
    // Once, and only where some profile needs supports: a cube root costs as
    // much as a profile's whole search (bench_calculation longestStroke).
    double cubeRootOfLoad = 0;
    for (int i = 0; i < kDeflectedModelCount; ++i) {
        if (r.deflection[i] <= kDeflectionLimit)
            continue;
        const int same = m.sameProfileAs[side][i];
        if (same < i) {
            r.supportedDeflection[i] = r.supportedDeflection[same];
            r.centreSupportCount[i] = r.centreSupportCount[same];
            continue;
        }
        if (cubeRootOfLoad == 0)
            cubeRootOfLoad = std::cbrt(load);
        const SupportResult supports =
            findProfileSupports(span, load, m.profile[side][i], cubeRootOfLoad);
        r.supportedDeflection[i] = watch.keep(supports.supportedDeflection);
        r.centreSupportCount[i] = watch.keep(supports.spanCount - 1);
    }
}

void writeSpeeds(const CatalogueColumns &m, SelectionState &s, const Ratings &r,
                 const StoreWatch &watch)
{
    // Each curve's cap, and none (above every speed) where no curve runs: the
    // rule asked once per curve, not once per model (bench_calculation typicalCase).
    const double mass = s.Mass;
    std::array<double, kCushioningCurveCount + 1> capOfCurve; // by curve + 1
    capOfCurve[0] = HUGE_VAL;                                 // a model without a curve
    for (int curve = 0; curve < kCushioningCurveCount; ++curve)
        capOfCurve[curve + 1] = curveRunsFor(curve, mass) ? r.curveSpeed[curve] : HUGE_VAL;
    // The searched speeds only: a model ruled out has its speed not written.
    for (int j = 0; j < m.cushioned.count; ++j) {
        const int i = m.cushioned.index[j];
        const double cap = capOfCurve[m.curve[i] + 1];
        const double speed = curveCaps(cap, r.maxSpeed[i]) ? cap : r.maxSpeed[i];
        entryAt(s.MaxSpeed, m.slot[i]) = watch.cleared(speed);
    }
    // A slot without a model has no cushioning: no speed.
    for (int j = 0; j < m.speedlessSlotCount; ++j)
        entryAt(s.MaxSpeed, m.speedlessSlot[j]) = 0.0;
    s.TrialSpeed = r.trialSpeed;
}

void writeDeflections(const CatalogueColumns &m, SelectionState &s, const Ratings &r,
                      const StoreWatch &watch)
{
    s.BeamLoad = r.beamLoad;
    for (int i = 0; i < kDeflectedModelCount; ++i) {
        const CatalogueSlot at = m.slot[i];
        entryAt(s.Deflection, at) = watch.cleared(r.deflection[i]);
        if (r.deflection[i] <= kDeflectionLimit) {
            entryAt(s.SupportedDeflection, at) = 0.0;
        } else {
            entryAt(s.SupportedDeflection, at) = watch.cleared(r.supportedDeflection[i]);
            entryAt(s.CentreSupportCount, at) = watch.cleared(r.centreSupportCount[i]);
        }
    }
}

} // namespace

bool rateInOnePass(SelectionState &s)
{
    const CatalogueColumns &m = catalogueColumns();
    const LoadCaseTerms c = loadCaseTerms(s);
    const bool cushionedOutside = s.MassCushionedExternally;
    const bool horizontal = profileBends(s);
    StoreWatch watch;
    Ratings r;
    rateStatically(m, s, c, r, watch);
    r.trialSpeed = s.TrialSpeed;
    if (!cushionedOutside)
        searchSpeeds(m, s, r, watch);
    if (horizontal)
        rateDeflections(m, s, c, r, watch);
    if (watch.outside())
        return false;

    // Every value is known to be kept as it is: from here on nothing throws.
    // The rule changes the load factor of a model without cushioning only.
    const SpeedRule uncushionedRule = speedRuleBeforeSearch(cushionedOutside, true);
    for (int j = 0; j < m.withoutCushioning.count; ++j) {
        double &loadFactor = r.loadFactor[m.withoutCushioning.index[j]];
        loadFactor = loadFactorUnder(uncushionedRule, loadFactor);
    }
    for (int i = 0; i < kModels; ++i)
        entryAt(s.LoadFactor, m.slot[i]) = watch.cleared(r.loadFactor[i]);
    for (const CatalogueSlot at : m.emptySlot)
        entryAt(s.LoadFactor, at) = r.emptyLoadFactor;
    s.MomentX = r.momentX;
    s.MomentY = r.momentY;
    s.MomentZ = r.momentZ;
    if (cushionedOutside)
        forEachSlot([&](int family, int slot) { s.MaxSpeed[family][slot] = kSpeedCeiling; });
    else
        writeSpeeds(m, s, r, watch);
    if (horizontal) {
        writeDeflections(m, s, r, watch);
    } else {
        forEachSlot([&](int family, int slot) {
            if (deflectionIsComputed(family)) {
                s.Deflection[family][slot] = 0.0;
                s.SupportedDeflection[family][slot] = 0.0;
            }
        });
    }
    return true;
}

} // namespace korvix
