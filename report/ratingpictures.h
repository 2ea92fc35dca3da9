#pragma once

// The two pictures of a model's rating, drawn on any canvas: the model details
// window paints them on its own widgets, a printed page on the printer.
#include "reportcanvas.h"
#include "utilisation.h"

#include <QRect>

#include <vector>

namespace korvix {

// Colours of the pictures: a bar past its limit, or a load case the curve does
// not admit, in the error colour.
inline const QColor kBarColour(70, 120, 180);
inline const QColor kErrorColour(200, 40, 40);
inline const QColor kFitColour(40, 140, 60);
inline const QColor kLineColour(0, 0, 0);
inline const QColor kSearchColour(130, 130, 130);

// One horizontal bar per entry, its name on the left and its percentage on the
// right, on a common scale with a line at 100 %; the deciding limit framed.
// The scale ends at the largest bar rounded up to 50 %, at most 300 %: longer
// bars run to its end.
void drawUtilisation(ReportCanvas &canvas, const QRect &area,
                     const std::vector<UtilisationBar> &bars);

// Permissible speed over mass from 0 to the curve's mass limit, the load case as
// a point and the speed search's result as a horizontal line. An area too
// small to keep the axis labels apart stays blank.
void drawCushioningCurve(ReportCanvas &canvas, const QRect &area, const CurvePicture &picture);

} // namespace korvix
