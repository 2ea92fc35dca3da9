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

// The number cells of a row, worked out once for the grid and the printed
// table alike: a suitable row shows the same numbers in both, only the blanks
// before the centre supports differ, and an unsuitable one shows dashes.
class RowNumbers
{
public:
    RowNumbers(const SelectionState &state, int family, int slot);
    RowNumbers(const RowNumbers &) = delete;
    RowNumbers &operator=(const RowNumbers &) = delete;

    std::string_view speed() const { return text(0); }
    std::string_view deflection() const { return text(1); }
    // "<count>/<supported deflection>*"; empty where no centre supports are needed.
    std::string_view supports() const { return text(2); }
    std::string_view loadCapacity() const { return text(3); }

private:
    std::string_view text(int i) const
    {
        return std::string_view(m_text + m_ends[i], m_ends[i + 1] - m_ends[i]);
    }

    std::array<std::size_t, 5> m_ends{};
    char m_text[5 * 320];
};

// How a row's cells read in the grid and in print.
struct RowStyle
{
    std::string_view dash;      // in every number cell of an unsuitable row
    std::string_view separator; // between the deflection and the centre supports
};
inline constexpr RowStyle kGridStyle = {"-", "  "};
inline constexpr RowStyle kPrintedStyle = {"----", " "};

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
