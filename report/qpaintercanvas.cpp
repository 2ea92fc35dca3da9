/*
 * Adapts the report canvas to a QPainter: text, lines, pictures and fills go straight to the
 * painter, while the canvas keeps its own font, the current point shared by moveTo and lineTo, and
 * the painter's pen as it was at construction.
 */
#include "qpaintercanvas.h"

#include <QFontMetrics>
#include <QPainter>

namespace korvix {

// Pen and font are read now, so resetPen returns to the painter's pen from before any setPen call.
QPainterCanvas::QPainterCanvas(QPainter &painter)
    : m_painter(painter), m_devicePen(painter.pen()), m_font(painter.font())
{}

void QPainterCanvas::setFontName(const QString &family)
{
    // Kept in m_font so that family and size changes build on each other instead of each replacing
    // the painter's whole font.
    m_font.setFamily(family);
    m_painter.setFont(m_font);
}

void QPainterCanvas::setFontSize(int points)
{
    m_font.setPointSize(points);
    m_painter.setFont(m_font);
}

void QPainterCanvas::drawText(QPoint topLeft, const QString &text)
{
    // QPainter puts the baseline at the point; the page places the cell's top.
    m_painter.drawText(topLeft + QPoint(0, m_painter.fontMetrics().ascent()), text);
}

int QPainterCanvas::textWidth(const QString &text)
{
    return m_painter.fontMetrics().horizontalAdvance(text);
}

void QPainterCanvas::moveTo(QPoint point)
{
    m_current = point;
}

void QPainterCanvas::lineTo(QPoint point)
{
    m_painter.drawLine(m_current, point);
    m_current = point;
}

void QPainterCanvas::drawPicture(const QRect &target, const QImage &picture)
{
    m_painter.drawImage(target, picture);
}

void QPainterCanvas::setPen(const QColor &colour, int width)
{
    QPen pen(colour, width);
    // Flat caps and mitred joins keep each stroke within its end points, so a frame's corners meet
    // squarely.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(pen);
}

void QPainterCanvas::resetPen()
{
    m_painter.setPen(m_devicePen);
}

void QPainterCanvas::fillRect(const QRect &rect, const QColor &colour)
{
    m_painter.fillRect(rect, colour);
}

void QPainterCanvas::drawPolyline(const QPolygon &points)
{
    m_painter.drawPolyline(points);
}

int QPainterCanvas::lineHeight()
{
    return m_painter.fontMetrics().height();
}

} // namespace korvix
