#pragma once

#include "programnames.h"
#include "reportcanvas.h"
#include "selectionstate.h"

#include <QDateTime>
#include <QSize>
#include <QString>

namespace korvix {

// What a sizing record is made from, taken when it is asked for, so that it
// needs no window: the load case as it was rated, the chosen model, and the
// facts of its head.
struct SizingRecord
{
    SelectionState state; // the inputs; the record rates them itself
    CatalogueSlot model;
    QString notes;
    QString caseFile; // the load case file; empty while the load case has none
    QDateTime madeAt;
};

// "Sizing record TQ-A-25": the title of its document and the name of its print job.
QString sizingRecordTitle(const SizingRecord &record);

// Draws the record on one page of the given size in device pixels, measuring
// every text on the canvas. Long texts wrap; the fonts shrink (the breakdown
// table's first) until everything fits the page.
void drawSizingRecord(ReportCanvas &canvas, QSize page, const SizingRecord &record);

} // namespace korvix
