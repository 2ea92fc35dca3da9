#include "pagegrid.h"

#include <cmath>

namespace korvix {

int roundToPixel(double value)
{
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
