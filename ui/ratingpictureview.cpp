/*
 * Holds a drawing callback and runs it on every paint against a canvas wrapping the widget's
 * painter, inset 2 pixels at top and left and 3 at bottom and right. Each drawing's description
 * becomes both its tooltip and its accessible description.
 */
#include "ratingpictureview.h"

#include "accessibility.h"
#include "qpaintercanvas.h"

#include <QPainter>

namespace korvix {

RatingPictureView::RatingPictureView(const QString &name, QWidget *parent) : QWidget(parent)
{
    setAccessibleName(name);
    installAccessibleInterfaces();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void RatingPictureView::setDrawing(Drawing drawing, const QString &description)
{
    m_drawing = std::move(drawing);
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
    setToolTip(description);
    update();
}

QSize RatingPictureView::sizeHint() const
{
    // Nine text lines high, each with 4 pixels of spacing.
    return {260, 9 * (fontMetrics().height() + 4)};
}

void RatingPictureView::paintEvent(QPaintEvent *)
{
    if (!m_drawing)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(palette().color(QPalette::WindowText));
    QPainterCanvas canvas(painter);
    m_drawing(canvas, rect().adjusted(2, 2, -3, -3));
}

} // namespace korvix
