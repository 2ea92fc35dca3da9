#include "calculation.h"

#include "calculationsteps.h"
#include "onepassrating.h"

namespace korvix {

void rateStepByStep(SelectionState &s)
{
    const LoadCaseTerms terms = loadCaseTerms(s);
    rateAllStatically(s, terms);
    rateSpeeds(s);
    rateDeflections(s, terms.weight);
}

void Berechnung(SelectionState &s)
{
    if (!rateInOnePass(s))
        rateStepByStep(s);
}

} // namespace korvix
