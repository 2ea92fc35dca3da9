#include "staticloadestimate.h"

#include <cmath>

namespace korvix {

StaticLoadEstimate::StaticLoadEstimate(const LoadCase &s, const ModelRecord &model)
{
    LoadCase massless = s;
    massless.Mass = 0.0;
    const LoadCaseTerms forces = loadCaseTerms(massless);
    // The weight's share per newton is the very factor the formulas multiply
    // the weight by (or 1 where they add the weight itself).
    const WeightParts perNewton = weightParts(s, 1.0);
    const double withoutWeight[] = {forces.normalLoad, forces.lateralLoad, forces.momentX,
                                    forces.momentY, forces.momentZ};
    const std::optional<double> shares[] = {perNewton.normal, perNewton.lateral, perNewton.momentX,
                                            perNewton.momentY, perNewton.momentZ};
    const double ratings[] = {model.RatedFz, model.RatedFy, model.RatedMx, model.RatedMy,
                              model.RatedMz};
    for (std::size_t i = 0; i < std::size(ratings); ++i) {
        const double perRating = ratings[i] == 0 ? 0.0 : 1 / ratings[i];
        const double share = shares[i].value_or(0.0);
        (i < 2 ? m_forces : m_moments) += withoutWeight[i] * perRating;
        (i < 2 ? m_forcesPerNewton : m_momentsPerNewton) += share * perRating;
        m_magnitude += std::fabs(withoutWeight[i] * perRating);
        m_magnitudePerNewton += std::fabs(share * perRating);
        // A moment below the smallest stored real is kept as 0, and so is a
        // partial sum.
        m_flushed += (std::fabs(perRating) + 1) * StoredReal::kLowerLimit;
    }
}

} // namespace korvix
