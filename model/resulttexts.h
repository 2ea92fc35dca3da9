#pragma once

#include "selectionstate.h"

#include <array>
#include <string>
#include <string_view>

namespace korvix {

using RowTexts = std::array<std::string, 4>; // model, v max, deflection, load capacity

// The result grids on screen: suitable unless LoadFactor > 1.0 or MaxSpeed < Speed,
// the load factor judged first.
enum class ScreenVerdict { Suitable, Overloaded, TooSlow };
constexpr ScreenVerdict screenVerdict(double loadFactor, double maxSpeed, double speed)
{
    if (loadFactor > 1.0)
        return ScreenVerdict::Overloaded;
    if (maxSpeed < speed)
        return ScreenVerdict::TooSlow;
    return ScreenVerdict::Suitable;
}
bool isSuitableOnScreen(const SelectionState &state, int family, int slot);
RowTexts gridRowTexts(const SelectionState &state, int family, int slot);

// The printed result tables: unsuitable when LoadFactor >= 1.0, or when MaxSpeed
// is below Speed (families 2 to 5) or at most Speed (families 1 and 6).
bool isSuitableInPrint(const SelectionState &state, int family, int slot);
RowTexts printedRowTexts(const SelectionState &state, int family, int slot);

// Layout of the screen grids.
struct GridLayout
{
    std::array<int, 4> columnWidths;
    std::array<std::string_view, 4> headers;
    int rowCount;  // header row included
    int rowOffset; // a slot s stands in row s - rowOffset
};
const GridLayout &gridLayout(int family);

} // namespace korvix
