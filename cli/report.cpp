#include "report.h"

#include "pdfreport.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace korvix::cli {

namespace {

QString textOf(const Inputs &inputs, std::string_view name)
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
    // Fonts and the PDF writer need a GUI application, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a runtime folder Qt makes one itself, with a warning on stderr
    // that would read like a fault of the command.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    int argc = 1;
    char name[] = "korvix-select";
    char *argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    const ReportInput input = makeReportInput(
        [&inputs](const LoadCaseInput &entry) { return textOf(inputs, entry.key); }, state);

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
