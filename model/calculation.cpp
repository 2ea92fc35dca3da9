/*
 * Berechnung rates every slot, using the one-pass rating where it reports success and the
 * step-by-step rating otherwise.
 */
#include "calculation.h"

#include "calculationsteps.h"
#include "catalogue.h"
#include "onepassrating.h"

namespace korvix {

void rateStepByStep(SelectionState &s, const ModelCatalogue &catalogue)
{
    // The load case terms are worked out once and shared by the static rating and the deflections.
    const LoadCaseTerms terms = loadCaseTerms(s);
    rateAllStatically(s, catalogue, terms);
    rateSpeeds(s, catalogue);
    rateDeflections(s, catalogue, terms.weight);
}

void Berechnung(SelectionState &s)
{
    if (!rateInOnePass(s))
        rateStepByStep(s, builtInCatalogue());
}

} // namespace korvix
