#pragma once

#include "reportcanvas.h"

#include <QFont>
#include <QPen>

class QPainter;

namespace korvix {

// Draws the report with a QPainter that is already active on the printer or
// PDF device; fonts are measured on that device.
class QPainterCanvas final : public ReportCanvas
{
public:
    explicit QPainterCanvas(QPainter &painter);

    void setFontName(const QString &family) override;
    void setFontSize(int points) override;
    void drawText(QPoint topLeft, const QString &text) override;
    int textWidth(const QString &text) override;
    void moveTo(QPoint point) override;
    void lineTo(QPoint point) override;
    void drawPicture(const QRect &target, const QImage &picture) override;
    void setPen(const QColor &colour, int width) override;
    void resetPen() override;
    void fillRect(const QRect &rect, const QColor &colour) override;
    void drawPolyline(const QPolygon &points) override;
    int lineHeight() override;

private:
    QPainter &m_painter;
    QPen m_devicePen;
    QFont m_font;
    QPoint m_current;
};

} // namespace korvix
