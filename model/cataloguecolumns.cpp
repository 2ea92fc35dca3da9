#include "cataloguecolumns.h"

#include "catalogue.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace korvix {

namespace {

CatalogueColumns makeColumns()
{
    CatalogueColumns c{};
    const auto entries = catalogueEntries();
    for (int i = 0; i < kCatalogueModelCount; ++i) {
        const ModelRecord &m = entries[i].record;
        c.slot[i] = entries[i].slot;
        c.ratedFz[i] = m.RatedFz;
        c.ratedFy[i] = m.RatedFy;
        c.ratedMx[i] = m.RatedMx;
        c.ratedMy[i] = m.RatedMy;
        c.ratedMz[i] = m.RatedMz;
        c.thrustAt6Bar[i] = m.ThrustAt6Bar;
        c.cushionLength[i] = m.CushionLength;
        c.cushionForceFactor[i] = m.CushionForceFactor;
        c.massPerMetre[i] = m.MassPerMetre;
        c.speedEstimate[i] = speedEstimateConstants(m);
        c.inertia[0][i] = m.InertiaNormal;
        c.inertia[1][i] = m.InertiaLateral;
        // The divisors exactly as spanDeflection forms them.
        c.ownWeightFactor[i] = 5 * (0.01 * m.MassPerMetre);
        for (int side = 0; side < 2; ++side) {
            const double inertia = c.inertia[side][i];
            c.pointLoadDivisor[side][i] = 48 * kElasticModulus * inertia * 1e4;
            c.ownWeightDivisor[side][i] = 384 * kElasticModulus * inertia * 1e4;
            c.profile[side][i] = profileConstants(inertia, m.MassPerMetre);
            c.sameProfileAs[side][i] = i;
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
        CatalogueColumns::FactorRange r{factorOf(0), factorOf(0)};
        for (int i = 1; i < count; ++i) {
            r.lowest = std::min(r.lowest, factorOf(i));
            r.highest = std::max(r.highest, factorOf(i));
        }
        assert(r.lowest > 0 && r.highest < HUGE_VAL);
        return r;
    };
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
    for (int curve = 0; curve < kCushioningCurveCount; ++curve)
        c.curveSlots[curve] = korvix::curveSlots(curve);

    int empty = 0;
    forEachSlot([&](int family, int slot) {
        bool occupied = false;
        for (const CatalogueSlot at : c.slot)
            occupied = occupied || at == CatalogueSlot{family, slot};
        if (!occupied)
            c.emptySlot[empty++] = {family, slot};
    });
    return c;
}

using Bits = std::uint64_t;

// The numeric fields the calculation reads, as bits: -0 and 0 differ, so a
// record that compares equal gives the same results.
Bits differenceFrom(const ModelRecord &r, const ModelRecord &expected)
{
    const auto diff = [](double a, double b) {
        return std::bit_cast<Bits>(a) ^ std::bit_cast<Bits>(b);
    };
    return diff(r.InertiaNormal, expected.InertiaNormal) |
           diff(r.InertiaLateral, expected.InertiaLateral) |
           diff(r.ThrustAt6Bar, expected.ThrustAt6Bar) | diff(r.RatedFy, expected.RatedFy) |
           diff(r.RatedFz, expected.RatedFz) | diff(r.RatedMx, expected.RatedMx) |
           diff(r.RatedMy, expected.RatedMy) | diff(r.RatedMz, expected.RatedMz) |
           diff(r.CushionLength, expected.CushionLength) |
           diff(r.CushionForceFactor, expected.CushionForceFactor) |
           diff(r.MassPerMetre, expected.MassPerMetre);
}

// The whole table as the built-in catalogue fills it, empty slots included.
const ModelCatalogue &builtInTable()
{
    static const ModelCatalogue table = [] {
        ModelCatalogue t{};
        for (const CatalogueEntry &entry : catalogueEntries())
            entryAt(t, entry.slot) = entry.record;
        return t;
    }();
    return table;
}

} // namespace

const CatalogueColumns &catalogueColumns()
{
    static const CatalogueColumns columns = makeColumns();
    return columns;
}

bool holdsBuiltInCatalogue(const SelectionState &s)
{
    const ModelCatalogue &expected = builtInTable();
    Bits difference = 0;
    for (int family = 1; family <= kFamilyCount; ++family)
        for (int slot = 1; slot <= kSlotCount; ++slot)
            difference |= differenceFrom(s.ModelCatalogue[family][slot], expected[family][slot]);
    return difference == 0;
}

} // namespace korvix
