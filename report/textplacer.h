#pragma once

#include "pagegrid.h"
#include "reportcanvas.h"

#include <QString>

namespace korvix {

enum class Align { Left, Right };

// Writes the texts of the page: sets the font size only when it differs from
// the size before, and places a right-aligned text by its width measured in
// the font it is drawn in.
class TextPlacer
{
public:
    TextPlacer(ReportCanvas &canvas, const PageGrid &grid) : m_canvas(canvas), m_grid(grid) {}

    // x and y in layout units.
    void text(const QString &text, int points, double x, double y, Align align = Align::Left)
    {
        textAtPixel(text, points, m_grid.x(x), m_grid.y(y), align);
    }

    // x and y already in device pixels.
    void textAtPixel(const QString &text, int points, int x, int y, Align align = Align::Left);

private:
    ReportCanvas &m_canvas;
    const PageGrid &m_grid;
    int m_points = 0; // none set yet
};

} // namespace korvix
