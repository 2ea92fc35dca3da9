/*
 * Builds, once, a column-by-column copy of the built-in catalogue for the one-pass rating. It also
 * precomputes what each model's formulas need from the catalogue alone: speed-estimate constants,
 * curve numbers, sag divisors and profile constants per carriage orientation, and lists of
 * cushioned and uncushioned models. Further columns hold the first model sharing each profile,
 * bounds on the reciprocal factors, and the empty slots. The code assumes that catalogueEntries
 * has at least kCatalogueModelCount entries in family-and-slot order with the deflected models
 * first; the asserts check that order and that every factor is positive and finite.
 */
#include "cataloguecolumns.h"

#include "catalogue.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace korvix {

namespace {

CatalogueColumns makeColumns()
{
    CatalogueColumns c{};
    const auto entries = catalogueEntries();
    for (int i = 0; i < kCatalogueModelCount; ++i) {
        const ModelRecord &m = entries[i].record;
        c.slot[i] = entries[i].slot;
        // The deflected models must be exactly indices 0 to 31, because the perPointLoad and
        // perOwnWeight ranges below cover only that prefix.
        assert(deflectionIsComputed(c.slot[i].family) == (i < kDeflectedModelCount));
        c.ratedFz[i] = m.RatedFz;
        c.ratedFy[i] = m.RatedFy;
        c.ratedMx[i] = m.RatedMx;
        c.ratedMy[i] = m.RatedMy;
        c.ratedMz[i] = m.RatedMz;
        c.thrustAt6Bar[i] = m.ThrustAt6Bar;
        c.cushionLength[i] = m.CushionLength;
        c.cushionForceFactor[i] = m.CushionForceFactor;
        c.massPerMetre[i] = m.MassPerMetre;
        // Each model goes into one of the two lists, and indices are appended in rising order, so
        // each list keeps the catalogue's order.
        CatalogueColumns::Models &rule = hasNoCushioning(m) ? c.withoutCushioning : c.cushioned;
        rule.index[rule.count++] = i;
        c.curve[i] = cushioningCurveOf(entries[i].slot);
        c.speedEstimate[i] = speedEstimateConstants(m);
        c.inertia[0][i] = m.InertiaNormal;
        c.inertia[1][i] = m.InertiaLateral;
        // The divisors exactly as spanDeflection forms them.
        c.ownWeightFactor[i] = 5 * (0.01 * m.MassPerMetre);
        for (int side = 0; side < 2; ++side) {
            const double inertia = c.inertia[side][i];
            // Multiplying by 1e4 turns the inertia from cm^4 into mm^4. The factors 48 and 384 are
            // the beam's centre-sag denominators for a point load and for a uniform load.
            c.pointLoadDivisor[side][i] = 48 * kElasticModulus * inertia * 1e4;
            c.ownWeightDivisor[side][i] = 384 * kElasticModulus * inertia * 1e4;
            c.profile[side][i] = profileConstants(inertia, m.MassPerMetre);
            c.sameProfileAs[side][i] = i;
            // Takes the first earlier model with exactly equal inertia on this side and equal mass
            // per metre. Index 3 maps to index 0. Index 32 maps to index 27 only on side 1,
            // because the two models' side-0 inertias differ.
            for (int j = 0; j < i; ++j) {
                if (c.inertia[side][j] == inertia && c.massPerMetre[j] == m.MassPerMetre) {
                    c.sameProfileAs[side][i] = j;
                    break;
                }
            }
        }
    }
    // Every model has every rating and a profile: the one-pass rating divides by each.
    const auto range = [](auto factorOf, int count) {
        // The range starts from model 0. The assert fails on a zero rating, since 1 / 0 is
        // infinite.
        CatalogueColumns::FactorRange r{factorOf(0), factorOf(0)};
        for (int i = 1; i < count; ++i) {
            r.lowest = std::min(r.lowest, factorOf(i));
            r.highest = std::max(r.highest, factorOf(i));
        }
        assert(r.lowest > 0 && r.highest < HUGE_VAL);
        return r;
    };
    // Starts empty (lowest infinite, highest 0), so the first rating column sets both bounds and
    // the rest widen them.
    c.perRating = {HUGE_VAL, 0};
    for (const auto *ratings : {&c.ratedFz, &c.ratedFy, &c.ratedMx, &c.ratedMy, &c.ratedMz}) {
        const CatalogueColumns::FactorRange r =
            range([&](int i) { return 1 / (*ratings)[i]; }, kCatalogueModelCount);
        c.perRating = {std::min(c.perRating.lowest, r.lowest),
                       std::max(c.perRating.highest, r.highest)};
    }
    for (int side = 0; side < 2; ++side) {
        c.perPointLoad[side] =
            range([&](int i) { return 1 / c.pointLoadDivisor[side][i]; }, kDeflectedModelCount);
        c.perOwnWeight[side] =
            range([&](int i) { return c.ownWeightFactor[i] / c.ownWeightDivisor[side][i]; },
                  kDeflectedModelCount);
    }

    int empty = 0;
    // A slot is empty when no model's slot equals it. emptySlot has exactly one place per empty
    // slot because the 36 model slots are distinct. The light family's empty slots are left out of
    // speedlessSlot.
    forEachSlot([&](int family, int slot) {
        bool occupied = false;
        for (const CatalogueSlot at : c.slot)
            occupied = occupied || at == CatalogueSlot{family, slot};
        if (!occupied)
            c.emptySlot[empty++] = {family, slot};
        if (!occupied && !keepsItsSpeed({family, slot}))
            c.speedlessSlot[c.speedlessSlotCount++] = {family, slot};
    });
    return c;
}

} // namespace

const CatalogueColumns &catalogueColumns()
{
    // Built on the first call and shared afterwards.
    static const CatalogueColumns columns = makeColumns();
    return columns;
}

} // namespace korvix
