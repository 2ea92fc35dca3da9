#include "ratingpictures.h"

#include "breakdown.h"
#include "numbertext.h"

#include <algorithm>
#include <cmath>

namespace korvix {

namespace {

// Every size in the pictures follows the height of a line of text, so a
// picture looks the same on a screen, at a higher scale factor and on a
// 1200 dpi page; the least sizes keep it legible where the text is tiny.
struct Strokes
{
    int gap;   // between a text and what it labels
    int thin;  // axes, the 100 % line, the speed search's line
    int thick; // the curve and the frame of the deciding limit
    int dot;   // the load case's point, an odd number of pixels across
};

Strokes strokesFor(ReportCanvas &canvas)
{
    const int line = std::max(1, canvas.lineHeight());
    Strokes s{};
    s.gap = std::max(4, line * 2 / 5);
    s.thin = std::max(1, line / 14);
    s.thick = std::max(2, line / 7);
    s.dot = std::max(7, line * 3 / 5) | 1;
    return s;
}

QString percentLabel(const UtilisationBar &bar)
{
    return QString::fromStdString(percentText(bar));
}

// The scale's end: 100 % where nothing is past it, else the largest bar
// rounded up to 50 %, never beyond 300 % (longer bars run to the edge).
double scaleEnd(const std::vector<UtilisationBar> &bars)
{
    double largest = 100;
    for (const UtilisationBar &bar : bars)
        largest = std::max(largest, std::isfinite(bar.percent) ? bar.percent : 300.0);
    return std::min(300.0, std::ceil(largest / 50) * 50);
}

void drawFrame(ReportCanvas &canvas, const QRect &frame)
{
    canvas.drawPolyline(QPolygon({frame.topLeft(), frame.topRight(), frame.bottomRight(),
                                  frame.bottomLeft(), frame.topLeft()}));
}

} // namespace

void drawUtilisation(ReportCanvas &canvas, const QRect &area,
                     const std::vector<UtilisationBar> &bars)
{
    if (bars.empty() || area.width() <= 0 || area.height() <= 0)
        return;
    const Strokes s = strokesFor(canvas);
    int nameWidth = 0;
    int percentWidth = 0;
    for (const UtilisationBar &bar : bars) {
        nameWidth = std::max(nameWidth, canvas.textWidth(QString::fromStdString(bar.name)));
        percentWidth = std::max(percentWidth, canvas.textWidth(percentLabel(bar)));
    }
    // The frame of the deciding limit stands out from its bar by this much,
    // its stroke included; the bar area leaves room for it on both ends.
    const int frameOffset = s.thick;
    const int frameReach = frameOffset + (s.thick + 1) / 2;
    const int barLeft = area.left() + nameWidth + s.gap + frameReach;
    const int percentLeft = area.left() + area.width() - percentWidth;
    const int barWidth = std::max(1, percentLeft - s.gap - frameReach - barLeft);
    const double end = scaleEnd(bars);
    // Bars past the scale's end stop there; their colour still says they are over.
    const auto xOf = [&](double percent) {
        return barLeft + int(std::lround(barWidth * std::clamp(percent, 0.0, end) / end));
    };
    const int rowHeight = area.height() / int(bars.size());
    const int textHeight = canvas.lineHeight();
    const int barHeight = std::max(2, std::min(rowHeight * 3 / 5, rowHeight - 2 * frameReach));
    for (int i = 0; i < int(bars.size()); ++i) {
        const UtilisationBar &bar = bars[size_t(i)];
        const int top = area.top() + i * rowHeight;
        const int textTop = top + (rowHeight - textHeight) / 2;
        canvas.drawText({area.left(), textTop}, QString::fromStdString(bar.name));
        const QRect filled(barLeft, top + (rowHeight - barHeight) / 2, xOf(bar.percent) - barLeft,
                           barHeight);
        if (filled.width() > 0)
            canvas.fillRect(filled, bar.overLimit ? kErrorColour : kBarColour);
        if (bar.rootCause) {
            canvas.setPen(kLineColour, s.thick);
            drawFrame(canvas,
                      filled.adjusted(-frameOffset, -frameOffset, frameOffset, frameOffset));
            canvas.resetPen();
        }
        const QString label = percentLabel(bar);
        canvas.drawText({area.left() + area.width() - canvas.textWidth(label), textTop}, label);
    }
    // The limit, over every bar.
    canvas.setPen(kLineColour, s.thin);
    const int limit = xOf(100);
    canvas.moveTo({limit, area.top()});
    canvas.lineTo({limit, area.top() + rowHeight * int(bars.size()) - 1});
    canvas.resetPen();
}

void drawCushioningCurve(ReportCanvas &canvas, const QRect &area, const CurvePicture &picture)
{
    if (picture.curve.empty() || area.width() <= 0 || area.height() <= 0)
        return;
    const Strokes s = strokesFor(canvas);
    const int textHeight = canvas.lineHeight();
    const QString topLabel =
        QString::fromStdString(breakdownNumber(picture.speedTopMS)) + QStringLiteral(" m/s");
    const QString zeroLabel = QStringLiteral("0");
    const QString massLabel =
        QString::fromStdString(breakdownNumber(picture.massLimitKg)) + QStringLiteral(" kg");
    const int speedLabelsWidth = std::max(canvas.textWidth(topLabel), canvas.textWidth(zeroLabel));
    const int massWidth = canvas.textWidth(massLabel);
    // The point may sit on any edge of the frame; half of it must still fit.
    const int margin = std::max(s.gap, s.dot / 2 + s.thin);
    const int left = area.left() + speedLabelsWidth + margin;
    const int top = area.top() + std::max(textHeight / 2, s.dot / 2 + s.thin);
    const int right = area.left() + area.width() - 1 - std::max(massWidth / 2, margin);
    const int bottom = area.top() + area.height() - textHeight - margin;
    // Too small for the labels to stay apart: nothing rather than a jumble.
    if (right - left < massWidth || bottom - top < textHeight + s.gap)
        return;
    const QRect frame(QPoint(left, top), QPoint(right, bottom));
    const double massEnd = std::max(picture.massLimitKg, picture.loadCase.massKg);
    const auto at = [&](double mass, double speed) {
        const double x = std::clamp(mass / massEnd, 0.0, 1.0);
        const double y = std::clamp(speed / picture.speedTopMS, 0.0, 1.0);
        return QPoint(frame.left() + int(std::lround(x * frame.width())),
                      frame.bottom() - int(std::lround(y * frame.height())));
    };
    // Axes with the ends of their scales.
    canvas.setPen(kLineColour, s.thin);
    canvas.drawPolyline(QPolygon({frame.topLeft(), frame.bottomLeft(), frame.bottomRight()}));
    canvas.resetPen();
    // The speed labels right-aligned at the axis, centred on the marks they name.
    const int speedLabelsRight = frame.left() - margin;
    canvas.drawText({speedLabelsRight - canvas.textWidth(topLabel), frame.top() - textHeight / 2},
                    topLabel);
    canvas.drawText(
        {speedLabelsRight - canvas.textWidth(zeroLabel), frame.bottom() - textHeight / 2},
        zeroLabel);
    // Under its mark, but kept clear of the "0" and inside the area where a
    // heavier load case pushes the mark to the left.
    const int massLeft =
        std::min(std::max(at(picture.massLimitKg, 0).x() - massWidth / 2, frame.left() + s.gap),
                 area.left() + area.width() - massWidth);
    canvas.drawText({massLeft, frame.bottom() + margin}, massLabel);
    // The curve, cut at the top of the axis.
    QPolygon curve;
    for (const CurvePoint &point : picture.curve)
        curve << at(point.massKg, point.speedMS);
    canvas.setPen(kBarColour, s.thick);
    canvas.drawPolyline(curve);
    if (picture.searchMS) {
        canvas.setPen(kSearchColour, s.thin);
        canvas.moveTo(at(0, *picture.searchMS));
        canvas.lineTo(at(massEnd, *picture.searchMS));
    }
    canvas.resetPen();
    const CurvePoint &load = picture.loadCase;
    const QPoint centre = at(load.massKg, load.speedMS);
    const int half = s.dot / 2;
    canvas.fillRect(QRect(centre - QPoint(half, half), QSize(s.dot, s.dot)),
                    picture.loadCaseAdmitted ? kFitColour : kErrorColour);
}

} // namespace korvix
