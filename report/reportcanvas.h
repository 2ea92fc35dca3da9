#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>

namespace korvix {

// The few drawing operations the printed page is made of, all in device
// pixels of the page. The layout knows nothing else, so the same layout code
// draws on a printer, into a PDF file, or into a recording for the tests.
class ReportCanvas
{
public:
    virtual ~ReportCanvas() = default;

    // Only the font's name and size are ever set; style and colour stay as
    // the device has them.
    virtual void setFontName(const QString &family) = 0;
    virtual void setFontSize(int points) = 0;

    // The point is the top-left corner of the text's cell, not its baseline.
    virtual void drawText(QPoint topLeft, const QString &text) = 0;
    // Width in device pixels in the current font, as the device measures it.
    virtual int textWidth(const QString &text) = 0;

    // Straight lines with the device's current pen, from the current point.
    virtual void moveTo(QPoint point) = 0;
    virtual void lineTo(QPoint point) = 0;

    // The picture fills the rectangle exactly; its aspect ratio is not kept.
    virtual void drawPicture(const QRect &target, const QImage &picture) = 0;

    // For drawn charts. The page draws with the device's pen and never calls
    // these; a chart that sets a pen puts the device's back when it is done.
    virtual void setPen(const QColor &colour, int width) = 0;
    virtual void resetPen() = 0;
    virtual void fillRect(const QRect &rect, const QColor &colour) = 0;
    // Connected straight lines with the current pen; the current point stays.
    virtual void drawPolyline(const QPolygon &points) = 0;
    // The height of a line of text in the current font, as the device measures it.
    virtual int lineHeight() = 0;
};

} // namespace korvix
