#pragma once

#include <QPoint>
#include <QSize>

namespace korvix {

// Device pixels of the page are whole numbers; every conversion to them
// rounds halves to the even neighbour, whatever the floating-point rounding
// mode happens to be. Values beyond int's range give its nearest end, NaN 0.
int roundToPixel(double value);

// The page is laid out on a fixed grid of 2872 x 3983 layout units that is
// stretched onto the printable area of whatever page the device reports, so
// positions scale with the page while font sizes stay absolute.
class PageGrid
{
public:
    static constexpr double kWidthUnits = 2872;
    static constexpr double kHeightUnits = 3983;

    explicit PageGrid(QSize page);

    int x(double units) const { return roundToPixel(units * m_ux); }
    int y(double units) const { return roundToPixel(units * m_uy); }
    QPoint point(double xUnits, double yUnits) const { return {x(xUnits), y(yUnits)}; }

    // Positions measured from the right or bottom edge: the offset is scaled
    // and subtracted before rounding, so the far edge itself stays exact.
    int fromRight(double units) const { return roundToPixel(m_width - units * m_ux); }
    int fromBottom(double units) const { return roundToPixel(m_height - units * m_uy); }

private:
    int m_width;
    int m_height;
    double m_ux; // device pixels per layout unit across
    double m_uy; // and down
};

} // namespace korvix
