#pragma once

#include "reportcanvas.h"

#include <vector>

namespace korvix {

// One drawing operation as the layout issued it.
struct CanvasOp
{
    enum class Kind {
        FontName,
        FontSize,
        Text,
        MoveTo,
        LineTo,
        Picture,
        Pen,
        ResetPen,
        FillRect,
        Polyline
    };
    Kind kind = Kind::Text;
    QString text{};     // Text: the text; FontName: the family
    QPoint point{};     // Text: top-left corner; MoveTo, LineTo: the point
    QRect rect{};       // Picture: the target rectangle; FillRect: the rectangle
    QSize imageSize{};  // Picture: the size of the picture drawn
    QString fontName{}; // Text: the font in effect
    int fontSize = 0;   // Text and FontSize: the size in effect, in points
    int width = 0;      // Text: its width in that font; Pen: the pen's width
    QColor colour{};    // Pen, FillRect
    QPolygon points{};  // Polyline
};

// Keeps every operation instead of drawing, so the layout can be checked
// without a printer. Texts are measured as one device pixel per point of font
// size per character, which makes right-aligned positions easy to predict.
class RecordingCanvas final : public ReportCanvas
{
public:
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
    // As tall as the font size in points, in device pixels.
    int lineHeight() override;

    const std::vector<CanvasOp> &ops() const { return m_ops; }

private:
    std::vector<CanvasOp> m_ops;
    QString m_fontName;
    int m_fontSize = 0;
};

} // namespace korvix
