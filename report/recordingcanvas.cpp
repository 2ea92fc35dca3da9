/*
 * Implements the recording canvas as an append-only list of operations, one per call, in call
 * order. The font name and size are kept as state, so each Text operation carries the font in
 * effect when it was drawn.
 */
#include "recordingcanvas.h"

namespace korvix {

void RecordingCanvas::setFontName(const QString &family)
{
    m_fontName = family;
    m_ops.push_back({.kind = CanvasOp::Kind::FontName, .text = family});
}

void RecordingCanvas::setFontSize(int points)
{
    m_fontSize = points;
    m_ops.push_back({.kind = CanvasOp::Kind::FontSize, .fontSize = points});
}

void RecordingCanvas::drawText(QPoint topLeft, const QString &text)
{
    m_ops.push_back({.kind = CanvasOp::Kind::Text,
                     .text = text,
                     .point = topLeft,
                     .fontName = m_fontName,
                     .fontSize = m_fontSize,
                     .width = textWidth(text)});
}

int RecordingCanvas::textWidth(const QString &text)
{
    // With a 9-point font, "abc" measures 27. Before any setFontSize the size is 0, so every width
    // is 0.
    return static_cast<int>(text.size()) * m_fontSize;
}

void RecordingCanvas::moveTo(QPoint point)
{
    m_ops.push_back({.kind = CanvasOp::Kind::MoveTo, .point = point});
}

void RecordingCanvas::lineTo(QPoint point)
{
    m_ops.push_back({.kind = CanvasOp::Kind::LineTo, .point = point});
}

void RecordingCanvas::drawPicture(const QRect &target, const QImage &picture)
{
    // Only the picture's size is kept, not its pixels.
    m_ops.push_back({.kind = CanvasOp::Kind::Picture, .rect = target, .imageSize = picture.size()});
}

void RecordingCanvas::setPen(const QColor &colour, int width)
{
    m_ops.push_back({.kind = CanvasOp::Kind::Pen, .width = width, .colour = colour});
}

void RecordingCanvas::resetPen()
{
    m_ops.push_back({.kind = CanvasOp::Kind::ResetPen});
}

void RecordingCanvas::fillRect(const QRect &rect, const QColor &colour)
{
    m_ops.push_back({.kind = CanvasOp::Kind::FillRect, .rect = rect, .colour = colour});
}

void RecordingCanvas::drawPolyline(const QPolygon &points)
{
    m_ops.push_back({.kind = CanvasOp::Kind::Polyline, .points = points});
}

int RecordingCanvas::lineHeight()
{
    // Line height equals the font size, which is 0 until a size is set.
    return m_fontSize;
}

} // namespace korvix
