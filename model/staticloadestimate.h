#pragma once

// The static load factor of one model as the mass alone changes, estimated
// without the calculation's stores and divisions: what would make a model fit
// tries a dozen masses per model, and most of them overload it plainly.
#include "calculation.h"

#include <cmath>

namespace korvix {

class StaticLoadEstimate
{
public:
    // For the load case's inputs but its mass.
    StaticLoadEstimate(const LoadCase &inputs, const ModelRecord &model);

    // True where the static load factor at this mass (as stored) surely exceeds
    // 1 whichever way the thrust check ends, or where its rating would stop with
    // an error: the model does not fit there either way. False says nothing.
    bool surelyOverloaded(double mass) const
    {
        const double weight = mass * kGravity;
        const double forces = m_forces + m_forcesPerNewton * weight;
        const double moments = m_moments + m_momentsPerNewton * weight;
        const double spread =
            kSlack * (m_magnitude + m_magnitudePerNewton * weight + kOverloadMarker) + m_flushed;
        // Written so that a NaN from an infinite load answers false.
        const bool thrustPassing = std::fabs(forces + moments) - spread > 1.0;
        const bool thrustShort = std::fabs(kOverloadMarker + moments) - spread > 1.0;
        return thrustPassing && thrustShort;
    }

private:
    // Far beyond the roundings of the few additions, products and quotients the
    // calculation takes for a term, and of taking reciprocals here.
    static constexpr double kSlack = 1e-12;

    // Each load is affine in the weight, and so is each term, the load over the
    // model's rating: the normal and lateral terms (their sum gives way to the
    // overload marker where the thrust falls short) and the moment terms are
    // each summed into a value without the weight and one per newton, and the
    // terms' magnitudes likewise for the bound on the roundings. A sum taken in
    // another order rounds differently, but within that bound.
    double m_forces = 0, m_forcesPerNewton = 0;
    double m_moments = 0, m_momentsPerNewton = 0;
    double m_magnitude = 0, m_magnitudePerNewton = 0;
    double m_flushed = 0; // the most that values too small to store can take off
};

} // namespace korvix
