#include "cataloguecolumns.h"

#include "catalogue.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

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

// The numeric fields the calculation reads lie side by side in a record, from
// InertiaNormal to MassPerMetre; Spare follows and is never read.
static_assert(std::is_standard_layout_v<ModelRecord>);
constexpr std::size_t kReadFieldsAt = offsetof(ModelRecord, InertiaNormal);
static_assert(offsetof(ModelRecord, MassPerMetre) == kReadFieldsAt + 10 * sizeof(double));

// Two fields' bits at a time: a record's 11 fields are compared as five pairs
// and one, not one after another, which took a third longer
// (bench_calculation builtInCatalogueCheck).
using FieldPair = Bits __attribute__((vector_size(16)));

FieldPair pairAt(const ModelRecord &r, std::size_t field)
{
    FieldPair pair;
    std::memcpy(&pair, reinterpret_cast<const unsigned char *>(&r) + kReadFieldsAt + field * 8,
                sizeof pair);
    return pair;
}

Bits fieldAt(const ModelRecord &r, std::size_t field)
{
    Bits bits;
    std::memcpy(&bits, reinterpret_cast<const unsigned char *>(&r) + kReadFieldsAt + field * 8,
                sizeof bits);
    return bits;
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
    // -0 and 0 differ as bits, so a record that compares equal gives the same results.
    FieldPair pair0{}, pair1{}, pair2{}, pair3{}, pair4{};
    Bits last = 0;
    for (int family = 1; family <= kFamilyCount; ++family)
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            const ModelRecord &held = s.ModelCatalogue[family][slot];
            const ModelRecord &built = expected[family][slot];
            pair0 |= pairAt(held, 0) ^ pairAt(built, 0);
            pair1 |= pairAt(held, 2) ^ pairAt(built, 2);
            pair2 |= pairAt(held, 4) ^ pairAt(built, 4);
            pair3 |= pairAt(held, 6) ^ pairAt(built, 6);
            pair4 |= pairAt(held, 8) ^ pairAt(built, 8);
            last |= fieldAt(held, 10) ^ fieldAt(built, 10);
        }
    const FieldPair any = pair0 | pair1 | pair2 | pair3 | pair4;
    return (any[0] | any[1] | last) == 0;
}

} // namespace korvix
