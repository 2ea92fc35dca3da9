#include "pagegrid.h"

#include <cmath>
#include <limits>

namespace korvix {

int roundToPixel(double value)
{
    // A conversion to int outside its range is undefined; a page never reaches
    // that far, so anything beyond it lands on the nearest end, and a NaN
    // (no position at all) on 0.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (std::isnan(value))
        return 0;
    if (value <= lowest)
        return std::numeric_limits<int>::min();
    if (value >= highest)
        return std::numeric_limits<int>::max();
    // The fraction value - floor(value) is exact for any double, so the test
    // for a half is exact too.
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return static_cast<int>(whole);
}

PageGrid::PageGrid(QSize page)
    : m_width(page.width()), m_height(page.height()), m_ux(page.width() / kWidthUnits),
      m_uy(page.height() / kHeightUnits)
{}

} // namespace korvix
