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

    int empty = 0;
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

using Bits = std::uint64_t;

// The numeric fields the calculation reads lie side by side in a record, from
// InertiaNormal to MassPerMetre; Spare follows and is never read.
static_assert(std::is_standard_layout_v<ModelRecord>);
constexpr std::size_t kReadFieldsAt = offsetof(ModelRecord, InertiaNormal);
static_assert(offsetof(ModelRecord, MassPerMetre) == kReadFieldsAt + 10 * sizeof(double));

// Several fields' bits at a time: a record's 11 fields are compared as two
// runs of four, a pair and one, not one after another, which took twice as
// long (bench_calculation builtInCatalogueCheck).
using FourFields = Bits __attribute__((vector_size(32)));
using TwoFields = Bits __attribute__((vector_size(16)));

// Adds the bits in which a run of fields, from the first on, differs between
// two records.
template <typename Run>
void addDifference(Run &difference, const ModelRecord &a, const ModelRecord &b, std::size_t first)
{
    Run runA, runB;
    const std::size_t at = kReadFieldsAt + first * sizeof(double);
    std::memcpy(&runA, reinterpret_cast<const unsigned char *>(&a) + at, sizeof runA);
    std::memcpy(&runB, reinterpret_cast<const unsigned char *>(&b) + at, sizeof runB);
    difference |= runA ^ runB;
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

// Where the processor has them, with loads twice as wide as the baseline's.
__attribute__((target_clones("avx2", "default"))) bool
holdsBuiltInCatalogue(const SelectionState &s)
{
    const ModelCatalogue &expected = builtInTable();
    // -0 and 0 differ as bits, so a record that compares equal gives the same results.
    FourFields first{}, second{};
    TwoFields pair{};
    Bits last = 0;
    for (int family = 1; family <= kFamilyCount; ++family)
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            const ModelRecord &held = s.ModelCatalogue[family][slot];
            const ModelRecord &built = expected[family][slot];
            addDifference(first, held, built, 0);
            addDifference(second, held, built, 4);
            addDifference(pair, held, built, 8);
            addDifference(last, held, built, 10);
        }
    const FourFields any = first | second;
    return (any[0] | any[1] | any[2] | any[3] | pair[0] | pair[1] | last) == 0;
}

} // namespace korvix
