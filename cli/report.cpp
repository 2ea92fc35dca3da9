#include "report.h"

#include "pdfreport.h"

namespace korvix::cli {

namespace {

QString textOf(const Inputs &inputs, const std::string &name)
{
    QString text;
    for (const auto &[inputName, value] : inputs)
        if (inputName == name)
            text = QString::fromStdString(value);
    return text;
}

} // namespace

bool writeReport(const SelectionState &state, const Inputs &inputs, const ReportRequest &request,
                 std::string *error)
{
    ReportInput input;
    input.notes = textOf(inputs, "notes");
    input.mass = textOf(inputs, "mass");
    input.l1 = textOf(inputs, "l1");
    input.l2 = textOf(inputs, "l2");
    input.l3 = textOf(inputs, "l3");
    input.fx = textOf(inputs, "fx");
    input.fy = textOf(inputs, "fy");
    input.fz = textOf(inputs, "fz");
    input.s1 = textOf(inputs, "s1");
    input.s2 = textOf(inputs, "s2");
    input.s3 = textOf(inputs, "s3");
    input.s4 = textOf(inputs, "s4");
    input.s5 = textOf(inputs, "s5");
    input.s6 = textOf(inputs, "s6");
    input.stroke = textOf(inputs, "stroke");
    input.speed = textOf(inputs, "speed");
    input.state = state;

    PdfReportOptions options;
    options.resolution = request.resolution;
    options.paper = QString::fromStdString(request.paper);
    options.landscape = request.landscape;
    QString message;
    if (!writePdfReport(input, options, QString::fromStdString(request.fileName), &message)) {
        *error = message.toStdString();
        return false;
    }
    return true;
}

} // namespace korvix::cli
