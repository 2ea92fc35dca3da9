#include "resulttexts.h"

#include "numbertext.h"

namespace korvix {

namespace {

// The deflection, followed where centre supports are needed by
// "<separator><count>/<supported deflection>*".
std::string deflectionText(const SelectionState &s, int family, int slot,
                           std::string_view separator)
{
    std::string text = FormatFixed(entryAt(s.Deflection, family, slot), 4, 1);
    if (entryAt(s.SupportedDeflection, family, slot) > 0) {
        text += separator;
        text += FormatFixed(entryAt(s.CentreSupportCount, family, slot), 4, 0);
        text += '/';
        text += FormatFixed(entryAt(s.SupportedDeflection, family, slot), 4, 1);
        text += '*';
    }
    return text;
}

RowTexts rowTexts(const SelectionState &s, int family, int slot, bool suitable,
                  std::string_view dash, std::string_view separator)
{
    const std::string &designation = entryAt(s.ModelCatalogue, family, slot).Designation;
    if (!suitable)
        return {designation, std::string(dash), std::string(dash), std::string(dash)};
    return {designation, FormatFixed(entryAt(s.MaxSpeed, family, slot), 4, 1),
            deflectionText(s, family, slot, separator),
            FormatFixed(entryAt(s.LoadFactor, family, slot) * 100, 3, 0)};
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

bool isSuitableOnScreen(const SelectionState &s, int family, int slot)
{
    return screenVerdict(entryAt(s.LoadFactor, family, slot), entryAt(s.MaxSpeed, family, slot),
                         s.Speed) == ScreenVerdict::Suitable;
}

RowTexts gridRowTexts(const SelectionState &s, int family, int slot)
{
    return rowTexts(s, family, slot, isSuitableOnScreen(s, family, slot), "-", "  ");
}

bool isSuitableInPrint(const SelectionState &s, int family, int slot)
{
    // The light and the precision families are printed as too slow already at
    // a maximum speed equal to the speed.
    const bool strictSpeed = family == 1 || family == 6;
    const double maxSpeed = entryAt(s.MaxSpeed, family, slot);
    const bool tooSlow = strictSpeed ? maxSpeed <= s.Speed : maxSpeed < s.Speed;
    return !(entryAt(s.LoadFactor, family, slot) >= 1.0) && !tooSlow;
}

RowTexts printedRowTexts(const SelectionState &s, int family, int slot)
{
    return rowTexts(s, family, slot, isSuitableInPrint(s, family, slot), "----", " ");
}

const GridLayout &gridLayout(int family)
{
    return kGridLayouts[family >= 1 && family <= kFamilyCount ? family : 0];
}

} // namespace korvix
