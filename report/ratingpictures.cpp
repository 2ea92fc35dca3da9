#include "ratingpictures.h"

#include "breakdown.h"
#include "numbertext.h"

#include <algorithm>
#include <cmath>

namespace korvix {

namespace {

constexpr int kGap = 6; // px between a label and what it labels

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

} // namespace

void drawUtilisation(ReportCanvas &canvas, const QRect &area,
                     const std::vector<UtilisationBar> &bars)
{
    if (bars.empty() || area.width() <= 0 || area.height() <= 0)
        return;
    int nameWidth = 0;
    int percentWidth = 0;
    for (const UtilisationBar &bar : bars) {
        nameWidth = std::max(nameWidth, canvas.textWidth(QString::fromStdString(bar.name)));
        percentWidth = std::max(percentWidth, canvas.textWidth(percentLabel(bar)));
    }
    const int barLeft = area.left() + nameWidth + kGap;
    const int barWidth = std::max(1, area.right() - percentWidth - kGap - barLeft);
    const double end = scaleEnd(bars);
    const auto xOf = [&](double percent) {
        return barLeft + int(std::lround(barWidth * std::min(percent, end) / end));
    };
    const int rowHeight = area.height() / int(bars.size());
    const int textHeight = canvas.lineHeight();
    for (int i = 0; i < int(bars.size()); ++i) {
        const UtilisationBar &bar = bars[size_t(i)];
        const int top = area.top() + i * rowHeight;
        const int textTop = top + (rowHeight - textHeight) / 2;
        canvas.drawText({area.left(), textTop}, QString::fromStdString(bar.name));
        const int barHeight = std::max(2, rowHeight * 3 / 5);
        const QRect filled(barLeft, top + (rowHeight - barHeight) / 2, xOf(bar.percent) - barLeft,
                           barHeight);
        if (filled.width() > 0)
            canvas.fillRect(filled, bar.overLimit ? kErrorColour : kBarColour);
        if (bar.rootCause) {
            canvas.setPen(kLineColour, 2);
            const QRect frame = filled.adjusted(-2, -2, 2, 2);
            canvas.drawPolyline(QPolygon({frame.topLeft(), frame.topRight(), frame.bottomRight(),
                                          frame.bottomLeft(), frame.topLeft()}));
            canvas.resetPen();
        }
        const QString label = percentLabel(bar);
        canvas.drawText({area.right() - canvas.textWidth(label), textTop}, label);
    }
    // The limit, over every bar.
    canvas.setPen(kLineColour, 1);
    const int limit = xOf(100);
    canvas.moveTo({limit, area.top()});
    canvas.lineTo({limit, area.top() + rowHeight * int(bars.size())});
    canvas.resetPen();
}

void drawCushioningCurve(ReportCanvas &canvas, const QRect &area, const CurvePicture &picture)
{
    if (picture.curve.empty() || area.width() <= 0 || area.height() <= 0)
        return;
    const int textHeight = canvas.lineHeight();
    const QString topLabel =
        QString::fromStdString(breakdownNumber(picture.speedTopMS)) + QStringLiteral(" m/s");
    const QString massLabel =
        QString::fromStdString(breakdownNumber(picture.massLimitKg)) + QStringLiteral(" kg");
    const QRect plot(area.left() + canvas.textWidth(topLabel) + kGap, area.top() + textHeight / 2,
                     0, 0);
    const int right = area.right() - canvas.textWidth(massLabel) / 2;
    const int bottom = area.bottom() - textHeight - kGap;
    const QRect frame(plot.topLeft(), QPoint(right, bottom));
    if (frame.width() <= 0 || frame.height() <= 0)
        return;
    const double massEnd = std::max(picture.massLimitKg, picture.loadCase.massKg);
    const auto at = [&](double mass, double speed) {
        const double x = std::clamp(mass / massEnd, 0.0, 1.0);
        const double y = std::clamp(speed / picture.speedTopMS, 0.0, 1.0);
        return QPoint(frame.left() + int(std::lround(x * frame.width())),
                      frame.bottom() - int(std::lround(y * frame.height())));
    };
    // Axes with the ends of their scales.
    canvas.setPen(kLineColour, 1);
    canvas.drawPolyline(QPolygon({frame.topLeft(), frame.bottomLeft(), frame.bottomRight()}));
    canvas.drawText({area.left(), frame.top() - textHeight / 2}, topLabel);
    canvas.drawText({area.left(), frame.bottom() - textHeight / 2}, QStringLiteral("0"));
    canvas.drawText(
        {at(picture.massLimitKg, 0).x() - canvas.textWidth(massLabel) / 2, frame.bottom() + kGap},
        massLabel);
    // The curve, cut at the top of the axis.
    QPolygon curve;
    for (const CurvePoint &point : picture.curve)
        curve << at(point.massKg, point.speedMS);
    canvas.setPen(kBarColour, 2);
    canvas.drawPolyline(curve);
    if (picture.searchMS) {
        canvas.setPen(kSearchColour, 1);
        canvas.moveTo(at(0, *picture.searchMS));
        canvas.lineTo(at(massEnd, *picture.searchMS));
    }
    canvas.resetPen();
    const CurvePoint &load = picture.loadCase;
    const QPoint centre = at(load.massKg, load.speedMS);
    canvas.fillRect(QRect(centre - QPoint(3, 3), QSize(7, 7)),
                    picture.loadCaseAdmitted ? kFitColour : kErrorColour);
}

} // namespace korvix
