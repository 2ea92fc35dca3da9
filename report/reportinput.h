#pragma once

#include "selectionstate.h"

#include <QString>

namespace korvix {

// Everything the printed page shows, taken when the print command runs: the
// texts of the entry fields exactly as they stand (not the stored values),
// and the selection state for the flags, positions, designations and results.
struct ReportInput
{
    QString notes;
    QString mass, l1, l2, l3;
    QString fx, fy, fz;
    QString s1, s2, s3, s4, s5, s6;
    QString stroke;
    QString speed; // mm/s
    SelectionState state;
};

} // namespace korvix
