// The profile's deflection over the stroke and the centre supports that keep
// each span within the limit.
#include "calculationsteps.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace korvix {

using Carriage = CarriagePosition;

double beamLoad(const LoadCase &s, double weight)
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

double profileInertia(const LoadCase &s, const ModelRecord &model)
{
    if (model.InertiaNormal == 0)
        return 0;
    return s.CarriagePosition == Carriage::Side ? model.InertiaLateral : model.InertiaNormal;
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

// A first guess at the span s* with f(s*) = a s^3 + b s^4 = 3, for a load and
// a weight that both bend the profile downwards; 0 where there is none. Settled
// when the last step was far below the span: s* is then exact to rounding.
struct LimitSpan
{
    double span;
    bool settled;
};
LimitSpan limitSpan(double a, double b, double start)
{
    // Halley's method: from a start within 2^(1/3) of s* three steps settle to rounding.
    double span = start;
    bool settled = false;
    for (int i = 0; i < 8; ++i) {
        const double excess = span * span * span * (a + b * span) - kDeflectionLimit;
        const double slope = span * span * (3 * a + 4 * b * span);
        const double bend = span * (6 * a + 12 * b * span);
        const double divisor = 2 * slope * slope - excess * bend;
        if (!(slope > 0 && divisor > 0))
            break;
        const double step = 2 * excess * slope / divisor;
        span -= step;
        if (std::fabs(step) <= 1e-6 * span) { // the next would be far below rounding
            settled = true;
            break;
        }
    }
    return {span > 0 ? span : 0, settled && span > 0};
}

// Counts stay whole numbers held exactly; no stroke the state can hold needs
// more than about 4e12 spans, far below the cap.
constexpr double kMaxSpanCount = 0x1p52;

// The search by bracket and bisection around a first guess, for any load.
SupportResult searchCentreSupports(double stroke, double pointLoad, double inertia,
                                   double massPerMetre, double guess)
{
    auto sag = [&](double spanCount) {
        return spanDeflection(stroke / spanCount, pointLoad, inertia, massPerMetre);
    };
    double tooFew = 1; // the whole stroke is known to sag too much
    double enough = std::min(guess, kMaxSpanCount);
    double enoughSag = sag(enough); // kept with its count: the answer's deflection
    if (enoughSag <= kDeflectionLimit) {
        // Widen the bracket below the guess until its low end sags too much.
        const double start = enough;
        double step = 1;
        double low = start - 1;
        while (low >= 2) {
            const double lowSag = sag(low);
            if (lowSag > kDeflectionLimit)
                break;
            enough = low;
            enoughSag = lowSag;
            step *= 2;
            low = start - step;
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

// Terms near the end of the doubles' range lose the precision the shortcut
// below relies on.
constexpr double kTiny = 1e-280;

// The count from the settled s*, where it can be told without a search.
// With a load that does not push against the weight every rounded step of the
// sag is monotonic in the span, so the computed sag never rises as the count
// grows and the least count is the same whichever way it is found. The settled
// s* decides the count below the guess without its sag where that count's span
// lies clearly beyond s* (s* is exact to a few roundings, far inside the
// margin): its sag is then clearly above the limit (the sag grows at least as
// the cube of the span). That saves one of the two evaluations a right guess
// needs (bench_calculation longestStroke, hugeStroke).
std::optional<SupportResult> countFromSettledSpan(double stroke, double pointLoad, double inertia,
                                                  double massPerMetre, LimitSpan limit)
{
    const double span = limit.span;
    if (!limit.settled || stroke / span >= kMaxSpanCount / 4)
        return std::nullopt;
    const double guess = std::max(2.0, std::ceil(stroke / span));
    const auto sag = [&](double count) {
        return spanDeflection(stroke / count, pointLoad, inertia, massPerMetre);
    };
    const double guessSag = sag(guess);
    if (guessSag > kDeflectionLimit)
        return std::nullopt;
    if (guess == 2 || stroke / (guess - 1) >= span * (1 + 1e-12) ||
        sag(guess - 1) > kDeflectionLimit)
        return SupportResult{guess, guessSag};
    return std::nullopt;
}

bool countFromSpanHolds(double stroke, double a, double b)
{
    return stroke > 0 && a >= 0 && b >= kTiny && (a == 0 || a >= kTiny);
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
    // need billions (bench_calculation hugeStroke).
    const double a = pointLoad / (48 * kElasticModulus * inertia * 1e4);
    const double b = 5 * (0.01 * massPerMetre) / (384 * kElasticModulus * inertia * 1e4);
    LimitSpan limit{0, false};
    if (stroke > 0 && a >= 0 && b > 0) {
        // Each term alone reaches the limit at a longer span than both together,
        // the shorter of those two is within a factor of 2^(1/3) of s*.
        double start = std::sqrt(std::sqrt(kDeflectionLimit / b));
        if (a > 0)
            start = std::min(start, std::cbrt(kDeflectionLimit / a));
        limit = limitSpan(a, b, start);
    }
    if (countFromSpanHolds(stroke, a, b)) {
        if (const auto supports =
                countFromSettledSpan(stroke, pointLoad, inertia, massPerMetre, limit))
            return *supports;
    }
    const double guess = limit.span > 0 ? std::max(2.0, std::ceil(stroke / limit.span)) : 2;
    return searchCentreSupports(stroke, pointLoad, inertia, massPerMetre, guess);
}

SupportResult findProfileSupports(double stroke, double pointLoad, const ProfileConstants &profile,
                                  double cubeRootOfLoad)
{
    const double a = pointLoad / profile.pointLoadDivisor;
    const double b = profile.ownWeightPerSpan4;
    if (countFromSpanHolds(stroke, a, b)) {
        double start = profile.ownWeightLimitSpan;
        if (a > 0)
            start = std::min(start, profile.pointLoadLimitSpanTimesCubeRootOfLoad / cubeRootOfLoad);
        if (const auto supports = countFromSettledSpan(
                stroke, pointLoad, profile.inertia, profile.massPerMetre, limitSpan(a, b, start)))
            return *supports;
    }
    return findCentreSupports(stroke, pointLoad, profile.inertia, profile.massPerMetre);
}

ProfileConstants profileConstants(double inertia, double massPerMetre)
{
    ProfileConstants p{};
    p.inertia = inertia;
    p.massPerMetre = massPerMetre;
    // As findCentreSupports forms them.
    p.pointLoadDivisor = 48 * kElasticModulus * inertia * 1e4;
    p.ownWeightPerSpan4 = 5 * (0.01 * massPerMetre) / (384 * kElasticModulus * inertia * 1e4);
    p.ownWeightLimitSpan = std::sqrt(std::sqrt(kDeflectionLimit / p.ownWeightPerSpan4));
    p.pointLoadLimitSpanTimesCubeRootOfLoad = std::cbrt(kDeflectionLimit * p.pointLoadDivisor);
    return p;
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

namespace {

void rateDeflection(SelectionState &s, const ModelRecord &model, double load,
                    ProfileSupports &profiles, int family, int slot)
{
    const double inertia = profileInertia(s, model);
    if (inertia == 0)
        return;
    s.BeamLoad = load;
    StoredReal &deflection = entryAt(s.Deflection, family, slot);
    deflection = spanDeflection(s.Stroke, s.BeamLoad, inertia, model.MassPerMetre);
    if (!supportsNeeded(deflection)) {
        entryAt(s.SupportedDeflection, family, slot) = 0.0;
        return;
    }
    const SupportResult &supports = profiles.of(s.BeamLoad, inertia, model.MassPerMetre);
    entryAt(s.SupportedDeflection, family, slot) = supports.supportedDeflection;
    entryAt(s.CentreSupportCount, family, slot) = supports.spanCount - 1;
}

} // namespace

void rateDeflections(SelectionState &s, const ModelCatalogue &catalogue, double weight)
{
    const double load = beamLoad(s, weight);
    ProfileSupports profiles(s.Stroke);
    for (int family = 1; family <= kFamilyCount; ++family) {
        if (!deflectionIsComputed(family))
            continue;
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            if (profileBends(s)) {
                rateDeflection(s, entryAt(catalogue, family, slot), load, profiles, family, slot);
            } else {
                entryAt(s.Deflection, family, slot) = 0.0;
                entryAt(s.SupportedDeflection, family, slot) = 0.0;
            }
        }
    }
}

} // namespace korvix
