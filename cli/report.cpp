#include "report.h"

#include "pdfreport.h"
#include "utf8text.h"

#include <QFile>

namespace korvix::cli {

namespace {

QString textOf(const Inputs &inputs, std::string_view name)
{
    QString text;
    for (const auto &[inputName, value] : inputs)
        if (inputName == name)
            text = textFromUtf8(value);
    return text;
}

} // namespace

bool writeReport(const SelectionState &state, const Inputs &inputs, const ReportRequest &request,
                 std::string *error)
{
    const ReportInput input = makeReportInput(
        [&inputs](const LoadCaseInput &entry) { return textOf(inputs, entry.key); }, state);

    PdfReportOptions options;
    options.resolution = request.resolution;
    options.paper = QString::fromStdString(request.paper);
    options.landscape = request.landscape;
    QString message;
    if (!writePdfReport(input, options, QFile::decodeName(request.fileName.c_str()), &message)) {
        *error = message.toStdString();
        return false;
    }
    return true;
}

} // namespace korvix::cli
