#pragma once

#include "reportcanvas.h"
#include "reportinput.h"
#include "reportpictures.h"

#include <QSize>

namespace korvix {

// The name of the print job and the title of the PDF file.
inline constexpr char kReportJobTitle[] = "VESTORIM";

// Draws the one-page report: the five pictures, the page head with the
// notes, the INPUT DATA section and the RESULTS section, in that order.
// page is the printable area in device pixels; everything is placed on the
// layout grid stretched onto it.
void drawReport(ReportCanvas &canvas, QSize page, const ReportInput &input,
                const ReportPictures &pictures);

} // namespace korvix
