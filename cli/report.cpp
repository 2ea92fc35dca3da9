/*
 * Builds a PDF from a rated state, taking the input section from the texts as typed rather than
 * from the stored numbers. It writes either a plain report or, when a model is named, a sizing
 * record with an optional report page.
 */
#include "report.h"

#include "catalogue.h"
#include "pdfreport.h"
#include "sizingrecord.h"
#include "utf8text.h"

#include <QDateTime>
#include <QFile>

namespace korvix::cli {

namespace {

// Scans every entry and keeps the last match, so a repeated name shows its final value, as
// applyInputs applies it. A name never given yields an empty text.
QString textOf(const CaseTexts &inputs, std::string_view name)
{
    QString text;
    for (const auto &[inputName, value] : inputs)
        if (inputName == name)
            text = textFromUtf8(value);
    return text;
}

CatalogueSlot slotOf(const std::string &designation)
{
    for (const CatalogueEntry &entry : catalogueEntries())
        if (entry.record.Designation == designation)
            return entry.slot;
    return {}; // the command line lets no other designation through
}

} // namespace

bool writeReport(const SelectionState &state, const CaseTexts &inputs, const ReportRequest &request,
                 std::string *error)
{
    const ReportInput input = makeReportInput(
        [&inputs](const LoadCaseInput &entry) { return textOf(inputs, entry.key); }, state);

    PdfReportOptions options;
    options.resolution = request.resolution;
    options.paper = QString::fromStdString(request.paper);
    options.landscape = request.landscape;
    const QString fileName = QFile::decodeName(request.fileName.c_str());
    QString message;
    bool written = false;
    // The record keeps a copy of the whole state together with the time of writing.
    if (request.recordModel) {
        SizingRecord record;
        record.state = state;
        record.model = slotOf(*request.recordModel);
        record.notes = textOf(inputs, "notes");
        record.caseFile = QFile::decodeName(request.caseFile.c_str());
        record.madeAt = QDateTime::currentDateTime();
        written = writePdfRecord(record, request.reportPage ? &input : nullptr, options, fileName,
                                 &message);
    } else {
        written = writePdfReport(input, options, fileName, &message);
    }
    if (!written)
        *error = message.toStdString();
    return written;
}

} // namespace korvix::cli
