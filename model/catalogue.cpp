/*
 * Holds the built-in models as 36 entries, each a slot, a bore and the data-sheet record, plus
 * per-family captions and occupied slot ranges. The other functions read these two tables:
 * builtInCatalogue copies the entries once into a family-by-slot table, boreOf scans them, and
 * familyCaption and occupiedSlots index the family table by family number. Initialisierung touches
 * only the selection state, applying the default inputs and then resetting every slot's maximum
 * speed. Nothing here writes to either table after it is built.
 */
#include "catalogue.h"

#include "loadcaseinputs.h"

#include <array>

namespace korvix {

namespace {

// Family, slot, bore (mm), designation; then InertiaNormal, InertiaLateral (cm^4), ThrustAt6Bar,
// RatedFy, RatedFz (N), RatedMx, RatedMy, RatedMz (N*mm), CushionLength (mm), CushionForceFactor,
// MassPerMetre (kg/m). Every value is the exact decimal of the data sheet.
const std::array<CatalogueEntry, 36> kCatalogue = {{
    {{1, 3}, 25, {"TQ-F-25-N00", 6.414, 7.475, 250, 90, 280, 1000, 13000, 4000, 0, 2, 1.47}},
    {{1, 4}, 32, {"TQ-F-32-N00", 18.54, 20.43, 410, 120, 370, 2000, 21000, 6000, 0, 2, 2.53}},
    {{1, 5}, 40, {"TQ-F-40-N00", 38.67, 37.83, 640, 240, 720, 4000, 56000, 16000, 0, 2, 3.36}},
    {{1, 6}, 25, {"TQ-F-25-D00", 6.414, 7.475, 250, 90, 280, 1000, 13000, 4000, 18, 2, 1.47}},
    {{1, 7}, 32, {"TQ-F-32-D00", 18.54, 20.43, 410, 120, 370, 2000, 21000, 6000, 23, 2, 2.53}},
    {{1, 8}, 40, {"TQ-F-40-D00", 38.67, 37.83, 640, 240, 720, 4000, 56000, 16000, 35, 2, 3.36}},
    {{2, 1}, 16, {"TQ-A-16", 2.076, 2.135, 100, 40, 120, 300, 3800, 1100, 12, 1.67, 0.92}},
    {{2, 2}, 20, {"TQ-A-20", 5.31, 4.73, 150, 90, 280, 900, 12000, 3600, 26, 2.47, 1.33}},
    {{2, 3}, 25, {"TQ-A-25", 12.43, 11.55, 250, 110, 350, 1300, 19000, 5600, 26, 1.97, 1.96}},
    {{2, 4}, 32, {"TQ-A-32", 37.95, 35.17, 410, 150, 460, 2500, 30000, 8600, 35, 1.59, 3.376}},
    {{2, 5}, 40, {"TQ-A-40", 79.08, 75.92, 640, 300, 900, 5800, 77000, 22000, 50, 1.92, 4.852}},
    {{2, 6},
     50,
     {"TQ-A-50", 163.82, 174.69, 1000, 400, 1200, 9800, 110000, 32000, 60, 1.67, 6.978}},
    {{2, 7},
     63,
     {"TQ-A-63", 307.18, 326.53, 1500, 640, 1900, 18000, 240000, 70000, 70, 1.78, 9.15}},
    {{2, 8},
     80,
     {"TQ-A-80", 763.14, 811.37, 2400, 780, 2300, 27000, 360000, 100000, 75, 1.3, 14.02}},
    {{3, 1}, 16, {"TQ-B-16", 2.076, 2.135, 100, 200, 200, 2000, 5500, 5500, 12, 1.67, 0.92}},
    {{3, 2}, 20, {"TQ-B-20", 5.31, 4.73, 150, 470, 470, 6000, 18000, 18000, 26, 2.47, 1.33}},
    {{3, 3}, 25, {"TQ-B-25", 12.43, 11.55, 250, 590, 590, 9000, 28000, 28000, 26, 1.97, 1.96}},
    {{3, 4}, 32, {"TQ-B-32", 37.95, 35.17, 410, 780, 780, 17000, 43000, 43000, 35, 1.59, 3.376}},
    {{3, 5},
     40,
     {"TQ-B-40", 79.08, 75.92, 640, 1500, 1500, 39000, 110000, 110000, 50, 1.92, 4.852}},
    {{3, 6},
     50,
     {"TQ-B-50", 163.82, 174.69, 1000, 2000, 2000, 65000, 160000, 160000, 60, 1.67, 6.978}},
    {{3, 7},
     63,
     {"TQ-B-63", 307.18, 326.53, 1500, 3200, 3200, 120000, 350000, 350000, 70, 1.78, 9.15}},
    {{3, 8},
     80,
     {"TQ-B-80", 763.14, 811.37, 2400, 3900, 3900, 180000, 520000, 520000, 75, 1.3, 14.02}},
    {{4, 3}, 25, {"TQ-C-25", 12.43, 11.55, 250, 590, 1180, 13000, 42000, 42000, 26, 1.97, 1.96}},
    {{4, 4}, 32, {"TQ-C-32", 37.95, 35.17, 410, 780, 1560, 25000, 64000, 64000, 35, 1.59, 3.376}},
    {{4, 5},
     40,
     {"TQ-C-40", 79.08, 75.92, 640, 1500, 3000, 58000, 160000, 160000, 50, 1.92, 4.852}},
    {{4, 6},
     50,
     {"TQ-C-50", 163.82, 174.69, 1000, 2000, 4000, 97000, 240000, 240000, 60, 1.67, 6.978}},
    {{4, 7},
     63,
     {"TQ-C-63", 307.18, 326.53, 1500, 3200, 6400, 180000, 520000, 520000, 70, 1.78, 9.15}},
    {{5, 1},
     20,
     {"TQ-D-20/S", 85.134, 597.147, 150, 4500, 5000, 350000, 410000, 370000, 26, 2, 14.9}},
    {{5, 2},
     25,
     {"TQ-D-25/S", 85.134, 597.147, 250, 4500, 5000, 350000, 410000, 370000, 26, 2, 15.4}},
    {{5, 3},
     25,
     {"TQ-D-25/SX", 273.676, 1461.512, 250, 4500, 5000, 450000, 620000, 580000, 26, 2, 19.5}},
    {{5, 4},
     32,
     {"TQ-D-32/SX", 273.676, 1461.512, 410, 4500, 5000, 450000, 620000, 580000, 35, 2, 21}},
    {{5, 5},
     40,
     {"TQ-D-40/SX", 273.676, 1461.512, 640, 4500, 5000, 450000, 620000, 580000, 50, 2, 22.5}},
    {{6, 1},
     16,
     {"TQ-E-16/SZ", 132.3, 597.147, 100, 3000, 3000, 100000, 300000, 300000, 12, 2, 14.9}},
    {{6, 2},
     25,
     {"TQ-E-25/SZ", 132.3, 283.5, 250, 4200, 5000, 250000, 500000, 500000, 26, 2, 11.04}},
    {{6, 3},
     40,
     {"TQ-E-40/SZ", 416.7, 961.6, 640, 7200, 8500, 600000, 1200000, 1200000, 50, 2, 19.1}},
    {{6, 4},
     63,
     {"TQ-E-63/SZ", 1065, 2316, 1500, 10000, 12000, 1200000, 2400000, 2400000, 70, 2, 30.9}},
}};

// Page captions and occupied slots, by family.
struct FamilyInfo
{
    std::string_view caption;
    SlotRange slots;
};
// Has one row more than there are families, so family numbers 1 to kFamilyCount index it directly.
// Row 0 is a placeholder whose range {0, -1} has its last slot before its first, so a loop from
// first to last runs no times. The ranges agree with the slots kCatalogue fills; for example,
// family 4 holds {4,3} to {4,7}, which is 3 to 7 here.
constexpr std::array<FamilyInfo, kFamilyCount + 1> kFamilies = {{
    {"", {0, -1}},
    {"KORVIX LITE", {3, 8}},
    {"internally guided", {1, 8}},
    {"externally guided", {1, 8}},
    {"roller guided", {3, 7}},
    {"heavy duty", {1, 5}},
    {"heavy duty precision", {1, 4}},
}};

} // namespace

std::span<const CatalogueEntry> catalogueEntries()
{
    return kCatalogue;
}

const ModelCatalogue &builtInCatalogue()
{
    // Built on the first call only, as a function-local static, and shared by every later call.
    // The t{} start leaves each slot that kCatalogue does not name as an empty, value-initialised
    // record.
    static const ModelCatalogue table = [] {
        ModelCatalogue t{};
        // Each entry writes its own slot; no two entries share a slot, so none overwrites another.
        for (const CatalogueEntry &entry : kCatalogue)
            entryAt(t, entry.slot) = entry.record;
        return t;
    }();
    return table;
}

double boreOf(CatalogueSlot at)
{
    // A linear scan over the 36 entries, comparing whole slots. For example, {2,5} returns 40.
    for (const CatalogueEntry &entry : kCatalogue)
        if (entry.slot == at)
            return entry.bore;
    // Reached for an empty slot and for any slot outside the table, so 0 cannot tell those two
    // apart.
    return 0;
}

void Initialisierung(SelectionState &state)
{
    // The defaults are applied first and the speeds afterwards, so applyInitialInputs cannot undo
    // the reset. 2.0 m/s is the fastest trial speed, 20 / 10.
    applyInitialInputs(state);
    for (int family = 1; family <= kFamilyCount; ++family)
        for (int slot = 1; slot <= kSlotCount; ++slot)
            entryAt(state.MaxSpeed, family, slot) = 2.0;
}

std::string_view familyCaption(int family)
{
    // A family number out of range gives an empty view, the same as row 0's caption.
    return family >= 1 && family <= kFamilyCount ? kFamilies[family].caption : std::string_view();
}

SlotRange occupiedSlots(int family)
{
    // Out of range gives the same empty range as row 0, so a caller's loop over the slots does
    // nothing.
    return family >= 1 && family <= kFamilyCount ? kFamilies[family].slots : SlotRange{0, -1};
}

} // namespace korvix
