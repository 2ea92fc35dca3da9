/*
 * Turns a slot's stored results into the four cell texts of a result row, for the screen grid and
 * for the printed table. Each path judges suitability by its own rule. rowTexts then shows either
 * dashes or the numbers RowNumbers formats into one buffer. gridLayout gives each family's grid
 * geometry.
 */
#include "resulttexts.h"

#include "catalogue.h"
#include "numbertext.h"

#include <utility>

namespace korvix {

namespace {

RowTexts rowTexts(const SelectionState &s, int family, int slot, bool suitable,
                  const RowStyle &style)
{
    const std::string &designation = entryAt(builtInCatalogue(), family, slot).Designation;
    // An unsuitable row never builds RowNumbers, and every number cell gets the style's dash.
    if (!suitable)
        return {designation, std::string(style.dash), std::string(style.dash),
                std::string(style.dash)};
    const RowNumbers numbers(s, family, slot);
    std::string deflection(numbers.deflection());
    if (!numbers.supports().empty()) {
        deflection += style.separator;
        deflection += numbers.supports();
    }
    return {designation, std::string(numbers.speed()), std::move(deflection),
            std::string(numbers.loadCapacity())};
}

// Column widths, headers, rows (header included) and row offset of each family's grid.
const GridLayout kGridLayouts[kFamilyCount + 1] = {
    {{0, 0, 0, 0}, {"", "", "", ""}, 0, 0},
    {{74, 64, 89, 99}, {"Type", "v max (m/s)", "deflection (mm)", "load capacity (%)"}, 9, 0},
    {{54, 64, 99, 109}, {"model", "v max (m/s)", "deflection (mm)", "load capacity (%)"}, 9, 0},
    {{54, 64, 99, 109}, {"model", "v max (m/s)", "deflection (mm)", "load capacity (%)"}, 9, 0},
    {{54, 64, 99, 109}, {"model", "v max (m/s)", "deflection (mm)", "load capacity(%)"}, 6, 2},
    {{63, 61, 96, 106}, {"model", "v max (m/s)", "deflection (mm)", "load capacity(%)"}, 6, 0},
    {{63, 61, 96, 106}, {"model", "v max (m/s)", "deflection (mm)", "load capacity(%)"}, 5, 0},
};

} // namespace

// Writes the cells back to back into m_text and records each end in m_ends, so text(i) spans
// m_ends[i] to m_ends[i+1]; m_ends[0] stays 0 from its initialiser.
RowNumbers::RowNumbers(const SelectionState &s, int family, int slot)
{
    // Four writes at width 4 and at most 1 decimal each fit fixedTextRoom(4, 1) = 313 characters,
    // plus '/' and '*': 1254 in all.
    static_assert(sizeof m_text >= 4 * fixedTextRoom(4, 1) + 2);
    char *const start = m_text;
    char *at = writeFixed(start, entryAt(s.MaxSpeed, family, slot), 4, 1);
    m_ends[1] = std::size_t(at - start);
    at = writeFixed(at, entryAt(s.Deflection, family, slot), 4, 1);
    m_ends[2] = std::size_t(at - start);
    // Without a stored supported deflection nothing is written here, so supports() is empty.
    if (entryAt(s.SupportedDeflection, family, slot) > 0) {
        at = writeFixed(at, entryAt(s.CentreSupportCount, family, slot), 4, 0);
        *at++ = '/';
        at = writeFixed(at, entryAt(s.SupportedDeflection, family, slot), 4, 1);
        *at++ = '*';
    }
    m_ends[3] = std::size_t(at - start);
    // A factor of 1.0 reads as 100, and 0.5 as " 50" at width 3.
    at = writeFixed(at, entryAt(s.LoadFactor, family, slot) * 100, 3, 0);
    m_ends[4] = std::size_t(at - start);
}

bool isSuitableOnScreen(const SelectionState &s, int family, int slot)
{
    return screenVerdict(entryAt(s.LoadFactor, family, slot), entryAt(s.MaxSpeed, family, slot),
                         s.Speed) == ScreenVerdict::Suitable;
}

RowTexts gridRowTexts(const SelectionState &s, int family, int slot)
{
    return rowTexts(s, family, slot, isSuitableOnScreen(s, family, slot), kGridStyle);
}

bool isSuitableInPrint(const SelectionState &s, int family, int slot)
{
    // The light and the precision families are printed as too slow already at
    // a maximum speed equal to the speed.
    const bool strictSpeed = family == 1 || family == 6;
    const double maxSpeed = entryAt(s.MaxSpeed, family, slot);
    const bool tooSlow = strictSpeed ? maxSpeed <= s.Speed : maxSpeed < s.Speed;
    // A load factor of exactly 1.0 is unsuitable in print, yet suitable on screen, where only
    // values above 1.0 overload.
    return !(entryAt(s.LoadFactor, family, slot) >= 1.0) && !tooSlow;
}

RowTexts printedRowTexts(const SelectionState &s, int family, int slot)
{
    return rowTexts(s, family, slot, isSuitableInPrint(s, family, slot), kPrintedStyle);
}

const GridLayout &gridLayout(int family)
{
    // Any family outside 1..kFamilyCount gets row 0's all-zero layout.
    return kGridLayouts[family >= 1 && family <= kFamilyCount ? family : 0];
}

} // namespace korvix
