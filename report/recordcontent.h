#pragma once

#include "breakdownrows.h"
#include "sizingrecord.h"
#include "utilisation.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvix {

struct RecordLine
{
    QString label;
    QString value;
    QString unit{};
};

// The texts of a sizing record, worked out once from the model, before the
// page is laid out (which may take several tries at different font sizes).
struct RecordContent
{
    QString title;
    std::vector<RecordLine> head;   // program, date, file, notes
    std::vector<RecordLine> inputs; // every input of the load case with its unit
    QString modelHeading;
    QString verdict;
    QStringList reasons;
    QStringList decisions; // what would make it fit, and its reserves
    std::vector<UtilisationBar> bars;
    std::optional<CurvePicture> curve; // where a cushioning curve limits the model
    std::vector<BreakdownRow> table;
    std::vector<RecordLine> firstSuitable; // by family
    QString error;                         // the calculation stopped: no model part
};

RecordContent recordContent(const SizingRecord &record);

} // namespace korvix
