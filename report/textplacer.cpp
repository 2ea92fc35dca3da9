/*
 * Draws a text at device pixels, changing the canvas font size only when it differs from the last
 * one set.
 */
#include "textplacer.h"

namespace korvix {

void TextPlacer::textAtPixel(const QString &text, int points, int x, int y, Align align)
{
    if (points != m_points) {
        m_canvas.setFontSize(points);
        m_points = points;
    }
    if (align == Align::Right)
        x -= m_canvas.textWidth(text);
    m_canvas.drawText({x, y}, text);
}

} // namespace korvix
